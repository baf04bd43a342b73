// Running aggregate functions over the rows of one group.
#pragma once

#include "SqlEvaluator.h"

#include <vector>

namespace accessdb::sql {

/// The running state of every aggregate of a query for one group: Count(*), Count(x) (rows
/// where x is not Null), Sum, Avg, Min, Max (Nulls ignored; Null when there was no value), First
/// and Last (the value of the first or last row, Null included).
class AggregateStates {
public:
    explicit AggregateStates(const std::vector<const Expr *> &aggregates);
    /// Takes the frame's current row into every aggregate.
    void add(const Frame &frame);
    /// The results, in the order of the aggregates (their Expr::slot).
    std::vector<Value> results() const;

private:
    struct State {
        std::int64_t count = 0;
        Value value;       ///< Sum, Min, Max, First, Last
        double sum = 0;    ///< Avg
        bool seen = false; ///< First: a row was taken
    };
    const std::vector<const Expr *> *aggregates_;
    std::vector<State> states_;
};

} // namespace accessdb::sql
