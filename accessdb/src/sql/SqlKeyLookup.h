// Choosing an index for a WHERE clause that fixes every column of its key.
#pragma once

#include "SqlAst.h"
#include "SqlEvaluator.h"

#include <accessdb/Database.h>

#include <optional>
#include <vector>

namespace accessdb::sql {

/// A key look-up: each column of the index's key is set equal to a literal or a parameter by
/// the WHERE clause (in conditions joined with AND at its top level).
struct KeyLookup {
    const RealIndex *index = nullptr;
    struct Part {
        std::size_t position; ///< the column's place in the table's rows
        const Expr *value;
    };
    std::vector<Part> parts;
};

/// The look-up a WHERE clause bound to the table's columns (depth 0, slots in table order)
/// allows, preferring the primary key, then unique indexes; nullopt when none does.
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

} // namespace accessdb::sql
