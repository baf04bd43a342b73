// Inserts rows (Long, Text(50), Double, Date/Time, Yes/No) into a new table through the Writer
// and prints rows per second and CPU seconds, committing every --batch rows (with --background
// those commits are flushed in the background while the next batch goes on; the last commit is
// waited for). With --changes it then updates every tenth row (a longer label) and deletes every
// tenth row, in transactions of --batch rows each.
// Usage: bench_accessdb_insert FILE [--rows N] [--batch N] [--primary-key] [--background] [--changes]
#include "BenchTable.h"

#include <accessdb/Writer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Updates, then deletes, every tenth row in transactions of `batch` rows; prints both rates.
void changeRows(accessdb::Writer &writer, long batch)
{
    std::vector<accessdb::RowId> ids;
    long position = 0;
    for (accessdb::Cursor rows = writer.scan("Bench"); rows.next(); ++position)
        if (position % 10 == 0)
            ids.push_back(rows.rowId());
    const auto inBatches = [&](auto &&change) {
        const auto start = Clock::now();
        for (std::size_t first = 0; first < ids.size(); first += static_cast<std::size_t>(batch)) {
            const std::size_t end = std::min(ids.size(), first + static_cast<std::size_t>(batch));
            change(first, end);
            writer.commit();
        }
        return static_cast<long>(double(ids.size()) / secondsSince(start));
    };
    const long updated = inBatches([&](std::size_t first, std::size_t end) {
        std::vector<accessdb::RowChange> changes;
        for (std::size_t i = first; i < end; ++i) {
            std::vector<accessdb::Value> row = writer.read("Bench", ids[i]);
            row[1] = "changed label number " + std::to_string(i);
            changes.push_back({ids[i], std::move(row)});
        }
        writer.update("Bench", std::move(changes));
    });
    const long erased = inBatches([&](std::size_t first, std::size_t end) {
        writer.erase("Bench", std::vector<accessdb::RowId>(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                                            ids.begin() + static_cast<std::ptrdiff_t>(end)));
    });
    std::cout << ids.size() << " rows updated: " << updated << " rows/s; deleted: " << erased << " rows/s\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: bench_accessdb_insert FILE [--rows N] [--batch N] [--primary-key] [--background] [--changes]\n";
        return 2;
    }
    const std::string file = argv[1];
    long rows = 1'000'000;
    long batch = 1000;
    bool primaryKey = false;
    bool changes = false;
    bool background = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rows" && i + 1 < argc)
            rows = std::atol(argv[++i]);
        else if (arg == "--batch" && i + 1 < argc)
            batch = std::atol(argv[++i]);
        else if (arg == "--primary-key")
            primaryKey = true;
        else if (arg == "--changes")
            changes = true;
        else if (arg == "--background")
            background = true;
    }
    accessdb::CreateOptions options;
    options.overwrite = true;
    try {
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        auto writer = accessdb::Writer::create(file, options);
        writer->createTable(benchTable(primaryKey));
        double commitSeconds = 0;
        for (long r = 0; r < rows; ++r) {
            writer->insert("Bench", {std::int64_t{r}, "label number " + std::to_string(r), r * 0.25,
                                     accessdb::DateTime{40000.0 + double(r % 100000) / 7.0}, (r % 3) == 0});
            if (batch > 0 && (r + 1) % batch == 0) {
                const auto commitStart = Clock::now();
                if (background)
                    writer->commitInBackground();
                else
                    writer->commit();
                commitSeconds += secondsSince(commitStart);
            }
        }
        const auto commitStart = Clock::now();
        writer->commit();
        commitSeconds += secondsSince(commitStart);
        const double total = secondsSince(start);
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        std::cout << rows << " rows" << (primaryKey ? " with a Long primary key" : " without indexes") << ", batch "
                  << batch << (background ? " in the background" : "") << ": " << total << " s, "
                  << static_cast<long>(rows / total) << " rows/s, CPU " << cpu << " s (waiting for commits "
                  << commitSeconds << " s), file " << std::filesystem::file_size(file) << " bytes\n";
        if (changes)
            changeRows(*writer, batch);
    } catch (const std::exception &error) {
        std::cerr << "bench_accessdb_insert: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
