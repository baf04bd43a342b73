// The destination column of a table map over destination tables.
#pragma once

#include "session/options/UItemMapDestColumnOptions.h"
#include "util/StringList.h"

class TItemTableCreator;
class TSourceOptions;
class TDestOptions;

// Stores the pairs (TableMaps) and each source table's column mapping (FieldsMaps). A pair
// whose table does not exist gets it created, and its fields are then all mapped and the
// mapping stored.
class TTableItemMapDestColumnOptions : public TItemMapDestColumnOptions
{
public:
    TTableItemMapDestColumnOptions();

    // TableMaps: "Include;SourceName;DestName" per pair, joined by "|", Include as "-1" or "0";
    // FieldsMaps: the source name=fields map list as comma text.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Keeps only included pairs; a file without TableMaps keeps the pairs of the source column.
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;

    // A new table gets all its fields mapped and the mapping stored; an existing one the stored
    // mapping, or without one its fields paired with the source columns of the same name.
    void ApplyFieldsMap(const QString &SourceName) override;
    // Creates the table when the container does not hold Name; the created table's name.
    QString ResolveDestName(const QString &Name) override;
    void AfterItem() override;
    QString GetDestName(int Index) const override;

    // Source name=fields map text.
    StringList &GetFieldsMaps() { return FFieldsMaps; }
    bool IsNewTable() const { return FNewTable; }
    // The creator of missing tables (not owned); the program's default when never set.
    void SetTableCreator(TItemTableCreator *Creator) { FTableCreator = Creator; }

    // The pairs of a TableMaps text, included or not ("#" stands for ";" in the oldest files).
    static QList<TItemMapItem> ParseTableMaps(const QString &Text);

private:
    // Selects every source column that has a destination field of the same name (any case).
    static void MapSameNames(TSourceOptions &Source, TDestOptions &Dest);

    StringList FFieldsMaps;
    bool FNewTable = false;
    TItemTableCreator *FTableCreator;
};
