/*
 * Turns name=field-type-name lines of a query's columns into name=destination-type-text pairs for
 * one destination kind, and logs the columns, the kind and the resulting pairs.
 */
#include "ddl/UTableCreateHelper.h"

#include "log/ULog.h"

void TTableCreateHelper::BuildColumnTypes(const StringList &columns, const QString &destKind)
{
    TLogger *log = TLog::Global();
    log->Debug(QStringLiteral("Source DB Type: Query"));
    log->Debug(columns.text());
    log->Debug(QStringLiteral("Dest DB Type: ") + destKind);
    FieldTypeCodeMap.SetKind(destKind);
    ColumnTypes.clear();
    for (int i = 0; i < columns.count(); ++i)
        ColumnTypes.addPair(columns.name(i), FieldTypeCodeMap.GetTypeText(columns.valueFromIndex(i)));
    log->Debug(ColumnTypes.text());
}
