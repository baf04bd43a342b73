/*
 * Builds, publishes and frees the database object factories of the two sides, and runs the
 * command-line mode with convert object factories bound to their connections. CreateDBObjects asks
 * the subclass for both kind names, makes the source factory and then either shares it with the
 * destination or makes a separate destination factory, publishing both in the global variables.
 * FreeDBObjects withdraws the global pointers before freeing the factories. The environment and
 * database texts read only sides whose connection is open.
 */
#include "app/UDBConvertApp.h"

#include "app/UDBConvertCmdLineProcessor.h"
#include "engine/UDBConvertObjectFactory.h"

#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/UDBUtil.h"
#include "platform/dbc/Connection.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

#include <QCoreApplication>

TDBObjectFactory *SourceDBObjectFactory = nullptr;
TDBObjectFactory *DestDBObjectFactory = nullptr;
TDBConvertObjectFactory *SourceConvertObjectFactory = nullptr;
TDBConvertObjectFactory *DestConvertObjectFactory = nullptr;

namespace {

// Null for a missing factory, a factory without a connection, or a connection that is not
// connected, so callers read a server version only from a live connection.
dbc::Connection *OpenConnectionOf(const TDBObjectFactory *Factory)
{
    if (Factory == nullptr)
        return nullptr;
    dbc::Connection *connection = Factory->GetConnection();
    return connection != nullptr && connection->connected() ? connection : nullptr;
}

TDBLogonOption *LogonOptionOf(const TDBObjectFactory *Factory)
{
    return Factory != nullptr && Factory->GetLogon() != nullptr ? Factory->GetLogon()->GetLogonOption() : nullptr;
}

QString DBInfoOf(const TDBObjectFactory *Factory)
{
    const dbc::Connection *connection = OpenConnectionOf(Factory);
    if (connection == nullptr)
        return QString();
    return QStringLiteral("DB Type: ") + Factory->GetLogon()->GetLogonOption()->GetDBTypeCaption()
           + QStringLiteral("\r\nVersion: ") + connection->serverVersion();
}

} // namespace

TDBConvertApp::TDBConvertApp() = default;

// FreeDBObjects only resets pointers, so running it again after an earlier call changes nothing;
// the qualified call names this class's version explicitly.
TDBConvertApp::~TDBConvertApp()
{
    // Normally FreeDBObjects has run already; this covers an object freed any other way.
    TDBConvertApp::FreeDBObjects();
}

TDBLogonOption *TDBConvertApp::GetSourceLogonOption() const
{
    return LogonOptionOf(FSourceDBObjectFactory.get());
}

TDBLogonOption *TDBConvertApp::GetDestLogonOption() const
{
    return LogonOptionOf(FDestDBObjectFactory);
}

TDBConvertApp *TDBConvertApp::DBConvertAppInstance()
{
    if (AppInstance == nullptr)
        throw Exception(QStringLiteral("TDBConvertApp not create."));
    return TRttiUtil::CastTo<TDBConvertApp>(AppInstance);
}

bool TDBConvertApp::RunCmdLine()
{
    // The convert object factories live for this run only: they are bound to the connections
    // that the processor's logon opens.
    TDBConvertObjectFactory sourceConvert(FSourceDBObjectFactory ? FSourceDBObjectFactory->GetConnection() : nullptr);
    TDBConvertObjectFactory destConvert(FDestDBObjectFactory ? FDestDBObjectFactory->GetConnection() : nullptr);
    // The globals point at these local objects only while the processor runs and are cleared
    // before the objects go out of scope.
    SourceConvertObjectFactory = &sourceConvert;
    DestConvertObjectFactory = &destConvert;
    // mid(1) drops the program name, leaving the processor only the arguments it parses.
    TDBConvertCmdLineProcessor processor(QCoreApplication::arguments().mid(1));
    processor.SetSessionObjectFactory(SessionObjectFactory());
    processor.SetSourceDBObjectFactory(FSourceDBObjectFactory.get());
    processor.SetDestDBObjectFactory(FDestDBObjectFactory);
    processor.SetSourceConvertObjectFactory(&sourceConvert);
    processor.SetDestConvertObjectFactory(&destConvert);
    const bool result = processor.Execute();
    SourceConvertObjectFactory = nullptr;
    DestConvertObjectFactory = nullptr;
    return result;
}

QString TDBConvertApp::GetEnvironmentInfo() const
{
    QString text = TConvertApp::GetEnvironmentInfo();
    if (const dbc::Connection *source = OpenConnectionOf(FSourceDBObjectFactory.get()))
        text += QStringLiteral("\r\nSource DB Version: ") + source->serverVersion();
    if (const dbc::Connection *dest = OpenConnectionOf(FDestDBObjectFactory))
        text += QStringLiteral("\r\nDest DB Version: ") + dest->serverVersion();
    return text;
}

QString TDBConvertApp::GetSourceDBInfo() const
{
    return DBInfoOf(FSourceDBObjectFactory.get());
}

QString TDBConvertApp::GetDestDBInfo() const
{
    return DBInfoOf(FDestDBObjectFactory);
}

void TDBConvertApp::CreateDBObjects()
{
    InitSourceDBType();
    InitDestDBType();
    if (!FSourceDBType.isEmpty())
        FSourceDBObjectFactory = std::make_unique<TDBObjectFactory>(FSourceDBType);
    // With a shared side the destination is the source factory itself, null when the source kind
    // is empty; only a separate destination goes into FDestDBObjectFactoryOwned.
    if (IsSameDB()) {
        FDestDBObjectFactory = FSourceDBObjectFactory.get();
    } else if (!FDestDBType.isEmpty()) {
        FDestDBObjectFactoryOwned = std::make_unique<TDBObjectFactory>(FDestDBType);
        FDestDBObjectFactory = FDestDBObjectFactoryOwned.get();
    }
    SourceDBObjectFactory = FSourceDBObjectFactory.get();
    DestDBObjectFactory = FDestDBObjectFactory;
}

void TDBConvertApp::FreeDBObjects()
{
    // Each global is cleared before the factory it points at is freed, and the destination's raw
    // pointer before the owned factory, so no pointer is left to a freed object.
    SourceDBObjectFactory = nullptr;
    FSourceDBObjectFactory.reset();
    DestDBObjectFactory = nullptr;
    FDestDBObjectFactory = nullptr;
    FDestDBObjectFactoryOwned.reset();
}

bool TDBConvertApp::IsSameDB() const
{
    return false;
}

void TDBConvertApp::SetSourceDBType(const QString &Kind)
{
    FSourceDBType = ExpandShortKindName(Kind);
}

void TDBConvertApp::SetDestDBType(const QString &Kind)
{
    FDestDBType = ExpandShortKindName(Kind);
}
