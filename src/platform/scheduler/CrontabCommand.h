// Reads and writes one user's crontab through the `crontab` program, the only sanctioned way to
// change it (the program checks the text and tells the cron daemon).
#pragma once

#include <QString>

namespace scheduler {

class CrontabCommand
{
public:
    // program is the crontab program; user, when not empty, names the crontab of another user
    // (crontab -u, which needs the rights of root).
    explicit CrontabCommand(QString program = QStringLiteral("crontab"), QString user = {});

    // The crontab's text; empty when the user has none.
    QString Read() const;
    // Replaces the crontab by text.
    void Write(const QString &text) const;
    // Removes the crontab altogether (crontab -r); no crontab is no error.
    void Remove() const;
    // The user the crontab belongs to, and so the account its tasks run as.
    QString UserName() const;

private:
    QStringList Arguments(const QString &operation) const;

    QString Program;
    QString User;
};

} // namespace scheduler
