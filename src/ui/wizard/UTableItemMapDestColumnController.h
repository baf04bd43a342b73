// The destination column of a tables-to-tables map: an existing table or "To Be Created".
#pragma once

#include "ui/wizard/UDataConvertController.h"

#include <QList>

class TItemMapView;
class TNToNItemMapOptions;

class TTableItemMapDestColumnController : public TDataConvertController
{
public:
    void Bind(TItemMapView *View, TNToNItemMapOptions *Options);
    /// The destination schema's tables, then "To Be Created".
    void LoadDestList();
    /// Each row: the table named like the source (its last path part without extension, letter
    /// case ignored), else the one a new table of that name would get, else "To Be Created".
    void AutoMap();
    /// Rows take the saved pairs' include flags and destinations; a saved destination that is
    /// gone becomes "To Be Created", a saved "To Be Created" whose table now exists takes it.
    void LoadOptions() override;
    /// The pairs rebuilt from the rows, in row order.
    void SaveOptions() override;
    /// An included row without destination, or no included row at all, is refused.
    bool CheckValid() override;
    /// After a run: rows that were "To Be Created" show the table that was created; returns them.
    QList<int> ShowResults();

    /// The table name a source table's name is matched by.
    static QString MatchName(const QString &SourceName);

private:
    QString NewTableName(const QString &Name) const;

    TItemMapView *FGrid = nullptr;
    TNToNItemMapOptions *FItemMap = nullptr;
};
