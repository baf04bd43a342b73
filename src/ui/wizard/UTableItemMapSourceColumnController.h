// The source column of a tables-to-tables map: the tables chosen on the source page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TItemMapView;
class TNToNItemMapOptions;

class TTableItemMapSourceColumnController : public TDataConvertController
{
public:
    /// The grid (the item map controller's view) and the session's item map (neither owned).
    void Bind(TItemMapView *View, TNToNItemMapOptions *Options);
    /// One included row per chosen source table.
    void SourceChanged();
    void LoadOptions() override;
    /// "please select items" when there is no row.
    bool CheckValid() override;

private:
    QStringList ChosenTables() const;

    TItemMapView *FGrid = nullptr;
    TNToNItemMapOptions *FItemMap = nullptr;
};
