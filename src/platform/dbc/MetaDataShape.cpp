/*
 * Defines, the same for every provider, which metadata kinds exist and which columns each answer
 * has. emptyAnswer first maps a kind name in any case onto its canonical spelling and refuses
 * unknown names. Only then does it build the column list, so columnsOf sees nothing but canonical
 * names.
 */
#include "MetaDataShape.h"

#include "util/Exception.h"

namespace dbc {

namespace {

ColumnDef text(const char *name)
{
    // Size, precision and scale are all 0, so catalog columns declare none.
    return ColumnDef{QString::fromLatin1(name), ftWideString, 0, 0, 0};
}

ColumnDef integer(const char *name)
{
    return ColumnDef{QString::fromLatin1(name), ftInteger, 0, 0, 0};
}

ColumnDef boolean(const char *name)
{
    return ColumnDef{QString::fromLatin1(name), ftBoolean, 0, 0, 0};
}

std::vector<ColumnDef> columnsOf(const QString &kind)
{
    // Every kind's columns begin with these three table columns; with appends the kind's own
    // columns after them.
    const std::vector<ColumnDef> table = {text("TABLE_CATALOG"), text("TABLE_SCHEMA"), text("TABLE_NAME")};
    auto with = [&](std::initializer_list<ColumnDef> more) {
        std::vector<ColumnDef> all = table;
        all.insert(all.end(), more);
        return all;
    };
    if (kind == QLatin1String("Tables"))
        return with({text("TABLE_TYPE")});
    if (kind == QLatin1String("Columns"))
        return with({text("COLUMN_NAME"), integer("POSITION"), text("DATA_TYPE"), integer("DATA_LENGTH"),
                     integer("DATA_PRECISION"), integer("DATA_SCALE"), integer("NULLABLE"),
                     text("DEFAULT_VALUE")});
    if (kind == QLatin1String("Indexes"))
        return with({text("INDEX_CATALOG"), text("INDEX_SCHEMA"), text("INDEX_NAME"), boolean("UNIQUE")});
    if (kind == QLatin1String("IndexColumns"))
        return with({text("INDEX_CATALOG"), text("INDEX_SCHEMA"), text("INDEX_NAME"), text("COLUMN_NAME"),
                     integer("COLUMN_POSITION"), text("SORT_ORDER")});
    // Reached only by "SpecialColumns", since emptyAnswer passes a canonical kind.
    return with({text("COLUMN_NAME"), integer("COLUMN_POSITION")}); // SpecialColumns
}

} // namespace

QStringList MetaDataShape::kinds()
{
    return {QStringLiteral("Tables"), QStringLiteral("Columns"), QStringLiteral("Indexes"),
            QStringLiteral("IndexColumns"), QStringLiteral("SpecialColumns")};
}

QString MetaDataShape::canonicalKind(const QString &kind)
{
    // Searches in kinds() order: "tables" gives "Tables", while "Table" matches nothing and gives
    // an empty string.
    for (const QString &k : kinds()) {
        if (k.compare(kind, Qt::CaseInsensitive) == 0)
            return k;
    }
    return QString();
}

RowSet MetaDataShape::emptyAnswer(const QString &kind)
{
    const QString canonical = canonicalKind(kind);
    if (canonical.isEmpty())
        throw Exception(QStringLiteral("Unknown metadata kind: ") + kind);
    RowSet answer;
    answer.columns = columnsOf(canonical);
    return answer;
}

} // namespace dbc
