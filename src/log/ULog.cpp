#include "ULog.h"

#include "UDebugHelper.h"
#include "UMemoryLogAppender.h"
#include "util/Exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The loggers by name, in creation order. Built on first use, so it exists before any logger can
// be asked for, and torn down at process exit after everything that was built later.
class LoggerRegistry
{
public:
    LoggerRegistry()
    {
        // Construct the debug buffer before registering it: being built first, it is destroyed
        // after this registry and so never dangles in a live logger.
        TMemoryLogAppender *debugBuffer = TDebugHelper::Buffer();
        find(QStringLiteral("Global"))->AddAppender(debugBuffer);
    }

    TLogger *find(const QString &name)
    {
        std::lock_guard guard(m_lock);
        for (const auto &[known, logger] : m_loggers) {
            if (known.compare(name, Qt::CaseInsensitive) == 0)
                return logger.get();
        }
        m_loggers.emplace_back(name, std::make_unique<TLogger>());
        return m_loggers.back().second.get();
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<QString, std::unique_ptr<TLogger>>> m_loggers;
};

// Serialises every log-file append in the process, whatever the file.
std::mutex &logFileLock()
{
    static std::mutex lock;
    return lock;
}


// The per-user folder that follows the user between machines where the system has one.
QString userDataRoot()
{
#ifdef Q_OS_WIN
    const QString roaming = qEnvironmentVariable("APPDATA");
    if (!roaming.isEmpty())
        return QDir::fromNativeSeparators(roaming);
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace

TLogger *TLog::GetLogger(const QString &name)
{
    static LoggerRegistry registry;
    return registry.find(name);
}

void WriteLogLine(const QString &fileName, const QString &text)
{
    if (fileName.isEmpty())
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
    const QByteArray line = (u'[' + stamp + QStringLiteral("] ") + text + QStringLiteral("\r\n")).toUtf8();

    std::lock_guard guard(logFileLock());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("Cannot open log file \"%1\": %2").arg(fileName, file.errorString()));
    if (file.write(line) != line.size() || !file.flush())
        throw Exception(QStringLiteral("Cannot write log file \"%1\": %2").arg(fileName, file.errorString()));
}

QString GetAppDataFolder(const QString &appName)
{
    const QString root = userDataRoot();
    const QString folder = QDir::toNativeSeparators(root + u'/' + appName + u'/');
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create \"%1\"").arg(folder));
    return folder;
}
