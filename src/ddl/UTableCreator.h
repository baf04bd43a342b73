// Turning a table definition into create-table and create-index statements of one database kind.
#pragma once

#include "db/UFieldInfo.h"
#include "util/StringList.h"
#include "util/UObject.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDBHelper;
class TSqlExecutor;
class TTableInfo;

// Builds the statements that create the table a TTableInfo describes and runs them through the
// destination side's executor. Each database kind derives its own creator
// ("T" + kind + "TableCreator") and answers the dialect questions below; the factory creates it
// by name. One creator serves one job: the last statements stay available so that indexes can
// be created after the data has been written.
class TTableCreator : public TObject
{
public:
    TTableCreator();
    ~TTableCreator() override;

    // Binds the executor that runs the statements (not owned).
    void SetSqlExecutor(TSqlExecutor *executor) { SqlExecutor = executor; }
    // Binds the definition to create (not owned).
    void SetTableInfo(TTableInfo *info) { TableInfo = info; }
    TTableInfo *GetTableInfo() const { return TableInfo; }

    // Builds Sql and IndexSqls from the bound definition (marking its key columns NOT NULL).
    void BuildStatements();
    // Builds the statements and runs the create-table statement; the index statements wait for
    // CreateIndexes. Returns the executor's result; a database error is raised.
    bool CreateTable();
    // Runs every index statement of the last build.
    void CreateIndexes();
    // Builds the statements, runs the create-table statement and then, only when it succeeded,
    // every index statement. Returns the result of the create-table statement.
    bool CreateAll();
    // The create-table statement, CR LF, then the index statements one per line.
    QString GetFullSql() const;

    // name with quotes and invalid characters removed and separators replaced by "_", cut to the
    // kind's maximum length.
    QString NormalizeTableName(const QString &name) const;
    QString NormalizeFieldName(const QString &name) const;
    // An error text for a name the kind cannot take as it is; empty when it is acceptable.
    QString ValidateTableName(const QString &name) const;
    QString ValidateFieldName(const QString &name) const;
    QString ValidateIndexName(const QString &name) const;

    const QString &GetSql() const { return Sql; }
    const QStringList &GetIndexSqls() const { return IndexSqls; }
    // The column names as the last create-table statement wrote them, in table order.
    const QStringList &GetEmittedNames() const { return EmittedNames; }
    // Type text of a column without one.
    const QString &GetDefaultTypeText() const { return DefaultTypeText; }
    // Type names the create-table dialog offers, and those of large objects.
    const QStringList &GetTypeNames() const { return TypeNames; }
    const QStringList &GetLobTypeNames() const { return LobTypeNames; }
    TDBHelper *GetHelper() const { return Helper.get(); }

    // The type text the kind declares a column with, for a type name the dialog offers.
    virtual QString ConvertTypeName(const QString &typeText) const;
    // Which properties of a column the kind can declare; the create-table dialog shows only
    // those.
    virtual bool SupportsAutoIncrement() const;
    virtual bool SupportsDefaultValue() const;
    virtual bool SupportsNotNull() const;
    virtual bool SupportsIndexes() const;
    virtual int MaxTableNameLength() const;
    virtual int MaxFieldNameLength() const;

protected:
    // Second stage of construction: a constructor cannot reach the kind's overrides, so every
    // kind's constructor calls this once.
    void Initialize();

    virtual void BeforeExecute();
    virtual void AfterExecute();
    virtual std::unique_ptr<TDBHelper> CreateHelper() const = 0;
    virtual QString GetQualifiedTableName() const;
    // The column's default clause, the current column being FieldInfo.
    virtual QString GetDefaultClause() const = 0;
    virtual QString GetAutoIncrementClause() const = 0;
    // Text after the closing parenthesis of the create-table statement.
    virtual QString GetTableOptions() const;
    // Whether index names only need to be unique within their table; when not, the table name
    // becomes part of every index name.
    virtual bool IndexNamesAreTableScoped() const;
    // Fills TypeNames and sets DefaultTypeText.
    virtual void FillTypeNames() = 0;
    virtual void FillLobTypeNames() = 0;
    // Last touch on a normalised name.
    virtual QString FinishName(const QString &name) const;

    TFieldInfo FieldInfo;
    QStringList TypeNames;
    QStringList LobTypeNames;
    QString DefaultTypeText;

private:
    void PrepareNotNulls();
    void BuildCreateTableSql();
    void BuildIndexSqls();
    void BuildEmittedNames();
    QString ColumnLine() const;
    QString PrimaryKeyConstraintName() const;
    QString IndexName(const QString &indexName, const QStringList &usedNames) const;
    // A constraint or index name as the statement writes it: bare when it is a plain identifier
    // (the usual case), quoted otherwise so that no character of it can change the statement.
    QString StatementName(const QString &name) const;
    QString NormalizeName(const QString &name, int maxLength) const;
    QString ValidateName(const QString &name, int maxLength, const QString &subject) const;
    bool Execute(const QString &sql);

    QString Sql;
    QStringList IndexSqls;
    QStringList QuoteChars;
    QStringList InvalidChars;
    QStringList SeparatorChars;
    QStringList WideParens;
    TTableInfo *TableInfo = nullptr;
    TSqlExecutor *SqlExecutor = nullptr;
    std::unique_ptr<TDBHelper> Helper;
    QStringList EmittedNames;
};
