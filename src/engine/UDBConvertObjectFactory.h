// Builds the engine's readers, writers and date parsers for one database side.
#pragma once

#include "util/UObject.h"

#include <memory>

namespace dbc {
class Connection;
}
class TDataWriter;
class TDateFormatParser;
class TUniDBReader;

/// Bound to the connection of one side (not owned). The kind name is the normalised provider
/// name ("Sqlite", "Access"); writers and date parsers are the classes registered as
/// "U" + kind + role + ".T" + kind + role.
class TDBConvertObjectFactory : public TObject
{
public:
    /// Also makes sure the engine's writer classes are registered.
    explicit TDBConvertObjectFactory(dbc::Connection *Connection = nullptr);

    void SetConnection(dbc::Connection *Connection) { FConnection = Connection; }
    dbc::Connection *GetConnection() const { return FConnection; }
    QString GetKindName() const;

    /// A reader bound to the connection that fetches the configured read buffer of rows.
    std::unique_ptr<TUniDBReader> CreateReader() const;
    /// The kind's writer, bound to the connection when it is a database writer. Raises "Can not
    /// find class type: " + name when the kind has none.
    std::unique_ptr<TDataWriter> CreateWriter() const;
    std::unique_ptr<TDateFormatParser> CreateDateFormatParser(const QString &Kind) const;

    /// Registers the writer classes of both kinds; repeated calls change nothing.
    static void RegisterClasses();

private:
    dbc::Connection *FConnection;
};
