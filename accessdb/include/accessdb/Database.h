// An Access database file opened for reading.
#pragma once

#include <accessdb/Cursor.h>
#include <accessdb/Format.h>
#include <accessdb/PageFile.h>
#include <accessdb/Properties.h>
#include <accessdb/TableDef.h>

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb {

/// What the header page says about the database.
struct DatabaseInfo {
    const Format *format = nullptr;
    std::uint16_t codePage = 0;       ///< code page of Jet 3 text (and of sort order)
    std::uint16_t sortOrder = 0;      ///< collation id of the default sort order
    std::uint8_t sortOrderVersion = 0;
    std::uint32_t databaseKey = 0;    ///< non-zero: pages are RC4-encrypted (Jet) / Office crypto
    std::string password;             ///< the database password, empty when there is none
    std::optional<double> creationDate; ///< Date/Time days, Jet 4 and later
};

/// Kinds of objects listed in MSysObjects (the low seven bits of its Type column).
enum class ObjectType : std::uint16_t {
    Table = 0x01, LinkedOdbcTable = 0x04, Query = 0x05, LinkedTable = 0x06, Relationship = 0x08,
};

/// One row of MSysObjects.
struct CatalogEntry {
    std::string name;
    std::uint32_t id = 0;         ///< Id; for tables its low 24 bits are the definition page
    std::uint32_t parentId = 0;
    std::uint16_t type = 0;       ///< the low seven bits of Type; compare with ObjectType
    std::uint32_t flags = 0;
    Binary properties;            ///< LvProp: the object's property blob, empty when it has none
    /// MSys tables and the hidden tables behind complex columns.
    bool isSystem() const { return (flags & 0x80000002u) != 0; }
    std::uint32_t tablePage() const { return id & 0x00FFFFFFu; }
};

/// An Access database (.mdb Jet 3/4, .accdb ACE 12 and later) opened read-only.
///
/// Opening reads the header page and the catalog; table definitions are read on demand. A
/// corrupt, truncated or hostile file makes the call that meets the damage throw
/// accessdb::Error naming the file and the fault; nothing reads outside the file's bytes.
class Database {
public:
    /// Opens the file; throws accessdb::Error when it is not a readable Access database
    /// (e.g. unknown version, encrypted with Office encryption, truncated header).
    /// A file whose writer died mid-transaction (a hot "<file>-journal" beside it) is first
    /// restored to its last commit, taking the writer lock for that; when the file is read-only
    /// that cannot be done and the open fails. While another process's writer has pages of an
    /// unfinished transaction in the file, the open waits about two seconds for it, then fails.
    static std::unique_ptr<Database> open(const std::filesystem::path &path);
    /// Opens a database held in memory; name stands for the file in error messages.
    static std::unique_ptr<Database> openBytes(std::vector<std::uint8_t> bytes, std::string name);
    /// Reads pages someone else provides, such as a Writer's pages with its open transaction's
    /// changes (Writer::pages()). The catalog is read once: open again after tables change.
    static std::unique_ptr<Database> openPages(std::shared_ptr<PageFile> pages);
    ~Database();

    const DatabaseInfo &info() const { return info_; }
    const Format &format() const { return *info_.format; }
    const std::string &path() const;

    /// All rows of MSysObjects.
    const std::vector<CatalogEntry> &catalog() const { return catalog_; }
    /// Names of the user tables (local tables that are not system tables), in catalog order.
    std::vector<std::string> tableNames() const;
    /// Names of the system tables (MSys..., hidden complex-value tables).
    std::vector<std::string> systemTableNames() const;
    /// Names of the saved queries; callers show them as views.
    std::vector<std::string> queryNames() const;
    /// The catalog entry of a local table (user or system), matched case-insensitively.
    const CatalogEntry *findTable(std::string_view name) const;

    /// The definition of a local table; throws accessdb::Error when there is no such table.
    std::shared_ptr<const TableDef> tableDef(std::string_view name) const;
    /// The definition stored at a table definition page (e.g. the other side of a relationship).
    std::shared_ptr<const TableDef> tableDefAt(std::uint32_t firstPage, std::string name) const;
    /// The properties of a catalog object (table, query...) and of its columns; throws
    /// accessdb::Error naming the object when there is no such object or its blob is damaged.
    ObjectProperties properties(std::string_view objectName) const;
    /// A cursor before the first row of the table.
    Cursor cursor(std::string_view table) const;

    /// The underlying pages, for components that read structures themselves (indexes, checks).
    std::shared_ptr<PageFile> pages() const { return pages_; }

private:
    Database() = default;
    static std::unique_ptr<Database> openStream(std::unique_ptr<std::istream> in, std::uint64_t size,
                                                std::string name);
    void readCatalog();
    void applyCalculatedResultTypes(TableDef &table, const CatalogEntry &entry) const;

    std::shared_ptr<PageFile> pages_;
    DatabaseInfo info_;
    std::vector<CatalogEntry> catalog_;
};

} // namespace accessdb
