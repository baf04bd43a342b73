/*
 * Writes the rows of one table. A TableStore holds the row bytes, and one KeyedIndex per real
 * index keeps a B-tree in step with them. insert encodes every index key first, stores the row,
 * then adds entries. update checks every change, removes all outdated entries, then rewrites each
 * row and adds its new entries. erase removes entries before rows. AutoNumber values come from the
 * definition's nextAutoNumber, which grows after each successful insert. fillIndex builds one
 * index from a scan of all rows.
 */
#include "TableWriter.h"

#include "index/IndexEditor.h"
#include "index/IndexKeyError.h"
#include "table/TableStore.h"

#include <accessdb/Cursor.h>

#include <algorithm>
#include <set>

namespace accessdb {

namespace {
// Packs a RowId into one sortable number, with the page in the high bits and the row in the low
// 16: page 5, row 3 gives 327683. Used for sorting, for removing duplicates and for the seen set.
std::uint64_t ordered(RowId id)
{
    return std::uint64_t{id.page} << 16 | id.row;
}
} // namespace

// One real index: its key encoder and the editor of its B-tree.
struct TableWriter::KeyedIndex {
    // real refers into definition_->realIndexes, so that vector must not grow or shrink while the
    // writer exists. The editor is given the table's first page.
    KeyedIndex(WritablePages &pages, const DatabaseInfo &info, TableDef &table, RealIndex &real, std::string name)
        : real(real), name(std::move(name)), encoder(info, table, real), editor(pages, info, table.firstPage, real)
    {
    }

    // Rows with every key column null are left out of indexes that ignore nulls.
    bool holds(const std::vector<Value> &row) const { return !(real.ignoresNulls() && encoder.allNull(row)); }
    // Every entry built here has 0 as its third field.
    index::IndexEntry entry(const std::vector<Value> &row, RowId id) const { return {encoder.encode(row), id, 0}; }

    RealIndex &real;
    std::string name;
    index::RowKeyEncoder encoder;
    index::IndexEditor editor;
};

TableWriter::TableWriter(std::shared_ptr<WritablePages> pages, const DatabaseInfo &info, std::shared_ptr<TableDef> definition)
    : pages_(pages), info_(info), definition_(std::move(definition))
{
    // Unwritable columns are rejected before the store or any index is built.
    for (const Column &column : definition_->columns) {
        if (column.isCalculated() || column.type() == ColumnType::Complex || !column.isSupported())
            throw tableError("the column \"" + column.name + "\" is of a kind this writer cannot write (" +
                             (column.isCalculated() ? "calculated" : "complex or unknown type") + ")");
    }
    // These are positions in the columns vector, which are also positions in every row of values.
    for (std::size_t i = 0; i < definition_->columns.size(); ++i)
        if (definition_->columns[i].isAutoNumber())
            autoNumberColumns_.push_back(i);
    store_ = std::make_unique<TableStore>(*pages_, info_, *definition_);
    // indexes_ follows the order of realIndexes; position i in keys_ and in every unchanged vector
    // means indexes_[i].
    for (RealIndex &real : definition_->realIndexes)
        indexes_.push_back(std::make_unique<KeyedIndex>(*pages_, info_, *definition_, real, indexName(real)));
}

TableWriter::~TableWriter() = default;

Error TableWriter::tableError(const std::string &message) const
{
    return Error("table \"" + definition_->name + "\": " + message);
}

std::string TableWriter::indexName(const RealIndex &real) const
{
    for (const Index &logical : definition_->indexes)
        if (logical.realIndexNumber == real.number)
            return logical.name;
    // A real index without a logical index is named by its number, such as "#2".
    return "#" + std::to_string(real.number);
}

void TableWriter::checkWidth(const std::vector<Value> &row) const
{
    if (row.size() != definition_->columns.size())
        throw tableError("a row needs " + std::to_string(definition_->columns.size()) + " values, " +
                         std::to_string(row.size()) + " were given");
}

// Index entries go in after the row is stored, since they name its place; a duplicate key throws
// with the row stored, which the caller's savepoint undoes. Keys encoded already (per index) are
// taken from `keys`.
void TableWriter::addEntries(const std::vector<Value> &row, RowId id, const std::vector<bool> &unchanged,
                             std::vector<std::vector<std::uint8_t>> *keys)
{
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        const auto &index = indexes_[i];
        // Skips indexes the row gets no entry in (an all-null key under ignore nulls) and indexes
        // marked unchanged.
        if (!index->holds(row) || (i < unchanged.size() && unchanged[i]))
            continue;
        if (index->real.isRequired() && index->encoder.anyNull(row))
            throw tableError("index \"" + index->name + "\": a key column is null");
        // A precomputed key is moved out of keys, so each one can be used only once.
        const index::IndexEntry entry = keys ? index::IndexEntry{std::move((*keys)[i]), id, 0} : index->entry(row, id);
        // In a unique index, rows whose key columns are all null go in without the duplicate
        // check, so several may coexist; insertUnique returns false when the key is already there.
        if (!index->real.isUnique() || index->encoder.allNull(row))
            index->editor.insert(entry);
        else if (!index->editor.insertUnique(entry))
            throw tableError("index \"" + index->name + "\": a row with the same key already exists (duplicate key)");
    }
}

void TableWriter::removeEntries(const std::vector<Value> &row, RowId id, const std::vector<bool> &unchanged)
{
    for (std::size_t i = 0; i < indexes_.size(); ++i)
        if (indexes_[i]->holds(row) && !(i < unchanged.size() && unchanged[i]))
            indexes_[i]->editor.erase(indexes_[i]->entry(row, id));
}

// Which indexes hold the same entry for the new values as for the old: a row keeps its id when
// it changes, so those entries stay as they are.
std::vector<bool> TableWriter::unchangedEntries(const std::vector<Value> &old, const std::vector<Value> &row) const
{
    std::vector<bool> unchanged;
    for (const auto &index : indexes_) {
        const bool held = index->holds(row);
        // An index is unchanged when it holds neither version of the row, or holds both with equal
        // encoded keys. Example: in an index that ignores nulls, a key that is null in both
        // versions is held by neither, so the index is marked unchanged.
        unchanged.push_back(held == index->holds(old) && (!held || index->encoder.encode(row) == index->encoder.encode(old)));
    }
    return unchanged;
}

// The definition records the last number handed out, as Access does (TableDef::nextAutoNumber
// holds that field as read), and numbers of deleted rows are not handed out again.
void TableWriter::numberInPlace(std::vector<Value> &row) const
{
    checkWidth(row);
    for (const std::size_t i : autoNumberColumns_)
        if (isNull(row[i]))
            row[i] = std::int64_t{definition_->nextAutoNumber} + 1;
}

// A row whose AutoNumber value is null is copied with the next number in it.
const std::vector<Value> &TableWriter::numbered(const std::vector<Value> &row, std::vector<Value> &filled,
                                                std::int64_t &autoNumber) const
{
    // The row is copied only when a number must be filled in; otherwise the caller's row is used
    // as it is.
    const bool anyNull = std::any_of(autoNumberColumns_.begin(), autoNumberColumns_.end(),
                                     [&](std::size_t i) { return isNull(row[i]); });
    if (anyNull) {
        filled = row;
        numberInPlace(filled);
    }
    const std::vector<Value> &values = anyNull ? filled : row;
    // The result is the int64 value of the last AutoNumber column, or 0 when there is none or it
    // holds another type.
    autoNumber = 0;
    for (const std::size_t i : autoNumberColumns_)
        if (const auto *number = std::get_if<std::int64_t>(&values[i]))
            autoNumber = *number;
    return values;
}

void TableWriter::noteAutoNumber(std::int64_t autoNumber)
{
    // Only a higher number moves the counter. An explicit 100 with the counter at 41 makes the
    // next filled number 101; a lower explicit value leaves the counter as it is.
    if (autoNumber > std::int64_t{definition_->nextAutoNumber})
        definition_->nextAutoNumber = static_cast<std::uint32_t>(autoNumber);
}

Inserted TableWriter::insert(const std::vector<Value> &given)
{
    checkWidth(given);
    std::vector<Value> filled;
    std::int64_t autoNumber = 0;
    const std::vector<Value> &row = numbered(given, filled, autoNumber);
    RowId id;
    try {
        // Keys first: a value no index can encode fails before anything is stored.
        keys_.resize(indexes_.size());
        // keys_ is a member reused between calls. Slots of indexes that do not hold the row keep
        // older contents, which addEntries skips because holds is false.
        for (std::size_t i = 0; i < indexes_.size(); ++i)
            if (indexes_[i]->holds(row))
                keys_[i] = indexes_[i]->encoder.encode(row);
        id = store_->insert(row);
        addEntries(row, id, {}, &keys_);
    } catch (const index::IndexKeyError &error) {
        throw tableError(error.what());
    }
    // Reached only when storing and indexing both succeeded, so a failed insert does not use up a
    // number.
    noteAutoNumber(autoNumber);
    return {id, autoNumber};
}

std::optional<Inserted> TableWriter::insertInPlace(const std::vector<Value> &given)
{
    // In-place insertion adds no index entries, so it is only allowed for tables without indexes.
    // nullopt also comes back when the store finds no place for the row.
    if (hasIndexes())
        return std::nullopt;
    checkWidth(given);
    std::vector<Value> filled;
    std::int64_t autoNumber = 0;
    const std::vector<Value> &row = numbered(given, filled, autoNumber);
    const std::optional<RowId> id = store_->insertInPlace(row);
    if (!id)
        return std::nullopt;
    noteAutoNumber(autoNumber);
    return Inserted{*id, autoNumber};
}

std::vector<Value> TableWriter::read(RowId id)
{
    try {
        // Any Error from the store is reported as a missing row.
        return store_->read(id);
    } catch (const Error &) {
        throw tableError("there is no row at page " + std::to_string(id.page) + ", row " + std::to_string(id.row));
    }
}

std::size_t TableWriter::update(std::vector<RowChange> changes)
{
    std::set<std::uint64_t> seen;
    std::vector<std::vector<Value>> old;
    // Every check and read happens before any change, so a repeated id, a wrong width or a changed
    // AutoNumber throws with nothing modified.
    for (const RowChange &change : changes) {
        if (!seen.insert(ordered(change.id)).second)
            throw tableError("the row at page " + std::to_string(change.id.page) + ", row " +
                             std::to_string(change.id.row) + " is changed twice");
        checkWidth(change.values);
        old.push_back(read(change.id));
        // Value equality decides whether the AutoNumber changed, so passing the old number back is
        // allowed.
        for (std::size_t i = 0; i < change.values.size(); ++i)
            if (definition_->columns[i].isAutoNumber() && !(change.values[i] == old.back()[i]))
                throw tableError("the AutoNumber column \"" + definition_->columns[i].name + "\" cannot be changed");
    }
    try {
        std::vector<std::vector<bool>> unchanged;
        for (std::size_t c = 0; c < changes.size(); ++c)
            unchanged.push_back(unchangedEntries(old[c], changes[c].values));
        // Every old key leaves before any new one comes in, so rows may swap keys.
        for (std::size_t c = 0; c < changes.size(); ++c)
            removeEntries(old[c], changes[c].id, unchanged[c]);
        for (std::size_t c = 0; c < changes.size(); ++c) {
            // Marks which columns keep their value, so the store can skip them.
            std::vector<bool> sameValue(changes[c].values.size());
            for (std::size_t i = 0; i < sameValue.size(); ++i)
                sameValue[i] = changes[c].values[i] == old[c][i];
            // The store returns the row's id after the update, and the new entries are added under
            // that id.
            const RowId id = store_->update(changes[c].id, changes[c].values, sameValue);
            addEntries(changes[c].values, id, unchanged[c]);
        }
    } catch (const index::IndexKeyError &error) {
        throw tableError(error.what());
    }
    return changes.size();
}

std::size_t TableWriter::erase(std::vector<RowId> ids)
{
    // Sorting and removing duplicates erases each row only once, and the return value counts
    // distinct rows.
    std::sort(ids.begin(), ids.end(), [](RowId a, RowId b) { return ordered(a) < ordered(b); });
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::vector<Value>> old;
    // Every row is read first, so a missing id throws before anything is erased.
    for (RowId id : ids)
        old.push_back(read(id));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // unchanged keeps its default, so every entry the row holds is removed.
        removeEntries(old[i], ids[i]);
        store_->erase(ids[i]);
    }
    return ids.size();
}

std::vector<RowId> TableWriter::find(const RealIndex &real, const std::vector<Value> &key, std::size_t columns)
{
    // The key is given as a full-width row; only the index's first `columns` key columns are
    // encoded from it.
    checkWidth(key);
    KeyedIndex &index = keyed(real.number);
    try {
        return index.editor.find(index.encoder.encodeLeading(key, columns));
    } catch (const index::IndexKeyError &error) {
        throw tableError("index \"" + index.name + "\": " + error.what());
    }
}

TableWriter::KeyedIndex &TableWriter::keyed(std::uint32_t realIndexNumber)
{
    for (const auto &index : indexes_)
        if (index->real.number == realIndexNumber)
            return *index;
    throw tableError("no real index #" + std::to_string(realIndexNumber));
}

void TableWriter::fillIndex(std::uint32_t realIndexNumber)
{
    KeyedIndex &index = keyed(realIndexNumber);
    // Entries go in in key order, which the editor appends without searching.
    // Rows whose key columns are all null may repeat in a unique index.
    std::vector<std::pair<index::IndexEntry, bool>> entries; // entry, all null
    try {
        // A required index fails on the first row with a null key column, before any entry is
        // inserted.
        for (Cursor rows = store_->scan(); rows.next();) {
            const std::vector<Value> &row = rows.values();
            if (index.real.isRequired() && index.encoder.anyNull(row))
                throw tableError("index \"" + index.name + "\": a row has a null key column");
            if (index.holds(row))
                entries.emplace_back(index.entry(row, rows.rowId()), index.encoder.allNull(row));
        }
    } catch (const index::IndexKeyError &error) {
        throw tableError("index \"" + index.name + "\": " + error.what());
    }
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // After sorting, equal keys sit next to each other, so comparing each entry with the one
        // before finds every duplicate. An all-null entry is exempt from this check.
        if (index.real.isUnique() && i > 0 && !entries[i].second && entries[i].first.key == entries[i - 1].first.key)
            throw tableError("index \"" + index.name + "\": rows with the same key exist (duplicate key)");
        index.editor.insert(entries[i].first);
    }
}

} // namespace accessdb
