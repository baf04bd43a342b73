#include <accessdb/Writer.h>

#include "ExistingDatabase.h"
#include "RowEncoder.h"
#include "TableDefBuilder.h"
#include "create/NewDatabase.h"
#include "index/IndexKeyError.h"
#include "index/RowKeyEncoder.h"
#include "NameCompare.h"

#include <accessdb/Cursor.h>
#include <accessdb/Database.h>

#include <algorithm>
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
    lock.replace_extension(version == FileVersion::Jet3 || version == FileVersion::Jet4 ? ".ldb" : ".laccdb");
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
    using Key = std::vector<std::uint8_t>;
    std::shared_ptr<TableDef> definition;
    std::unique_ptr<RowEncoder> encoder; // checks each row as it is inserted
    std::vector<std::vector<Value>> rows;
    std::int64_t nextAutoNumber = 1;
    struct UniqueIndex {
        std::string name;
        std::unique_ptr<index::RowKeyEncoder> encoder;
        std::set<Key> keys;
    };
    std::vector<UniqueIndex> uniqueIndexes;
    std::vector<std::unique_ptr<index::RowKeyEncoder>> otherIndexes; // checked for encodable keys

    void checkWidth(const std::vector<Value> &row) const
    {
        if (row.size() != definition->columns.size())
            throw Error("table \"" + definition->name + "\": a row needs " + std::to_string(definition->columns.size()) +
                        " values, " + std::to_string(row.size()) + " were given");
    }

    // Checks that the row can be stored (values, index keys) and returns its key in each unique
    // index; empty when every key column is null, since such rows never collide.
    std::vector<Key> checkedKeys(const std::vector<Value> &row) const
    {
        DiscardingStore discard;
        std::vector<Key> keys;
        try {
            encoder->encode(row, &discard);
            for (const auto &other : otherIndexes)
                other->encode(row);
            for (const auto &unique : uniqueIndexes)
                keys.push_back(unique.encoder->allNull(row) ? Key{} : unique.encoder->encode(row));
        } catch (const Error &error) {
            throw Error("table \"" + definition->name + "\": " + error.what());
        }
        return keys;
    }

    Error duplicateKey(std::size_t uniqueIndex) const
    {
        return Error("table \"" + definition->name + "\": index \"" + uniqueIndexes[uniqueIndex].name +
                     "\": a row with the same key already exists (duplicate key)");
    }

    void addKeys(std::vector<Key> keys)
    {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!keys[i].empty())
                uniqueIndexes[i].keys.insert(std::move(keys[i]));
    }

    void removeKeys(const std::vector<Value> &row)
    {
        for (auto &unique : uniqueIndexes)
            if (!unique.encoder->allNull(row))
                unique.keys.erase(unique.encoder->encode(row));
    }

    void rebuildKeys()
    {
        for (auto &unique : uniqueIndexes)
            unique.keys.clear();
        for (const auto &row : rows)
            addKeys(checkedKeys(row));
    }
};

Writer::Writer(std::filesystem::path path, const CreateOptions &options) : path_(std::move(path)), options_(options) {}

void Writer::lock()
{
    lockPath_ = lockPathFor(path_, *options_.version);
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Error(path_.string() + ": cannot create the lock file " + lockPath_.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw Error(path_.string() + ": the database is in use by another writer");
    }
    lockFd_ = fd;
}

std::unique_ptr<Writer> Writer::create(const std::filesystem::path &path, const CreateOptions &options)
{
    std::unique_ptr<Writer> writer(new Writer(path, options));
    if (!options.version)
        writer->options_.version = versionForExtension(path);
    writer->lock();
    if (!options.overwrite && std::filesystem::exists(path))
        throw Error(path.string() + ": the file already exists");
    if (*writer->options_.version != FileVersion::Jet4 && !options.password.empty())
        throw Error(path.string() + ": a database password needs the .mdb (Jet 4) format; .accdb files protect "
                                    "passwords with Office encryption, which is not supported");
    writer->created_ = nowInAccessDays();
    writer->writeFile();
    return writer;
}

// The file is only read here; it is rewritten at the first commit.
std::unique_ptr<Writer> Writer::open(const std::filesystem::path &path)
{
    // The lock file's name depends on the version, so the header is read before locking and
    // the whole file again once the lock is held (another writer may have committed between).
    const FileVersion version = Database::open(path)->format().version;
    CreateOptions options;
    options.version = version;
    std::unique_ptr<Writer> writer(new Writer(path, options));
    writer->lock();
    const std::unique_ptr<Database> database = Database::open(path);
    const std::string reason = unpreservableContent(*database);
    if (!reason.empty())
        throw Error(path.string() + " holds objects this writer cannot preserve: " + reason);
    writer->options_.version = database->format().version;
    writer->options_.password = database->info().password;
    writer->created_ = *database->info().creationDate;
    writer->loadFrom(*database);
    return writer;
}

void Writer::loadFrom(const Database &database)
{
    for (const std::string &name : database.tableNames()) {
        const std::shared_ptr<const TableDef> file = database.tableDef(name);
        std::string reason;
        try {
            createTable(tableSpecOf(*file, database.format()));
            reason = definitionDifference(*file, *tables_.back()->definition);
            for (Cursor cursor = database.cursor(name); reason.empty() && cursor.next();)
                insert(name, cursor.values());
        } catch (const Error &error) {
            reason = error.what();
        }
        if (!reason.empty())
            throw Error(path_.string() + " holds objects this writer cannot preserve: " + reason);
        Table &loaded = *tables_.back();
        // The counter never goes back: numbers of deleted rows are not handed out again.
        loaded.nextAutoNumber = std::max<std::int64_t>(loaded.nextAutoNumber, file->nextAutoNumber);
    }
    markCommitted();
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

const Writer::Table &Writer::table(std::string_view name) const
{
    return const_cast<Writer *>(this)->table(name);
}

void Writer::createTable(const TableSpec &design)
{
    for (const auto &existing : tables_)
        if (namesEqual(existing->definition->name, design.name))
            throw Error("table \"" + design.name + "\" already exists");
    tables_.push_back(makeTable(design));
}

void Writer::createIndex(std::string_view tableName, const IndexSpec &index)
{
    const auto position = std::find_if(tables_.begin(), tables_.end(), [&](const auto &table) {
        return namesEqual(table->definition->name, tableName);
    });
    if (position == tables_.end())
        throw Error(path_.string() + ": there is no table \"" + std::string(tableName) + "\"");
    const Table &old = **position;
    TableSpec design = tableSpecOf(*old.definition, *newDatabaseInfo(*options_.version, options_.password, created_).format);
    for (const IndexSpec &existing : design.indexes)
        if (namesEqual(existing.name, index.name))
            throw Error("table \"" + design.name + "\" already has an index \"" + index.name + "\"");
    design.indexes.push_back(index);

    // The table is rebuilt beside the old one, which stays as it is for rollback and for a
    // failure here (a duplicate key, a null in a new primary key).
    std::shared_ptr<Table> rebuilt = makeTable(design);
    for (const auto &row : old.rows) {
        auto keys = rebuilt->checkedKeys(row);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!keys[i].empty() && rebuilt->uniqueIndexes[i].keys.count(keys[i]))
                throw rebuilt->duplicateKey(i);
        rebuilt->addKeys(std::move(keys));
    }
    rebuilt->rows = old.rows;
    rebuilt->nextAutoNumber = old.nextAutoNumber;
    *position = std::move(rebuilt);
}

std::shared_ptr<Writer::Table> Writer::makeTable(const TableSpec &design) const
{
    checkName("the table", design.name);
    if (design.name.size() >= 4 && namesEqual(design.name.substr(0, 4), "MSys"))
        throw Error("table \"" + design.name + "\": names starting with MSys are reserved for system tables");
    if (design.columns.empty())
        throw Error("table \"" + design.name + "\" needs at least one column");

    std::set<std::string> primaryColumns;
    for (const IndexSpec &index : design.indexes)
        if (index.primaryKey)
            primaryColumns.insert(index.columns.begin(), index.columns.end());

    TableDefBuilder builder(design.name, false);
    for (const ColumnSpec &column : design.columns) {
        checkName("table \"" + design.name + "\": the column", column.name);
        for (const Column &existing : builder.definition().columns)
            if (namesEqual(existing.name, column.name))
                throw Error("table \"" + design.name + "\": the column \"" + column.name + "\" is defined twice");
        const bool required = column.required || primaryColumns.count(column.name) != 0;
        const std::uint16_t number = column.type == ColumnType::Decimal
                                         ? builder.addDecimal(column.name, column.precision, column.scale, required)
                                         : builder.addColumn(column.name, column.type, column.length, required);
        if (column.autoNumber)
            builder.setAutoNumber(number);
        builder.setCompressedUnicode(number);
    }
    bool hasPrimaryKey = false;
    for (const IndexSpec &index : design.indexes) {
        checkName("table \"" + design.name + "\": the index", index.name);
        if (index.primaryKey && hasPrimaryKey)
            throw Error("table \"" + design.name + "\" can have only one primary key");
        hasPrimaryKey = hasPrimaryKey || index.primaryKey;
        std::vector<IndexColumn> columns;
        for (std::size_t i = 0; i < index.columns.size(); ++i) {
            const Column *column = builder.definition().column(index.columns[i]);
            if (column == nullptr)
                throw Error("table \"" + design.name + "\", index \"" + index.name + "\": no column \"" + index.columns[i] + "\"");
            if (column->isLongValue())
                throw Error("table \"" + design.name + "\", index \"" + index.name + "\": Memo and OLE Object columns cannot be indexed");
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
    return table;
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
    target.checkWidth(row);
    std::int64_t autoNumber = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (!target.definition->columns[i].isAutoNumber())
            continue;
        if (isNull(row[i]))
            row[i] = target.nextAutoNumber;
        autoNumber = std::get_if<std::int64_t>(&row[i]) ? std::get<std::int64_t>(row[i]) : 0;
    }
    // Everything is checked before anything changes.
    auto keys = target.checkedKeys(row);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (target.uniqueIndexes[i].keys.count(keys[i]))
            throw target.duplicateKey(i);
    target.addKeys(std::move(keys));
    if (autoNumber >= target.nextAutoNumber)
        target.nextAutoNumber = autoNumber + 1;
    target.rows.push_back(std::move(row));
    return autoNumber;
}

const std::vector<std::vector<Value>> &Writer::rows(std::string_view tableName) const
{
    return table(tableName).rows;
}

std::size_t Writer::update(std::string_view tableName, std::vector<RowChange> changes)
{
    Table &target = table(tableName);
    const TableDef &definition = *target.definition;
    std::vector<bool> changed(target.rows.size(), false);
    std::vector<std::vector<std::vector<std::uint8_t>>> newKeys;
    for (const RowChange &change : changes) {
        if (change.position >= target.rows.size())
            throw Error("table \"" + definition.name + "\": there is no row " + std::to_string(change.position));
        if (changed[change.position])
            throw Error("table \"" + definition.name + "\": row " + std::to_string(change.position) + " is changed twice");
        changed[change.position] = true;
        target.checkWidth(change.values);
        const std::vector<Value> &old = target.rows[change.position];
        for (std::size_t i = 0; i < old.size(); ++i)
            if (definition.columns[i].isAutoNumber() && !(change.values[i] == old[i]))
                throw Error("table \"" + definition.name + "\": the AutoNumber column \"" + definition.columns[i].name +
                            "\" cannot be changed");
        newKeys.push_back(target.checkedKeys(change.values));
    }

    // Unique keys are checked against the table after all changes: the changed rows' old keys
    // go first, then each new key must find its place free.
    for (const RowChange &change : changes)
        target.removeKeys(target.rows[change.position]);
    for (std::size_t c = 0; c < changes.size(); ++c) {
        for (std::size_t i = 0; i < newKeys[c].size(); ++i) {
            if (!newKeys[c][i].empty() && target.uniqueIndexes[i].keys.count(newKeys[c][i])) {
                for (std::size_t undone = 0; undone < c; ++undone)
                    target.removeKeys(changes[undone].values);
                for (const RowChange &change : changes)
                    target.addKeys(target.checkedKeys(target.rows[change.position]));
                throw target.duplicateKey(i);
            }
        }
        target.addKeys(std::move(newKeys[c]));
    }

    keepCommittedRows(target);
    for (RowChange &change : changes)
        target.rows[change.position] = std::move(change.values);
    return changes.size();
}

std::size_t Writer::erase(std::string_view tableName, std::vector<std::size_t> positions)
{
    Table &target = table(tableName);
    std::vector<bool> doomed(target.rows.size(), false);
    for (std::size_t position : positions) {
        if (position >= target.rows.size())
            throw Error("table \"" + target.definition->name + "\": there is no row " + std::to_string(position));
        doomed[position] = true;
    }
    keepCommittedRows(target);
    std::size_t kept = 0;
    for (std::size_t r = 0; r < target.rows.size(); ++r) {
        if (doomed[r]) {
            target.removeKeys(target.rows[r]);
            continue;
        }
        if (kept != r) // a self-move would empty the row
            target.rows[kept] = std::move(target.rows[r]);
        ++kept;
    }
    const std::size_t erased = target.rows.size() - kept;
    target.rows.resize(kept);
    return erased;
}

// The rows as the last commit left them are copied once per transaction, before the first
// change to them; appended rows need no copy since rollback only cuts them off.
void Writer::keepCommittedRows(const Table &target)
{
    for (Saved &saved : committed_) {
        if (saved.table.get() != &target || saved.rows)
            continue;
        saved.rows.emplace(target.rows.begin(), target.rows.begin() + static_cast<std::ptrdiff_t>(saved.rowCount));
    }
}

void Writer::commit()
{
    writeFile();
}

void Writer::rollback()
{
    tables_.clear();
    for (Saved &saved : committed_) {
        Table &table = *saved.table;
        if (saved.rows) {
            table.rows = std::move(*saved.rows);
            table.rebuildKeys();
        } else {
            // Forget the keys of the rows being dropped, then the rows themselves.
            for (std::size_t r = saved.rowCount; r < table.rows.size(); ++r)
                table.removeKeys(table.rows[r]);
            table.rows.resize(saved.rowCount);
        }
        table.nextAutoNumber = saved.nextAutoNumber;
        tables_.push_back(saved.table);
    }
    markCommitted();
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
    markCommitted();
}

void Writer::markCommitted()
{
    committed_.clear();
    for (const auto &table : tables_)
        committed_.push_back({table, table->rows.size(), table->nextAutoNumber, std::nullopt});
}

} // namespace accessdb
