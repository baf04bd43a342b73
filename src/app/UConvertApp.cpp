#include "app/UConvertApp.h"

#include "log/ULog.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/URttiUtil.h"
#include "session/USessionManager.h"
#include "util/Exception.h"

#include <QApplication>

#include <cstdio>

bool DateTimeAsStandardText = false;

TConvertApp::TConvertApp() = default;

TConvertApp::~TConvertApp()
{
    // Normally FreeSharedObjects has run already; this covers an object freed any other way.
    if (CurrentSessionObjectFactory == FSessionObjectFactory.get())
        CurrentSessionObjectFactory = nullptr;
}

TConvertApp *TConvertApp::ConvertAppInstance()
{
    if (AppInstance == nullptr)
        throw Exception(QStringLiteral("TConvertApp not create."));
    return TRttiUtil::CastTo<TConvertApp>(AppInstance);
}

int TConvertApp::Run()
{
    // The application object goes however the mode ends, also by an error.
    struct TFreeOnExit
    {
        ~TFreeOnExit() { FreeInstance(); }
    } freeOnExit;
    return TApp::Run();
}

void TConvertApp::FreeInstance()
{
    auto *app = dynamic_cast<TConvertApp *>(AppInstance);
    if (app == nullptr)
        return;
    app->FreeSharedObjects();
    delete app;
}

bool TConvertApp::UseStandardDateText() const
{
    return false;
}

bool TConvertApp::CreateSharedObjects()
{
    AppInstance = this;
    try {
        FSessionObjectFactory = CreateSessionObjectFactory();
        CreateDBObjects();
        CurrentSessionObjectFactory = FSessionObjectFactory.get();
        DateTimeAsStandardText = UseStandardDateText();
        FLogonBatchFileCreator = std::make_unique<TLogonBatchFileCreator>();
        FLogonBatchFileCreator->SourceLogonOption = GetSourceLogonOption();
        FLogonBatchFileCreator->DestLogonOption = GetDestLogonOption();
        FSessionManager = std::make_unique<TSessionManager>(FLogonBatchFileCreator.get());
        return true;
    } catch (const Exception &e) {
        ReportStartupError(e.message());
    } catch (const std::exception &e) {
        ReportStartupError(QString::fromUtf8(e.what()));
    }
    FreeSharedObjects();
    return false;
}

void TConvertApp::FreeSharedObjects()
{
    CurrentSessionObjectFactory = nullptr;
    // The manager and the creator refer to the logons of the database sides: they go first.
    FSessionManager.reset();
    FLogonBatchFileCreator.reset();
    FSessionObjectFactory.reset();
    FreeDBObjects();
}

void TConvertApp::ReportStartupError(const QString &Message)
{
    TLog::Global()->Error(Message);
    // The error report needs a display, which the command-line mode does not have; there the
    // message goes to the standard error stream so that the caller of the run can see it.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr)
        ShowExceptionReport(Message);
    else
        std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
}
