/*
 * Supplies the SQLite specifics to the generic table creator: the helper that escapes text, the
 * DEFAULT and AUTOINCREMENT column clauses, the type names offered and which of them count as
 * large objects.
 */
#include "db/sqlite/USqliteTableCreator.h"

#include "db/sqlite/USqliteDBHelper.h"

TSqliteTableCreator::TSqliteTableCreator()
{
    // Called from this constructor, so any virtual calls that Initialize makes resolve to the
    // overrides below.
    Initialize();
}

bool TSqliteTableCreator::SupportsAutoIncrement() const
{
    return true;
}

std::unique_ptr<TDBHelper> TSqliteTableCreator::CreateHelper() const
{
    return std::make_unique<TSqliteDBHelper>();
}

QString TSqliteTableCreator::GetDefaultClause() const
{
    // A default such as O'Brien must stay one literal.
    return QStringLiteral(" DEFAULT '") + GetHelper()->EscapeString(FieldInfo.DefaultValue) + QStringLiteral("' ");
}

QString TSqliteTableCreator::GetAutoIncrementClause() const
{
    // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, so the clause carries the key
    // itself.
    return QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
}

bool TSqliteTableCreator::IndexNamesAreTableScoped() const
{
    return false;
}

void TSqliteTableCreator::FillTypeNames()
{
    TypeNames = {QStringLiteral("NVARCHAR(255)"), QStringLiteral("VARCHAR(255)"), QStringLiteral("NCHAR(255)"),
                 QStringLiteral("CHAR(255)"),     QStringLiteral("DATE"),         QStringLiteral("DATETIME"),
                 QStringLiteral("NUMERIC"),       QStringLiteral("INTEGER"),      QStringLiteral("BOOLEAN"),
                 QStringLiteral("REAL"),          QStringLiteral("TEXT"),         QStringLiteral("NTEXT"),
                 QStringLiteral("BLOB"),          QStringLiteral("CLOB")};
    // A column given no type gets NVARCHAR(255), the first name in the list.
    DefaultTypeText = QStringLiteral("NVARCHAR(255)");
}

void TSqliteTableCreator::FillLobTypeNames()
{
    LobTypeNames = {QStringLiteral("BLOB"), QStringLiteral("CLOB"), QStringLiteral("TEXT"), QStringLiteral("NTEXT")};
}
