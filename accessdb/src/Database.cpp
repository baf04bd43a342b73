#include <accessdb/Database.h>

#include "HeaderPage.h"
#include "NameCompare.h"
#include "StreamPageFile.h"
#include "TableDefReader.h"
#include "storage/JournaledPageFile.h"
#include "storage/RollbackJournal.h"
#include "storage/WriterLock.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace accessdb {

namespace {
// MSysObjects always starts at page 2.
constexpr std::uint32_t catalogPage = 2;

std::int64_t integerOr(const Value &value, std::int64_t fallback)
{
    const auto *number = std::get_if<std::int64_t>(&value);
    return number ? *number : fallback;
}

// A commit takes milliseconds, but a transaction that wrote pages early keeps its journal hot
// until it ends: a reader waits about two seconds, then gives up rather than read torn pages.
constexpr int busyRetries = 40;
constexpr auto busyPause = std::chrono::milliseconds(50);

// As the writer judges it: a file without write permission for anyone is never changed, also
// when this process could write it anyway.
bool markedReadOnly(const std::filesystem::path &path)
{
    using std::filesystem::perms;
    std::error_code error;
    const perms mode = std::filesystem::status(path, error).permissions();
    return !error && (mode & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

std::string interruptedWrite(const std::filesystem::path &path, const std::string &reason)
{
    return path.string() + ": an interrupted write left the database unfinished; it must be recovered by opening it "
                           "for writing (" + reason + ")";
}

// A hot journal means the file may hold pages of a transaction that never committed: a writer
// that dies after flushing its journal and before zeroing the journal's header (while writing
// the pages, between the journal's flush and the file's, or in a big transaction that wrote
// pages early) leaves new pages in the file, and only the journal knows the old ones. Such a
// file mixes two states, so it is never read as it is: the journal is played back first, under
// the writer lock, or the open fails. A cold or absent journal costs one failed open.
void settleJournal(const std::filesystem::path &path)
{
    const std::filesystem::path journal = RollbackJournal::pathFor(path);
    for (int attempt = 0; RollbackJournal::isHot(journal); ++attempt) {
        std::ifstream in(path, std::ios::binary);
        const FileVersion version = detectFormat(in, path.string()).version;
        if (!WriterLock::heldElsewhere(path, version)) {
            if (markedReadOnly(path))
                throw Error(interruptedWrite(path, "the file is read-only"));
            try {
                JournaledPageFile::recover(path);
                return;
            } catch (const Error &error) {
                if (!WriterLock::heldElsewhere(path, version)) // else a writer came first: it recovers
                    throw Error(interruptedWrite(path, error.what()));
            }
        }
        if (attempt == busyRetries)
            throw Error(path.string() + ": the database is being written by another process; try again when it has finished");
        std::this_thread::sleep_for(busyPause);
    }
}
} // namespace

std::unique_ptr<Database> Database::open(const std::filesystem::path &path)
{
    const std::string name = path.string();
    settleJournal(path);
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!*file || error)
        throw Error(name + ": cannot open the file for reading" + (error ? ": " + error.message() : ""));
    return openStream(std::move(file), size, name);
}

std::unique_ptr<Database> Database::openBytes(std::vector<std::uint8_t> bytes, std::string name)
{
    const std::uint64_t size = bytes.size();
    auto stream = std::make_unique<std::istringstream>(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    return openStream(std::move(stream), size, std::move(name));
}

std::unique_ptr<Database> Database::openStream(std::unique_ptr<std::istream> in, std::uint64_t size, std::string name)
{
    const Format &format = detectFormat(*in, name);
    auto pages = std::make_shared<StreamPageFile>(std::move(in), size, name, format);
    if (pages->pageCount() <= catalogPage)
        throw Error(name + ": the file is truncated (" + std::to_string(pages->pageCount()) + " pages)");
    std::unique_ptr<Database> db(new Database);
    db->info_ = readHeaderInfo(format, PageFile::view(pages->page(0)));
    if (db->info_.databaseKey != 0) {
        if (format.officeEncryption)
            throw Error(name + ": the database is encrypted (" + std::string(format.name) +
                        " Office encryption), which is not supported");
        pages->setDatabaseKey(db->info_.databaseKey);
    }
    if (db->info_.codePage != 0)
        pages->setTextCodePage(db->info_.codePage);
    db->pages_ = pages;
    db->readCatalog();
    return db;
}

std::unique_ptr<Database> Database::openPages(std::shared_ptr<PageFile> pages)
{
    std::unique_ptr<Database> db(new Database);
    db->info_ = readHeaderInfo(pages->format(), PageFile::view(pages->page(0)));
    db->pages_ = std::move(pages);
    db->readCatalog();
    return db;
}

Database::~Database() = default;

const std::string &Database::path() const
{
    return pages_->path();
}

void Database::readCatalog()
{
    auto table = readTableDef(*pages_, catalogPage, "MSysObjects");
    const Column *id = table->column("Id");
    const Column *parent = table->column("ParentId");
    const Column *name = table->column("Name");
    const Column *type = table->column("Type");
    const Column *flags = table->column("Flags");
    const Column *properties = table->column("LvProp");
    if (!id || !name || !type || !parent || !flags)
        throw Error(path() + ": the catalog (MSysObjects) lacks one of its columns Id, ParentId, "
                             "Name, Type, Flags");
    auto position = [&table](const Column *column) { return std::size_t(column - table->columns.data()); };
    Cursor rows(pages_, table);
    while (rows.next()) {
        const std::vector<Value> &values = rows.values();
        CatalogEntry entry;
        if (const auto *text = std::get_if<std::string>(&values[position(name)]))
            entry.name = *text;
        entry.id = static_cast<std::uint32_t>(integerOr(values[position(id)], 0));
        entry.parentId = static_cast<std::uint32_t>(integerOr(values[position(parent)], 0));
        entry.type = static_cast<std::uint16_t>(integerOr(values[position(type)], 0) & 0x7F);
        entry.flags = static_cast<std::uint32_t>(integerOr(values[position(flags)], 0));
        if (properties)
            if (auto *blob = std::get_if<Binary>(&values[position(properties)]))
                entry.properties = std::move(*blob);
        catalog_.push_back(std::move(entry));
    }
}

std::vector<std::string> Database::tableNames() const
{
    std::vector<std::string> names;
    for (const CatalogEntry &entry : catalog_)
        if (entry.type == static_cast<std::uint16_t>(ObjectType::Table) && !entry.isSystem())
            names.push_back(entry.name);
    return names;
}

std::vector<std::string> Database::systemTableNames() const
{
    std::vector<std::string> names;
    for (const CatalogEntry &entry : catalog_)
        if (entry.type == static_cast<std::uint16_t>(ObjectType::Table) && entry.isSystem())
            names.push_back(entry.name);
    return names;
}

std::vector<std::string> Database::queryNames() const
{
    std::vector<std::string> names;
    for (const CatalogEntry &entry : catalog_)
        if (entry.type == static_cast<std::uint16_t>(ObjectType::Query) && !entry.isSystem())
            names.push_back(entry.name);
    return names;
}

const CatalogEntry *Database::findTable(std::string_view name) const
{
    for (const CatalogEntry &entry : catalog_)
        if (entry.type == static_cast<std::uint16_t>(ObjectType::Table) && namesEqual(entry.name, name))
            return &entry;
    return nullptr;
}

std::shared_ptr<const TableDef> Database::tableDef(std::string_view name) const
{
    const CatalogEntry *entry = findTable(name);
    if (!entry)
        throw Error(path() + ": no table named \"" + std::string(name) + "\"");
    auto table = readTableDef(*pages_, entry->tablePage(), entry->name);
    table->isSystem = table->isSystem || entry->isSystem();
    applyCalculatedResultTypes(*table, *entry);
    return table;
}

// A calculated column's stored form follows its ResultType property. A damaged property blob
// leaves the declared types in place: the values then read as what the column declares.
void Database::applyCalculatedResultTypes(TableDef &table, const CatalogEntry &entry) const
{
    bool anyCalculated = false;
    for (const Column &column : table.columns)
        anyCalculated = anyCalculated || column.isCalculated();
    if (!anyCalculated || entry.properties.empty())
        return;
    ObjectProperties properties;
    try {
        properties = parseProperties(format(), ByteView(entry.properties.data(), entry.properties.size()));
    } catch (const Error &) {
        return;
    }
    for (Column &column : table.columns) {
        const PropertyMap *map = column.isCalculated() ? properties.map(column.name) : nullptr;
        const Property *resultType = map ? map->find("ResultType") : nullptr;
        if (const auto *code = resultType ? std::get_if<std::int64_t>(&resultType->value) : nullptr)
            if (isKnownColumnType(static_cast<std::uint8_t>(*code)))
                column.resultTypeCode = static_cast<std::uint8_t>(*code);
    }
}

ObjectProperties Database::properties(std::string_view objectName) const
{
    for (const CatalogEntry &entry : catalog_) {
        if (!namesEqual(entry.name, objectName))
            continue;
        try {
            return parseProperties(format(), ByteView(entry.properties.data(), entry.properties.size()));
        } catch (const Error &error) {
            throw Error(path() + ": the properties of \"" + entry.name + "\" are damaged: " + error.what());
        }
    }
    throw Error(path() + ": no object named \"" + std::string(objectName) + "\"");
}

std::shared_ptr<const TableDef> Database::tableDefAt(std::uint32_t firstPage, std::string name) const
{
    return readTableDef(*pages_, firstPage, std::move(name));
}

Cursor Database::cursor(std::string_view table) const
{
    return Cursor(pages_, tableDef(table));
}

} // namespace accessdb
