// A destination item that writes into a table of the destination database.
#pragma once

#include "session/options/UDestOptions.h"

#include <memory>

class TDBObjectFactory;
class TDBTableStruct;
class TDestSchemaOptions;
class TDestTableOptions;

// The table's structure is read from the destination database whenever the table changes;
// date formats apply to its date and time fields only.
class TTableDestOptions : public TDestOptions
{
public:
    // Bound to the program's destination side.
    TTableDestOptions();
    explicit TTableDestOptions(TDBObjectFactory *Factory);
    ~TTableDestOptions() override;

    // Keys DestSchema, DestTable, LoadType, [UpdateKey], SaveToSqlFile, SqlToSqlEncoding,
    // DestFields.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Raises "TTableDestOptions.LoadFromFile, Parse Fields Error." for a DestFields entry of
    // fewer than three parts.
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    // Reads the table's structure, restricted to the mapped fields when there are any.
    void AfterLoad() override;
    QString GetDebugInfo() const override;

    bool WritesData() const override;
    // "DB: <database>, Table: [<schema>.]<table>".
    QString GetDescription() const override;
    QString GetItemName() const override;
    // The fields of the table's structure: the mapped ones, or every field when none is mapped.
    int GetWrittenFieldCount() const override;
    // Every field of the table, with "auto detect" for its date and time fields.
    void MapAllFields() override;

    QString GetSchema() const;
    void SetSchema(const QString &Name);
    QString GetTable() const;
    void SetTable(const QString &Name);
    QString GetLoadType() const;
    void SetLoadType(const QString &Text);
    QString GetUpdateKey() const;
    void SetUpdateKey(const QString &Key);
    QString GetSaveToSqlFile() const;
    QString GetSqlToSqlEncoding() const;
    // Field=database type of every field of the table.
    StringList GetFieldDBTypes() const;
    // Every field of the table in table order.
    QStringList GetTableFieldNames() const override;
    TDBTableStruct *GetTableStruct() const { return FDBTableStruct.get(); }
    // Before a run: Update and Upsert find rows by the key field, so it must be one of the
    // fields written. Raises, saying whether the key is missing, no field of the table, or a
    // field no source column is mapped to; an update without it would overwrite every row.
    void CheckUpdateKey() const;
    // For Update and Upsert, the key field is the table's primary key, looked up whenever the
    // table is read (so also after the run has created it) instead of a stored UpdateKey. A table
    // without a primary key, or with one of several columns, fails CheckUpdateKey by name.
    void SetKeyFromPrimaryKey(bool On) { FKeyFromPrimaryKey = On; }
    TDestTableOptions *GetTableOptions() const { return FTableOptions.get(); }

    // The DestFields text: FieldName;DBType;DateFormat;NullIf per field, joined by "|".
    QString FieldsText() const;
    // Adds the fields of a DestFields text; see LoadFromFile for the error.
    void ReadFieldsText(const QString &Text);

private:
    TDBObjectFactory *FFactory;
    std::unique_ptr<TDestSchemaOptions> FSchemaOptions;
    std::unique_ptr<TDestTableOptions> FTableOptions;
    std::unique_ptr<TDBTableStruct> FDBTableStruct;
    bool FKeyFromPrimaryKey = false;
    // Why the primary key cannot be the key field; empty when it can.
    QString FPrimaryKeyProblem;

    void TakePrimaryKey();
};
