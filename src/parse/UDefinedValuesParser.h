// Substitution variables of SQL scripts: DEFINE lines and "&&name" references.
#pragma once

#include "util/StringList.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Resolves the substitution variables of an SQL script. A line "DEFINE a=1 b=2" defines a and
/// b; every "&&a" in the script is then replaced by its value. Variables the script uses without
/// defining are asked from the user.
class TDefinedValuesParser
{
public:
    /// Shows a question to the user: a title and a prompt; the answer, or nothing when the user
    /// cancels. The SQL window supplies an input dialog.
    using TAskFunction = std::function<std::optional<QString>(const QString &title, const QString &prompt)>;

    /// `scriptLines` is the script being prepared; it is not owned and `ApplyDefines` rewrites it.
    explicit TDefinedValuesParser(QStringList *scriptLines, TAskFunction ask = {});

    /// Replaces the definitions by those of every DEFINE in the script: each word after "DEFINE"
    /// is one name=value pair (blanks around "=" are allowed, double quotes keep blanks in a
    /// value).
    void CollectDefines();
    /// Replaces every "&&name" whose name is defined by its value, throughout the script.
    /// References to undefined names stay.
    void ApplyDefines();
    /// The user's value for `name`, asked in a window titled "Set Value"; empty when the user
    /// cancels or nobody can be asked.
    QString AskValue(const QString &name) const;

    const StringList &Definitions() const { return FDefinitions; }

private:
    QStringList *FScriptLines;
    TAskFunction FAsk;
    StringList FDefinitions;
};
