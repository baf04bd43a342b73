// Fuzz target: any bytes opened as an Access database and read completely must give data or
// accessdb::Error, never a crash, a sanitizer report or an unbounded loop.
#include <accessdb/Database.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The text forms are part of reading: a hostile value must not break them either.
std::size_t formatValues(const std::vector<accessdb::Value> &values)
{
    std::size_t length = 0;
    for (const accessdb::Value &value : values) {
        if (const auto *date = std::get_if<accessdb::DateTime>(&value))
            length += date->text().size();
        else if (const auto *extended = std::get_if<accessdb::ExtendedDateTime>(&value))
            length += extended->text().size();
        else if (const auto *guid = std::get_if<accessdb::Guid>(&value))
            length += guid->text().size();
    }
    return length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const auto db = accessdb::Database::openBytes(std::vector<std::uint8_t>(data, data + size), "fuzz input");
        std::vector<std::string> tables = db->tableNames();
        const auto system = db->systemTableNames();
        tables.insert(tables.end(), system.begin(), system.end());
        for (const std::string &name : tables) {
            try {
                db->properties(name);
            } catch (const accessdb::Error &) {
            }
            try {
                accessdb::Cursor cursor = db->cursor(name);
                while (cursor.next())
                    formatValues(cursor.values());
            } catch (const accessdb::Error &) {
                // One damaged table must not hide the others from the fuzzer.
            }
        }
    } catch (const accessdb::Error &) {
    }
    return 0;
}
