/*
 * Builds one database side and creates kind-dependent objects by class name. The constructor's
 * initialisers follow the member declaration order, so the logon and its connection exist before
 * the dictionary and SQL executor are bound to that connection. The destructor releases them in
 * the opposite order. The static Create functions name a class from the normalised kind and a role
 * and resolve it through the runtime registry. MakeUniqueName, LastIndexOf and UnquoteAll are free
 * string helpers.
 */
#include "db/UDBObjectFactory.h"

#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBUtil.h"
#include "db/UUniSqlExecutor.h"
#include "platform/dbc/Connection.h"

TDBObjectFactory::TDBObjectFactory(const QString &kind)
    : DBTypeName(kind),
      Logon(CreateLogon(kind)),
      Dictionary(CreateDictionary(Logon->GetConnection())),
      SqlExecutor(CreateSqlExecutor(Logon->GetConnection()))
{
}

TDBObjectFactory::~TDBObjectFactory()
{
    // The executor and the dictionary use the logon's connection, so they go first.
    SqlExecutor.reset();
    Dictionary.reset();
    Logon.reset();
}

QString TDBObjectFactory::GetDBTypeName() const
{
    return DBTypeName;
}

TDBDictionary *TDBObjectFactory::GetDictionary() const
{
    return Dictionary.get();
}

TDBLogon *TDBObjectFactory::GetLogon() const
{
    return Logon.get();
}

TUniSqlExecutor *TDBObjectFactory::GetSqlExecutor() const
{
    return SqlExecutor.get();
}

dbc::Connection *TDBObjectFactory::GetConnection() const
{
    return Logon->GetConnection();
}

std::unique_ptr<dbc::Connection> TDBObjectFactory::CreateConnection(const QString &kind)
{
    // E.g. "sqlite" normalises to "Sqlite", whose provider name is "SQLite".
    return std::make_unique<dbc::Connection>(GetProviderName(NormalizeDBTypeName(kind)));
}

std::unique_ptr<TDBLogon> TDBObjectFactory::CreateLogon(const QString &kind)
{
    return std::make_unique<TDBLogon>(kind);
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::CreateDictionary(dbc::Connection *connection)
{
    // The provider name serves as the kind, which works because normalising "SQLite" gives
    // "Sqlite".
    std::unique_ptr<TDBDictionary> dictionary =
        CreateByRole<TDBDictionary>(connection->providerName(), QStringLiteral("DBDictionary"));
    dictionary->SetConnection(connection);
    return dictionary;
}

std::unique_ptr<TUniSqlExecutor> TDBObjectFactory::CreateSqlExecutor(dbc::Connection *connection)
{
    return std::make_unique<TUniSqlExecutor>(connection);
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString &kindOrProvider)
{
    return CreateByRole<TDBHelper>(kindOrProvider, QStringLiteral("DBHelper"));
}

std::unique_ptr<TDBLogonOption> TDBObjectFactory::CreateLogonOption(const QString &kind)
{
    return CreateByRole<TDBLogonOption>(kind, QStringLiteral("DBLogonOption"));
}

QString TDBObjectFactory::QualifiedClassName(const QString &kind, const QString &role)
{
    // E.g. kind "SQLite" with role "DBHelper" gives "USqliteDBHelper.TSqliteDBHelper".
    const QString name = NormalizeDBTypeName(kind) + role;
    return QLatin1Char('U') + name + QStringLiteral(".T") + name;
}

namespace {

// True when text is a non-empty run of decimal digits.
bool IsDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QString MakeUniqueName(const QString &name, int maxLength, int suffixRoom)
{
    // A suffixRoom of at least maxLength makes the limit 0, so any non-empty name is cut to
    // nothing and the result is "_1".
    const int limit = qMax(0, maxLength - suffixRoom);
    // Names that fit get "_1" appended without cutting.
    if (name.size() <= limit)
        return name + QStringLiteral("_1");
    const QString head = name.left(limit);
    const QString tail = name.mid(limit);
    if (tail.startsWith(QLatin1Char('_'))) {
        const QString number = tail.mid(1);
        bool ok = false;
        const qulonglong n = number.toULongLong(&ok);
        // The tail must both parse and consist only of digits. E.g. maxLength 10 and suffixRoom 3
        // give limit 7, so "CustomerNames" becomes "Custome_1", and calling again with "Custome_1"
        // yields "Custome_2".
        if (ok && IsDigits(number))
            return head + QLatin1Char('_') + QString::number(n + 1);
    }
    return head + QStringLiteral("_1");
}

int LastIndexOf(const QString &text, const QStringList &list)
{
    return int(list.lastIndexOf(text));
}

void UnquoteAll(QStringList &list, QChar quoteChar)
{
    for (QString &item : list) {
        // The size check stops a lone quote character from counting as both the opening and the
        // closing one; "''" becomes empty.
        if (item.size() >= 2 && item.startsWith(quoteChar) && item.endsWith(quoteChar))
            item = item.mid(1, item.size() - 2);
    }
}
