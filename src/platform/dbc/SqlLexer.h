// Reading SQL text the way every provider of the component layer needs it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace dbc {

/// Finds the parts of an SQL text that are code, as opposed to string literals ('…'), Access
/// date literals (#…# on one line), quoted names ("…", […], `…`) and comments (-- to the end of
/// the line, /* … */). Parameter markers,
/// macros and statement delimiters only count in code: a ':' or ';' inside a literal is data.
class SqlLexer
{
public:
    /// Names of the ":name" parameters in order of first appearance, each once. A "::" (a cast in
    /// some dialects) is not a parameter.
    static QStringList parameterNames(const QString &sql);

    /// Names of the "&&name" macros in order of first appearance, each once.
    static QStringList macroNames(const QString &sql);

    /// The text with every "&&name" whose name is a key of `values` (compared without regard to
    /// case) replaced by its value; other macros stay as written.
    static QString replaceMacros(const QString &sql, const QHash<QString, QString> &values);

    /// The statements of a script, split at ";" in code, trimmed, without the ";" and without
    /// statements that hold nothing but blanks and comments. The body of a CREATE TRIGGER
    /// (BEGIN … END, with nested CASE … END) is one statement with its inner ";".
    static QStringList splitStatements(const QString &sql);

private:
    /// Calls `code(begin, end)` for every stretch of code in `sql`, in order.
    static void forEachCodeRange(const QString &sql, const std::function<void(int, int)> &code);
    /// Every "<marker>name" in code: calls `found(start, length, name)` with the marker's offset
    /// and the length of marker plus name.
    static void forEachMarker(const QString &sql, const QString &marker,
                              const std::function<void(int, int, const QString &)> &found);
};

} // namespace dbc
