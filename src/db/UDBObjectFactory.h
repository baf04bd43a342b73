// One database side and the creation of the classes that depend on a database kind.
#pragma once

#include "session/URttiUtil.h"
#include "util/UObject.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace dbc {
class Connection;
}
class TDBDictionary;
class TDBHelper;
class TDBLogon;
class TDBLogonOption;
class TUniSqlExecutor;

// The context of one database side: its logon (with the connection), its dictionary and its SQL
// executor. Its class operations build what differs between kinds by name: the class of kind K
// and role R is "U" + K + R + "." + "T" + K + R, K being the normalised kind name, so the logic
// never tests for a kind itself. The classes are registered at start-up (USqliteDBClassInit,
// UAccessDBClassInit).
class TDBObjectFactory : public TObject
{
public:
    // Builds the side of kind: logon (and connection), then dictionary, then SQL executor.
    explicit TDBObjectFactory(const QString &kind);
    ~TDBObjectFactory() override;

    virtual QString GetDBTypeName() const;
    virtual TDBDictionary *GetDictionary() const;
    virtual TDBLogon *GetLogon() const;
    virtual TUniSqlExecutor *GetSqlExecutor() const;
    // The logon's connection.
    dbc::Connection *GetConnection() const;

    // A new, unconnected connection with the provider name of kind ("SQLite", "Access").
    static std::unique_ptr<dbc::Connection> CreateConnection(const QString &kind);
    static std::unique_ptr<TDBLogon> CreateLogon(const QString &kind);
    // The dictionary of the connection's provider, bound to connection.
    static std::unique_ptr<TDBDictionary> CreateDictionary(dbc::Connection *connection);
    static std::unique_ptr<TUniSqlExecutor> CreateSqlExecutor(dbc::Connection *connection);
    // The dialect helper of a kind or provider name ("Sqlite" and "SQLite" give the same).
    static std::unique_ptr<TDBHelper> CreateDBHelper(const QString &kindOrProvider);
    static std::unique_ptr<TDBLogonOption> CreateLogonOption(const QString &kind);

    // "U" + K + role + ".T" + K + role for the normalised kind name K.
    static QString QualifiedClassName(const QString &kind, const QString &role);

    // A new object of the class for kind and role, checked to be a T. An unregistered class
    // raises "Can not find class type: <name>" (and logs it); a class of another base raises
    // the "Cast Error: " text.
    template <class T> static std::unique_ptr<T> CreateByRole(const QString &kind, const QString &role)
    {
        return TRttiUtil::CastTo<T>(TRttiUtil::CreateObject(QualifiedClassName(kind, role)));
    }

private:
    QString DBTypeName;
    std::unique_ptr<TDBLogon> Logon;
    std::unique_ptr<TDBDictionary> Dictionary;
    std::unique_ptr<TUniSqlExecutor> SqlExecutor;
};

// A new name for one that is taken, fitted into maxLength characters while keeping suffixRoom
// characters free for the suffix: a name longer than maxLength - suffixRoom is cut there, and a
// cut-off tail "_N" becomes "_N+1"; anything else gets "_1". Callers repeat the call until the
// result is free.
QString MakeUniqueName(const QString &name, int maxLength, int suffixRoom);

// Index of the last item equal to text (case-sensitive), or -1.
int LastIndexOf(const QString &text, const QStringList &list);

// Removes the enclosing quoteChar pair from every item that has one.
void UnquoteAll(QStringList &list, QChar quoteChar);
