// SQL layer figures on a million rows:
//  1. a prepared INSERT bound with text values for every row, against the writer's own insert
//     of the same values already typed (the raw bulk rate);
//  2. the rows the converter sends: six columns (Long, Text(50), Double, Date/Time, Long,
//     Text(255)) bound as text, a commit every 1000 rows, as microseconds per row (bind, execute
//     and the commits' share), with user-mode time apart from the kernel's (the commits' writes
//     and flushes); with a primary key on the first column too;
//  3. "select count(1) from (select * from t) a", against a plain cursor over the table.
// Each figure comes with the process's CPU time, which a loaded machine inflates less. The two
// inserts take turns ROUNDS times and the fastest round of each counts, so that a burst of load
// from elsewhere does not decide the ratio.
// Usage: bench_accessdb_sql [ROWS] [FOLDER] [ROUNDS]
#include <accessdb/Database.h>
#include <accessdb/Statement.h>
#include <accessdb/Writer.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The process's processor time in user mode: CPU time less the kernel's, most of which goes to
// the writes and flushes of commits.
double userSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}

// Wall-clock, CPU and user-mode seconds since the timer started.
struct Timer {
    Clock::time_point wallStart = Clock::now();
    double cpuStart = cpuSeconds();
    double userStart = userSeconds();

    struct Times {
        double wall, cpu, user;
    };
    Times elapsed() const
    {
        return {std::chrono::duration<double>(Clock::now() - wallStart).count(), cpuSeconds() - cpuStart,
                userSeconds() - userStart};
    }
};

Timer::Times fastest(Timer::Times a, Timer::Times b)
{
    return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu), std::min(a.user, b.user)};
}

const char *const createTable = "create table t (id long, name text(40), amount double, placed datetime, "
                                "constraint pk primary key (id))";

std::string nameOf(long i)
{
    return "row number " + std::to_string(i);
}

// The values of every row, made before timing: the caller has them in hand in both cases.
struct Rows {
    std::vector<std::vector<accessdb::Value>> typed;
    std::vector<std::array<std::string, 4>> texts;
};

Rows makeRows(long count)
{
    Rows rows;
    char date[32];
    for (long i = 0; i < count; ++i) {
        const long month = i % 12 + 1, day = i % 28 + 1, minute = i % 60;
        std::snprintf(date, sizeof date, "2023-%02ld-%02ld 10:%02ld:00", month, day, minute);
        rows.texts.push_back({std::to_string(i), nameOf(i), std::to_string(i * 0.25), date});
        rows.typed.push_back({std::int64_t{i}, nameOf(i), i * 0.25, accessdb::DateTime{45000.0 + i % 1000}});
    }
    return rows;
}

// Typed values straight into the writer: what the SQL layer's insert is measured against.
Timer::Times rawInsert(const std::filesystem::path &file, const Rows &rows)
{
    auto writer = accessdb::Writer::create(file, {.overwrite = true});
    accessdb::Statement({nullptr, writer.get()}, createTable).execute();
    auto typed = rows.typed; // the writer takes its rows: a fresh copy each round, made before timing
    const Timer timer;
    for (auto &row : typed)
        writer->insert("t", std::move(row));
    const auto seconds = timer.elapsed();
    writer->commit();
    return seconds;
}

Timer::Times preparedInsert(const std::filesystem::path &file, const Rows &rows)
{
    auto writer = accessdb::Writer::create(file, {.overwrite = true});
    accessdb::Statement({nullptr, writer.get()}, createTable).execute();
    accessdb::Statement insert({nullptr, writer.get()},
                               "insert into [t] ([id],[name],[amount],[placed]) \r\n  values (:id,:name,:amount,:placed) ");
    const Timer timer;
    for (const auto &texts : rows.texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            insert.bindText(i, texts[i]);
        insert.execute();
    }
    const auto seconds = timer.elapsed();
    writer->commit();
    return seconds;
}

// The six texts of converter rows: all but the key repeat after `pool` rows, so that the texts
// are made before timing without holding a million of them.
struct ConverterTexts {
    static constexpr long pool = 1024;
    std::vector<std::array<std::string, 6>> rows;

    ConverterTexts()
    {
        for (long i = 0; i < pool; ++i) {
            const std::string n = std::to_string(i);
            char date[32];
            std::snprintf(date, sizeof date, "2000-%02ld-%02ld %02ld:%02ld:%02ld", i % 12 + 1, i % 28 + 1, i % 24, i % 60,
                          (i * 7) % 60);
            rows.push_back({n, "name " + n, std::to_string(i / 4) + "." + std::to_string(i % 4 * 25), date, n,
                            "a note of moderate length " + n});
        }
    }
};

Timer::Times converterInsert(const std::filesystem::path &file, long count, bool primaryKey)
{
    static const ConverterTexts texts;
    auto writer = accessdb::Writer::create(file, {.overwrite = true});
    accessdb::Statement({nullptr, writer.get()},
                        std::string("create table c (id long, name text(50), amount double, placed datetime, "
                                    "quantity long, note text(255)")
                            + (primaryKey ? ", constraint pk primary key (id))" : ")"))
        .execute();
    accessdb::Statement insert({nullptr, writer.get()}, "insert into c (id, name, amount, placed, quantity, note) "
                                                        "values (?, ?, ?, ?, ?, ?)");
    char id[24];
    const Timer timer;
    for (long i = 0; i < count; ++i) {
        const auto &row = texts.rows[static_cast<std::size_t>(i % ConverterTexts::pool)];
        const auto end = std::to_chars(id, id + sizeof id, i).ptr; // a key of its own per row
        insert.bindText(0, std::string_view(id, static_cast<std::size_t>(end - id)));
        for (std::size_t c = 1; c < row.size(); ++c)
            insert.bindText(c, row[c]);
        insert.execute();
        if ((i + 1) % 1000 == 0)
            writer->commit();
    }
    writer->commit();
    return timer.elapsed();
}

void printConverterFigures(const std::filesystem::path &file, long rows, int rounds)
{
    for (const bool primaryKey : {false, true}) {
        Timer::Times best{1e9, 1e9, 1e9};
        for (int round = 0; round < rounds; ++round)
            best = fastest(best, converterInsert(file, rows, primaryKey));
        std::printf("insert, converter rows (6 columns, text)%s: %.3f us/row (CPU %.3f, user %.3f us/row), %10.0f rows/s\n",
                    primaryKey ? ", key" : ":    ", 1e6 * best.wall / rows, 1e6 * best.cpu / rows, 1e6 * best.user / rows,
                    rows / best.wall);
    }
    std::filesystem::remove(file);
}

} // namespace

int main(int argc, char **argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    const auto rawFile = folder / "bench-sql-raw.mdb";
    const auto sqlFile = folder / "bench-sql-prepared.mdb";

    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    const Rows values = makeRows(rows);
    Timer::Times prepared = preparedInsert(sqlFile, values);
    Timer::Times raw = rawInsert(rawFile, values);
    for (int round = 1; round < rounds; ++round) {
        prepared = fastest(prepared, preparedInsert(sqlFile, values));
        raw = fastest(raw, rawInsert(rawFile, values));
    }
    std::printf("insert, writer with typed values: %10.0f rows/s (CPU %10.0f rows/s)\n", rows / raw.wall, rows / raw.cpu);
    std::printf("insert, prepared SQL with text:   %10.0f rows/s (CPU %10.0f rows/s): %.0f%% of the writer (CPU %.0f%%)\n",
                rows / prepared.wall, rows / prepared.cpu, 100.0 * raw.wall / prepared.wall, 100.0 * raw.cpu / prepared.cpu);

    printConverterFigures(folder / "bench-sql-converter.mdb", rows, rounds);

    const auto database = accessdb::Database::open(sqlFile);
    Timer::Times scan{1e9, 1e9, 1e9}, counted{1e9, 1e9, 1e9};
    long scanned = 0;
    std::int64_t count = 0;
    for (int round = 0; round < rounds; ++round) {
        const Timer scanTimer;
        accessdb::Cursor cursor = database->cursor("t");
        for (scanned = 0; cursor.next();)
            ++scanned;
        scan = fastest(scan, scanTimer.elapsed());

        const Timer countTimer;
        accessdb::Statement statement({database.get(), nullptr}, "select count(1) from (select * from t) a");
        auto result = statement.query();
        result->next();
        count = std::get<std::int64_t>(result->values()[0]);
        counted = fastest(counted, countTimer.elapsed());
    }
    std::printf("cursor over %ld rows:                        %.3f s (CPU %.3f s)\n", scanned, scan.wall, scan.cpu);
    std::printf("select count(1) from (select * from t) a: %.3f s (CPU %.3f s; count %lld)\n", counted.wall, counted.cpu,
                static_cast<long long>(count));

    std::filesystem::remove(rawFile);
    std::filesystem::remove(sqlFile);
    return 0;
}
