// Writing Access databases: tables, rows and transactions.
#pragma once

#include <accessdb/Column.h>
#include <accessdb/Cursor.h>
#include <accessdb/DatabaseCreator.h>
#include <accessdb/Error.h>
#include <accessdb/PageFile.h>
#include <accessdb/Relationship.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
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
    bool disallowNull = false;    ///< a row with a null key column is refused
    bool ignoreNulls = false;     ///< rows whose key columns are all null are left out of the index
};

/// A table to create.
struct TableSpec {
    std::string name;
    std::vector<ColumnSpec> columns;
    std::vector<IndexSpec> indexes;
};

/// A new version of one row: the row at `id` gets `values` (in the order of the table's columns).
struct RowChange {
    RowId id;
    std::vector<Value> values;
};

/// Changes a database file in place, page by page. Changes are made inside a transaction:
/// commit() makes them durable (commitInBackground() while the next transaction goes on),
/// rollback() forgets them. Pages changed by the transaction keep their previous content in a
/// rollback journal beside the file ("<file>-journal") until the commit is complete, so a crash
/// at any moment leaves the last committed state (the next writer to open the file plays the
/// journal back). Memory stays bounded however large the
/// transaction: changed pages beyond a budget are written out early, journaled.
///
/// While a Writer is open it holds an exclusive lock on the database's lock file (".ldb" beside
/// an .mdb, ".laccdb" beside an .accdb); a second writer gets an "in use" error.
///
/// Every call is all or nothing: a failing call throws accessdb::Error naming the table and
/// column or index, and the transaction is as it was before the call. A call that would grow
/// the file past the 2 GB the Access formats allow throws FileSizeLimitError. A file whose map
/// of free pages lists a page in use is damaged: the change that would reuse that page is
/// refused ("the file is damaged"), and the file is left as it was. Values are checked as
/// they are stored (type, range, length, NOT NULL, unique keys, and whether their text can be
/// encoded in index keys).
///
/// Rows are named by their RowId, which stays the same while the row lives (a row that grows
/// past its page's room leaves a pointer behind at its place).
class Writer {
public:
    /// Creates the database file (empty, committed) and opens it for writing.
    static std::unique_ptr<Writer> create(const std::filesystem::path &path, const CreateOptions &options = {});
    /// Opens an existing Jet 4 or ACE 12 and later file for writing. Pages the writer does not
    /// change keep their bytes, so objects it does not know (queries, relationships, forms,
    /// properties...) survive. Refused with an accessdb::Error: other versions, encrypted files,
    /// files marked read-only (no write permission for anyone).
    /// Tables whose rows or indexes cannot be written exactly (complex or calculated columns, an
    /// unknown sort order) can be read but changing them is refused, naming the reason.
    static std::unique_ptr<Writer> open(const std::filesystem::path &path);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    /// Adds a table; throws for a duplicate name or an invalid definition.
    void createTable(const TableSpec &table);
    /// Removes a table, its rows and its catalog entry; throws when there is no such user table
    /// or the table takes part in a relationship.
    void dropTable(std::string_view name);
    /// Adds an index to a table and fills it from the rows; throws for a duplicate index name,
    /// an invalid definition, a second primary key, or rows that break a unique or primary key.
    void createIndex(std::string_view table, const IndexSpec &index);
    /// Removes an index (by its name, case-insensitive) and frees its pages.
    void dropIndex(std::string_view table, std::string_view index);
    /// Adds a column at the end of a table; existing rows hold Null in it (so a required
    /// column can only be added to an empty table).
    void addColumn(std::string_view table, const ColumnSpec &column);
    /// Records a relationship as Access does (see accessdb/Relationship.h) and returns the name
    /// it got. An enforced one needs a unique index over the primary table's columns; whether
    /// the rows satisfy it is the caller's to know: later changes are not checked against it.
    std::string createRelationship(const Relationship &relationship);

    /// Names of the user tables, in catalog order.
    std::vector<std::string> tableNames() const;
    /// The definition of a user table (case-insensitive name) as the transaction has it;
    /// throws when there is none. The object is replaced when the table's definition changes
    /// and after rollback().
    std::shared_ptr<const TableDef> tableDef(std::string_view name) const;

    /// Adds a row; values in the order of the table's columns (null = std::monostate). A
    /// null AutoNumber value takes the next number. Returns the row's AutoNumber value, or 0.
    std::int64_t insert(std::string_view table, const std::vector<Value> &row);
    /// The same for a row the caller gives up: a null AutoNumber value is filled in the row
    /// itself, where the other insert() copies the row first (long values of many megabytes
    /// included). The row's other values are left as they were.
    std::int64_t insert(std::string_view table, std::vector<Value> &&row);
    /// The table's live rows with their ids, as the transaction has them, in page order. Do not
    /// change the table while reading: collect the changes, then make them.
    Cursor scan(std::string_view table) const;
    /// The ids of the rows whose key in the index has the key of `key` (a row in the table's
    /// column order; only the index's columns are read) in its first `columns` columns (all of
    /// them by default), in index order. Reads the index, not the table.
    std::vector<RowId> find(std::string_view table, std::string_view index, const std::vector<Value> &key,
                            std::size_t columns = std::numeric_limits<std::size_t>::max()) const;
    /// The values of one live row; throws when there is none at the id.
    std::vector<Value> read(std::string_view table, RowId id) const;
    /// Replaces rows, checked like insert() (an AutoNumber value cannot change); unique keys
    /// are checked against the table as it is after all changes, so rows may swap keys.
    /// Returns the number of rows changed.
    std::size_t update(std::string_view table, std::vector<RowChange> changes);
    /// Deletes the rows (an id given twice counts once). Returns the number of rows deleted.
    std::size_t erase(std::string_view table, std::vector<RowId> ids);

    /// A reader of the database as the transaction has it, for SELECT inside the transaction.
    /// It is replaced when a table or index is created, dropped or changed and after rollback;
    /// holders of an old one keep it alive, but only the current one knows every table.
    std::shared_ptr<const Database> database() const;

    /// Runs several calls as one step: when `change` throws, everything it changed is undone
    /// (the transaction is as it was before) and the error goes on to the caller.
    void atomically(const std::function<void()> &change);

    /// Makes every change since the last commit durable: when it returns, they are on disk, and
    /// so is everything committed before (it first waits for a commit in the background).
    /// When writing fails (a full disk), it throws CommitError with the file already back at the
    /// last commit, valid for every reader: the changes since then are gone, and the writer goes
    /// on from that commit.
    void commit();
    /// Commits every change since the last commit, as commit() does, but leaves writing and
    /// flushing them to a thread of the writer's own and returns at once: the next transaction
    /// goes on meanwhile, and its changes stay apart from the flushed ones. The flush takes the
    /// steps of commit() in the same order, so a crash or power loss at any moment leaves the
    /// file at this commit or the one before, as the next opening finds it (playing the journal
    /// back). One flush at a time: the next commit(), commitInBackground() or rollback(),
    /// closing, and any call that must read or write the file first wait for it.
    ///
    /// A flush that fails is reported by the call that waits for it, with a CommitError naming
    /// what failed; the destructor waits but cannot report, so end with commit() to know that
    /// everything reached the disk. The failed flush has already played the journal back: the
    /// file is at the commit before it, valid for every reader. After a failure the writer
    /// refuses every further change and commit; open the file again to go on.
    void commitInBackground();
    /// Forgets every change since the last commit.
    void rollback();

private:
    struct State;
    explicit Writer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace accessdb
