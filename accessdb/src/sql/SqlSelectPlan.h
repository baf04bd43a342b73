// A SELECT statement bound to a database's tables, ready to run many times.
#pragma once

#include "SqlAst.h"
#include "SqlEvaluator.h"

#include <accessdb/Database.h>
#include <accessdb/SqlResult.h>

#include <memory>
#include <string>
#include <vector>

namespace accessdb::sql {

/// A column visible to expressions of a query level: the table (or alias) it comes from, its
/// name and, for table columns, its definition (used to convert parameters bound as text).
struct ScopeColumn {
    std::string qualifier;
    std::string name;
    const Column *column = nullptr;
    std::string table; ///< the table the column belongs to, for messages
};

/// The columns of one query level and the level around it.
struct Scope {
    std::vector<ScopeColumn> columns;
    const Scope *outer = nullptr;
};

/// Where a statement's parameters were met: the column each one is compared with or assigned
/// to, when there is one, so text bound to it converts to that column's type.
struct ParameterTarget {
    const Column *column = nullptr;
    std::string table;
};

class SourcePlan;

/// A planned SELECT: names resolved to row positions, aggregates numbered. Running it opens its
/// tables anew each time; the plan itself is not changed by running.
class SelectPlan {
public:
    /// Plans the statement; throws accessdb::Error naming an unknown table, column or function,
    /// or an ambiguous column. targets collects parameters' columns (may be null).
    SelectPlan(const Database &database, SelectStatement &statement, const Scope *outer,
               std::vector<ParameterTarget> *targets);
    ~SelectPlan();

    const std::vector<std::string> &columnNames() const { return columnNames_; }
    /// The columns the result offers to an enclosing query when used as a derived table.
    const std::vector<const Column *> &columnDefinitions() const { return columnDefinitions_; }

    /// Runs the query with the parameter values; outer is the enclosing query's frame for a
    /// correlated subquery.
    std::unique_ptr<ResultSet> open(const std::vector<Value> *parameters, const Frame *outer) const;

private:
    friend class SelectRun;
    friend class UnionRun;
    struct Output {
        const Expr *expr = nullptr; ///< null: a source column copied by slot
        int slot = -1;
    };
    struct OrderKey {
        const Expr *expr = nullptr; ///< evaluated before projection
        int outputColumn = -1;      ///< or: a column of the output
        bool descending = false;
    };

    void planSelectList(std::vector<ParameterTarget> *targets);
    void planOrder(std::vector<ParameterTarget> *targets);
    void planUnion(const Scope *outer, std::vector<ParameterTarget> *targets);

    const Database &database_;
    SelectStatement &statement_;
    Scope scope_;
    std::unique_ptr<SourcePlan> source_;
    std::vector<Output> outputs_;
    std::vector<std::string> columnNames_;
    std::vector<const Column *> columnDefinitions_;
    std::vector<const Expr *> aggregates_;
    std::vector<OrderKey> order_;
    struct UnionStep {
        bool all = false;
        std::unique_ptr<SelectPlan> plan;
    };
    std::vector<UnionStep> unions_;     ///< the queries joined by UNION
    std::vector<OrderKey> unionOrder_;  ///< the ORDER BY of the whole union, by output column
    bool grouped_ = false;
    bool identity_ = false; ///< the output is the source row itself (SELECT * of one level)
};

} // namespace accessdb::sql
