/*
 * Builds the create table statement and its index statements for one table definition and runs
 * them through an SQL executor. Initialize must come first: it fills the character sets used for
 * names, picks the default column type and creates the dialect helper that every statement quotes
 * names with. BuildStatements then fixes nullability, writes the create table text (which also
 * chooses the column names actually emitted) and writes the index texts from those emitted names.
 * CreateTable runs only the table statement, CreateAll adds the indexes after a successful one,
 * and the small methods at the end return the defaults the statements are built with.
 */
#include "ddl/UTableCreator.h"

#include "db/UDBHelper.h"
#include "db/USqlExecutor.h"
#include "db/UTableInfo.h"
#include "session/options/UDBImportSettings.h"
#include "util/Exception.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The columns of an index entry ("a,b").
QStringList IndexColumnNames(const QString &columns)
{
    // Empty parts are dropped ("a,,b" gives a and b, an empty entry gives no columns); parts are
    // not trimmed, so "a, b" yields " b".
    return columns.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool ContainsCaseInsensitive(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// name with a suffix "_2", "_3" … that none of used holds, cut so that it stays within
// maxLength. The first suffix is "_2": the name itself counts as the first.
QString UniqueName(const QString &name, const QStringList &used, int maxLength)
{
    // Example: used holds "Name" and "Name_2", name "name": both the name and "name_2" match
    // case-insensitively, so "name_3" is returned.
    if (!ContainsCaseInsensitive(used, name))
        return name;
    for (int n = 2;; ++n) {
        const QString suffix = QLatin1Char('_') + QString::number(n);
        // The name is cut before the suffix so the result keeps to maxLength: "abcde" at length 5
        // becomes "abc_2".
        const QString candidate = name.left(maxLength - suffix.size()) + suffix;
        if (!ContainsCaseInsensitive(used, candidate))
            return candidate;
    }
}

} // namespace

TTableCreator::TTableCreator() = default;

TTableCreator::~TTableCreator() = default;

void TTableCreator::Initialize()
{
    FillTypeNames();
    FillLobTypeNames();
    // NormalizeName strips QuoteChars and InvalidChars, ValidateName reports InvalidChars and
    // SeparatorChars; the wide parentheses are only replaced, never reported.
    QuoteChars = {QStringLiteral("\""), QStringLiteral("["), QStringLiteral("]")};
    InvalidChars = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("'"), QStringLiteral("#"),
                    QStringLiteral("$")};
    SeparatorChars = {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("|"), QStringLiteral("/"),
                      QStringLiteral("."), QStringLiteral(","), QStringLiteral(";"), QStringLiteral(":"),
                      QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("<br/>"),
                      QStringLiteral("<br>")};
    WideParens = {QStringLiteral("（"), QStringLiteral("）")};
    // DefaultTypeText keeps its current value unless the settings give a non-empty type.
    const QString configured = TDBImportSettings::DefaultFieldType();
    if (!configured.isEmpty())
        DefaultTypeText = configured;
    Helper = CreateHelper();
}

void TTableCreator::BuildStatements()
{
    // Initialize must have run as well, since the statement builders call Helper.
    if (TableInfo == nullptr)
        throw Exception(QStringLiteral("TTableCreator: no table definition to create"));
    // Order matters: ColumnLine reads the NotNulls this rewrites, and BuildIndexSqls reads the
    // EmittedNames that BuildCreateTableSql fills.
    PrepareNotNulls();
    BuildCreateTableSql();
    BuildIndexSqls();
}

bool TTableCreator::CreateTable()
{
    BuildStatements();
    // If Execute throws, AfterExecute is skipped.
    BeforeExecute();
    const bool result = Execute(Sql);
    // Indexes are built but not run here; CreateIndexes runs them separately.
    AfterExecute();
    return result;
}

void TTableCreator::CreateIndexes()
{
    // The result of each index statement is ignored; a failing one does not stop the rest.
    for (const QString &sql : IndexSqls)
        Execute(sql);
}

bool TTableCreator::CreateAll()
{
    BuildStatements();
    BeforeExecute();
    const bool result = Execute(Sql);
    // Indexes are attempted only when the table statement reports success.
    if (result)
        CreateIndexes();
    AfterExecute();
    return result;
}

QString TTableCreator::GetFullSql() const
{
    // Statement texts from the last BuildStatements, each followed by CR LF.
    QString text = Sql + CrLf;
    for (const QString &sql : IndexSqls)
        text += sql + CrLf;
    return text;
}

bool TTableCreator::Execute(const QString &sql)
{
    if (SqlExecutor == nullptr)
        throw Exception(QStringLiteral("TTableCreator: no SQL executor to run ") + sql);
    return SqlExecutor->Execute(sql);
}

// Keys and single-column unique indexes cannot hold nulls in every kind; the source's own
// nullability is not carried over.
void TTableCreator::PrepareNotNulls()
{
    // Copied before clearing, because the unique-index pass below still needs the source's
    // nullability.
    const StringList sourceNotNulls = TableInfo->NotNulls;
    TableInfo->NotNulls.clear();
    // Every primary key column becomes NOT NULL, whatever the source declared.
    for (const QString &name : TableInfo->FieldNames) {
        if (TTableInfo::IsTrue(TableInfo->PrimaryKeys, name))
            TableInfo->NotNulls.setValue(name, QStringLiteral("-1"));
    }
    // A unique column may hold NULLs in SQLite (and in Access); made NOT NULL, every row with a
    // NULL there would be refused. It stays NOT NULL only when it was so declared.
    for (int i = 0; i < TableInfo->IndexColumns.count(); ++i) {
        const QString index = TableInfo->IndexColumns.name(i);
        const QStringList columns = IndexColumnNames(TableInfo->IndexColumns.valueFromIndex(i));
        // Indexes over several columns never make a column NOT NULL, even when UNIQUE.
        if (TableInfo->Uniques.value(index) == QLatin1String("UNIQUE") && columns.size() == 1
            && TTableInfo::IsTrue(sourceNotNulls, columns.first()))
            TableInfo->NotNulls.setValue(columns.first(), QStringLiteral("-1"));
    }
}

void TTableCreator::BuildEmittedNames()
{
    EmittedNames.clear();
    const int maxLength = MaxFieldNameLength();
    // Each name is cut to the kind's limit, then made unique against the names before it: at limit
    // 5, "abcdef" and "abcdeg" become "abcde" and "abc_2".
    for (const QString &name : TableInfo->FieldNames)
        EmittedNames.append(UniqueName(name.left(maxLength), EmittedNames, maxLength));
}

void TTableCreator::BuildCreateTableSql()
{
    BuildEmittedNames();
    Sql = QStringLiteral("create table ") + GetQualifiedTableName() + QStringLiteral(" (") + CrLf;
    QString keyList;
    // Set when an auto-increment clause already declares the primary key, so no second PRIMARY KEY
    // constraint is written.
    bool keyInline = false;
    for (int i = 0; i < TableInfo->FieldNames.count(); ++i) {
        const QString source = TableInfo->FieldNames.at(i);
        // FieldInfo is one member reused for every column; ColumnLine reads all of it, so each
        // field must be set before the call.
        FieldInfo.Name = EmittedNames.at(i);
        FieldInfo.TypeText = TableInfo->FieldTypes.value(source).trimmed();
        if (FieldInfo.TypeText.isEmpty())
            FieldInfo.TypeText = DefaultTypeText;
        FieldInfo.NotNull = TTableInfo::IsTrue(TableInfo->NotNulls, source);
        FieldInfo.PrimaryKey = TTableInfo::IsTrue(TableInfo->PrimaryKeys, source);
        FieldInfo.AutoIncrement = TTableInfo::IsTrue(TableInfo->AutoIncrements, source);
        FieldInfo.DefaultValue = TableInfo->Defaults.value(source).trimmed();
        Sql += ColumnLine();
        if (FieldInfo.AutoIncrement
            && GetAutoIncrementClause().contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
            keyInline = true;
        if (FieldInfo.PrimaryKey)
            keyList += Helper->QuoteName(FieldInfo.Name) + QLatin1Char(',');
    }
    // Each column line ends with "," CR LF, so the constraint follows the last comma directly;
    // e.g. key a gives ..."b" text,CR LF CONSTRAINT pk_T PRIMARY KEY("a").
    if (!keyList.isEmpty() && !keyInline) {
        keyList.chop(1);
        Sql += QStringLiteral("CONSTRAINT ") + StatementName(PrimaryKeyConstraintName())
               + QStringLiteral(" PRIMARY KEY(") + keyList + QLatin1Char(')');
    } else {
        // Without a constraint, trailing CR LF is trimmed and the last column's comma removed.
        Sql = Sql.trimmed();
        if (Sql.endsWith(QLatin1Char(',')))
            Sql.chop(1);
    }
    // Kind-specific options, empty by default, follow the closing parenthesis.
    Sql += CrLf + QLatin1Char(')') + GetTableOptions();
}

QString TTableCreator::ColumnLine() const
{
    // Order of parts: quoted name, converted type, default, not null, auto increment.
    QString line = Helper->QuoteName(FieldInfo.Name) + QLatin1Char(' ') + ConvertTypeName(FieldInfo.TypeText);
    if (!FieldInfo.DefaultValue.isEmpty())
        line += GetDefaultClause();
    if (FieldInfo.NotNull)
        line += QStringLiteral(" not null ");
    if (FieldInfo.AutoIncrement)
        line += GetAutoIncrementClause();
    return line + QLatin1Char(',') + CrLf;
}

QString TTableCreator::PrimaryKeyConstraintName() const
{
    QString table = TableInfo->TableName;
    table.remove(QLatin1Char(' '));
    table.replace(QLatin1Char('-'), QLatin1Char('_'));
    // Spaces removed and "-" made "_": table "Order Items-X" gives "pk_OrderItems_X", then cut to
    // the field-name limit.
    return (QStringLiteral("pk_") + table).left(MaxFieldNameLength());
}

void TTableCreator::BuildIndexSqls()
{
    IndexSqls.clear();
    QHash<QString, QString> emittedBySource;
    // Keyed in lower case so index entries that differ only in case still find the emitted name;
    // unknown columns keep their own name.
    for (int i = 0; i < TableInfo->FieldNames.count(); ++i)
        emittedBySource.insert(TableInfo->FieldNames.at(i).toLower(), EmittedNames.at(i));

    QStringList usedNames;
    for (int i = 0; i < TableInfo->IndexColumns.count(); ++i) {
        const QString index = TableInfo->IndexColumns.name(i);
        const QStringList columns = IndexColumnNames(TableInfo->IndexColumns.valueFromIndex(i));
        const bool onKey = std::any_of(columns.begin(), columns.end(), [this](const QString &column) {
            return TTableInfo::IsTrue(TableInfo->PrimaryKeys, column);
        });
        // Indexes touching any primary key column are skipped, as are entries with no columns.
        if (columns.isEmpty() || onKey)
            continue;
        const QString name = IndexName(index, usedNames);
        // Reserved at once so a later index cutting to the same text gets a different name.
        usedNames.append(name);
        // A column renamed to fit the kind's length is indexed under its new name.
        QStringList quoted;
        for (const QString &column : columns)
            quoted.append(Helper->QuoteName(emittedBySource.value(column.toLower(), column)));
        const bool unique = TableInfo->Uniques.value(index) == QLatin1String("UNIQUE");
        IndexSqls.append(QStringLiteral("create ") + (unique ? QStringLiteral("unique ") : QString())
                         + QStringLiteral("index ") + StatementName(name) + QStringLiteral(" on ")
                         + GetQualifiedTableName() + QStringLiteral(" (") + quoted.join(QLatin1Char(','))
                         + QLatin1Char(')'));
    }
}

QString TTableCreator::IndexName(const QString &indexName, const QStringList &usedNames) const
{
    QString name = indexName;
    const QString table = TableInfo->TableName;
    // With the default (table-scoped names) the table name is never appended.
    if (!IndexNamesAreTableScoped() && !name.endsWith(table, Qt::CaseInsensitive))
        name += QLatin1Char('_') + table;
    name.remove(QLatin1Char(' '));
    // The cut happens before "." becomes "_", both of which keep the length.
    name = name.left(MaxFieldNameLength());
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    // A used name loses its last three characters for "_" and a random number below 100, keeping
    // the length at most the same; names of three characters or fewer are returned even when used.
    while (name.size() > 3 && ContainsCaseInsensitive(usedNames, name))
        name = name.left(name.size() - 3) + QLatin1Char('_')
               + QString::number(QRandomGenerator::global()->bounded(100));
    return name;
}

QString TTableCreator::StatementName(const QString &name) const
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Plain identifiers such as "pk_T" stay bare; anything else, like "ix-a", is quoted by the
    // helper.
    return plain.match(name).hasMatch() ? name : Helper->QuoteName(name);
}

QString TTableCreator::NormalizeName(const QString &name, int maxLength) const
{
    // Example: "[Unit Price (USD)]" loses its brackets and parentheses, then its spaces become
    // "_": "Unit_Price_USD".
    QString result = name.trimmed();
    for (const QString &quote : QuoteChars)
        result.remove(quote);
    for (const QString &invalid : InvalidChars)
        result.remove(invalid);
    // The longer separators go first: "<br/>" would otherwise lose its "/" alone.
    QStringList separators = SeparatorChars;
    // Stable, so separators of equal length keep their configured order.
    std::stable_sort(separators.begin(), separators.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &separator : separators)
        result.replace(separator, QStringLiteral("_"));
    for (const QString &paren : WideParens)
        result.replace(paren, QStringLiteral("_"));
    // The cut comes after replacement, so the limit applies to the final text before FinishName.
    return FinishName(result.left(maxLength));
}

QString TTableCreator::NormalizeTableName(const QString &name) const
{
    return NormalizeName(name, MaxTableNameLength());
}

QString TTableCreator::NormalizeFieldName(const QString &name) const
{
    return NormalizeName(name, MaxFieldNameLength());
}

QString TTableCreator::ValidateName(const QString &name, int maxLength, const QString &subject) const
{
    // Length is checked first; a too-long name is reported without its characters.
    if (name.size() > maxLength)
        return subject + QStringLiteral(" length can not > ") + QString::number(maxLength) + QLatin1Char('.');
    QString offending;
    for (const QStringList *chars : {&InvalidChars, &SeparatorChars}) {
        for (const QString &c : *chars) {
            if (name.contains(c))
                offending += c + QLatin1Char(' ');
        }
    }
    // An empty result means the name is acceptable.
    if (offending.isEmpty())
        return QString();
    return subject + QStringLiteral(" can not contain char \" ") + offending + QStringLiteral(" \".");
}

QString TTableCreator::ValidateTableName(const QString &name) const
{
    return ValidateName(name, MaxTableNameLength(), QStringLiteral("Table Name"));
}

QString TTableCreator::ValidateFieldName(const QString &name) const
{
    return ValidateName(name, MaxFieldNameLength(), QStringLiteral("Field Name"));
}

QString TTableCreator::ValidateIndexName(const QString &name) const
{
    return ValidateName(name, MaxFieldNameLength(), QStringLiteral("Index Name"));
}

// Empty hooks run around the create table statement only, not around the indexes.
void TTableCreator::BeforeExecute()
{
}

void TTableCreator::AfterExecute()
{
}

QString TTableCreator::GetQualifiedTableName() const
{
    return Helper->QualifiedName(TableInfo->Schema, TableInfo->TableName);
}

QString TTableCreator::ConvertTypeName(const QString &typeText) const
{
    // Type texts pass through unchanged by default.
    return typeText;
}

QString TTableCreator::GetTableOptions() const
{
    return QString();
}

bool TTableCreator::IndexNamesAreTableScoped() const
{
    // True means index names are not suffixed with the table name.
    return true;
}

int TTableCreator::MaxTableNameLength() const
{
    // Default limit on table names, also used by NormalizeTableName and ValidateTableName.
    return 255;
}

int TTableCreator::MaxFieldNameLength() const
{
    // Also the limit for primary key constraint and index names.
    return 255;
}

QString TTableCreator::FinishName(const QString &name) const
{
    // Names are left as they are after normalizing.
    return name;
}

bool TTableCreator::SupportsAutoIncrement() const
{
    // Capability defaults: no auto increment; default values, NOT NULL and indexes supported.
    return false;
}

bool TTableCreator::SupportsDefaultValue() const
{
    return true;
}

bool TTableCreator::SupportsNotNull() const
{
    return true;
}

bool TTableCreator::SupportsIndexes() const
{
    return true;
}
