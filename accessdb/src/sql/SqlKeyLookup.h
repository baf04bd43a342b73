// Choosing an index for a WHERE clause that fixes the leading columns of its key, and finding the
// rows through it.
#pragma once

#include "SqlAst.h"
#include "SqlEvaluator.h"

#include <accessdb/Database.h>

#include <optional>
#include <vector>

namespace accessdb::sql {

/// A key look-up: the first columns of the index's key (all of them, or as many as are fixed) are
/// each set equal to a literal or a parameter by the WHERE clause (in conditions joined with AND
/// at its top level).
struct KeyLookup {
    const Index *logical = nullptr; ///< the named index, for the writer
    const RealIndex *index = nullptr;
    struct Part {
        std::size_t position; ///< the column's place in the table's rows
        const Expr *value;
    };
    std::vector<Part> parts; ///< the leading columns of the key, in key order (at least one)
};

/// The look-up a WHERE clause bound to the table's columns (depth 0, slots in table order)
/// allows; nullopt when it fixes no index's first column. An index whose whole key is fixed comes
/// first (the primary key, then unique indexes), else the one with the most leading columns fixed
/// (ties: the primary key, then unique indexes, then definition order).
std::optional<KeyLookup> chooseKeyLookup(const TableDef &table, const Expr *where);

/// The outcome of evaluating a look-up's values.
enum class KeyOutcome {
    Found,  ///< row holds the key values in their columns' types
    NoRows, ///< a value is Null: "column = Null" is never true
    Scan,   ///< a value does not convert exactly to its column's key: read the table instead
};

/// Evaluates the look-up's values and converts them to their columns' types into row (sized to
/// the table's columns).
KeyOutcome keyValues(const TableDef &table, const KeyLookup &lookup, const Frame &frame, std::vector<Value> &row);

/// The ids of the rows the look-up finds in the database's index (a writer finds them in its own,
/// Writer::find, with the key values and the count of parts), in index order: every row whose
/// fixed columns hold the values, and possibly rows the WHERE clause still has to drop (keys leave
/// out a text's trailing spaces and its characters past the 255th). Empty when a value is Null
/// ("column = Null" is never true); nullopt when a value does not convert exactly to its column's
/// key or cannot be encoded, so that the table has to be read instead. Throws accessdb::Error
/// when an index page met is not sound.
std::optional<std::vector<RowId>> findKeyRows(const Database &database, const TableDef &table,
                                              const KeyLookup &lookup, const Frame &frame);

} // namespace accessdb::sql
