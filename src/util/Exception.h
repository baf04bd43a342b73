// The project's one exception class.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

/// An error with an English message. Every failure the program raises is an `Exception`; a catch
/// site that knows more adds it to the message (prefixing it, or appending "\r\n" and the inner
/// message) with `setMessage` and rethrows, so the user sees the whole chain in one text.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message = QString());

    /// The message as the program shows and logs it.
    const QString &message() const noexcept { return m_message; }
    void setMessage(const QString &message);

    /// The message in UTF-8, for code that only knows std::exception.
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
