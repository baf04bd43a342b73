// Streams every row of a table through the accessdb cursor and prints rows per second, then
// times `mdb-export` (mdbtools) on the same table for comparison.
// Usage: bench_accessdb_stream FILE TABLE [--repeat N]
#include <accessdb/Database.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    // Subtracting steady_clock points and converting to duration<double> yields fractional
    // seconds, so runs shorter than a second still give a usable rate.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads all rows; the values are touched so that decoding cannot be skipped.
std::size_t streamTable(const std::string &file, const std::string &table, std::size_t &valueCount)
{
    // Each pass reopens the file, so with --repeat every pass pays the open cost again, as each
    // mdb-export run does.
    const auto db = accessdb::Database::open(file);
    accessdb::Cursor cursor = db->cursor(table);
    std::size_t rows = 0;
    // The count accumulates into the caller's valueCount, which is passed by reference and never
    // reset, so it sums over all repeats.
    while (cursor.next()) {
        ++rows;
        for (const accessdb::Value &value : cursor.values())
            valueCount += accessdb::isNull(value) ? 0 : 1;
    }
    return rows;
}

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so O'Brien becomes 'O'\''Brien' for the shell.
std::string shellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

int main(int argc, char **argv)
{
    // Accepts exactly FILE TABLE, or those followed by "--repeat N"; any other shape exits with
    // status 2.
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--repeat")) {
        std::cerr << "usage: bench_accessdb_stream FILE TABLE [--repeat N]\n";
        return 2;
    }
    const std::string file = argv[1];
    const std::string table = argv[2];
    // atoi gives 0 for text that is not a number, and max clamps to one pass, so "--repeat x" or
    // "--repeat -3" both run once.
    const int repeat = argc == 5 ? std::max(1, std::atoi(argv[4])) : 1;
    try {
        std::size_t rows = 0;
        std::size_t values = 0;
        const auto start = Clock::now();
        for (int i = 0; i < repeat; ++i)
            rows += streamTable(file, table, values);
        const double seconds = secondsSince(start);
        std::printf("accessdb:   %zu rows (%zu non-null values) in %.3f s: %.0f rows/s\n", rows, values, seconds,
                    seconds > 0 ? rows / seconds : 0.0);
    } catch (const accessdb::Error &error) {
        std::cerr << "accessdb: " << error.what() << '\n';
        // A reader error ends the program here, before mdb-export is timed.
        return 1;
    }
    const std::string command = "mdb-export " + shellQuoted(file) + " " + shellQuoted(table) + " > /dev/null";
    const auto start = Clock::now();
    int status = 0;
    // Stops at the first non-zero status, so a missing or failing tool runs once rather than N
    // times.
    for (int i = 0; i < repeat && status == 0; ++i)
        status = std::system(command.c_str());
    const double seconds = secondsSince(start);
    if (status == 0)
        std::printf("mdb-export: %d run(s) in %.3f s\n", repeat, seconds);
    else
        std::printf("mdb-export: not available or failed (status %d)\n", status);
    return 0;
}
