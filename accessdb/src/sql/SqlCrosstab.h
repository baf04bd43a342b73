// TRANSFORM ... PIVOT: a crosstab query, a column for each value of the pivot expression.
#pragma once

#include "SqlSelectPlan.h"

#include <memory>
#include <optional>
#include <vector>

namespace accessdb::sql {

/// A planned crosstab. Its SELECT groups by the row headings; the plan groups by the pivot value
/// too and turns each pivot value into a column, named by the value's text ("<>" for Null),
/// the values in ascending order unless PIVOT ... IN fixes them. Which columns there are is
/// decided on each run, from the rows found.
class CrosstabPlan {
public:
    /// Plans the statement, whose crosstab it takes apart. Throws accessdb::Error for a crosstab
    /// without GROUP BY or without an aggregate value, and for what it does not support (TOP,
    /// UNION, INTO, *, a PIVOT ... IN value that is not a literal).
    CrosstabPlan(const Database &database, SelectStatement &statement, std::vector<ParameterTarget> *targets);
    ~CrosstabPlan();

    std::unique_ptr<ResultSet> open(const std::vector<Value> *parameters) const;

private:
    std::unique_ptr<SelectPlan> plan_;
    std::size_t headings_ = 0;
    std::optional<std::vector<Value>> fixedColumns_;
};

} // namespace accessdb::sql
