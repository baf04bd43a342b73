/*
 * Default behaviour for a destination container: no item counts as new, refreshing does nothing,
 * and item names only lose their slashes.
 */
#include "session/options/UDestSetContainOptions.h"

bool TDestSetContainOptions::IsNewItem(const QString &) const
{
    return false;
}

void TDestSetContainOptions::Refresh() {}

QString TDestSetContainOptions::MakeItemName(const QString &SourceName) const
{
    QString name = SourceName;
    // For example, "a/b\c" becomes "a_b_c".
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}
