// How a conversion started from the window ended.
#pragma once

#include <QMetaType>
#include <QString>

/// The outcome of one run of a session, as the run page and its summary report it.
struct TRunResult
{
    /// The session went through its items to the end (items may still have failed); false when
    /// it did not start or broke off with an error.
    bool Completed = false;
    /// The user stopped the run; what was written before is committed.
    bool Stopped = false;
    /// Rows written by all items together.
    int TotalRecords = 0;
    /// Items that ended "Failed" or "Partly" (rejected rows, or stopped).
    int FailedItems = 0;
    /// Rows rejected by the last item, which are in its bad file.
    int ErrorCount = 0;
    /// The bad file of the last item with rejected rows; empty when there were none.
    QString BadFile;
    /// The conversion log the run appended to; empty for none.
    QString LogFile;
};

Q_DECLARE_METATYPE(TRunResult)
