/*
 * Fills the column names and type codes of a table or statement by opening a query on the side's
 * connection and reading its field list; the type texts come separately from the dictionary.
 * SetFactory must be called first, because every fill reaches the side through Factory.
 */
#include "db/UDBTableStruct.h"

#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "platform/dbc/Query.h"

void TDBTableStruct::SetFactory(TDBObjectFactory *factory)
{
    Factory = factory;
    SetDBType(factory->GetDBTypeName());
}

void TDBTableStruct::FillStruct()
{
    TLogger *log = TLog::Global();
    log->Debug(QStringLiteral("TDBTableStruct.FillStruct, DBType: ") + GetDBType());
    TDBDictionary *dictionary = Factory->GetDictionary();
    FieldDBTypes = dictionary->GetFieldDBTypes(Schema, TableName);
    log->Debug(QStringLiteral("TDBTableStruct.FillStruct, GetFieldDBTypes: ") + Schema
               + QLatin1Char('.') + TableName);
    // The always-false condition lets the query describe its columns without returning rows.
    const QString sql = dictionary->GetSelectAllSql(Schema, TableName) + QStringLiteral(" where 1=0");
    FillStructFromSql(sql);
    log->Debug(QStringLiteral("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: ") + sql);
}

void TDBTableStruct::FillStructFromSql(const QString &sql)
{
    FillFromResult(sql, false);
}

void TDBTableStruct::FillStructFromQuery(const QString &sql)
{
    FillFromResult(sql, true);
}

void TDBTableStruct::FillFromResult(const QString &sql, bool byDeclaredType)
{
    // The lists are cleared before the query opens, so a failing open leaves them empty rather
    // than stale.
    AllFieldNames.clear();
    FieldNames.clear();
    FieldTypes.clear();
    dbc::Query query(Factory->GetConnection());
    query.setFetchRows(1);
    query.setQueryRecordCount(false);
    query.setSql(sql);
    query.open();
    for (const dbc::Field &field : query.fields()) {
        AllFieldNames.append(field.name());
        FieldNames.append(field.name());
        const bool declared = byDeclaredType && field.declaredType() != dbc::ftUnknown;
        // FieldTypes is keyed by name, so a repeated column name keeps only the last type while
        // both names stay in the lists. A declared type of ftUnknown falls back to the value's
        // type code.
        FieldTypes.insert(field.name(), declared ? field.declaredType() : field.dataType());
    }
}
