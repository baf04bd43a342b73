/*
 * Makes the engine objects for one database connection. The kind name, derived from the
 * connection's provider name, selects the registered writer classes, while readers are always a
 * `TUniDBReader` on the same connection. The constructor registers the SQLite and Access writer
 * classes first, so writers can then be created by role name.
 */
#include "engine/UDBConvertObjectFactory.h"

#include "db/UDBObjectFactory.h"
#include "db/UDBUtil.h"
#include "engine/UAccessWriter.h"
#include "engine/USqliteWriter.h"
#include "engine/UUniDBReader.h"
#include "parse/UDateFormatParser.h"
#include "platform/dbc/Connection.h"
#include "session/URttiUtil.h"
#include "session/options/UDBReadSettings.h"
#include "util/Exception.h"

TDBConvertObjectFactory::TDBConvertObjectFactory(dbc::Connection *Connection) : FConnection(Connection)
{
    RegisterClasses();
}

void TDBConvertObjectFactory::RegisterClasses()
{
    // The check keeps a second factory from registering a class that is already registered.
    if (!TRttiUtil::IsRegistered(TRttiUtil::QualifiedNameOf(QStringLiteral("TSqliteWriter"))))
        TRttiUtil::RegisterClass<TSqliteWriter>();
    if (!TRttiUtil::IsRegistered(TRttiUtil::QualifiedNameOf(QStringLiteral("TAccessWriter"))))
        TRttiUtil::RegisterClass<TAccessWriter>();
}

QString TDBConvertObjectFactory::GetKindName() const
{
    // Without a connection there is no provider name to derive the kind from, so `CreateWriter`
    // raises this too.
    if (FConnection == nullptr)
        throw Exception(QStringLiteral("TDBConvertObjectFactory has no connection."));
    return NormalizeDBTypeName(FConnection->providerName());
}

std::unique_ptr<TUniDBReader> TDBConvertObjectFactory::CreateReader() const
{
    auto reader = std::make_unique<TUniDBReader>();
    reader->SetConnection(FConnection);
    reader->SetFetchRows(TDBReadSettings::FetchRows());
    return reader;
}

std::unique_ptr<TDataWriter> TDBConvertObjectFactory::CreateWriter() const
{
    auto writer = TDBObjectFactory::CreateByRole<TDataWriter>(GetKindName(), QStringLiteral("Writer"));
    // Only a `TUniDBWriter` takes the connection; any other writer is returned as created.
    if (auto *dbWriter = dynamic_cast<TUniDBWriter *>(writer.get()))
        dbWriter->SetConnection(FConnection);
    return writer;
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::CreateDateFormatParser(const QString &Kind) const
{
    // The kind is passed in rather than taken from the connection, so no connection is needed
    // here.
    return TDBObjectFactory::CreateByRole<TDateFormatParser>(Kind, QStringLiteral("DateFormatParser"));
}
