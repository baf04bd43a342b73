// Writing Access databases: tables, rows and transactions.
#pragma once

#include <accessdb/Column.h>
#include <accessdb/DatabaseCreator.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb {

class Database;

/// One column of a table to create.
struct ColumnSpec {
    std::string name;
    ColumnType type = ColumnType::Text;
    std::uint16_t length = 255;   ///< Text: characters (1-255); Binary: bytes (1-510)
    std::uint8_t precision = 18;  ///< Decimal only (1-28)
    std::uint8_t scale = 0;       ///< Decimal only
    bool required = false;        ///< NOT NULL
    bool autoNumber = false;      ///< Long only: AutoNumber, filled when the value is null
};

/// One index of a table to create.
struct IndexSpec {
    std::string name;             ///< for a primary key, the constraint name
    std::vector<std::string> columns;
    std::vector<bool> descending; ///< per column; missing entries are ascending
    bool unique = false;
    bool primaryKey = false;      ///< implies unique and NOT NULL columns
};

/// A table to create.
struct TableSpec {
    std::string name;
    std::vector<ColumnSpec> columns;
    std::vector<IndexSpec> indexes;
};

/// A new version of one row: the row at `position` in Writer::rows() gets `values` (in the order
/// of the table's columns).
struct RowChange {
    std::size_t position = 0;
    std::vector<Value> values;
};

/// Writes a database file. Changes are made inside a transaction: commit() makes them
/// durable (the file is rewritten through a temporary file that is synced and renamed over it,
/// so a crash leaves either the previous committed state or the new one), rollback() forgets
/// them. While a Writer is open it holds an exclusive lock on the database's lock file
/// (".ldb" beside an .mdb, ".laccdb" beside an .accdb); a second writer gets an "in use" error.
///
/// Every value is checked when it is inserted (type, range, length, NOT NULL, unique keys and
/// whether its text can be encoded in index keys); a failing insert throws accessdb::Error
/// naming the table and column or index and changes nothing.
class Writer {
public:
    /// Creates the database file (empty, committed) and opens it for writing.
    static std::unique_ptr<Writer> create(const std::filesystem::path &path, const CreateOptions &options = {});
    /// Opens an existing Jet 4 or ACE 12 file for writing (with its password, format and
    /// creation date), reading every table and row into the writer. Only files whose whole
    /// content the writer can write back exactly are accepted: a file holding anything else
    /// (saved queries, relationships, forms, reports, modules, object properties, further system
    /// tables, complex or calculated columns, other sort orders, encryption...) is refused with
    /// an accessdb::Error "<path> holds objects this writer cannot preserve: <reason>" and stays
    /// untouched. Takes the lock as create() does.
    static std::unique_ptr<Writer> open(const std::filesystem::path &path);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    /// Adds a table; throws for a duplicate name or an invalid definition.
    void createTable(const TableSpec &table);
    /// Adds an index to a table, rows and all; throws, changing nothing, for a duplicate index
    /// name, an invalid definition, a second primary key, or rows that break a unique or
    /// primary key.
    void createIndex(std::string_view table, const IndexSpec &index);
    /// Removes a table and its rows; throws when there is no such user table.
    void dropTable(std::string_view name);
    /// Names of the user tables, in creation order.
    std::vector<std::string> tableNames() const;
    /// The definition of a user table (case-insensitive name); throws when there is none.
    std::shared_ptr<const TableDef> tableDef(std::string_view name) const;

    /// Appends a row; values in the order of the table's columns (null = std::monostate). A
    /// null AutoNumber value takes the next number. Returns the row's AutoNumber value, or 0.
    std::int64_t insert(std::string_view table, std::vector<Value> row);

    /// The table's current rows, in order; positions stay valid until the next erase(). The
    /// reference lasts until createIndex(), dropTable() or rollback() replaces the table.
    const std::vector<std::vector<Value>> &rows(std::string_view table) const;
    /// Replaces rows, checked like insert() (an AutoNumber value cannot change); unique keys
    /// are checked against the table as it is after all changes, so rows may swap keys. Either
    /// every change is made or, when one fails, none. Returns the number of rows changed.
    std::size_t update(std::string_view table, std::vector<RowChange> changes);
    /// Deletes the rows at the positions (duplicates count once); later rows move up. Throws
    /// for a position out of range, changing nothing. Returns the number of rows deleted.
    std::size_t erase(std::string_view table, std::vector<std::size_t> positions);

    /// Makes every change since the last commit durable.
    void commit();
    /// Forgets every change since the last commit.
    void rollback();

private:
    struct Table;
    // A table as the last commit left it: its first rowCount rows, unless an update or erase
    // since then made a copy of them.
    struct Saved {
        std::shared_ptr<Table> table;
        std::size_t rowCount;
        std::int64_t nextAutoNumber;
        std::optional<std::vector<std::vector<Value>>> rows;
    };
    Writer(std::filesystem::path path, const CreateOptions &options);
    std::shared_ptr<Table> makeTable(const TableSpec &design) const;
    Table &table(std::string_view name);
    const Table &table(std::string_view name) const;
    void lock();
    void loadFrom(const Database &database);
    void keepCommittedRows(const Table &table);
    void markCommitted();
    void writeFile();

    std::filesystem::path path_;
    CreateOptions options_;
    double created_ = 0;
    std::vector<std::shared_ptr<Table>> tables_;
    std::vector<Saved> committed_;
    int lockFd_ = -1;
    std::filesystem::path lockPath_;
};

} // namespace accessdb
