// Consistency checking of an Access database file.
#pragma once

#include <accessdb/Database.h>

#include <cstddef>
#include <string>
#include <vector>

namespace accessdb {

/// One fault the checker found.
struct CheckProblem {
    std::string table; ///< the table concerned; empty for faults of the file as a whole
    std::string index; ///< the index concerned (its logical names); empty for table faults
    std::string message; ///< what is wrong, naming pages and rows
};

/// What a check covered and found.
struct CheckReport {
    std::vector<CheckProblem> problems;
    /// What could not be checked and is no fault: an index over a column of a type this engine
    /// does not know (Access made it; its keys cannot be recomputed here) is "not verified".
    std::vector<CheckProblem> notes;
    std::size_t tables = 0; ///< tables checked (user and system)
    std::size_t rows = 0; ///< live rows decoded
    std::size_t indexes = 0; ///< real indexes compared with their tables
    std::size_t indexEntries = 0; ///< leaf entries read from those indexes

    bool ok() const { return problems.empty(); }
};

/// Verifies that a database is internally consistent: every live row of every table decodes;
/// each table's usage map lists exactly its data pages and its free-space map only pages of the
/// table; every index tree is well formed and holds exactly one entry per indexed row, with the
/// key Access computes from the row's values, in index order. A fault in one table does not stop
/// the others from being checked.
class Checker {
public:
    explicit Checker(const Database &database) : database_(database) {}

    /// Runs every check. Faults are reported, never thrown; only a failure to read the file at
    /// all (which Database::open would already have met) escapes as accessdb::Error.
    CheckReport run() const;

private:
    const Database &database_;
};

} // namespace accessdb
