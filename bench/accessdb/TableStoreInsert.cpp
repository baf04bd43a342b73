// Appends rows (Long, Text(50), Double, Date/Time, Yes/No) to a table through the table store
// over pages in memory, committing every --batch rows, and prints the cost per row: the store's
// share of a bulk insert, without the file, journal or indexes. Also prints what encoding the
// rows alone costs, to tell the encoder's part from the page work (as processor time).
// Usage: bench_accessdb_table_store [--rows N] [--batch N]
#include "BenchTable.h"
#include "storage/MemoryPages.h"
#include "table/TableStore.h"
#include "write/RowEncoder.h"

#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time, which a machine busy with other work inflates less than the wall clock.
double cpuSecondsSince(std::clock_t start)
{
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

// The bytes of a new database holding the empty table.
std::vector<std::uint8_t> emptyTable(const std::filesystem::path &file)
{
    const accessdb::TableSpec table = benchTable(false);
    accessdb::CreateOptions options;
    options.overwrite = true;
    {
        auto writer = accessdb::Writer::create(file, options);
        writer->createTable(table);
        writer->commit();
    }
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void setRow(std::vector<accessdb::Value> &values, long r)
{
    values[0] = std::int64_t{r};
    values[1] = "label number " + std::to_string(r);
    values[2] = r * 0.25;
    values[3] = accessdb::DateTime{40000.0 + double(r % 100000) / 7.0};
    values[4] = (r % 3) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    long rows = 1'000'000;
    long batch = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rows" && i + 1 < argc)
            rows = std::atol(argv[++i]);
        else if (arg == "--batch" && i + 1 < argc)
            batch = std::atol(argv[++i]);
    }
    const auto file = std::filesystem::temp_directory_path() / "bench_accessdb_table_store.accdb";
    try {
        const auto bytes = emptyTable(file);
        std::filesystem::remove(file);
        const auto db = accessdb::Database::openBytes(bytes, "bench");
        accessdb::TableDef definition = *db->tableDef("Bench");
        accessdb::MemoryPages pages(db->format(), bytes);
        accessdb::TableStore store(pages, db->info(), definition);
        std::vector<accessdb::Value> values(5);

        const std::clock_t encodeStart = std::clock();
        accessdb::RowEncoder encoder(db->format(), definition);
        std::vector<std::uint8_t> row;
        std::size_t encodedBytes = 0;
        for (long r = 0; r < rows; ++r) {
            setRow(values, r);
            encoder.encode(values, nullptr, row);
            encodedBytes += row.size();
        }
        const double encodeSeconds = cpuSecondsSince(encodeStart);

        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        for (long r = 0; r < rows; ++r) {
            setRow(values, r);
            store.insert(values);
            if (batch > 0 && (r + 1) % batch == 0)
                pages.commit();
        }
        pages.commit();
        const double seconds = secondsSince(start);
        const double cpuSeconds = cpuSecondsSince(cpuStart);
        std::cout << rows << " rows, batch " << batch << ": " << seconds << " s, " << static_cast<long>(rows / seconds)
                  << " rows/s; processor time " << cpuSeconds / double(rows) * 1e9
                  << " ns a row, of which encoding alone " << encodeSeconds / double(rows) * 1e9 << " ns ("
                  << encodedBytes / std::size_t(rows) << " bytes a row); " << pages.pageCount() << " pages\n";
    } catch (const std::exception &error) {
        std::cerr << "bench_accessdb_table_store: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
