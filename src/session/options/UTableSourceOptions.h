// A source item that reads a table of the source database.
#pragma once

#include "session/options/USourceOptions.h"
#include "util/StringList.h"

#include <memory>

class TDBObjectFactory;
class TDBTableStruct;
class TSourceSchemaOptions;
class TSourceTableOptions;

// Reads the chosen columns of one table. Its SQL selects only those columns, quoted by the
// source kind's dialect helper.
class TTableSourceOptions : public TSourceOptions
{
public:
    // Bound to the program's source side.
    TTableSourceOptions();
    // Bound to Factory (not owned).
    explicit TTableSourceOptions(TDBObjectFactory *Factory);
    ~TTableSourceOptions() override;

    // Keys Columns, MapColumns, SourceSchema, ShowViews, SourceTable, SelectedFields.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // SelectedFields (older: UnloadFields) is read only from a section named "Unload".
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    QString GetDebugInfo() const override;

    // Fills the structure from the database and keeps the selected fields.
    void BuildTableStruct() override;
    // "DB: <database>, Table: [<schema>.]<table>".
    QString GetDescription() const override;
    QString GetItemName() const override;
    bool HasSource() const override;
    void SetItemName(const QString &Name) override;

    QString GetSchema() const;
    void SetSchema(const QString &Name);
    QString GetTable() const;
    // Sets the table and the item's name and title.
    void SetTable(const QString &Name);
    // The source side's kind.
    QString GetDBType() const;
    // "select <fields> from <qualified table>" with every name quoted.
    QString GetSelectSql() const;

    TSourceSchemaOptions *GetSchemaOptions() const { return FSchemaOptions.get(); }

protected:
    // "select * from <qualified table>".
    QString GetPreviewSql() const override;
    void ReadPreview(const QString &Sql, QStringList &Names, QList<QStringList> &Rows) override;

private:
    QString QualifiedTableName() const;
    // FSelectedFields when filled, else the names of the selected columns.
    QStringList FieldList() const;

    TDBObjectFactory *FFactory;
    // Names chosen in older unload sessions, which stored names instead of indexes.
    StringList FSelectedFields;
    TDBTableStruct *FDBTableStruct;
    std::unique_ptr<TSourceSchemaOptions> FSchemaOptions;
    std::unique_ptr<TSourceTableOptions> FTableOptions;
};
