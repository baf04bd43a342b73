// The table, load type and update key rows of the destination page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

#include <memory>

class TDestTableCreator;
class TDestTableView;
class TSourceOptions;
class TTableDestOptions;

// "Create New Table" opens the create-table dialog prefilled from the source item; a created
// table is listed, selected and reported.
class TDestTableController : public TDataConvertController
{
public:
    TDestTableController();
    ~TDestTableController() override;

    // A table change forgets the fields mapped onto the previous table.
    void SaveOptions() override;
    void LoadOptions() override;
    // Package: TDestTableUIPackage.
    void CreateView() override;
    // Options: TTableDestOptions.
    void SetOptions(TObject *Options) override;

    // The source item the new table is shaped after (not owned).
    void SetSourceOptions(TSourceOptions *Options);
    void SchemaChanged(const QString &Schema);
    // Selects the table named like the source item (ignoring letter case) and reports it.
    void SelectSourceNamedTable();
    void CreateNewTable();

    TDestTableView *View() const;

private:
    TTableDestOptions *FTableOptions = nullptr;
    TSourceOptions *FSourceOptions = nullptr;
    std::unique_ptr<TDestTableCreator> FCreator;
};
