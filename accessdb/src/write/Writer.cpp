#include <accessdb/Writer.h>

#include "RowEncoder.h"
#include "TableDefBuilder.h"
#include "create/NewDatabase.h"
#include "index/IndexKeyError.h"
#include "index/RowKeyEncoder.h"
#include "NameCompare.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace accessdb {

namespace {
constexpr std::uint8_t primaryKeyKind = 1;
constexpr std::uint8_t requiredIndexFlag = 0x08;
constexpr std::size_t maxNameLength = 64;

// Checks values without storing long values anywhere: a long value only needs a place once the
// file is written.
class DiscardingStore final : public LongValueStore {
public:
    LongValueRef store(std::span<const std::uint8_t>) override { return {}; }
};

// Access's own lock file name, so that Access and this engine see each other's writers.
std::filesystem::path lockPathFor(const std::filesystem::path &path, FileVersion version)
{
    std::filesystem::path lock = path;
    lock.replace_extension(version == FileVersion::Jet4 ? ".ldb" : ".laccdb");
    return lock;
}

void checkName(const std::string &what, const std::string &name)
{
    if (name.empty() || name.size() > maxNameLength || name.front() == ' ')
        throw Error(what + " name \"" + name + "\" is not valid (1 to 64 characters, not starting with a space)");
    for (char c : name)
        if (c == '.' || c == '!' || c == '`' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20)
            throw Error(what + " name \"" + name + "\" contains a character Access does not allow (. ! ` [ ] or a control character)");
}
} // namespace

// A user table: its definition, its rows, and the keys of its unique indexes for duplicate checks.
struct Writer::Table {
    std::shared_ptr<TableDef> definition;
    std::unique_ptr<RowEncoder> encoder; // checks each row as it is inserted
    std::vector<std::vector<Value>> rows;
    std::int64_t nextAutoNumber = 1;
    struct UniqueIndex {
        std::string name;
        std::unique_ptr<index::RowKeyEncoder> encoder;
        std::set<std::vector<std::uint8_t>> keys;
    };
    std::vector<UniqueIndex> uniqueIndexes;
    std::vector<std::unique_ptr<index::RowKeyEncoder>> otherIndexes; // checked for encodable keys
};

Writer::Writer(std::filesystem::path path, const CreateOptions &options) : path_(std::move(path)), options_(options) {}

std::unique_ptr<Writer> Writer::create(const std::filesystem::path &path, const CreateOptions &options)
{
    std::unique_ptr<Writer> writer(new Writer(path, options));
    if (!options.version)
        writer->options_.version = versionForExtension(path);
    writer->lockPath_ = lockPathFor(path, *writer->options_.version);
    const int fd = ::open(writer->lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Error(path.string() + ": cannot create the lock file " + writer->lockPath_.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw Error(path.string() + ": the database is in use by another writer");
    }
    writer->lockFd_ = fd;
    if (!options.overwrite && std::filesystem::exists(path))
        throw Error(path.string() + ": the file already exists");
    if (*writer->options_.version != FileVersion::Jet4 && !options.password.empty())
        throw Error(path.string() + ": a database password needs the .mdb (Jet 4) format; .accdb files protect "
                                    "passwords with Office encryption, which is not supported");
    writer->created_ = nowInAccessDays();
    writer->writeFile();
    return writer;
}

// The lock file stays: removing it could let a writer that opened it just before lock a file
// that a newer writer no longer sees, and two writers would run at once.
Writer::~Writer()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

std::vector<std::string> Writer::tableNames() const
{
    std::vector<std::string> names;
    for (const auto &table : tables_)
        names.push_back(table->definition->name);
    return names;
}

std::shared_ptr<const TableDef> Writer::tableDef(std::string_view name) const
{
    for (const auto &table : tables_)
        if (namesEqual(table->definition->name, name))
            return table->definition;
    throw Error(path_.string() + ": there is no table \"" + std::string(name) + "\"");
}

Writer::Table &Writer::table(std::string_view name)
{
    for (const auto &table : tables_)
        if (namesEqual(table->definition->name, name))
            return *table;
    throw Error(path_.string() + ": there is no table \"" + std::string(name) + "\"");
}

void Writer::createTable(const TableSpec &spec)
{
    checkName("the table", spec.name);
    if (spec.name.size() >= 4 && namesEqual(spec.name.substr(0, 4), "MSys"))
        throw Error("table \"" + spec.name + "\": names starting with MSys are reserved for system tables");
    for (const auto &existing : tables_)
        if (namesEqual(existing->definition->name, spec.name))
            throw Error("table \"" + spec.name + "\" already exists");
    if (spec.columns.empty())
        throw Error("table \"" + spec.name + "\" needs at least one column");

    std::set<std::string> primaryColumns;
    for (const IndexSpec &index : spec.indexes)
        if (index.primaryKey)
            primaryColumns.insert(index.columns.begin(), index.columns.end());

    TableDefBuilder builder(spec.name, false);
    for (const ColumnSpec &column : spec.columns) {
        checkName("table \"" + spec.name + "\": the column", column.name);
        for (const Column &existing : builder.definition().columns)
            if (namesEqual(existing.name, column.name))
                throw Error("table \"" + spec.name + "\": the column \"" + column.name + "\" is defined twice");
        const bool required = column.required || primaryColumns.count(column.name) != 0;
        const std::uint16_t number = column.type == ColumnType::Decimal
                                         ? builder.addDecimal(column.name, column.precision, column.scale, required)
                                         : builder.addColumn(column.name, column.type, column.length, required);
        if (column.autoNumber)
            builder.setAutoNumber(number);
        builder.setCompressedUnicode(number);
    }
    bool hasPrimaryKey = false;
    for (const IndexSpec &index : spec.indexes) {
        checkName("table \"" + spec.name + "\": the index", index.name);
        if (index.primaryKey && hasPrimaryKey)
            throw Error("table \"" + spec.name + "\" can have only one primary key");
        hasPrimaryKey = hasPrimaryKey || index.primaryKey;
        std::vector<IndexColumn> columns;
        for (std::size_t i = 0; i < index.columns.size(); ++i) {
            const Column *column = builder.definition().column(index.columns[i]);
            if (column == nullptr)
                throw Error("table \"" + spec.name + "\", index \"" + index.name + "\": no column \"" + index.columns[i] + "\"");
            if (column->isLongValue())
                throw Error("table \"" + spec.name + "\", index \"" + index.name + "\": Memo and OLE Object columns cannot be indexed");
            const bool descending = i < index.descending.size() && index.descending[i];
            columns.push_back({column->number, !descending});
        }
        builder.addIndex(index.name, columns, index.unique || index.primaryKey, index.primaryKey ? primaryKeyKind : 0,
                         index.primaryKey ? requiredIndexFlag : 0);
    }

    auto table = std::make_shared<Table>();
    table->definition = std::make_shared<TableDef>(builder.take());
    const DatabaseInfo info = newDatabaseInfo(*options_.version, options_.password, created_);
    table->encoder = std::make_unique<RowEncoder>(*info.format, *table->definition);
    for (const RealIndex &real : table->definition->realIndexes) {
        auto encoder = std::make_unique<index::RowKeyEncoder>(info, *table->definition, real);
        if (real.isUnique()) {
            std::string name;
            for (const Index &logical : table->definition->indexes)
                if (logical.realIndexNumber == real.number)
                    name = logical.name;
            table->uniqueIndexes.push_back({name, std::move(encoder), {}});
        } else {
            table->otherIndexes.push_back(std::move(encoder));
        }
    }
    tables_.push_back(std::move(table));
}

void Writer::dropTable(std::string_view name)
{
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (namesEqual((*it)->definition->name, name)) {
            tables_.erase(it);
            return;
        }
    }
    throw Error(path_.string() + ": there is no table \"" + std::string(name) + "\"");
}

std::int64_t Writer::insert(std::string_view tableName, std::vector<Value> row)
{
    Table &target = table(tableName);
    const TableDef &definition = *target.definition;
    if (row.size() != definition.columns.size())
        throw Error("table \"" + definition.name + "\": a row needs " + std::to_string(definition.columns.size()) +
                    " values, " + std::to_string(row.size()) + " were given");
    std::int64_t autoNumber = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (!definition.columns[i].isAutoNumber())
            continue;
        if (isNull(row[i]))
            row[i] = target.nextAutoNumber;
        autoNumber = std::get_if<std::int64_t>(&row[i]) ? std::get<std::int64_t>(row[i]) : 0;
    }
    // Everything is checked before anything changes.
    DiscardingStore discard;
    target.encoder->encode(row, &discard);
    std::vector<std::vector<std::uint8_t>> keys;
    try {
        for (const auto &encoder : target.otherIndexes)
            encoder->encode(row);
        for (const auto &unique : target.uniqueIndexes) {
            if (unique.encoder->allNull(row)) {
                keys.emplace_back();
                continue;
            }
            keys.push_back(unique.encoder->encode(row));
            if (unique.keys.count(keys.back()))
                throw Error("index \"" + unique.name + "\": a row with the same key already exists (duplicate key)");
        }
    } catch (const Error &error) {
        throw Error("table \"" + definition.name + "\": " + error.what());
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!keys[i].empty())
            target.uniqueIndexes[i].keys.insert(std::move(keys[i]));
    if (autoNumber >= target.nextAutoNumber)
        target.nextAutoNumber = autoNumber + 1;
    target.rows.push_back(std::move(row));
    return autoNumber;
}

void Writer::commit()
{
    writeFile();
}

void Writer::rollback()
{
    tables_.clear();
    for (const Saved &saved : committed_) {
        Table &table = *saved.table;
        // Forget the keys of the rows being dropped, then the rows themselves.
        for (std::size_t r = saved.rowCount; r < table.rows.size(); ++r)
            for (auto &unique : table.uniqueIndexes)
                if (!unique.encoder->allNull(table.rows[r]))
                    unique.keys.erase(unique.encoder->encode(table.rows[r]));
        table.rows.resize(saved.rowCount);
        table.nextAutoNumber = saved.nextAutoNumber;
        tables_.push_back(saved.table);
    }
}

void Writer::writeFile()
{
    std::vector<TableContent> contents;
    for (const auto &table : tables_) {
        TableContent content{*table->definition, table->rows};
        content.definition.nextAutoNumber = static_cast<std::uint32_t>(table->nextAutoNumber);
        contents.push_back(std::move(content));
    }
    try {
        buildDatabase(newDatabaseInfo(*options_.version, options_.password, created_), std::move(contents)).save(path_);
    } catch (const Error &error) {
        const std::string message = error.what();
        throw Error(message.rfind(path_.string(), 0) == 0 ? message : path_.string() + ": " + message);
    }
    committed_.clear();
    for (const auto &table : tables_)
        committed_.push_back({table, table->rows.size(), table->nextAutoNumber});
}

} // namespace accessdb
