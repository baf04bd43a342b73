#include "app/UDBConvertApp.h"

#include "db/UDBUtil.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

TDBObjectFactory *SourceDBObjectFactory = nullptr;
TDBObjectFactory *DestDBObjectFactory = nullptr;
TDBConvertObjectFactory *SourceConvertObjectFactory = nullptr;
TDBConvertObjectFactory *DestConvertObjectFactory = nullptr;

TDBConvertApp *TDBConvertApp::DBConvertAppInstance()
{
    if (AppInstance == nullptr)
        throw Exception(QStringLiteral("TDBConvertApp not create."));
    return TRttiUtil::CastTo<TDBConvertApp>(AppInstance);
}

bool TDBConvertApp::RunCmdLine()
{
    return false;
}

void TDBConvertApp::CreateDBObjects()
{
    InitSourceDBType();
    InitDestDBType();
}

void TDBConvertApp::FreeDBObjects()
{
    SourceDBObjectFactory = nullptr;
    DestDBObjectFactory = nullptr;
    SourceConvertObjectFactory = nullptr;
    DestConvertObjectFactory = nullptr;
}

void TDBConvertApp::SetSourceDBType(const QString &Kind)
{
    FSourceDBType = ExpandShortKindName(Kind);
}

void TDBConvertApp::SetDestDBType(const QString &Kind)
{
    FDestDBType = ExpandShortKindName(Kind);
}
