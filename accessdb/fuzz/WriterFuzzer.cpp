// Fuzz target: any bytes opened as a database for writing, then a row inserted, updated and
// deleted in every user table and the transaction committed, must end in success or
// accessdb::Error, never a crash, a sanitizer report or an unbounded loop. Whatever the writer
// committed must then open and read again.
#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/Writer.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A plain value of the column's type; long values large enough to need pages of their own.
accessdb::Value valueFor(const accessdb::Column &column)
{
    using accessdb::ColumnType;
    switch (column.type()) {
    case ColumnType::Boolean: return true;
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::BigInt: return std::int64_t{7};
    case ColumnType::Long: return column.isAutoNumber() ? accessdb::Value{} : accessdb::Value{std::int64_t{7}};
    case ColumnType::Currency:
    case ColumnType::Decimal: return accessdb::Decimal{"1"};
    case ColumnType::Single: return 1.5f;
    case ColumnType::Double: return 2.5;
    case ColumnType::DateTime: return accessdb::DateTime{1000.25};
    case ColumnType::Binary: return accessdb::Binary{1, 2, 3};
    case ColumnType::Text: return std::string("ab");
    case ColumnType::Ole: return accessdb::Binary(5000, 0x5A);
    case ColumnType::Memo: return std::string(3000, 'm');
    default: return {};
    }
}

std::vector<accessdb::Value> rowFor(const accessdb::TableDef &table)
{
    std::vector<accessdb::Value> row;
    for (const accessdb::Column &column : table.columns)
        row.push_back(valueFor(column));
    return row;
}

void changeTable(accessdb::Writer &writer, const std::string &name)
{
    const auto table = writer.tableDef(name);
    try {
        writer.insert(name, rowFor(*table));
    } catch (const accessdb::Error &) {
    }
    std::vector<accessdb::RowId> ids;
    std::vector<std::vector<accessdb::Value>> rows;
    for (accessdb::Cursor cursor = writer.scan(name); cursor.next() && ids.size() < 3;) {
        ids.push_back(cursor.rowId());
        rows.push_back(cursor.values());
    }
    if (!ids.empty()) {
        std::vector<accessdb::Value> changed = rows.front();
        for (std::size_t i = 0; i < changed.size() && i < table->columns.size(); ++i)
            if (!table->columns[i].isAutoNumber())
                changed[i] = valueFor(table->columns[i]);
        try {
            writer.update(name, {{ids.front(), changed}});
        } catch (const accessdb::Error &) {
        }
    }
    if (ids.size() > 1)
        writer.erase(name, {ids.back()});
}

void readAll(const std::filesystem::path &file)
{
    const auto db = accessdb::Database::open(file);
    for (const std::string &name : db->tableNames())
        for (accessdb::Cursor cursor = db->cursor(name); cursor.next();)
            cursor.values();
}

// Files live in memory (a commit flushes three times) and are the process's own. The folder goes
// when the process ends normally (libFuzzer ends with exit()), so runs do not pile them up.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const std::filesystem::path shm = "/dev/shm";
        path_ = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                ("accessdb-writer-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path &scratchFolder()
{
    static const ScratchFolder folder;
    return folder.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path folder = scratchFolder();
    const std::filesystem::path file = folder / "input.mdb";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    bool committed = false;
    try {
        const auto writer = accessdb::Writer::open(file);
        for (const std::string &name : writer->tableNames()) {
            try {
                changeTable(*writer, name);
            } catch (const accessdb::Error &) {
                // One damaged table must not hide the others from the fuzzer.
            }
        }
        writer->commit();
        committed = true;
    } catch (const accessdb::Error &) {
    }
    try {
        if (committed)
            readAll(file);
    } catch (const accessdb::Error &) {
        // Damage the writer did not touch may still stop reading.
    }
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    return 0;
}
