// The item map of a tables-to-tables session: which source table goes into which table.
#pragma once

#include "ui/wizard/UItemMapController.h"

struct TCreateArgs;
class TItemMapView;
class TNToNItemMapOptions;
class TTableItemMapDestColumnController;
class TTableItemMapFiledsConfigColumnController;
class TTableItemMapSourceColumnController;

/// One grid, three column controllers (made by the session object factory for the kind's
/// source and destination types): the source tables, their destinations, their column maps.
class TNToNItemMapController : public TItemMapController
{
public:
    /// Args.Options: the session's convert type options.
    explicit TNToNItemMapController(const TCreateArgs &Args);

    void SetOptions(TObject *Options) override;
    void CreateView() override;
    void InitUIForSubControllers() override;

    /// Rows from the chosen source tables, tables mapped, then every row's columns.
    void SourceChanged(QObject *Sender) override;
    /// The destination list again, tables mapped, then every row's columns.
    void DestChanged(QObject *Sender) override;
    void ShowResults() override;

    TItemMapView *View() const;
    TTableItemMapFiledsConfigColumnController *FieldsColumn() const { return FFields; }

private:
    void SaveMap();
    void DestOfRowChanged(int Row);

    TNToNItemMapOptions *FItemMap = nullptr;
    TTableItemMapSourceColumnController *FSource;
    TTableItemMapDestColumnController *FDest;
    TTableItemMapFiledsConfigColumnController *FFields;
};
