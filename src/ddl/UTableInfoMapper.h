// Deriving a destination table definition from a source table.
#pragma once

#include "ddl/UDBFieldTypeMap.h"
#include "util/UObject.h"

#include <QString>

#include <memory>

class TDBDictionary;
class TTableInfo;

// Reads a source table's definition and converts it for another database kind: column types
// through the type map, default values into plain literals the destination can take, and
// auto-increment columns as primary keys. Created and freed around each Map.
class TTableInfoMapper : public TObject
{
public:
    // sourceDictionary reads the source side's tables (not owned).
    explicit TTableInfoMapper(const TDBDictionary *sourceDictionary);
    ~TTableInfoMapper() override;

    // A new definition of sourceTable (in sourceSchema of the source side) for destTable in
    // destSchema of a destKind database; metadata errors of the source propagate.
    std::unique_ptr<TTableInfo> Map(const QString &sourceKind, const QString &sourceSchema,
                                    const QString &destTable, const QString &destSchema,
                                    const QString &destKind, const QString &sourceTable);

    // A default value as a database reports it, reduced to the value itself: "('abc')" gives
    // abc, "nextval('t_id_seq'::regclass)" nothing, N'x' gives x. A complete quoted literal
    // only loses its quotes, whatever it holds; a call without arguments ("now()") stays whole.
    static QString SimplifyDefaultValue(const QString &value);

    // Whether the Access types of a SQLite table are widened where its values need it
    // (TTypeWidener); off, the declared types hold exactly.
    bool WidenByData = true;

    QString SourceKindName;
    QString DestKindName;
    // Normalised, lower-cased kind names ("sqlite", "access").
    QString SourceKind;
    QString DestKind;

private:
    void SimplifyDefaultValues(TTableInfo &info) const;
    void ConvertDefaultValuesBySourceDBType(TTableInfo &info) const;
    void ConvertDefaultValuesByDestDBType(TTableInfo &info) const;
    void ConvertAutoIncrementTypes(TTableInfo &info) const;
    static void MarkAutoIncrementsAsKeys(TTableInfo &info);
    void FitIndexedMemosToAccessText(TTableInfo &info, const QStringList &indexed) const;
    static QStringList IndexedColumns(const TTableInfo &info);

    const TDBDictionary *SourceDictionary;
    TDBFieldTypeMap FieldTypeMap;
};
