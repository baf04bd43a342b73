// What the window learns about a conversion running on the worker thread.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

/// One progress display (a bar and its three labels) as the progress monitor last set it.
struct TRunProgress
{
    int BarMaximum = 0;
    int BarPosition = 0;
    QString Message;
    QString Percent;
    QString Notify;
};

/// The state of a run sent to the window a few times a second: both progress displays as they
/// stand and the output lines written since the previous snapshot, in order. Sent by value, so
/// the worker never shares memory with the window.
struct TRunSnapshot
{
    /// The current item's rows.
    TRunProgress Item;
    /// The items of a several-item session.
    TRunProgress Batch;
    /// True when the output was cleared before `Lines` were written.
    bool ClearLines = false;
    QStringList Lines;
};

Q_DECLARE_METATYPE(TRunSnapshot)
