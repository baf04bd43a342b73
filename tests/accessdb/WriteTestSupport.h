// Helpers shared by the writer tests: random values of every column type, reading a table
// back, and running the independent readers on a written file.
#pragma once

#include "CommandRun.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Value.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace writetest {

/// Output and exit code of a shell command.
using testcmd::CommandRun;
using testcmd::runCommand;
using testcmd::shellQuoted;

/// A script of the oracle tools (tools/oracle in the source tree).
inline std::string oracleScript(const std::string &name)
{
    // Not derived from __FILE__: a compiler cache may compile with paths relative to the build.
    return (std::filesystem::path(ACCESSDB_ORACLE_DIR) / name).string();
}

inline bool haveCommand(const std::string &name)
{
    return runCommand("command -v " + name).exitCode == 0;
}

// The disagreements compare-export reports, less one known to be mdb-reader's: it converts
// Date/Time values before 1899-12-30 by plain arithmetic, where Access counts the time of day
// forward from midnight (so -1.25 is 1899-12-29 06:00, not 1899-12-28 18:00).
inline std::vector<std::string> oracleDisagreements(const std::string &output)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = std::min(output.find('\n', start), output.size());
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        if (line.rfind("  ", 0) != 0)
            continue;
        const std::size_t value = line.find("(datetime): accessdb \"");
        if (value != std::string::npos && std::stoi(line.substr(value + 22, 4)) < 1900)
            continue;
        lines.push_back(line);
    }
    return lines;
}

/// Adds a test failure for every disagreement about a written file: faults the consistency
/// check finds, a table mdb-export cannot export, and values mdb-reader reads differently
/// from our reader (when node is installed).
inline void expectEveryReaderAgrees(const std::filesystem::path &path, const std::vector<std::string> &tables)
{
    const auto db = accessdb::Database::open(path);
    const accessdb::CheckReport report = accessdb::Checker(*db).run();
    for (const accessdb::CheckProblem &problem : report.problems)
        ADD_FAILURE() << problem.table << " " << problem.index << ": " << problem.message;

    for (const std::string &table : tables) {
        const auto exported = runCommand("mdb-export " + shellQuoted(path.string()) + " " + shellQuoted(table) + " >/dev/null");
        EXPECT_EQ(exported.exitCode, 0) << "mdb-export " << table << ": " << exported.out;
    }
    if (haveCommand("node")) {
        const auto compared = runCommand("node " + shellQuoted(oracleScript("compare-export.mjs")) + " " +
                                         shellQuoted(ACCESSDB_TOOL_PATH) + " " + shellQuoted(path.string()));
        if (compared.exitCode != 0 && compared.exitCode != 77) {
            const auto disagreements = oracleDisagreements(compared.out);
            EXPECT_TRUE(!disagreements.empty() || compared.out.find("row differs") != std::string::npos) << compared.out;
            for (const std::string &line : disagreements)
                ADD_FAILURE() << "mdb-reader disagrees: " << line;
        }
    }
}

/// Where the 12-byte field of a row's long value lies (page, offset of its first word, the
/// length and kind), found by the value's length among the row's bytes.
inline std::pair<std::uint32_t, std::size_t> longValueField(accessdb::PageFile &pages, accessdb::RowId row, std::uint32_t length)
{
    const accessdb::PageData page = pages.page(row.page);
    const accessdb::RowSlot slot = accessdb::rowSlot(pages.format(), accessdb::PageFile::view(page), row.row);
    const std::size_t start = static_cast<std::size_t>(slot.bytes.data() - page->data());
    for (std::size_t at = start; at + 12 <= start + slot.bytes.size(); ++at)
        if (accessdb::PageFile::view(page).u32(at) == length)
            return {row.page, at};
    throw std::runtime_error("no long value field of that length");
}

/// All rows of a table as our reader yields them.
inline std::vector<std::vector<accessdb::Value>> readRows(const accessdb::Database &db, const std::string &table)
{
    std::vector<std::vector<accessdb::Value>> rows;
    accessdb::Cursor cursor = db.cursor(table);
    while (cursor.next())
        rows.push_back(cursor.values());
    return rows;
}

/// A table's live rows as a writer has them in its open transaction, with their ids, in page
/// order (which is insertion order for a table that only grew).
struct WriterRows {
    std::vector<accessdb::RowId> ids;
    std::vector<std::vector<accessdb::Value>> values;
};

inline WriterRows writerRows(const accessdb::Writer &writer, const std::string &table)
{
    WriterRows rows;
    for (accessdb::Cursor cursor = writer.scan(table); cursor.next();) {
        rows.ids.push_back(cursor.rowId());
        rows.values.push_back(cursor.values());
    }
    return rows;
}

/// Random values in the canonical form the reader gives back for each column type.
class ValueGenerator {
public:
    explicit ValueGenerator(unsigned seed) : random_(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return number(1, 100) <= percent; }
    std::mt19937 &engine() { return random_; }

    /// A code point from any plane (never a surrogate or U+0000), as UTF-8.
    std::string anyCharacter()
    {
        char32_t point = 0;
        switch (number(0, 3)) {
        case 0: point = static_cast<char32_t>(number(0x20, 0x7E)); break;
        case 1: point = static_cast<char32_t>(number(0xA0, 0xFF)); break;
        case 2: point = static_cast<char32_t>(number(0x100, 0xFFFD)); break;
        default: point = static_cast<char32_t>(number(0x10000, 0x10FFFD)); break;
        }
        if (point >= 0xD800 && point <= 0xDFFF)
            point = 0x4E2D;
        return utf8(point);
    }

    /// Text of up to maxUnits UTF-16 units; plain letters only when it must be indexable.
    std::string text(std::size_t maxUnits, bool indexable)
    {
        std::string out;
        const std::size_t target = static_cast<std::size_t>(number(0, static_cast<int>(maxUnits)));
        std::size_t units = 0;
        while (units < target) {
            std::string c = indexable ? std::string(1, static_cast<char>(number(0, 1) ? number('a', 'z') : number('0', '9')))
                                      : anyCharacter();
            const std::size_t size = static_cast<unsigned char>(c[0]) >= 0xF0 ? 2 : 1;
            if (units + size > target)
                break;
            out += c;
            units += size;
        }
        return out;
    }

    accessdb::Binary bytes(std::size_t maxSize)
    {
        accessdb::Binary out(static_cast<std::size_t>(number(0, static_cast<int>(maxSize))));
        for (auto &b : out)
            b = static_cast<std::uint8_t>(number(0, 255));
        return out;
    }

    /// A date from year 100 to 9999 with a time to the millisecond.
    accessdb::DateTime date()
    {
        const int days = number(-657434, 2958465);
        const double fraction = number(0, 86399999) / 86400000.0;
        // Access counts the time forward from midnight also before 1899-12-30.
        return {days < 0 ? days - fraction : days + fraction};
    }

    std::string decimalText(int precision, int scale)
    {
        std::string digits;
        const int count = number(1, precision);
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + number(0, 9));
        while (static_cast<int>(digits.size()) <= scale)
            digits.insert(digits.begin(), '0');
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - scale - 1));
        if (scale > 0)
            digits.insert(digits.end() - scale, '.');
        const bool zero = digits.find_first_not_of("0.") == std::string::npos;
        return chance(50) && !zero ? "-" + digits : digits;
    }

    static std::string utf8(char32_t point)
    {
        std::string out;
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
        return out;
    }

private:
    std::mt19937 random_;
};

} // namespace writetest
