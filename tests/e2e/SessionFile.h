// The text of a session file as a user writes one by hand: the "Load" section with the keys the
// test sets, in the order it sets them, and the two logon sections.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class SessionFile
{
public:
    // ConvertType is "TableToTable", "QueryToTable", "TableSetToTable" or "TableSetToTableSet";
    // the source and destination types follow from it.
    SessionFile(const QString &ConvertType, const QString &SourceDb, const QString &TargetDb)
        : sourceDb(SourceDb), targetDb(TargetDb)
    {
        Set(QStringLiteral("ConvertType"), ConvertType);
        const bool setSource = ConvertType.startsWith(QLatin1String("TableSet"));
        Set(QStringLiteral("SourceType"), setSource ? QStringLiteral("TableSet")
                                          : ConvertType.startsWith(QLatin1String("Query")) ? QStringLiteral("Query")
                                                                                          : QStringLiteral("Table"));
        Set(QStringLiteral("DestType"), ConvertType.endsWith(QLatin1String("TableSet")) ? QStringLiteral("TableSet")
                                                                                       : QStringLiteral("Table"));
    }

    SessionFile &Set(const QString &Key, const QString &Value)
    {
        for (auto &entry : load) {
            if (entry.first == Key) {
                entry.second = Value;
                return *this;
            }
        }
        load.append({Key, Value});
        return *this;
    }

    QByteArray Text() const
    {
        QString text = QStringLiteral("[Load]\r\n");
        for (const auto &entry : load)
            text += entry.first + QLatin1Char('=') + entry.second + QStringLiteral("\r\n");
        text += QStringLiteral("[SourceDB]\r\nDBType=Sqlite\r\nDatabase=") + sourceDb
                + QStringLiteral("\r\n[TargetDB]\r\nDBType=Access\r\nDatabase=") + targetDb + QStringLiteral("\r\n");
        return text.toUtf8();
    }

private:
    QList<QPair<QString, QString>> load;
    QString sourceDb;
    QString targetDb;
};
