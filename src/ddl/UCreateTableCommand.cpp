#include "ddl/UCreateTableCommand.h"

#include "ddl/UTableCreateHelper.h"
#include "ddl/UTableCreator.h"

#include <QSet>

namespace {

// name, or name + "_2", "_3" … when taken (compared without case, as databases compare column
// names).
QString FreeName(const QString &name, const QSet<QString> &taken)
{
    QString candidate = name;
    for (int n = 2; taken.contains(candidate.toLower()); ++n)
        candidate = name + QLatin1Char('_') + QString::number(n);
    return candidate;
}

} // namespace

StringList TCreateTableCommand::BuildColumnList(const TTableCreateHelper &helper, const TTableCreator &creator)
{
    StringList source;
    if (!helper.ColumnTypes.isEmpty()) {
        source = helper.ColumnTypes;
    } else {
        for (const QString &name : helper.ColumnNames)
            source.addPair(name, creator.GetDefaultTypeText());
    }
    StringList columns;
    QSet<QString> taken;
    for (int i = 0; i < source.count(); ++i) {
        const QString given = source.name(i).trimmed();
        const QString name = FreeName(given.isEmpty() ? QStringLiteral("Field_") + QString::number(i + 1) : given, taken);
        taken.insert(name.toLower());
        columns.addPair(name, source.valueFromIndex(i));
    }
    return columns;
}
