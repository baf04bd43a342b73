// The item map page's grid of source and destination tables.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QPushButton;
class QTableWidget;

/// Which grid columns hold what, for an output that lists the items (the run page's item grid).
struct TItemMapColumnConfig
{
    int SourceColumn = 1;
    int DestColumn = 2;
    int ResultColumn = 4;
    int RowsColumn = 5;
};

class TItemMapUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QTableWidget *grdTables = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnSelectNone = nullptr;
    TItemMapColumnConfig Columns;
};
