/*
 * Builds the four core catalog tables of a new database and their first rows. Each definition
 * comes from TableDefBuilder. systemTables then writes catalog rows for the root containers, the
 * database object and the four tables, plus their access-control rows, and adds one catalog row
 * with three full-rights entries for each application container name. Every extra cataloged table
 * gets a catalog row and two access rows, keyed by its first page, which must be assigned
 * beforehand. The result lists the four core tables first, then the extra ones in the order given.
 */
#include "SystemTables.h"

#include "write/TableDefBuilder.h"

#include <iterator>

namespace accessdb {

namespace {

// Catalog ids of the containers; tables are identified by their definition page.
constexpr std::int64_t rootContainer = 0x0F000000;
constexpr std::int64_t tablesContainer = 0x0F000001;
constexpr std::int64_t databasesContainer = 0x0F000002;
constexpr std::int64_t relationshipsContainer = 0x0F000003;
constexpr std::int64_t databaseObject = 0x10000000;
// Application containers take ids counting up from this value in list order, so six containers run
// from this value to this value plus 5.
constexpr std::int64_t firstApplicationContainer = -2147483648LL; // 0x80000000: Access numbers its own from here

constexpr std::int64_t tableObjectType = 1;
constexpr std::int64_t databaseObjectType = 2;
constexpr std::int64_t containerObjectType = 3;
// The default flags of objectRow; the application containers pass 0 instead.
constexpr std::int64_t systemObjectFlags = -2147483648LL; // 0x80000000: a system object

// The stored length of the name columns; sidLength below is used for the Binary columns, including
// those holding security ids.
constexpr std::uint16_t textLength = 255;
constexpr std::uint16_t sidLength = 510;
constexpr std::uint8_t primaryKey = 1;
constexpr std::uint8_t ignoreNullsIndexFlag = 0x02;
constexpr std::uint8_t requiredIndexFlag = 0x08;
constexpr std::uint8_t securityIdColumnFlag = 0x20; // Access sets it on the columns holding account ids

// Applied to the finished definition, after take(). The column must be a valid index into columns,
// since the access is unchecked.
void markSecurityId(TableDef &table, std::uint16_t column)
{
    table.columns[column].flags |= securityIdColumnFlag;
}

// Security ids of the default workgroup's accounts, as Jet stores them in a new database.
const Binary creatorSid{0x65, 0x89};
const Binary usersSid{0x65, 0x8B};
const Binary inheritedOwnerSid{0x65, 0x8E};

} // namespace

// Defined outside the unnamed namespace, so it has external linkage and other files can refer to
// it.
const Binary adminSid{0x64, 0x8B};

namespace {

// The catalog table. Its column order fixes the positions objectRow writes to and must not change
// without updating that function.
TableDef objectsDefinition()
{
    TableDefBuilder table("MSysObjects", true);
    const auto id = table.addColumn("Id", ColumnType::Long);
    const auto parentId = table.addColumn("ParentId", ColumnType::Long);
    const auto name = table.addColumn("Name", ColumnType::Text, textLength);
    table.addColumn("Type", ColumnType::Integer);
    table.addColumn("DateCreate", ColumnType::DateTime);
    table.addColumn("DateUpdate", ColumnType::DateTime);
    const auto owner = table.addColumn("Owner", ColumnType::Binary, sidLength);
    table.addColumn("Flags", ColumnType::Long);
    table.addColumn("Database", ColumnType::Memo);
    table.addColumn("Connect", ColumnType::Memo);
    table.addColumn("ForeignName", ColumnType::Text, textLength);
    table.addColumn("RmtInfoShort", ColumnType::Binary, sidLength);
    table.addColumn("RmtInfoLong", ColumnType::Ole);
    table.addColumn("Lv", ColumnType::Ole);
    table.addColumn("LvProp", ColumnType::Ole);
    table.addColumn("LvModule", ColumnType::Ole);
    table.addColumn("LvExtra", ColumnType::Ole);
    // Unique on (ParentId, Name), so two objects under one parent cannot share a name; Id is the
    // primary key.
    table.addIndex("ParentIdName", {{parentId, true}, {name, true}}, true);
    table.addIndex("Id", {{id, true}}, true, primaryKey);
    TableDef definition = table.take();
    markSecurityId(definition, owner);
    return definition;
}

TableDef acesDefinition()
{
    TableDefBuilder table("MSysACEs", true);
    const auto objectId = table.addColumn("ObjectId", ColumnType::Long);
    const auto sid = table.addColumn("SID", ColumnType::Binary, sidLength);
    table.addColumn("ACM", ColumnType::Long);
    table.addColumn("FInheritable", ColumnType::Boolean);
    // Not unique, since one object has several access rows; the index is flagged required.
    table.addIndex("ObjectId", {{objectId, true}}, false, 0, requiredIndexFlag);
    TableDef definition = table.take();
    markSecurityId(definition, sid);
    return definition;
}

TableDef queriesDefinition()
{
    TableDefBuilder table("MSysQueries", true);
    const auto objectId = table.addColumn("ObjectId", ColumnType::Long);
    const auto attribute = table.addColumn("Attribute", ColumnType::Byte);
    const auto order = table.addColumn("Order", ColumnType::Binary, sidLength);
    table.addColumn("Name1", ColumnType::Text, textLength);
    table.addColumn("Name2", ColumnType::Text, textLength);
    table.addColumn("Expression", ColumnType::Memo);
    table.addColumn("Flag", ColumnType::Integer);
    table.addColumn("LvExtra", ColumnType::Long);
    // The primary key spans ObjectId, Attribute and Order, so the rows of one query are keyed by
    // attribute and then by Order.
    table.addIndex("ObjectIdAttribute", {{objectId, true}, {attribute, true}, {order, true}}, true, primaryKey);
    return table.take();
}

TableDef relationshipsDefinition()
{
    TableDefBuilder table("MSysRelationships", true);
    const auto relationship = table.addColumn("szRelationship", ColumnType::Text, textLength);
    table.addColumn("grbit", ColumnType::Long);
    table.addColumn("ccolumn", ColumnType::Long);
    table.addColumn("icolumn", ColumnType::Long);
    const auto object = table.addColumn("szObject", ColumnType::Text, textLength);
    table.addColumn("szColumn", ColumnType::Text, textLength);
    const auto referenced = table.addColumn("szReferencedObject", ColumnType::Text, textLength);
    table.addColumn("szReferencedColumn", ColumnType::Text, textLength);
    // All three indexes are non-unique and ignore nulls.
    table.addIndex("szRelationship", {{relationship, true}}, false, 0, ignoreNullsIndexFlag);
    table.addIndex("szObject", {{object, true}}, false, 0, ignoreNullsIndexFlag);
    table.addIndex("szReferencedObject", {{referenced, true}}, false, 0, ignoreNullsIndexFlag);
    return table.take();
}

// Fills the first eight catalog columns by position: Id, ParentId, Name, Type, DateCreate,
// DateUpdate, Owner and Flags. Every other column keeps a default, null Value.
std::vector<Value> objectRow(const TableDef &definition, std::int64_t id, std::int64_t parent, const std::string &name,
                             std::int64_t type, double created, const Value &owner, std::int64_t flags = systemObjectFlags)
{
    std::vector<Value> row(definition.columns.size());
    row[0] = id;
    row[1] = parent;
    row[2] = name;
    row[3] = type;
    // The created and updated dates get the same moment.
    row[4] = DateTime{created};
    row[5] = DateTime{created};
    row[6] = owner;
    row[7] = flags;
    return row;
}

// One access-control row in MSysACEs column order: object id, account id, access mask,
// inheritable.
std::vector<Value> aceRow(std::int64_t objectId, const Binary &sid, std::int64_t accessMask, bool inheritable)
{
    return {objectId, sid, accessMask, inheritable};
}

} // namespace

std::vector<TableContent> systemTables(const SystemTablePages &pages, double created, std::vector<CatalogedTable> more,
                                       const std::vector<std::string> &containers)
{
    TableContent objects{objectsDefinition(), {}};
    TableContent aces{acesDefinition(), {}};
    TableContent queries{queriesDefinition(), {}};
    TableContent relationships{relationshipsDefinition(), {}};
    // The definitions are built first; only then are their first pages set from the reserved
    // pages.
    objects.definition.firstPage = pages.objects;
    aces.definition.firstPage = pages.aces;
    queries.definition.firstPage = pages.queries;
    relationships.definition.firstPage = pages.relationships;

    // A reference into objects; it stays valid until objects is moved into the result at the end.
    const TableDef &catalog = objects.definition;
    // Tables are cataloged under the Tables container with their definition page as Id, the three
    // containers under the root, and MSysDb under Databases.
    objects.rows = {
        objectRow(catalog, tablesContainer, rootContainer, "Tables", containerObjectType, created, creatorSid),
        objectRow(catalog, databasesContainer, rootContainer, "Databases", containerObjectType, created, creatorSid),
        objectRow(catalog, relationshipsContainer, rootContainer, "Relationships", containerObjectType, created, creatorSid),
        objectRow(catalog, databaseObject, databasesContainer, "MSysDb", databaseObjectType, created, adminSid),
        objectRow(catalog, pages.objects, tablesContainer, "MSysObjects", tableObjectType, created, creatorSid),
        objectRow(catalog, pages.aces, tablesContainer, "MSysACEs", tableObjectType, created, creatorSid),
        objectRow(catalog, pages.queries, tablesContainer, "MSysQueries", tableObjectType, created, creatorSid),
        objectRow(catalog, pages.relationships, tablesContainer, "MSysRelationships", tableObjectType, created, creatorSid),
    };

    // The permissions a new database grants: read-only system tables for the administrator,
    // full rights on the containers for their creators, and the users group's rights.
    aces.rows = {
        aceRow(pages.objects, adminSid, 393216, false),
        aceRow(pages.aces, adminSid, 393216, false),
        aceRow(pages.queries, adminSid, 393216, false),
        aceRow(pages.relationships, adminSid, 917504, false),
        aceRow(tablesContainer, inheritedOwnerSid, 983294, true),
        aceRow(tablesContainer, adminSid, 393217, false),
        aceRow(relationshipsContainer, inheritedOwnerSid, 983294, true),
        aceRow(relationshipsContainer, adminSid, 393217, false),
        aceRow(databasesContainer, adminSid, 393216, false),
        aceRow(databaseObject, adminSid, 393230, false),
        aceRow(databaseObject, usersSid, 14, false),
        aceRow(pages.queries, usersSid, 20, false),
        aceRow(pages.relationships, usersSid, 20, false),
        aceRow(pages.objects, usersSid, 20, false),
        aceRow(tablesContainer, usersSid, 1048319, true),
        aceRow(relationshipsContainer, usersSid, 1048575, true),
    };
    // The position of LvProp, found by pointer difference from the start of the columns vector.
    const auto propertiesColumn = static_cast<std::size_t>(catalog.column("LvProp") - catalog.columns.data());
    constexpr std::int64_t allRights = 1048575;
    // For the six containers of an .accdb, ids run from firstApplicationContainer up to it plus 5.
    // Each gets a catalog row with flags 0 and an inheritable full-rights entry for each of three
    // accounts.
    for (std::size_t i = 0; i < containers.size(); ++i) {
        const std::int64_t id = firstApplicationContainer + static_cast<std::int64_t>(i);
        objects.rows.push_back(objectRow(catalog, id, rootContainer, containers[i], containerObjectType, created, adminSid, 0));
        for (const Binary *sid : {&adminSid, &usersSid, &inheritedOwnerSid})
            aces.rows.push_back(aceRow(id, *sid, allRights, true));
    }
    std::vector<TableContent> rest;
    // more is taken by value. Each entry's properties and content are moved out, so the entries
    // are left moved-from after the loop.
    for (CatalogedTable &table : more) {
        const TableDef &definition = table.content.definition;
        objects.rows.push_back(objectRow(catalog, definition.firstPage, tablesContainer, definition.name, tableObjectType,
                                         created, table.ownedByAdmin ? Value{adminSid} : Value{}, table.catalogFlags));
        // An empty blob leaves LvProp null.
        if (!table.properties.empty())
            objects.rows.back()[propertiesColumn] = std::move(table.properties);
        // Two access rows for each extra table, with the masks chosen in its table list.
        aces.rows.push_back(aceRow(definition.firstPage, adminSid, table.adminRights, false));
        aces.rows.push_back(aceRow(definition.firstPage, usersSid, table.usersRights, false));
        rest.push_back(std::move(table.content));
    }
    std::vector<TableContent> tables;
    // The four core tables lead in a fixed order, and the extra tables follow.
    for (TableContent *table : {&objects, &aces, &queries, &relationships})
        tables.push_back(std::move(*table));
    std::move(rest.begin(), rest.end(), std::back_inserter(tables));
    return tables;
}

} // namespace accessdb
