/*
 * Builds the definitions and starting rows of the extra system tables a new .accdb gets, all
 * declared in one static list of TableRow entries. For each entry, definitionOf lays out the
 * columns into a fixed area and a variable area and hands the indexes to TableDefBuilder, and
 * rightsOf derives two permission masks from the catalog flags and the name. accessSystemTables
 * pairs each definition with those catalog facts and, where asked, a KeepLocal property blob, then
 * seeds the two navigation-pane tables with default rows. Definition pages are left unassigned;
 * once the caller has assigned them, listNavigationPaneObjects can list every table by its first
 * page.
 */
#include "AccessSystemTables.h"

#include "FieldDecoder.h"
#include "PropertyBlobEncoder.h"
#include "write/TableDefBuilder.h"

#include <algorithm>
#include <string>

namespace accessdb {

namespace {

// Raw column flags as Access writes them for these tables. Unlike the Jet tables, the
// navigation pane and storage tables keep even their Long columns in the variable area.
constexpr std::uint8_t fixed = 0x01;
constexpr std::uint8_t nullable = 0x02;
constexpr std::uint8_t autoNumber = 0x04;
// Fixed and nullable together: complexValue uses this for every value type except Text and
// Decimal.
constexpr std::uint8_t fixedNullable = fixed | nullable;
// This lacks the fixed bit, so an auto-number Id lands in the variable area: laidOut gives it a
// varIndex instead of a fixed offset.
constexpr std::uint8_t variableAutoNumber = nullable | autoNumber;
constexpr std::uint8_t attachmentField = 0x10; // extended flag of the attachment type's fields

// Raw index flags.
constexpr std::uint8_t unique = 0x01;
constexpr std::uint8_t ignoreNulls = 0x02;
constexpr std::uint8_t required = 0x08;
// The index kind given to a primary key; other indexes keep IndexRow's default kind of 0.
constexpr std::uint8_t primaryKeyKind = 1;

// MSysObjects.Flags of the three groups of tables.
constexpr std::int64_t systemTable = -2147483648LL;      // 0x80000000
constexpr std::int64_t complexTypeTable = -2147287040LL; // 0x80030000: system, complex value type
constexpr std::int64_t hiddenSystemTable = 10;           // 0x0A: hidden, system

// The stored length of Text columns, unless a row names its own, as MSysAccessStorage's Name (256)
// and MSysNavPaneObjectIDs's Name (130) do.
constexpr std::uint16_t textBytes = 510;
// laidOut sets this precision on every Decimal column; complexValue gives the Decimal value column
// the 9 stored bytes below as its length.
constexpr std::uint8_t decimalPrecision = 18;
constexpr std::uint16_t decimalBytes = 9;

// One column as the static list declares it; laidOut turns it into a Column. Aggregate
// initialisation fills the fields in order, so a row may leave out length and extFlags.
struct ColumnRow {
    const char *name;
    ColumnType type;
    std::uint8_t flags;
    std::uint16_t length = 0; ///< stored bytes; 0: the type's size
    // Extended flags; only the attachment table's fields set one here.
    std::uint8_t extFlags = 0;
};

// One index: its name, the names of its key columns in order, raw flags and kind. definitionOf
// resolves the names to column numbers, so each name must be a column of the same TableRow.
struct IndexRow {
    const char *name;
    std::vector<const char *> columns;
    std::uint8_t flags;
    std::uint8_t kind = 0;
};

// One table in full: its columns in declared order (which sets their numbers), its indexes, and
// the catalog facts that accessSystemTables copies into CatalogedTable.
struct TableRow {
    const char *name;
    std::vector<ColumnRow> columns;
    std::vector<IndexRow> indexes;
    std::int64_t catalogFlags;
    bool ownedByAdmin;
    bool keptLocal = false; ///< not copied to replicas: the navigation pane is each copy's own
};

// Permissions Access grants on these tables: read-only for the complex-value tables, read and
// change for the navigation pane's, everything on the document storage.
constexpr std::int64_t readDefinition = 393216, readData = 20, readChangeData = 244, allRights = 1048575;

// The two permission masks written to the access-control table: one for the Admin user, one for
// the Users group.
struct Rights {
    std::int64_t admin, users;
};

// Chooses the rights by group. A table whose flags are not hiddenSystemTable (the complex-column
// registry and the value tables) gets read-only rights. The storage table gets every right for
// both accounts. The other hidden tables get read and change rights.
Rights rightsOf(const TableRow &row)
{
    if (row.catalogFlags != hiddenSystemTable)
        return {readDefinition, readData};
    // The name is compared because the storage table has the same flags as the navigation-pane
    // tables.
    if (std::string(row.name) == "MSysAccessStorage")
        return {allRights, allRights};
    return {readDefinition, readChangeData};
}

// Gives one declared column its place in the row. A fixed column takes the current fixedSize as
// its offset and advances fixedSize by its length; any other column takes the next variable index.
// In MSysComplexColumns, for example, ColumnName gets varIndex 0, ComplexTypeObjectID gets offset
// 0, and FlatTableID gets offset 0 plus a Long's size.
Column laidOut(const ColumnRow &row, std::uint16_t number, std::uint16_t &fixedSize, std::uint16_t &varCount)
{
    Column column;
    column.name = row.name;
    column.typeCode = static_cast<std::uint8_t>(row.type);
    column.number = number;
    column.flags = row.flags;
    column.extFlags = row.extFlags;
    // A zero length falls back to fixedColumnSize of the type.
    column.length = row.length != 0 ? row.length : fixedColumnSize(row.type);
    if (row.type == ColumnType::Decimal)
        column.precision = decimalPrecision;
    if (row.flags & fixed) {
        column.fixedOffset = fixedSize;
        fixedSize = static_cast<std::uint16_t>(fixedSize + column.length);
    } else {
        // varCount is the table's varColumnCount, passed by reference, so after the loop it equals
        // the number of variable columns.
        column.varIndex = varCount++;
    }
    return column;
}

// Columns are numbered and laid out first, because each index resolves its key column names
// against the builder's definition.
TableDef definitionOf(const TableRow &row)
{
    TableDef table;
    table.name = row.name;
    table.isSystem = true;
    std::uint16_t fixedSize = 0;
    for (const ColumnRow &column : row.columns)
        table.columns.push_back(laidOut(column, static_cast<std::uint16_t>(table.columns.size()), fixedSize,
                                        table.varColumnCount));
    TableDefBuilder builder(std::move(table));
    for (const IndexRow &index : row.indexes) {
        std::vector<IndexColumn> keys;
        for (const char *name : index.columns)
            keys.push_back({builder.definition().column(name)->number, true});
        // The kind and the raw flags come straight from the row; the false argument is the same
        // for every index here.
        builder.addIndex(index.name, keys, false, index.kind, index.flags);
    }
    return builder.take();
}

// The single Value column of a complex-type value table. Text and Decimal go to the variable area
// with their stored byte sizes; every other type is fixed, with its type's size.
ColumnRow complexValue(ColumnType type)
{
    if (type == ColumnType::Text)
        return {"Value", type, nullable, textBytes};
    if (type == ColumnType::Decimal)
        return {"Value", type, nullable, decimalBytes};
    return {"Value", type, fixedNullable};
}

ColumnRow navPaneLong(const char *name) { return {name, ColumnType::Long, nullable}; }
ColumnRow navPaneText(const char *name, std::uint16_t bytes = textBytes) { return {name, ColumnType::Text, nullable, bytes}; }
// The Id of every navigation-pane and storage table: a Long auto-number kept in the variable area.
ColumnRow navPaneId() { return {"Id", ColumnType::Long, variableAutoNumber}; }
// The primary key on Id that those tables share: unique and required, of the primary-key kind.
IndexRow navPanePrimaryKey() { return {"Id", {"Id"}, unique | required, primaryKeyKind}; }

// Built once, on the first call. The order of this list is the order accessSystemTables returns,
// and so the order in which buildDatabase reserves definition pages.
const std::vector<TableRow> &tableRows()
{
    static const std::vector<TableRow> rows = {
        {"MSysComplexColumns",
         {{"ColumnName", ColumnType::Text, nullable, textBytes},
          {"ComplexTypeObjectID", ColumnType::Long, fixedNullable},
          {"FlatTableID", ColumnType::Long, fixedNullable},
          {"ConceptualTableID", ColumnType::Long, fixedNullable},
          {"ComplexID", ColumnType::Long, fixedNullable | autoNumber}},
         {{"IdxID", {"ComplexID"}, unique | ignoreNulls | required, primaryKeyKind},
          {"IdxConceptualTableID", {"ConceptualTableID"}, ignoreNulls | required},
          {"IdxFlatTableID", {"FlatTableID"}, ignoreNulls | required}},
         systemTable, false},
        {"MSysComplexType_UnsignedByte", {complexValue(ColumnType::Byte)}, {}, complexTypeTable, false},
        {"MSysComplexType_Short", {complexValue(ColumnType::Integer)}, {}, complexTypeTable, false},
        {"MSysComplexType_Long", {complexValue(ColumnType::Long)}, {}, complexTypeTable, false},
        {"MSysComplexType_IEEESingle", {complexValue(ColumnType::Single)}, {}, complexTypeTable, false},
        {"MSysComplexType_IEEEDouble", {complexValue(ColumnType::Double)}, {}, complexTypeTable, false},
        {"MSysComplexType_GUID", {complexValue(ColumnType::Guid)}, {}, complexTypeTable, false},
        {"MSysComplexType_Decimal", {complexValue(ColumnType::Decimal)}, {}, complexTypeTable, false},
        {"MSysComplexType_Text", {complexValue(ColumnType::Text)}, {}, complexTypeTable, false},
        {"MSysComplexType_Attachment",
         {{"FileURL", ColumnType::Memo, nullable, 0, attachmentField},
          {"FileName", ColumnType::Text, nullable, textBytes, attachmentField},
          {"FileType", ColumnType::Text, nullable, textBytes, attachmentField},
          {"FileData", ColumnType::Ole, nullable, 0, attachmentField},
          {"FileTimeStamp", ColumnType::DateTime, fixedNullable, 0, attachmentField},
          {"FileFlags", ColumnType::Long, fixedNullable, 0, attachmentField}},
         {},
         complexTypeTable, false},
        {"MSysNavPaneGroupCategories",
         {navPaneText("Filter"), navPaneLong("Flags"), navPaneId(), navPaneText("Name"), navPaneLong("Position"),
          navPaneLong("SelectedObjectID"), navPaneLong("Type")},
         {navPanePrimaryKey()},
         hiddenSystemTable, true, true},
        {"MSysNavPaneGroups",
         {navPaneLong("Flags"), navPaneLong("GroupCategoryID"), navPaneId(), navPaneText("Name"),
          navPaneLong("Object Type Group"), navPaneLong("ObjectID"), navPaneLong("Position")},
         {{"GroupCategoryID", {"GroupCategoryID"}, 0}, navPanePrimaryKey()},
         hiddenSystemTable, true, true},
        {"MSysNavPaneGroupToObjects",
         {navPaneLong("Flags"), navPaneLong("GroupID"), navPaneLong("Icon"), navPaneId(), navPaneText("Name"),
          navPaneLong("ObjectID"), navPaneLong("Position")},
         {{"GroupID", {"GroupID"}, 0}, navPanePrimaryKey()},
         hiddenSystemTable, true, true},
        {"MSysAccessStorage",
         {navPaneId(), navPaneText("Name", 256), navPaneLong("ParentId"), navPaneLong("Type"),
          {"DateCreate", ColumnType::DateTime, nullable}, {"DateUpdate", ColumnType::DateTime, nullable},
          {"Lv", ColumnType::Ole, nullable}},
         {navPanePrimaryKey(), {"ParentIdName", {"ParentId", "Name"}, unique}, {"ParentIdId", {"ParentId", "Id"}, unique}},
         hiddenSystemTable, true},
        {"MSysNavPaneObjectIDs", {navPaneLong("Id"), navPaneText("Name", 130), navPaneLong("Type")}, {}, hiddenSystemTable, true},
    };
    return rows;
}

// The navigation pane's built-in categories: the object-type view, "Tables and Related Views"
// (whose filter names what it groups) and the user's "Custom" category.
// Columns: Filter, Flags, Id, Name, Position, SelectedObjectID, Type.
std::vector<std::vector<Value>> defaultCategories()
{
    // One null Value fills every empty cell. Each row follows the column order given above, so
    // positions must stay aligned with the table's declaration.
    const Value null;
    // Ids 1 to 3 are written explicitly; setRows then sets the auto-number counter to 3, the last
    // of them.
    return {
        {null, std::int64_t{16}, std::int64_t{1}, null, std::int64_t{1}, null, std::int64_t{1}},
        {std::string("Tables"), std::int64_t{0}, std::int64_t{2}, null, std::int64_t{2}, null, std::int64_t{0}},
        {null, std::int64_t{0}, std::int64_t{3}, std::string("Custom"), std::int64_t{3}, null, std::int64_t{4}},
    };
}

// One group for each object type in the object-type category, and in "Custom" a first custom
// group and the group of objects not yet assigned (flag 4).
// Columns: Flags, GroupCategoryID, Id, Name, Object Type Group, ObjectID, Position.
std::vector<std::vector<Value>> defaultGroups()
{
    // These category ids refer to the Id column of defaultCategories' second and third rows.
    constexpr std::int64_t objectTypeCategory = 2, customCategory = 3, unassigned = 4;
    // The Object Type Group value written for both groups in the Custom category.
    constexpr std::int64_t customObjects = -1;
    // The fields are category, object type group, position, flags and name; a null name becomes a
    // null Value.
    const struct {
        std::int64_t category, objectTypeGroup, position, flags;
        const char *name;
    } groups[] = {
        {objectTypeCategory, 0, 1, 0, nullptr}, {objectTypeCategory, 1, 2, 0, nullptr},
        {objectTypeCategory, 4, 3, 0, nullptr}, {objectTypeCategory, 5, 4, 0, nullptr},
        {objectTypeCategory, 6, 5, 0, nullptr}, {objectTypeCategory, 7, 5, 0, nullptr},
        {objectTypeCategory, 8, 6, 0, nullptr}, {customCategory, customObjects, 2, 0, "Custom Group 1"},
        {customCategory, customObjects, 3, unassigned, nullptr},
    };
    std::vector<std::vector<Value>> rows;
    for (const auto &group : groups) {
        // Ids run from 1 to 9 in array order, so the last id equals the row count that setRows
        // stores as the auto-number counter.
        const auto id = static_cast<std::int64_t>(rows.size() + 1);
        const Value name = group.name ? Value{std::string(group.name)} : Value{};
        // The values follow the table's column order, so flags come first; ObjectID is 0 for every
        // group.
        rows.push_back({group.flags, group.category, id, name, group.objectTypeGroup, std::int64_t{0}, group.position});
    }
    return rows;
}

// Sets nextAutoNumber to the row count, e.g. 3 for the default categories, which is the last Id
// used. That holds only while the rows carry the ids 1 to n.
void setRows(CatalogedTable &table, std::vector<std::vector<Value>> rows)
{
    table.content.definition.nextAutoNumber = static_cast<std::uint32_t>(rows.size()); // the last number handed out
    table.content.rows = std::move(rows);
}

} // namespace

std::vector<CatalogedTable> accessSystemTables()
{
    std::vector<CatalogedTable> tables;
    // The KeepLocal property is encoded only for rows with keptLocal set. Other rows get an empty
    // blob, which systemTables treats as having no properties.
    for (const TableRow &row : tableRows())
        tables.push_back({{definitionOf(row), {}}, row.catalogFlags, row.ownedByAdmin, rightsOf(row).admin, rightsOf(row).users,
                          row.keptLocal ? encodeProperties({{"KeepLocal", "T", true}}) : Binary{}});
    // Default rows are matched by table name once the definitions exist, so renaming a table in
    // tableRows also drops its defaults.
    for (CatalogedTable &table : tables) {
        if (table.content.definition.name == "MSysNavPaneGroupCategories")
            setRows(table, defaultCategories());
        else if (table.content.definition.name == "MSysNavPaneGroups")
            setRows(table, defaultGroups());
    }
    return tables;
}

// The order matters: systemTables numbers the containers from firstApplicationContainer by their
// position in this list.
std::vector<std::string> accessContainers()
{
    return {"DataAccessPages", "Forms", "Modules", "Reports", "Scripts", "SysRel"};
}

// Appends one row for each table in the set, MSysNavPaneObjectIDs included: the first page as Id,
// the name, and type 1. Rows are appended, so a second call would list every table twice.
void listNavigationPaneObjects(std::vector<TableContent> &tables)
{
    const auto list = std::find_if(tables.begin(), tables.end(),
                                   [](const TableContent &table) { return table.definition.name == "MSysNavPaneObjectIDs"; });
    // A Jet 4 set has no such table, because buildDatabase adds the extra tables only for other
    // formats.
    if (list == tables.end())
        return;
    constexpr std::int64_t tableType = 1;
    for (const TableContent &table : tables)
        list->rows.push_back({std::int64_t{table.definition.firstPage}, table.definition.name, tableType});
}

} // namespace accessdb
