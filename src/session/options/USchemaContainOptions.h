// One schema of the destination database that receives every table of a session.
#pragma once

#include "session/options/UDestSetContainOptions.h"

#include <QStringList>

#include <memory>

class TDBObjectFactory;
class TDestBatchDBOptions;
class TDestSchemaOptions;

class TSchemaContainOptions : public TDestSetContainOptions
{
public:
    // Bound to the program's destination side.
    TSchemaContainOptions();
    explicit TSchemaContainOptions(TDBObjectFactory *Factory);
    ~TSchemaContainOptions() override;

    // Keys DestSchema, LoadType (as text).
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    // Lists the schema's tables again.
    void AfterLoad() override;
    QString GetDebugInfo() const override;

    // Table options take the schema, the source item's name as table, the batch load type and
    // no fields, then read their structure.
    void ConfigDestOptions(TDestOptions *Options, const TReferableItems &Item) const override;
    bool IsNewItem(const QString &Name) const override;
    // The schema, or the destination database's name when the schema is empty.
    QString GetDescription() const override;
    void Refresh() override;

    QString GetSchema() const;
    void SetSchema(const QString &Name);
    QString GetLoadType() const;
    void SetLoadType(const QString &LoadType);
    const QStringList &GetExistingTables() const { return FExistingTables; }

private:
    TDBObjectFactory *FFactory;
    std::unique_ptr<TDestSchemaOptions> FSchemaOptions;
    std::unique_ptr<TDestBatchDBOptions> FBatchOptions;
    QStringList FExistingTables;
};
