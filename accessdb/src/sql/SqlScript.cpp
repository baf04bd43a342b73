/*
 * Splits a script into statements at semicolons that lie outside quoted text, bracketed names and
 * comments, then runs them in order through Statement against the target. Queries hand their rows
 * to onQuery, and other statements add their counts to the outcome. The first accessdb::Error
 * stops the run and is recorded with the failing statement's index. changesDatabase parses a
 * statement on its own to tell whether running it could change data.
 */
#include <accessdb/SqlScript.h>

#include "SqlParser.h"

#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/Writer.h>

#include <cctype>

namespace accessdb {

namespace {

// Where the quoted part that starts at text[at] ends (just past it); text.size() if it never does.
std::size_t skipQuoted(std::string_view text, std::size_t at)
{
    // A bracket closes with ']' and any other quote with itself; brackets have no doubling escape,
    // so the first ']' ends them.
    const char open = text[at];
    const char close = open == '[' ? ']' : open;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != close)
            continue;
        // A doubled quote inside a string stands for one quote.
        if (close != ']' && i + 1 < text.size() && text[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    // An unterminated quote swallows the rest of the text, so no ';' after it splits the script.
    return text.size();
}

std::size_t skipComment(std::string_view text, std::size_t at)
{
    if (text.substr(at, 2) == "--") {
        const std::size_t end = text.find('\n', at);
        return end == std::string_view::npos ? text.size() : end;
    }
    const std::size_t end = text.find("*/", at + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
}

// True when the statement holds something besides blanks and comments.
bool hasContent(std::string_view statement)
{
    for (std::size_t i = 0; i < statement.size();) {
        if (statement.substr(i, 2) == "--" || statement.substr(i, 2) == "/*")
            i = skipComment(statement, i);
        else if (std::isspace(static_cast<unsigned char>(statement[i])))
            ++i;
        else
            return true;
    }
    return false;
}

std::string trimmed(std::string_view text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return std::string(text.substr(first, last - first));
}

} // namespace

std::vector<std::string> splitSqlScript(std::string_view script)
{
    std::vector<std::string> statements;
    std::size_t start = 0;
    // Takes the text from start up to the ';' at end, keeps it trimmed only if it holds more than
    // blanks and comments, and moves start past the ';'. For 'a; ;b' the middle piece is dropped,
    // giving 'a' and 'b'.
    auto finish = [&](std::size_t end) {
        const std::string_view statement = script.substr(start, end - start);
        if (hasContent(statement))
            statements.push_back(trimmed(statement));
        start = end + 1;
    };
    for (std::size_t i = 0; i < script.size();) {
        const char c = script[i];
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            i = skipQuoted(script, i);
        } else if (script.substr(i, 2) == "--" || script.substr(i, 2) == "/*") {
            i = skipComment(script, i);
        } else if (c == ';') {
            finish(i);
            ++i;
        } else {
            ++i;
        }
    }
    // A last statement without a closing ';' still counts.
    if (start < script.size())
        finish(script.size());
    return statements;
}

bool changesDatabase(std::string_view statement)
{
    try {
        const auto parsed = sql::parseStatement(statement);
        const auto *select = std::get_if<sql::SelectStatement>(&parsed.statement);
        // Anything but a SELECT changes the database, and so does a SELECT ... INTO, which creates
        // a table; text that does not parse counts as no change.
        return !select || !select->into.empty();
    } catch (const Error &) {
        return false;
    }
}

ScriptOutcome runSqlScript(SqlTarget target, std::string_view script,
                           const std::function<void(std::size_t, ResultSet &)> &onQuery,
                           const std::function<void(std::size_t)> &onChanged)
{
    ScriptOutcome outcome;
    const std::vector<std::string> statements = splitSqlScript(script);
    // Only when the target has a writer but no database are statements planned against the
    // writer's current database, fetched again for each statement.
    const bool readThroughWriter = target.writer && !target.database;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        try {
            // The writer replaces its database when a definition changes: take the current one.
            const auto current = readThroughWriter ? target.writer->database() : nullptr;
            Statement statement({current ? current.get() : target.database, target.writer, target.interrupter},
                                statements[i]);
            // A query only runs when onQuery is given; without it, the query is not executed but
            // still counts in statementsRun.
            if (statement.isQuery()) {
                if (onQuery) {
                    auto rows = statement.query();
                    onQuery(i, *rows);
                }
            } else {
                outcome.rowsAffected += statement.execute();
                if (onChanged)
                    onChanged(i);
            }
            ++outcome.statementsRun;
        } catch (const Error &error) {
            outcome.failed = true;
            outcome.failedStatement = i;
            outcome.error = error.what();
            return outcome;
        }
    }
    return outcome;
}

} // namespace accessdb
