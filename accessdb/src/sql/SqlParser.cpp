/*
 * Turns one SQL statement in Access's dialect into a ParsedStatement. The whole text is tokenized
 * up front, and a recursive-descent Parser walks that token vector with a single cursor, one
 * method per grammar rule. Each method builds the StatementTree or Expr nodes for its rule. The
 * expression methods form a precedence ladder: each level calls the next tighter one for its
 * operands, from OR and XOR at the top down to primary. Two guards bound the recursion: Nesting
 * counts live parser levels, and measured caps the height of each expression tree. Named
 * parameters are numbered as they first appear and handed out with the statement; every error is
 * thrown as Error carrying a 1-based position.
 */
#include "SqlParser.h"

#include "SqlDateText.h"
#include "SqlExactDecimal.h"
#include "SqlLexer.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace accessdb::sql {

namespace {

// Words that end an expression or a table reference, so they are never taken as an alias.
constexpr std::string_view reservedWords[] = {
    "SELECT", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "BY", "INNER", "LEFT", "RIGHT", "JOIN",
    "OUTER", "ON", "AND", "OR", "XOR", "NOT", "AS", "UNION", "VALUES", "SET", "INTO", "IN", "IS",
    "LIKE", "BETWEEN", "ASC", "DESC", "WITH", "NULL", "TRUE", "FALSE", "EXISTS", "MOD", "DISTINCT",
    "TOP", "PERCENT", "CONSTRAINT", "PRIMARY", "UNIQUE", "KEY", "DEFAULT", "PIVOT", "TRANSFORM", "ALL"};

// Only Word tokens can be reserved, so a quoted name such as [Select] is always usable as a name
// or alias.
bool isReserved(const Token &token)
{
    if (token.kind != TokenKind::Word)
        return false;
    for (std::string_view word : reservedWords) {
        if (token.isKeyword(word))
            return true;
    }
    return false;
}

// Every pass over an expression (parsing, binding, evaluating, freeing) recurses once a level, so
// a tree deeper than this could exhaust the stack; such text is refused as a syntax error.
constexpr int maxExpressionHeight = 1000;
// Parentheses, NOT, signs and subqueries nest through the parser's own recursion, which takes a
// dozen calls a level.
constexpr int maxNesting = 200;

// A call to one of these names becomes an Aggregate node instead of a Function node; call() also
// limits these names to exactly one argument, or to * for Count.
constexpr std::string_view aggregateNames[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST"};

// One Parser parses one statement, so derivedCount_ and parameters_ start over for each call of
// parseStatement.
class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(tokenize(text)) {}

    ParsedStatement run()
    {
        // Nothing after the statement is allowed except one optional semicolon; "SELECT 1; x"
        // fails on the x.
        ParsedStatement parsed{statement(), {}};
        acceptSymbol(";");
        if (peek().kind != TokenKind::End)
            fail("unexpected \"" + peek().text + "\" after the end of the statement");
        // The parameters are moved out only after the whole tree is built, so each parameter's
        // index in this list equals the index stored in its Expr nodes.
        parsed.parameters = std::move(parameters_);
        return parsed;
    }

private:
    // Counts one level of the parser's recursion while it lives.
    class Nesting {
    public:
        // The check runs before the increment, so at most maxNesting levels are ever live; the
        // 201st nested level throws, and its destructor never runs because construction failed.
        explicit Nesting(Parser &parser) : parser_(parser)
        {
            if (parser_.nesting_ == maxNesting)
                parser_.fail("the statement is nested too deeply (more than " + std::to_string(maxNesting)
                             + " levels of parentheses, operators or subqueries)");
            ++parser_.nesting_;
        }
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &parser_;
    };

    // Sets the node's height from its arguments' and refuses a tree grown too deep, as a long
    // chain of operators (1+1+...+1) grows without nesting the parser.
    static ExprPtr measured(ExprPtr e)
    {
        // The height is built bottom-up from the arguments' heights. In a chain such as 1+1+1,
        // each + holds the previous + as its left argument, so the height grows by one per
        // operator and about a thousand chained operators reach the limit.
        int below = 0;
        for (const auto &arg : e->args)
            below = std::max(below, arg->height);
        e->height = below + 1;
        if (e->height > maxExpressionHeight)
            failAt(e->position, "the expression is too complex (more than " + std::to_string(maxExpressionHeight)
                                    + " levels of operators and functions)");
        return e;
    }

    // ---- token helpers -------------------------------------------------------------------
    const Token &peek(std::size_t ahead = 0) const
    {
        // Looking past the last token is clamped to the last token. For example, with 7 tokens and
        // pos_ at 5, peek(2) reads index min(7, 6) = 6, so lookahead near the end never indexes
        // out of range.
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    // The cursor never moves past the last token, so repeated takes at the end keep returning that
    // token.
    const Token &take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

    [[noreturn]] void fail(const std::string &what) const { failAt(peek().position, what); }
    [[noreturn]] static void failAt(std::size_t position, const std::string &what)
    {
        // Positions are stored 0-based and reported 1-based.
        throw Error("syntax error at position " + std::to_string(position + 1) + ": " + what);
    }

    static std::string describe(const Token &token)
    {
        if (token.kind == TokenKind::End)
            return "the end of the statement";
        return "\"" + token.text + "\"";
    }

    bool acceptKeyword(std::string_view word)
    {
        if (!peek().isKeyword(word))
            return false;
        ++pos_;
        return true;
    }
    void expectKeyword(std::string_view word)
    {
        if (!acceptKeyword(word))
            fail(std::string(word) + " expected instead of " + describe(peek()));
    }
    bool acceptSymbol(std::string_view symbol)
    {
        if (!peek().isSymbol(symbol))
            return false;
        ++pos_;
        return true;
    }
    void expectSymbol(std::string_view symbol)
    {
        if (!acceptSymbol(symbol))
            fail("\"" + std::string(symbol) + "\" expected instead of " + describe(peek()));
    }

    // Accepts a quoted name or any unreserved word. A quoted token with empty text is refused
    // here, so no table, column or alias name is ever empty.
    std::string name(const char *what)
    {
        const Token &token = peek();
        if (token.kind == TokenKind::Quoted || (token.kind == TokenKind::Word && !isReserved(token))) {
            ++pos_;
            if (token.text.empty())
                failAt(token.position, std::string("empty ") + what);
            return token.text;
        }
        fail(std::string(what) + " expected instead of " + describe(token));
    }

    // After AS a name is expected, so even a keyword such as Key or Date is taken as one.
    std::string aliasAfterAs(const char *what)
    {
        // Any Word is accepted after AS, even a reserved one, because AS has already said that a
        // name follows.
        if (peek().kind == TokenKind::Word)
            return take().text;
        return name(what);
    }

    int integer(const char *what)
    {
        const Token &token = peek();
        // Only plain digit strings of at most 9 digits are taken, so the value is at most
        // 999,999,999 and always fits the int that atoi returns.
        if (token.kind != TokenKind::Number || token.text.find_first_not_of("0123456789") != std::string::npos
            || token.text.size() > 9)
            fail(std::string(what) + " expected instead of " + describe(token));
        ++pos_;
        return std::atoi(token.text.c_str());
    }

    // ---- statements ----------------------------------------------------------------------
    StatementTree statement()
    {
        const Token &first = peek();
        // SELECT is only peeked, not consumed, because query() expects the keyword itself; the
        // other statement words are consumed here.
        if (first.isKeyword("SELECT"))
            return select();
        if (acceptKeyword("TRANSFORM"))
            return transform();
        if (acceptKeyword("CREATE"))
            return create();
        if (acceptKeyword("DROP"))
            return drop();
        if (acceptKeyword("ALTER"))
            return alter();
        if (acceptKeyword("INSERT"))
            return insert();
        if (acceptKeyword("UPDATE"))
            return update();
        if (acceptKeyword("DELETE"))
            return remove();
        fail("a statement cannot begin with " + describe(first));
    }

    // SELECT ... [UNION [ALL] SELECT ...] [ORDER BY ...]: an ORDER BY after a union orders the
    // whole of it.
    SelectStatement select()
    {
        // The outermost SELECT holds exactly one level here, which is what query() checks to allow
        // INTO only at the top.
        const Nesting level(*this);
        SelectStatement s = query();
        while (acceptKeyword("UNION")) {
            UnionPart part;
            part.all = acceptKeyword("ALL");
            // The check is made before query() so that the message names UNION rather than the
            // missing SELECT.
            if (!peek().isKeyword("SELECT"))
                fail("SELECT expected after UNION instead of " + describe(peek()));
            part.select = std::make_unique<SelectStatement>(query());
            s.unions.push_back(std::move(part));
        }
        // The ORDER BY is stored on the first query even when unions follow, which is how it
        // orders the whole union.
        if (acceptKeyword("ORDER")) {
            expectKeyword("BY");
            do {
                OrderItem item{expression(), false};
                if (acceptKeyword("DESC"))
                    item.descending = true;
                else
                    acceptKeyword("ASC");
                s.orderBy.push_back(std::move(item));
            } while (acceptSymbol(","));
        }
        return s;
    }

    StatementTree transform()
    {
        auto crosstab = std::make_unique<Crosstab>();
        crosstab->value = expression();
        // The alias is parsed and discarded; nothing in the Crosstab keeps it.
        if (acceptKeyword("AS")) // the value's name, which the pivot values' names replace
            aliasAfterAs("value alias");
        if (!peek().isKeyword("SELECT"))
            fail("SELECT expected after the TRANSFORM value instead of " + describe(peek()));
        // The SELECT, including any ORDER BY, is parsed whole before PIVOT is required, and the
        // crosstab is attached to that same statement.
        SelectStatement s = select();
        expectKeyword("PIVOT");
        // Below comparisons, so that IN after it lists the columns instead of testing the value.
        crosstab->pivot = concatenation();
        if (acceptKeyword("IN")) {
            expectSymbol("(");
            // Each listed pivot value is a full expression, so commas separate them and OR or AND
            // inside a value still parse.
            do
                crosstab->columns.push_back(expression());
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        s.crosstab = std::move(crosstab);
        return s;
    }

    // One SELECT without ORDER BY.
    SelectStatement query()
    {
        expectKeyword("SELECT");
        SelectStatement s;
        if (acceptKeyword("DISTINCT"))
            s.distinct = true;
        else
            acceptKeyword("ALL");
        // TOP takes any Number token through strtod, so a fractional count such as 12.5 is kept as
        // written.
        if (acceptKeyword("TOP")) {
            const Token &count = peek();
            // The check happens before the cursor moves, so the error points at the token that is
            // not a number.
            if (count.kind != TokenKind::Number)
                fail("a number expected after TOP instead of " + describe(count));
            ++pos_;
            s.top = std::strtod(count.text.c_str(), nullptr);
            s.topPercent = acceptKeyword("PERCENT");
        }
        // The clauses must come in the fixed order items, INTO, FROM, WHERE, GROUP BY, HAVING; a
        // clause out of order is left unread and makes the caller fail.
        do
            s.items.push_back(selectItem());
        while (acceptSymbol(","));
        if (peek().isKeyword("INTO")) {
            // By the time INTO is reached, the Nesting levels taken for the select items have
            // ended. Inside a derived table or a subquery, the enclosing levels keep nesting_
            // above 1.
            if (nesting_ > 1)
                fail("INTO belongs to the outermost SELECT");
            ++pos_;
            s.into = name("table name");
        }
        if (acceptKeyword("FROM")) {
            do
                s.from.push_back(tableReference());
            while (acceptSymbol(","));
        }
        if (acceptKeyword("WHERE"))
            s.where = expression();
        if (acceptKeyword("GROUP")) {
            expectKeyword("BY");
            do
                s.groupBy.push_back(expression());
            while (acceptSymbol(","));
        }
        if (acceptKeyword("HAVING"))
            s.having = expression();
        return s;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        // A bare * leaves both expr and starQualifier empty, which marks the item as all columns.
        if (acceptSymbol("*"))
            return item;
        // qualifier.*
        if ((peek().kind == TokenKind::Word || peek().kind == TokenKind::Quoted) && peek(1).isSymbol(".")
            && peek(2).isSymbol("*")) {
            // The qualifier's text is taken, then the "." and "*" are skipped together, as the
            // lookahead just proved them.
            item.starQualifier = take().text;
            pos_ += 2;
            return item;
        }
        item.expr = expression();
        // Without AS, an alias is taken only when the next word is unreserved. "SELECT a b FROM t"
        // aliases a as b, while "SELECT a FROM t" stops at the reserved FROM.
        if (acceptKeyword("AS"))
            item.alias = aliasAfterAs("column alias");
        else if (peek().kind == TokenKind::Quoted || (peek().kind == TokenKind::Word && !isReserved(peek())))
            item.alias = name("column alias");
        return item;
    }

    std::unique_ptr<TableRef> tableReference()
    {
        auto left = tablePrimary();
        // Joins are folded to the left: a JOIN b ON x JOIN c ON y becomes ((a JOIN b) JOIN c),
        // each new join taking the tree built so far as its left side.
        for (;;) {
            TableRef::JoinType type;
            if (acceptKeyword("INNER"))
                type = TableRef::JoinType::Inner;
            else if (acceptKeyword("LEFT"))
                type = TableRef::JoinType::Left;
            else if (acceptKeyword("RIGHT"))
                type = TableRef::JoinType::Right;
            else
                return left;
            // OUTER is optional only after LEFT or RIGHT; "INNER OUTER JOIN" fails at the JOIN
            // expected next.
            if (type != TableRef::JoinType::Inner)
                acceptKeyword("OUTER");
            expectKeyword("JOIN");
            auto join = std::make_unique<TableRef>();
            join->kind = TableRef::Kind::Join;
            join->joinType = type;
            // A join's position is that of its leftmost table, so errors about the join point at
            // its start.
            join->position = left->position;
            join->left = std::move(left);
            join->right = tablePrimary();
            expectKeyword("ON");
            join->on = expression();
            left = std::move(join);
        }
    }

    std::unique_ptr<TableRef> tablePrimary()
    {
        // Derived tables and parenthesized joins recurse through here, so each level counts
        // against maxNesting.
        const Nesting level(*this);
        auto ref = std::make_unique<TableRef>();
        ref->position = peek().position;
        if (acceptSymbol("(")) {
            if (peek().isKeyword("SELECT")) {
                ref->kind = TableRef::Kind::Derived;
                ref->derived = std::make_unique<SelectStatement>(select());
                expectSymbol(")");
            } else {
                // Access nests joins in parentheses: (a INNER JOIN b ON ...) INNER JOIN c ON ...
                ref = tableReference();
                expectSymbol(")");
                return ref;
            }
        } else {
            ref->name = name("table name");
        }
        if (acceptKeyword("AS"))
            ref->alias = aliasAfterAs("table alias");
        else if (peek().kind == TokenKind::Quoted || (peek().kind == TokenKind::Word && !isReserved(peek())))
            ref->alias = name("table alias");
        // A derived table without an alias gets a generated one from a counter kept for the whole
        // statement: the first is Query1, the next Query2, and so on.
        if (ref->kind == TableRef::Kind::Derived && ref->alias.empty())
            ref->alias = "Query" + std::to_string(++derivedCount_);
        return ref;
    }

    StatementTree create()
    {
        if (acceptKeyword("TABLE"))
            return createTable();
        // UNIQUE is consumed before INDEX is checked, so "CREATE UNIQUE TABLE" fails with the
        // TABLE-or-INDEX message.
        bool unique = acceptKeyword("UNIQUE");
        if (acceptKeyword("INDEX"))
            return createIndex(unique);
        fail("TABLE or INDEX expected after CREATE instead of " + describe(peek()));
    }

    CreateTableStatement createTable()
    {
        CreateTableStatement s;
        s.table = name("table name");
        expectSymbol("(");
        do {
            // An entry is a constraint only when it begins with one of these three words;
            // everything else is read as a column definition.
            if (peek().isKeyword("CONSTRAINT") || peek().isKeyword("PRIMARY") || peek().isKeyword("UNIQUE"))
                s.constraints.push_back(tableConstraint());
            else
                s.columns.push_back(columnDefinition());
        } while (acceptSymbol(","));
        expectSymbol(")");
        // A list made only of constraints parses but is refused here.
        if (s.columns.empty())
            fail("a table needs at least one column");
        return s;
    }

    TableConstraint tableConstraint()
    {
        TableConstraint c;
        if (acceptKeyword("CONSTRAINT"))
            c.name = name("constraint name");
        if (acceptKeyword("PRIMARY")) {
            expectKeyword("KEY");
            c.kind = TableConstraint::Kind::PrimaryKey;
        } else if (acceptKeyword("UNIQUE")) {
            c.kind = TableConstraint::Kind::Unique;
        } else {
            fail("PRIMARY KEY or UNIQUE expected instead of " + describe(peek()));
        }
        c.columns = keyColumns();
        return c;
    }

    std::vector<KeyColumn> keyColumns()
    {
        std::vector<KeyColumn> columns;
        expectSymbol("(");
        do {
            // The order defaults to ascending; ASC is accepted and changes nothing.
            KeyColumn column{name("column name"), false};
            if (acceptKeyword("DESC"))
                column.descending = true;
            else
                acceptKeyword("ASC");
            columns.push_back(std::move(column));
        } while (acceptSymbol(","));
        expectSymbol(")");
        return columns;
    }

    ColumnDefinition columnDefinition()
    {
        ColumnDefinition c;
        c.name = name("column name");
        c.type = typeSpec();
        // The column options may come in any order and may repeat, and later ones win: "NOT NULL
        // NULL" leaves notNull false.
        for (;;) {
            if (acceptKeyword("NOT")) {
                expectKeyword("NULL");
                c.notNull = true;
            } else if (acceptKeyword("NULL")) {
                c.notNull = false;
            } else if (acceptKeyword("PRIMARY")) {
                expectKeyword("KEY");
                c.primaryKey = true;
            } else if (acceptKeyword("UNIQUE")) {
                c.unique = true;
            } else if (acceptKeyword("DEFAULT")) {
                // primary() does not take a leading sign, so a negative default has to be
                // parenthesized. DEFAULT (-5) yields a unary minus over 5 that is folded into the
                // literal -5, while DEFAULT (1+2) stays a Binary node and is refused.
                auto value = primary();
                if (value->kind == Expr::Kind::Unary && value->op == "-" && value->args[0]->kind == Expr::Kind::Literal)
                    value = negateLiteral(std::move(value));
                if (value->kind != Expr::Kind::Literal)
                    failAt(value->position, "DEFAULT takes a literal value");
                c.defaultValue = value->literal;
            } else if (peek().isKeyword("CONSTRAINT")) {
                // CONSTRAINT name PRIMARY KEY / UNIQUE on a single column
                ++pos_;
                // The constraint name is read only to move past it; the column keeps just the
                // flag.
                name("constraint name");
                if (acceptKeyword("PRIMARY")) {
                    expectKeyword("KEY");
                    c.primaryKey = true;
                } else {
                    expectKeyword("UNIQUE");
                    c.unique = true;
                }
            } else {
                return c;
            }
        }
    }

    TypeSpec typeSpec()
    {
        TypeSpec type;
        type.position = peek().position;
        // The type name may be any Word, reserved or not. Its sizes are plain integers, so
        // Name(18, 4) stores the arguments 18 and 4.
        if (peek().kind != TokenKind::Word)
            fail("a type name expected instead of " + describe(peek()));
        type.name = take().text;
        if (acceptSymbol("(")) {
            do
                type.arguments.push_back(integer("a type size"));
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        return type;
    }

    CreateIndexStatement createIndex(bool unique)
    {
        CreateIndexStatement s;
        s.unique = unique;
        s.name = name("index name");
        expectKeyword("ON");
        s.table = name("table name");
        s.columns = keyColumns();
        // The options after WITH are separated by spaces, not commas. The loop continues while the
        // next word starts an option, so "WITH PRIMARY DISALLOW NULL" sets both flags, and a
        // repeated option simply sets its flag again.
        if (acceptKeyword("WITH")) {
            do {
                if (acceptKeyword("PRIMARY")) {
                    s.primary = true;
                } else if (acceptKeyword("DISALLOW")) {
                    expectKeyword("NULL");
                    s.disallowNull = true;
                } else if (acceptKeyword("IGNORE")) {
                    expectKeyword("NULL");
                    s.ignoreNull = true;
                } else {
                    fail("PRIMARY, DISALLOW NULL or IGNORE NULL expected instead of " + describe(peek()));
                }
            } while (peek().isKeyword("PRIMARY") || peek().isKeyword("DISALLOW") || peek().isKeyword("IGNORE"));
        }
        return s;
    }

    StatementTree drop()
    {
        if (acceptKeyword("TABLE"))
            return DropTableStatement{name("table name")};
        if (acceptKeyword("INDEX")) {
            DropIndexStatement s;
            s.name = name("index name");
            expectKeyword("ON");
            s.table = name("table name");
            return s;
        }
        fail("TABLE or INDEX expected after DROP instead of " + describe(peek()));
    }

    StatementTree alter()
    {
        // ALTER TABLE supports only the ADD [COLUMN] form; any other word after the table name
        // fails at ADD.
        expectKeyword("TABLE");
        AddColumnStatement s;
        s.table = name("table name");
        expectKeyword("ADD");
        acceptKeyword("COLUMN");
        s.column = columnDefinition();
        return s;
    }

    StatementTree insert()
    {
        expectKeyword("INTO");
        InsertStatement s;
        s.table = name("table name");
        // The column list is optional. Matching its length against the VALUES list is not done
        // here.
        if (acceptSymbol("(")) {
            do
                s.columns.push_back(name("column name"));
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (acceptKeyword("VALUES")) {
            expectSymbol("(");
            do
                s.values.push_back(expression());
            while (acceptSymbol(","));
            expectSymbol(")");
        } else if (peek().isKeyword("SELECT")) {
            s.select = std::make_unique<SelectStatement>(select());
        } else {
            fail("VALUES or SELECT expected instead of " + describe(peek()));
        }
        return s;
    }

    StatementTree update()
    {
        UpdateStatement s;
        s.table = name("table name");
        expectKeyword("SET");
        do {
            Assignment assignment;
            assignment.column = name("column name");
            // A qualified target (t.col) names the only table there is.
            if (acceptSymbol("."))
                assignment.column = name("column name");
            expectSymbol("=");
            assignment.value = expression();
            s.assignments.push_back(std::move(assignment));
        } while (acceptSymbol(","));
        if (acceptKeyword("WHERE"))
            s.where = expression();
        return s;
    }

    StatementTree remove()
    {
        // DELETE [*] FROM t, DELETE t.* FROM t
        if (!acceptSymbol("*") && !peek().isKeyword("FROM")) {
            name("table name");
            expectSymbol(".");
            expectSymbol("*");
        }
        expectKeyword("FROM");
        DeleteStatement s;
        s.table = name("table name");
        if (acceptKeyword("WHERE"))
            s.where = expression();
        return s;
    }

    // ---- expressions ---------------------------------------------------------------------
    ExprPtr node(Expr::Kind kind, std::size_t position)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->position = position;
        return e;
    }

    // A binary node takes its left operand's position, so errors about it point where the whole
    // operation starts.
    ExprPtr binary(std::string op, ExprPtr left, ExprPtr right)
    {
        auto e = node(Expr::Kind::Binary, left->position);
        e->op = std::move(op);
        e->args.push_back(std::move(left));
        e->args.push_back(std::move(right));
        return measured(std::move(e));
    }

    ExprPtr expression()
    {
        // Every full expression counts one level, which bounds nesting through parentheses, IN
        // lists and function arguments.
        const Nesting level(*this);
        return orExpression();
    }

    // OR and XOR share one precedence level and associate to the left: a OR b XOR c is (a OR b)
    // XOR c.
    ExprPtr orExpression()
    {
        auto left = andExpression();
        for (;;) {
            if (acceptKeyword("OR"))
                left = binary("OR", std::move(left), andExpression());
            else if (acceptKeyword("XOR"))
                left = binary("XOR", std::move(left), andExpression());
            else
                return left;
        }
    }

    ExprPtr andExpression()
    {
        auto left = notExpression();
        while (acceptKeyword("AND"))
            left = binary("AND", std::move(left), notExpression());
        return left;
    }

    ExprPtr notExpression()
    {
        const std::size_t position = peek().position;
        if (acceptKeyword("NOT")) {
            // Chains such as NOT NOT x recurse here, so each NOT takes a level and adds one to the
            // height.
            const Nesting level(*this);
            auto e = node(Expr::Kind::Unary, position);
            e->op = "NOT";
            e->args.push_back(notExpression());
            return measured(std::move(e));
        }
        return comparison();
    }

    ExprPtr comparison()
    {
        auto left = concatenation();
        for (;;) {
            // Comparisons associate to the left, so a = b = c compares the result of a = b with c.
            static constexpr std::string_view operators[] = {"=", "<>", "<", "<=", ">", ">="};
            bool matched = false;
            for (std::string_view op : operators) {
                if (acceptSymbol(op)) {
                    left = binary(std::string(op), std::move(left), concatenation());
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
            // LIKE, BETWEEN, IN and IS nodes are placed at the operator (or at its NOT), not at
            // the left operand.
            const std::size_t position = peek().position;
            if (acceptKeyword("IS")) {
                auto e = node(Expr::Kind::IsNull, position);
                e->negated = acceptKeyword("NOT");
                expectKeyword("NULL");
                e->args.push_back(std::move(left));
                left = measured(std::move(e));
                continue;
            }
            // NOT is consumed only when LIKE, BETWEEN or IN follows it. A lone NOT at this point
            // is left unread, so "a NOT b" ends the comparison at a.
            const bool negated = peek().isKeyword("NOT")
                && (peek(1).isKeyword("LIKE") || peek(1).isKeyword("BETWEEN") || peek(1).isKeyword("IN"));
            if (negated)
                ++pos_;
            if (acceptKeyword("LIKE")) {
                auto e = node(Expr::Kind::Like, position);
                e->negated = negated;
                e->args.push_back(std::move(left));
                e->args.push_back(concatenation());
                left = measured(std::move(e));
            } else if (acceptKeyword("BETWEEN")) {
                auto e = node(Expr::Kind::Between, position);
                e->negated = negated;
                e->args.push_back(std::move(left));
                // The bounds are read at concatenation level, so the AND between them is never
                // taken as a logical AND: x BETWEEN 1 AND 5 AND y parses as (x BETWEEN 1 AND 5)
                // AND y.
                e->args.push_back(concatenation());
                expectKeyword("AND");
                e->args.push_back(concatenation());
                left = measured(std::move(e));
            } else if (acceptKeyword("IN")) {
                left = inExpression(std::move(left), negated, position);
            } else {
                return left;
            }
        }
    }

    ExprPtr inExpression(ExprPtr left, bool negated, std::size_t position)
    {
        expectSymbol("(");
        ExprPtr e;
        // The tested value is always args[0]; an IN list appends its items after it, while a
        // subquery is kept apart in subquery.
        if (peek().isKeyword("SELECT")) {
            e = node(Expr::Kind::InSelect, position);
            e->subquery = std::make_unique<SelectStatement>(select());
            e->args.push_back(std::move(left));
        } else {
            e = node(Expr::Kind::InList, position);
            e->args.push_back(std::move(left));
            do
                e->args.push_back(expression());
            while (acceptSymbol(","));
        }
        expectSymbol(")");
        e->negated = negated;
        return measured(std::move(e));
    }

    ExprPtr concatenation()
    {
        // & binds more loosely than + and -, so a & b + c concatenates a with the sum of b and c.
        auto left = additive();
        while (acceptSymbol("&"))
            left = binary("&", std::move(left), additive());
        return left;
    }

    ExprPtr additive()
    {
        auto left = modulo();
        for (;;) {
            if (acceptSymbol("+"))
                left = binary("+", std::move(left), modulo());
            else if (acceptSymbol("-"))
                left = binary("-", std::move(left), modulo());
            else
                return left;
        }
    }

    ExprPtr modulo()
    {
        auto left = integerDivision();
        while (acceptKeyword("MOD"))
            left = binary("MOD", std::move(left), integerDivision());
        return left;
    }

    ExprPtr integerDivision()
    {
        auto left = multiplicative();
        while (acceptSymbol("\\"))
            left = binary("\\", std::move(left), multiplicative());
        return left;
    }

    ExprPtr multiplicative()
    {
        auto left = unary();
        for (;;) {
            if (acceptSymbol("*"))
                left = binary("*", std::move(left), unary());
            else if (acceptSymbol("/"))
                left = binary("/", std::move(left), unary());
            else
                return left;
        }
    }

    ExprPtr unary()
    {
        const std::size_t position = peek().position;
        // A sign binds more loosely than ^, so -2^2 is -(2^2) = -4. Repeated signs such as --5
        // recurse, and each one counts a nesting level.
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            const Nesting level(*this);
            auto e = node(Expr::Kind::Unary, position);
            e->op = take().text;
            e->args.push_back(unary());
            return measured(std::move(e));
        }
        return power();
    }

    ExprPtr power()
    {
        // ^ associates to the left with primary operands, so 2^3^2 is (2^3)^2 = 64, and a signed
        // exponent needs parentheses, as in 2^(-1).
        auto left = primary();
        while (acceptSymbol("^"))
            left = binary("^", std::move(left), primary());
        return left;
    }

    // Takes the Unary minus node and returns its literal operand with the sign folded in. A
    // decimal's text has its leading minus dropped or added, and "0" is left as it is so that no
    // "-0" appears. String, date and boolean literals are refused.
    static ExprPtr negateLiteral(ExprPtr negation)
    {
        ExprPtr literal = std::move(negation->args[0]);
        if (auto *i = std::get_if<std::int64_t>(&literal->literal))
            *i = -*i;
        else if (auto *d = std::get_if<double>(&literal->literal))
            *d = -*d;
        else if (auto *exact = std::get_if<Decimal>(&literal->literal))
            exact->text = exact->text.front() == '-' ? exact->text.substr(1)
                        : exact->text == "0"         ? exact->text
                                                     : "-" + exact->text;
        else
            failAt(literal->position, "DEFAULT takes a literal value");
        return literal;
    }

    ExprPtr primary()
    {
        const Token &token = peek();
        switch (token.kind) {
        case TokenKind::Number:
            ++pos_;
            return numberLiteral(token);
        case TokenKind::String: {
            ++pos_;
            auto e = node(Expr::Kind::Literal, token.position);
            e->literal = token.text;
            return e;
        }
        case TokenKind::Date: {
            ++pos_;
            auto e = node(Expr::Kind::Literal, token.position);
            // #...# takes the same forms as text bound to a date column (US order for m/d/y).
            const auto days = parseDateText(token.text);
            if (!days)
                failAt(token.position, "invalid date literal #" + token.text + "#");
            e->literal = DateTime{*days};
            return e;
        }
        case TokenKind::Parameter:
            ++pos_;
            return parameter(token);
        case TokenKind::Symbol:
            if (token.isSymbol("(")) {
                ++pos_;
                if (peek().isKeyword("SELECT")) {
                    auto e = node(Expr::Kind::Scalar, token.position);
                    e->subquery = std::make_unique<SelectStatement>(select());
                    expectSymbol(")");
                    return e;
                }
                // A parenthesized expression leaves no node of its own, so (((1))) has the height
                // of 1; the depth of parentheses is bounded by maxNesting instead.
                auto e = expression();
                expectSymbol(")");
                return e;
            }
            break;
        case TokenKind::Quoted:
            return columnReference();
        case TokenKind::Word:
            return wordExpression(token);
        case TokenKind::End:
            break;
        }
        fail("an expression expected instead of " + describe(token));
    }

    ExprPtr numberLiteral(const Token &token)
    {
        auto e = node(Expr::Kind::Literal, token.position);
        // A number keeps its exact decimal value until it meets a type: whole numbers within 64
        // bits are whole, anything else is an exact decimal that a Currency or Decimal column
        // takes digit for digit and a Double column as the nearest double.
        std::int64_t whole = 0;
        const char *end = token.text.data() + token.text.size();
        // The whole token must convert for the value to be whole: "12" becomes the integer 12.
        // "12.50", or a whole number just past the 64-bit range that from_chars rejects, goes on
        // to plainDecimalText, and strtod is the last resort.
        if (const auto read = std::from_chars(token.text.data(), end, whole); read.ec == std::errc() && read.ptr == end)
            e->literal = whole;
        else if (auto exact = plainDecimalText(token.text))
            e->literal = Decimal{std::move(*exact)};
        else
            e->literal = std::strtod(token.text.c_str(), nullptr);
        return e;
    }

    ExprPtr parameter(const Token &token)
    {
        auto e = node(Expr::Kind::Parameter, token.position);
        e->name = token.text;
        // Named parameters are shared by a case-insensitive match, so Start, start and End get the
        // indices 0, 0 and 1. An empty name always gets a fresh index.
        if (!token.text.empty()) {
            for (std::size_t i = 0; i < parameters_.size(); ++i) {
                if (equalsIgnoreCase(parameters_[i].name, token.text)) {
                    e->parameter = static_cast<int>(i);
                    return e;
                }
            }
        }
        e->parameter = static_cast<int>(parameters_.size());
        parameters_.push_back({token.text});
        return e;
    }

    ExprPtr wordExpression(const Token &token)
    {
        if (token.isKeyword("NULL") || token.isKeyword("TRUE") || token.isKeyword("FALSE")) {
            ++pos_;
            auto e = node(Expr::Kind::Literal, token.position);
            // NULL keeps the Literal's default value; TRUE and FALSE store a bool.
            if (!token.isKeyword("NULL"))
                e->literal = token.isKeyword("TRUE");
            return e;
        }
        if (token.isKeyword("EXISTS")) {
            ++pos_;
            auto e = node(Expr::Kind::Exists, token.position);
            expectSymbol("(");
            e->subquery = std::make_unique<SelectStatement>(select());
            expectSymbol(")");
            return e;
        }
        // Left and Right are join words too, and Asc a sort order, but never right before "(".
        if (peek(1).isSymbol("(")
            && (!isReserved(token) || token.isKeyword("LEFT") || token.isKeyword("RIGHT") || token.isKeyword("ASC")))
            return call();
        return columnReference();
    }

    ExprPtr call()
    {
        const Token &function = take();
        expectSymbol("(");
        bool aggregate = false;
        // The aggregate test compares the function token itself, so quoting or case does not
        // change it; the name is then upper-cased for the node.
        for (std::string_view a : aggregateNames)
            aggregate = aggregate || function.isKeyword(a);
        auto e = node(aggregate ? Expr::Kind::Aggregate : Expr::Kind::Function, function.position);
        e->name = function.text;
        for (char &c : e->name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Count(*) is stored with no arguments and returns before measured, as it has no argument
        // heights to take.
        if (aggregate && acceptSymbol("*")) {
            if (e->name != "COUNT")
                failAt(function.position, "only Count takes *");
            expectSymbol(")");
            return e;
        }
        // Empty parentheses give a function with no arguments, such as Now(); for an aggregate
        // that count of zero fails just below.
        if (!acceptSymbol(")")) {
            do
                e->args.push_back(expression());
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (aggregate && e->args.size() != 1)
            failAt(function.position, e->name + " takes one argument");
        return measured(std::move(e));
    }

    ExprPtr columnReference()
    {
        auto e = node(Expr::Kind::Column, peek().position);
        e->name = name("column name");
        // Only one qualifier is read: a.b becomes qualifier a and name b, and in a.b.c the ".c" is
        // left for the caller to reject.
        if (acceptSymbol(".")) {
            e->qualifier = std::move(e->name);
            e->name = name("column name");
        }
        return e;
    }

    // The full token list from tokenize, indexed by pos_; peek and take never go past its last
    // entry.
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    // Collected in order of first appearance; run() moves this list into the result.
    std::vector<ParameterInfo> parameters_;
    int derivedCount_ = 0;
    // Live recursion levels counted by Nesting; query() reads it to tell the outermost SELECT from
    // nested ones.
    int nesting_ = 0;
};

} // namespace

ParsedStatement parseStatement(std::string_view text)
{
    // A fresh Parser for each statement, so no counter or parameter carries over between calls.
    return Parser(text).run();
}

} // namespace accessdb::sql
