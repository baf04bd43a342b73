// The syntax tree of one Access SQL statement.
#pragma once

#include <accessdb/Value.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace accessdb::sql {

struct SelectStatement;
class SelectPlan;

/// One expression node. The parser fills the syntax; the planner fills the binding fields, so a
/// prepared statement evaluates column references by position without looking names up again.
struct Expr {
    enum class Kind {
        Literal,    ///< literal
        Column,     ///< [qualifier.]name
        Parameter,  ///< :name or ?; name is empty for ?
        Unary,      ///< op: "-", "+", "NOT"; args[0]
        Binary,     ///< op: arithmetic, "&", comparisons, "AND", "OR", "XOR", "MOD"; args[0], args[1]
        Function,   ///< name(args)
        Aggregate,  ///< name in COUNT SUM AVG MIN MAX FIRST LAST; args empty for Count(*)
        Between,    ///< args[0] BETWEEN args[1] AND args[2]
        InList,     ///< args[0] IN (args[1..])
        InSelect,   ///< args[0] IN (subquery)
        Exists,     ///< EXISTS (subquery)
        Scalar,     ///< (subquery) yielding one value
        IsNull,     ///< args[0] IS NULL
        Like,       ///< args[0] LIKE args[1]
    };

    Kind kind = Kind::Literal;
    std::size_t position = 0;
    Value literal;
    std::string qualifier;
    std::string name;
    std::string op;
    bool negated = false; ///< NOT BETWEEN / NOT IN / IS NOT NULL / NOT LIKE / NOT EXISTS
    std::vector<std::unique_ptr<Expr>> args;
    std::unique_ptr<SelectStatement> subquery;
    int height = 1; ///< levels of the tree from this node down, which the parser keeps bounded

    // Bindings made by the planner.
    int depth = 0;           ///< Column: how many query levels out the column lives (0: this one)
    int slot = -1;           ///< Column: position in the row; Aggregate: position of its result
    int parameter = -1;      ///< Parameter: position among the statement's parameters
    std::shared_ptr<SelectPlan> plan; ///< InSelect, Exists, Scalar: the planned subquery
};

using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
    ExprPtr expr;              ///< null for * and qualifier.*
    std::string alias;         ///< AS name; empty when none was given
    std::string starQualifier; ///< for qualifier.*
};

struct TableRef {
    enum class Kind { Table, Derived, Join };
    enum class JoinType { Inner, Left, Right };
    Kind kind = Kind::Table;
    std::size_t position = 0;
    std::string name;   ///< Table
    std::string alias;  ///< Table and Derived
    std::unique_ptr<SelectStatement> derived;
    JoinType joinType = JoinType::Inner;
    std::unique_ptr<TableRef> left;
    std::unique_ptr<TableRef> right;
    ExprPtr on;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

/// A query joined to the one before it by UNION (all = false) or UNION ALL.
struct UnionPart {
    bool all = false;
    std::unique_ptr<SelectStatement> select;
};

/// TRANSFORM value SELECT ... GROUP BY ... PIVOT pivot [IN (columns)].
struct Crosstab {
    ExprPtr value;
    ExprPtr pivot;
    std::vector<ExprPtr> columns; ///< IN (...): the fixed column values; empty for every value found
};

struct SelectStatement {
    bool distinct = false;
    std::optional<double> top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    std::vector<std::unique_ptr<TableRef>> from; ///< comma-separated: a cross product
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<OrderItem> orderBy;         ///< of this query, or of the whole union when unions follow
    std::vector<UnionPart> unions;          ///< the queries joined to this one, in order
    std::string into;                       ///< SELECT ... INTO table: the table to make
    std::unique_ptr<Crosstab> crosstab;     ///< set for TRANSFORM ... PIVOT
};

/// A column type as written in DDL: the type name and its parenthesised numbers.
struct TypeSpec {
    std::string name;
    std::vector<int> arguments;
    std::size_t position = 0;
};

struct ColumnDefinition {
    std::string name;
    TypeSpec type;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    std::optional<Value> defaultValue;
};

struct KeyColumn {
    std::string name;
    bool descending = false;
};

struct TableConstraint {
    enum class Kind { PrimaryKey, Unique };
    std::string name; ///< empty when written without CONSTRAINT name
    Kind kind = Kind::PrimaryKey;
    std::vector<KeyColumn> columns;
};

struct CreateTableStatement {
    std::string table;
    std::vector<ColumnDefinition> columns;
    std::vector<TableConstraint> constraints;
};

struct CreateIndexStatement {
    std::string name;
    std::string table;
    bool unique = false;
    std::vector<KeyColumn> columns;
    bool primary = false;      ///< WITH PRIMARY
    bool disallowNull = false; ///< WITH DISALLOW NULL
    bool ignoreNull = false;   ///< WITH IGNORE NULL
};

struct DropTableStatement {
    std::string table;
};

struct DropIndexStatement {
    std::string name;
    std::string table;
};

struct AddColumnStatement {
    std::string table;
    ColumnDefinition column;
};

struct InsertStatement {
    std::string table;
    std::vector<std::string> columns; ///< empty: every column in table order
    std::vector<ExprPtr> values;      ///< VALUES (...)
    std::unique_ptr<SelectStatement> select;
};

struct Assignment {
    std::string column;
    ExprPtr value;
};

struct UpdateStatement {
    std::string table;
    std::vector<Assignment> assignments;
    ExprPtr where;
};

struct DeleteStatement {
    std::string table;
    ExprPtr where;
};

using StatementTree = std::variant<SelectStatement, CreateTableStatement, CreateIndexStatement,
                               DropTableStatement, DropIndexStatement, AddColumnStatement,
                               InsertStatement, UpdateStatement, DeleteStatement>;

/// A named or positional parameter as it appears in the text, in order of first appearance.
/// A name used twice is one parameter; every ? is a parameter of its own.
struct ParameterInfo {
    std::string name; ///< empty for ?
};

struct ParsedStatement {
    StatementTree statement;
    std::vector<ParameterInfo> parameters;
};

} // namespace accessdb::sql
