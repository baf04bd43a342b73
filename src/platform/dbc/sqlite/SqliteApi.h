// The SQLite functions the provider calls, as one table of function pointers.
#pragma once

#include <sqlite3.h>

namespace dbc {

// Every function of the table, named without its "sqlite3_" prefix. Each must exist in every
// SQLite library the provider may use (the linked one, and SQLCipher's older one).
#define QM_SQLITE_FUNCTIONS(X)                                                                     \
    X(open_v2) X(close) X(close_v2) X(errmsg) X(errstr) X(exec) X(free) X(get_autocommit)          \
    X(libversion) X(busy_timeout) X(prepare_v2) X(finalize) X(step) X(reset) X(clear_bindings)     \
    X(bind_null) X(bind_int64) X(bind_double) X(bind_blob64) X(bind_text16)                        \
    X(bind_parameter_count) X(bind_parameter_name) X(column_count) X(column_type)                  \
    X(column_int64) X(column_double) X(column_blob) X(column_bytes) X(column_text)                 \
    X(column_name16) X(column_decltype16) X(changes) X(total_changes) X(progress_handler)

/// One SQLite library as the provider sees it. Plain databases use the library the program is
/// linked with; encrypted ones use SQLCipher, which is a whole SQLite library of its own with the
/// same function names, loaded at run time (`SqlCipherLibrary`). The signatures are the linked
/// library's: SQLite keeps them stable across versions.
struct SqliteApi
{
#define QM_SQLITE_MEMBER(name) decltype(&::sqlite3_##name) name = nullptr;
    QM_SQLITE_FUNCTIONS(QM_SQLITE_MEMBER)
#undef QM_SQLITE_MEMBER
    // The 64-bit change counters are newer than SQLCipher's library; null where missing.
    decltype(&::sqlite3_changes64) changes64 = nullptr;
    decltype(&::sqlite3_total_changes64) total_changes64 = nullptr;

    /// The table of the library the program is linked with.
    static const SqliteApi &linked();

    /// Rows changed by the last INSERT, UPDATE or DELETE.
    sqlite3_int64 changedRows(sqlite3 *db) const { return changes64 ? changes64(db) : changes(db); }
    /// Rows changed since the database was opened.
    sqlite3_int64 totalChangedRows(sqlite3 *db) const
    {
        return total_changes64 ? total_changes64(db) : total_changes(db);
    }
};

} // namespace dbc
