// The error buffer: errors collected while the window is open.
#pragma once

#include <QString>

#include <functional>

/// Holds the error buffer, a memory appender (threshold error, 1,024 characters) on the `Global`
/// logger, from `Start` to `Stop` (window mode). After a conversion the errors it caught are shown
/// once through the report handler and then cleared.
class TExceptionStat
{
public:
    /// Shows collected errors: (dialog title, the error buffer's text).
    using ReportHandler = std::function<void(const QString &title, const QString &text)>;

    /// Creates the error buffer and adds it to `Global`; nothing happens when it exists.
    static void Start();
    /// Removes the error buffer from `Global` and frees it.
    static void Stop();
    /// True when the error buffer exists and holds any text.
    static bool HasErrors();
    /// The error buffer's text; empty when it does not exist.
    static QString GetText();
    static void Clear();
    /// When `HasErrors`, hands Title and the text to the report handler (the exception report
    /// dialog, installed by the window mode) and clears the buffer.
    static void ShowIfErrors(const QString &title);
    static void SetReportHandler(ReportHandler handler);
};
