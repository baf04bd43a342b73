// The Fields column of a tables-to-tables map: each table's column map, kept as a map string.
#pragma once

#include "ui/wizard/UDataConvertController.h"

#include <memory>

class TFieldsMapper;
class TItemMapView;
class TNToNItemMapOptions;
class TTableFieldMapController;
class TTableItemMapDestColumnOptions;

/// A table's column map is edited in the "Map Fields" dialog on the session's template items
/// (the source table and its destination table become the current ones) and stored under the
/// source table's name in the destination column options at once.
class TTableItemMapFiledsConfigColumnController : public TDataConvertController
{
public:
    TTableItemMapFiledsConfigColumnController();
    ~TTableItemMapFiledsConfigColumnController() override;

    void Bind(TItemMapView *View, TNToNItemMapOptions *Options);
    /// Opens the dialog for Row; a row going to "To Be Created" has no fields to map yet.
    void EditRow(int Row);
    /// Every row with an existing destination gets a fresh automatic map, stored at once.
    void MapAllRows();
    /// Rows with an existing destination and no stored map get one.
    void LoadOptions() override;
    /// Every included row with an existing destination has a complete stored map.
    bool CheckValid() override;
    /// Row's fresh automatic map, stored.
    void MapRow(int Row);
    TFieldsMapper *GetMapper();

private:
    bool HasTable(int Row) const;
    /// Makes Row's tables the current source and destination items.
    void SelectTables(int Row);
    TTableItemMapDestColumnOptions *DestColumn() const;

    TItemMapView *FGrid = nullptr;
    TNToNItemMapOptions *FItemMap = nullptr;
    std::unique_ptr<TTableFieldMapController> FFieldMap;
    std::unique_ptr<TFieldsMapper> FMapper;
};
