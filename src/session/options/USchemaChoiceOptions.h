// Tables chosen from one schema of the source database.
#pragma once

#include "session/options/USourceSetChoiceOptions.h"

#include <memory>

class TDBObjectFactory;
class TSourceItemsOptions;
class TSourceSchemaOptions;

class TSchemaChoiceOptions : public TSourceSetChoiceOptions
{
public:
    // Bound to the program's source side.
    TSchemaChoiceOptions();
    explicit TSchemaChoiceOptions(TDBObjectFactory *Factory);
    ~TSchemaChoiceOptions() override;

    // Keys SourceSchema, ShowViews, SelectedItems.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;

    QString GetFirstItem() const override;
    int GetItemCount() const override;
    // Sets the schema and table Index on table source options.
    void ConfigSourceOptions(TSourceOptions *Options, int Index) const override;
    int IndexOfItem(const QString &Name) const override;
    QStringList GetItems() const override;
    // The schema, or the source database's name when the schema is empty.
    QString GetDescription() const override;

    TSourceSchemaOptions *GetSchemaOptions() const { return FSchemaOptions.get(); }
    TSourceItemsOptions *GetItemsOptions() const { return FItemsOptions.get(); }

private:
    TDBObjectFactory *FFactory;
    std::unique_ptr<TSourceSchemaOptions> FSchemaOptions;
    std::unique_ptr<TSourceItemsOptions> FItemsOptions;
};
