// Writes one OLE Object value of --mb megabytes into a new database (write), or reads it back
// (read), and prints the value's size, the time and the process's peak resident memory. Run each
// mode in a process of its own (bench/long-value-memory.sh does, under /usr/bin/time -v), so that
// the peak belongs to that mode alone.
// With --autonumber the table's key is an AutoNumber the writer fills in, else the row names it.
// Usage: bench_accessdb_long_value write|read FILE [--mb N] [--autonumber]
#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Bytes that no compression or run-length trick could shrink, so every byte is stored.
accessdb::Binary payload(std::size_t size)
{
    accessdb::Binary bytes(size);
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (std::uint8_t &byte : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        byte = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

std::uint64_t checksum(const accessdb::Binary &bytes)
{
    std::uint64_t sum = 1469598103934665603ULL;
    for (const std::uint8_t byte : bytes)
        sum = (sum ^ byte) * 1099511628211ULL;
    return sum;
}

int write(const std::string &file, std::size_t size, bool autoNumber)
{
    auto writer = accessdb::Writer::create(file);
    accessdb::ColumnSpec id{"Id", accessdb::ColumnType::Long};
    id.autoNumber = autoNumber;
    writer->createTable({"Blobs", {id, {"Data", accessdb::ColumnType::Ole}}, {{"PrimaryKey", {"Id"}, {}, true, true}}});
    writer->commit();
    const long before = peakKilobytes();
    const auto start = Clock::now();
    {
        // Not a braced list: that would copy the value once more before the writer sees it.
        std::vector<accessdb::Value> row;
        row.emplace_back(autoNumber ? accessdb::Value{} : accessdb::Value{std::int64_t{1}});
        row.emplace_back(payload(size));
        const std::uint64_t sum = checksum(std::get<accessdb::Binary>(row[1]));
        writer->insert("Blobs", std::move(row)); // a row given up: no copy of it for the AutoNumber
        writer->commit();
        std::cout << "checksum " << sum << "\n";
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "wrote " << size << " bytes in " << seconds << " s; peak RSS " << peakKilobytes() / 1024
              << " MB (" << before / 1024 << " MB before the value)\n";
    return 0;
}

int read(const std::string &file)
{
    const auto start = Clock::now();
    const auto db = accessdb::Database::open(file);
    accessdb::Cursor rows = db->cursor("Blobs");
    if (!rows.next()) {
        std::cerr << "no row\n";
        return 1;
    }
    const auto &bytes = std::get<accessdb::Binary>(rows.values().at(1));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "checksum " << checksum(bytes) << "\nread " << bytes.size() << " bytes in " << seconds
              << " s; peak RSS " << peakKilobytes() / 1024 << " MB\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: bench_accessdb_long_value write|read FILE [--mb N] [--autonumber]\n";
        return 2;
    }
    const std::string mode = argv[1];
    std::size_t megabytes = 60;
    bool autoNumber = false;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--mb" && i + 1 < argc)
            megabytes = std::strtoul(argv[++i], nullptr, 10);
        else if (option == "--autonumber")
            autoNumber = true;
    }
    try {
        if (mode == "write")
            return write(argv[2], megabytes * 1024 * 1024, autoNumber);
        if (mode == "read")
            return read(argv[2]);
    } catch (const std::exception &error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::cerr << "unknown mode " << mode << "\n";
    return 2;
}
