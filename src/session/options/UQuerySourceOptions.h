// A source item that reads the result of the user's SQL text.
#pragma once

#include "session/options/USourceOptions.h"

#include <memory>

class TDBObjectFactory;
class TDBTableStruct;
class TSourceQueryOptions;

class TQuerySourceOptions : public TSourceOptions
{
public:
    // Bound to the program's source side.
    TQuerySourceOptions();
    // Bound to Factory (not owned).
    explicit TQuerySourceOptions(TDBObjectFactory *Factory);
    ~TQuerySourceOptions() override;

    // Keys Columns, MapColumns, Sql.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    QString GetDebugInfo() const override;

    // Column names and types of the SQL text's result.
    void BuildTableStruct() override;
    // The SQL text, or its first 80 characters and " ..." when it has 85 or more.
    QString GetDescription() const override;
    QString GetItemName() const override;
    bool HasSource() const override;
    void SetItemName(const QString &Name) override;

    QString GetSql() const;
    void SetSql(const QString &Sql);
    // The statement the reader runs: the trimmed text without one trailing ";".
    QString GetReaderSql() const;

protected:
    QString GetPreviewSql() const override;
    void ReadPreview(const QString &Sql, QStringList &Names, QList<QStringList> &Rows) override;

private:
    TDBObjectFactory *FFactory;
    TDBTableStruct *FDBTableStruct;
    std::unique_ptr<TSourceQueryOptions> FQueryOptions;
};
