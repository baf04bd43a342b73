/*
 * Keeps one State per aggregate expression, in step with the vector the constructor points at
 * (held by pointer, so that vector must outlive this object). add is called once for each row of a
 * group: it evaluates every aggregate's single argument against the frame and folds it into its
 * State. results then turns each State into the aggregate's value.
 */
#include "SqlAggregate.h"

#include "SqlValueOps.h"

namespace accessdb::sql {

AggregateStates::AggregateStates(const std::vector<const Expr *> &aggregates)
    : aggregates_(&aggregates), states_(aggregates.size())
{
}

void AggregateStates::add(const Frame &frame)
{
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const Expr &a = *(*aggregates_)[i];
        State &s = states_[i];
        // Count(*) has no argument and counts every row, Null or not.
        if (a.args.empty()) { // Count(*)
            ++s.count;
            continue;
        }
        Value v = evaluate(*a.args[0], frame);
        // FIRST and LAST act before the Null check, so a Null first or last value is kept.
        if (a.name == "FIRST") {
            if (!s.seen)
                s.value = std::move(v);
            s.seen = true;
            continue;
        }
        if (a.name == "LAST") {
            s.value = std::move(v);
            continue;
        }
        if (isNull(v))
            continue;
        ++s.count;
        if (a.name == "SUM") {
            s.value = isNull(s.value) ? v : arithmetic("+", s.value, v);
        } else if (a.name == "AVG") {
            // A value that toNumber cannot read adds 0 but is still counted; for example 2, Null,
            // 4 gives count 2, sum 6, average 3.
            s.sum += toNumber(v).value_or(0);
        } else if (a.name == "MIN") {
            if (isNull(s.value) || orderValues(v, s.value) < 0)
                s.value = std::move(v);
        } else if (a.name == "MAX") {
            if (isNull(s.value) || orderValues(v, s.value) > 0)
                s.value = std::move(v);
        }
    }
}

std::vector<Value> AggregateStates::results() const
{
    std::vector<Value> out;
    out.reserve(states_.size());
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const std::string &name = (*aggregates_)[i]->name;
        const State &s = states_[i];
        // COUNT reads the count for both Count(*) and Count(x); AVG over no non-Null value is
        // Null.
        if (name == "COUNT")
            out.emplace_back(s.count);
        else if (name == "AVG")
            out.push_back(s.count ? Value(s.sum / static_cast<double>(s.count)) : Value());
        else
            out.push_back(s.value);
    }
    return out;
}

} // namespace accessdb::sql
