#include "IndexEditor.h"

#include "storage/UsageMapEditor.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <optional>
#include <string>

namespace accessdb::index {

namespace {

// Decoded pages kept between calls (a full leaf of Long keys takes some 40 KB decoded); past this
// the cache starts again, so memory stays bounded while the pages of one descent (and the
// rightmost path of an append) stay hot.
constexpr std::size_t kCacheLimit = 128;
constexpr int kMaxDepth = 32;

std::string pageText(std::uint32_t number)
{
    return "index page " + std::to_string(number);
}

// Lexicographic order of a key against bytes a key may start with.
bool keyBefore(const std::vector<std::uint8_t> &key, std::span<const std::uint8_t> bytes)
{
    return std::lexicographical_compare(key.begin(), key.end(), bytes.begin(), bytes.end());
}

bool startsWith(const std::vector<std::uint8_t> &key, std::span<const std::uint8_t> prefix)
{
    return key.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), key.begin());
}

} // namespace

enum class IndexEditor::Cause {
    Inserted,
    Appended, // inserted after every other entry: splits leave the left page full
    Prepended, // inserted before every other entry (a descending key): splits leave the right page full
    Erased,
};

IndexEditor::IndexEditor(WritablePages &pages, const DatabaseInfo &info, std::uint32_t tablePage, RealIndex &index)
    : pages_(pages), encoder_(*info.format), tablePage_(tablePage), index_(index)
{
}

template <typename Change>
auto IndexEditor::guarded(Change change)
{
    trim();
    try {
        return change();
    } catch (...) {
        // The store's pages are what the caller's savepoint returns to; decoded pages changed
        // half-way must not outlive the failure.
        cache_.clear();
        throw;
    }
}

void IndexEditor::insert(const IndexEntry &entry)
{
    guarded([&] {
        Path path = descend(entry);
        const bool newKey = !keyAround(path, entry.key, path.back().child);
        insertAt(path, entry);
        if (newKey)
            ++index_.distinctKeys;
    });
}

bool IndexEditor::insertUnique(const IndexEntry &entry)
{
    return guarded([&] {
        Path path = descend(entry);
        if (keyAround(path, entry.key, path.back().child))
            return false;
        insertAt(path, entry);
        ++index_.distinctKeys;
        return true;
    });
}

void IndexEditor::insertAt(Path &path, const IndexEntry &entry)
{
    // An entry must leave room for two more on a page of its own, or a split could fail.
    if (IndexPageEncoder::entrySize(entry, false) * 3 > encoder_.capacity())
        throw Error("an index key of " + std::to_string(entry.key.size()) + " bytes is too long");
    const IndexPage &leaf = load(path.back().page);
    const std::size_t position = path.back().child;
    if (position < leaf.entries.size() && leaf.entries[position].sameKeyAndRow(entry))
        throw Error("the index already holds an entry for row " + std::to_string(entry.row.row) + " of page " +
                    std::to_string(entry.row.page));
    IndexEntry stored{entry.key, entry.row, 0};
    const bool atEnd = position == leaf.entries.size() && leaf.nextPage == 0;
    const bool atStart = position == 0 && leaf.prevPage == 0;
    if (!(atEnd && appendAtEnd(path, std::move(stored)))) {
        IndexPage &page = edit(path.back().page);
        page.entries.insert(page.entries.begin() + static_cast<std::ptrdiff_t>(position), std::move(stored));
        settle(path, path.size() - 1, atEnd ? Cause::Appended : atStart ? Cause::Prepended : Cause::Inserted);
        writeDirty();
    }
}

// Entries sort by key, then row: any other entry with the key is the one just before the leaf's
// position (the path's child) or the one at `after`, on this leaf or across its ends. An insert
// asks about its place (after = child), an erase about its entry's neighbours (after = child + 1).
bool IndexEditor::keyAround(const Path &path, const std::vector<std::uint8_t> &key, std::size_t after)
{
    const IndexPage &leaf = load(path.back().page);
    const std::size_t position = path.back().child;
    if (after < leaf.entries.size() && leaf.entries[after].key == key)
        return true;
    if (position > 0 && leaf.entries[position - 1].key == key)
        return true;
    // Read before another page is loaded, which may decode pages afresh.
    const std::uint32_t prev = position == 0 ? leaf.prevPage : 0;
    const std::uint32_t next = after >= leaf.entries.size() ? leaf.nextPage : 0;
    if (prev != 0) {
        const IndexPage &before = load(prev);
        if (!before.entries.empty() && before.entries.back().key == key)
            return true;
    }
    if (next != 0) {
        const IndexPage &following = load(next);
        if (!following.entries.empty() && following.entries.front().key == key)
            return true;
    }
    return false;
}

bool IndexEditor::erase(const IndexEntry &entry)
{
    return guarded([&] {
        Path path = descend(entry);
        const IndexPage &leaf = load(path.back().page);
        const std::size_t position = path.back().child;
        if (position >= leaf.entries.size() || !leaf.entries[position].sameKeyAndRow(entry))
            return false;
        const bool lastOfKey = !keyAround(path, entry.key, position + 1);
        IndexPage &page = edit(path.back().page);
        page.entries.erase(page.entries.begin() + static_cast<std::ptrdiff_t>(position));
        settle(path, path.size() - 1, Cause::Erased);
        writeDirty();
        if (lastOfKey && index_.distinctKeys > 0)
            --index_.distinctKeys;
        return true;
    });
}

std::vector<RowId> IndexEditor::find(std::span<const std::uint8_t> keyPrefix)
{
    return guarded([&] {
        std::vector<RowId> rows;
        Position at = seek(keyPrefix);
        while (at.page != 0) {
            trim(); // a long run of equal keys must not keep every leaf it passes
            const IndexPage &leaf = load(at.page);
            for (; at.index < leaf.entries.size(); ++at.index) {
                const IndexEntry &entry = leaf.entries[at.index];
                if (!startsWith(entry.key, keyPrefix))
                    return rows;
                rows.push_back(entry.row);
            }
            at = {leaf.nextPage, 0};
        }
        return rows;
    });
}

bool IndexEditor::containsKey(std::span<const std::uint8_t> key)
{
    return guarded([&] {
        Position at = seek(key);
        while (at.page != 0) {
            const IndexPage &leaf = load(at.page);
            if (at.index < leaf.entries.size())
                return std::equal(key.begin(), key.end(), leaf.entries[at.index].key.begin(),
                                  leaf.entries[at.index].key.end());
            at = {leaf.nextPage, 0};
        }
        return false;
    });
}

// ---- the page cache

// Only between changes: no page is dirty and no reference into the cache is held.
void IndexEditor::trim()
{
    if (cache_.size() > kCacheLimit)
        cache_.clear();
}

const IndexPage &IndexEditor::load(std::uint32_t number)
{
    const auto found = cache_.find(number);
    if (found != cache_.end() && found->second.dirty)
        return found->second.page;
    if (number == 0 || number >= pages_.pageCount())
        throw Error("an index points to page " + std::to_string(number) + ", which is not in the file");
    const PageData data = pages_.page(number);
    if (found != cache_.end() && sameBytes(found->second, *data))
        return found->second.page;
    IndexPage page = IndexPage::read(pages_.format(), PageFile::view(data), number);
    if (page.tablePage != tablePage_)
        throw Error(pageText(number) + " belongs to the table at page " + std::to_string(page.tablePage) +
                    ", not to the table at page " + std::to_string(tablePage_));
    Cached &cached = cache_[number];
    cached.bytes = *data;
    cached.page = std::move(page);
    cached.dirty = false;
    return cached.page;
}

// Decoding reads the header, the mask and the entries up to the last one, nothing after them.
bool IndexEditor::sameBytes(const Cached &cached, const std::vector<std::uint8_t> &bytes) const
{
    const std::size_t used = encoder_.entriesStart() + cached.page.entryBytes;
    return cached.bytes.size() == bytes.size() && used <= bytes.size() &&
           std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used), cached.bytes.begin());
}

IndexPage &IndexEditor::edit(std::uint32_t number)
{
    load(number);
    Cached &cached = cache_.at(number);
    cached.dirty = true;
    return cached.page;
}

void IndexEditor::writeDirty()
{
    for (auto &[number, cached] : cache_) {
        if (!cached.dirty)
            continue;
        const MutablePage page = pages_.modify(number);
        encoder_.encode(cached.page, tablePage_, *page);
        cached.bytes = *page;
        cached.dirty = false;
    }
}

std::uint32_t IndexEditor::allocate(bool leaf)
{
    const std::uint32_t number = pages_.allocate();
    UsageMapEditor(pages_, index_.usageMapPointer).add(number);
    Cached &cached = cache_[number];
    cached.page = IndexPage{};
    cached.page.number = number;
    cached.page.leaf = leaf;
    cached.page.tablePage = tablePage_;
    cached.dirty = true;
    return number;
}

void IndexEditor::release(std::uint32_t number)
{
    cache_.erase(number);
    UsageMapEditor(pages_, index_.usageMapPointer).remove(number);
    pages_.release(number);
}

// ---- finding places

IndexEditor::Path IndexEditor::descend(const IndexEntry &entry)
{
    Path path;
    std::uint32_t number = index_.rootPage;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            throw Error(pageText(number) + " lies deeper than any index tree can grow");
        const IndexPage &page = load(number);
        std::size_t position = lowerBound(page, entry);
        if (!page.leaf) {
            if (childCount(page) == 0)
                throw Error(pageText(number) + " is an intermediate page without children");
            position = std::min(position, childCount(page) - 1);
        }
        path.push_back({number, position, !page.leaf && position == page.entries.size()});
        if (page.leaf)
            return path;
        number = childAt(page, position);
    }
}

std::size_t IndexEditor::lowerBound(const IndexPage &page, const IndexEntry &entry) const
{
    const std::vector<IndexEntry> &entries = page.entries;
    if (entries.empty() || entries.back() < entry) // appending: the common case of an ascending key
        return entries.size();
    return static_cast<std::size_t>(std::lower_bound(entries.begin(), entries.end(), entry) - entries.begin());
}

IndexEditor::Position IndexEditor::seek(std::span<const std::uint8_t> key)
{
    std::uint32_t number = index_.rootPage;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            throw Error(pageText(number) + " lies deeper than any index tree can grow");
        const IndexPage &page = load(number);
        const auto first = std::partition_point(page.entries.begin(), page.entries.end(),
                                                [&](const IndexEntry &entry) { return keyBefore(entry.key, key); });
        const auto position = static_cast<std::size_t>(first - page.entries.begin());
        if (page.leaf)
            return {number, position};
        if (childCount(page) == 0)
            throw Error(pageText(number) + " is an intermediate page without children");
        number = childAt(page, std::min(position, childCount(page) - 1));
    }
}

// Appending to the last leaf changes no other page when every page above names it through its
// tail: then only the new entry's bytes are written.
bool IndexEditor::appendAtEnd(const Path &path, IndexEntry &&entry)
{
    for (std::size_t depth = 0; depth + 1 < path.size(); ++depth)
        if (!path[depth].viaTail)
            return false;
    const std::uint32_t number = path.back().page;
    Cached &cached = cache_.at(number);
    const MutablePage page = pages_.modify(number);
    const std::size_t before = encoder_.entriesStart() + cached.page.entryBytes;
    if (!encoder_.tryAppend(cached.page, std::move(entry), *page))
        return false;
    // Only the header, the mask and the new entry's bytes changed.
    const std::size_t after = encoder_.entriesStart() + cached.page.entryBytes;
    std::copy(page->begin(), page->begin() + static_cast<std::ptrdiff_t>(encoder_.entriesStart()), cached.bytes.begin());
    std::copy(page->begin() + static_cast<std::ptrdiff_t>(before), page->begin() + static_cast<std::ptrdiff_t>(after),
              cached.bytes.begin() + static_cast<std::ptrdiff_t>(before));
    return true;
}

std::uint32_t IndexEditor::childAt(const IndexPage &node, std::size_t position) const
{
    return position < node.entries.size() ? node.entries[position].childPage : node.tailPage;
}

std::size_t IndexEditor::childCount(const IndexPage &page) const
{
    return page.entries.size() + (!page.leaf && page.tailPage != 0 ? 1 : 0);
}

IndexEntry IndexEditor::lastOf(const IndexPage &page)
{
    const IndexPage *at = &page;
    for (int depth = 0; depth <= kMaxDepth; ++depth) {
        if (at->leaf || at->tailPage == 0) {
            if (at->entries.empty())
                throw Error(pageText(at->number) + " is empty where the index needs its last entry");
            return at->entries.back();
        }
        at = &load(at->tailPage);
    }
    throw Error(pageText(page.number) + " lies deeper than any index tree can grow");
}

// ---- keeping the tree in shape after a change

// The page at `depth` of the path has changed; the parent's copy of its last entry, splits,
// merges and frees follow from it upwards as far as they reach.
void IndexEditor::settle(Path &path, std::size_t depth, Cause cause)
{
    if (depth == 0) {
        settleRoot(cause);
        return;
    }
    const std::uint32_t parentNumber = path[depth - 1].page;
    const std::size_t child = path[depth - 1].child;
    const IndexPage &page = load(path[depth].page);
    const bool named = child < load(parentNumber).entries.size();
    bool parentChanged = false;
    if (childCount(page) == 0) {
        removeChild(edit(parentNumber), child);
        parentChanged = true;
    } else {
        if (named) {
            IndexEntry last = lastOf(page);
            if (!last.sameKeyAndRow(load(parentNumber).entries[child])) {
                IndexEntry &copy = edit(parentNumber).entries[child];
                copy.key = std::move(last.key);
                copy.row = last.row;
                parentChanged = true;
            }
        }
        if (!fits(page)) {
            split(edit(parentNumber), child, cause);
            parentChanged = true;
        } else if (cause == Cause::Erased && underfull(page) && merge(parentNumber, child)) {
            parentChanged = true;
        }
    }
    if (parentChanged)
        settle(path, depth - 1, cause);
    else if (!named)
        renameLast(path, depth, cause);
}

// A tail page changed without anything moving between pages, so its last entry may be new: the
// copy of it on the first page above that names the subtree through an entry (rather than as
// its tail) follows.
void IndexEditor::renameLast(Path &path, std::size_t depth, Cause cause)
{
    std::optional<IndexEntry> last;
    for (std::size_t at = depth; at > 0; --at) {
        const IndexPage &parent = load(path[at - 1].page);
        const std::size_t child = path[at - 1].child;
        if (child >= parent.entries.size())
            continue; // the tail: the parent's last entry is this one's
        if (!last)
            last = lastOf(load(path[depth].page));
        if (last->sameKeyAndRow(parent.entries[child]))
            return;
        IndexEntry &named = edit(path[at - 1].page).entries[child];
        named.key = std::move(last->key);
        named.row = last->row;
        settle(path, at - 1, cause);
        return;
    }
}

void IndexEditor::settleRoot(Cause cause)
{
    IndexPage &root = edit(index_.rootPage);
    if (!fits(root)) {
        // The root stays where the table definition says: its entries move to a new page under
        // it, which then splits like any other.
        IndexEntry last = lastOf(root);
        const std::uint32_t number = allocate(root.leaf);
        IndexPage &moved = edit(number);
        moved.entries = std::move(root.entries);
        moved.tailPage = root.tailPage;
        last.childPage = number;
        root.entries = {std::move(last)};
        root.leaf = false;
        root.tailPage = 0;
        split(root, 0, cause);
        return;
    }
    while (!root.leaf && childCount(root) == 1) {
        const std::uint32_t only = childAt(root, 0);
        IndexPage child = load(only);
        root.leaf = child.leaf;
        root.entries = std::move(child.entries);
        root.tailPage = child.tailPage;
        release(only);
    }
    if (childCount(root) == 0) {
        root.leaf = true;
        root.tailPage = 0;
    }
    root.prevPage = root.nextPage = 0;
}

bool IndexEditor::fits(const IndexPage &page) const
{
    return IndexPageEncoder::storedSize(page.entries, page.leaf) <= encoder_.capacity();
}

bool IndexEditor::underfull(const IndexPage &page) const
{
    return IndexPageEncoder::storedSize(page.entries, page.leaf) * 3 < encoder_.capacity();
}

// Where a page too full for itself is cut: entries before the point move to a new left page.
// On an intermediate page the entry at the point - 1 leaves the page: its child becomes the new
// page's tail and its copy goes to the parent.
std::size_t IndexEditor::splitPoint(const IndexPage &page, Cause cause) const
{
    const std::vector<IndexEntry> &entries = page.entries;
    const std::size_t count = entries.size();
    std::vector<std::size_t> sums(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        sums[i + 1] = sums[i] + IndexPageEncoder::entrySize(entries[i], page.leaf);
    auto size = [&](std::size_t begin, std::size_t end) -> std::size_t {
        if (end <= begin)
            return 0;
        const std::span<const IndexEntry> part(entries.data() + begin, end - begin);
        return sums[end] - sums[begin] - IndexPageEncoder::sharedPrefix(part) * (end - begin - 1);
    };
    std::size_t best = 0, bestGap = 0;
    for (std::size_t point = 1; point < count; ++point) {
        const std::size_t left = page.leaf ? size(0, point) : size(0, point == 1 ? 1 : point - 1);
        const std::size_t right = size(point, count);
        if (left > encoder_.capacity() || right > encoder_.capacity())
            continue;
        const std::size_t gap = left > right ? left - right : right - left;
        if (cause == Cause::Appended || best == 0 || gap < bestGap) {
            best = point;
            bestGap = gap;
        }
        if (cause == Cause::Prepended)
            break;
    }
    if (best == 0)
        throw Error(pageText(page.number) + " cannot be split into two pages");
    return best;
}

// Splits the child at `position` of the parent: a new page takes the entries before the split
// point and goes before it, among its neighbours and in the parent.
void IndexEditor::split(IndexPage &parent, std::size_t position, Cause cause)
{
    IndexPage &page = edit(childAt(parent, position));
    const std::size_t point = splitPoint(page, cause);
    const std::uint32_t number = allocate(page.leaf);
    IndexPage &left = edit(number);
    IndexEntry separator = page.entries[point - 1];
    const auto cut = page.entries.begin() + static_cast<std::ptrdiff_t>(point);
    if (page.leaf) {
        left.entries.assign(std::make_move_iterator(page.entries.begin()), std::make_move_iterator(cut));
    } else {
        // A single child is named by an entry; more end in a tail.
        const auto named = point == 1 ? cut : cut - 1;
        left.entries.assign(std::make_move_iterator(page.entries.begin()), std::make_move_iterator(named));
        left.tailPage = point == 1 ? 0 : separator.childPage;
        const std::uint32_t leftLast = separator.childPage;
        const std::uint32_t rightFirst = childAt(page, point);
        if (!load(leftLast).leaf) { // children of different parents are not linked
            setNext(leftLast, 0);
            setPrev(rightFirst, 0);
        }
    }
    page.entries.erase(page.entries.begin(), cut);
    linkBefore(left, page);
    separator.childPage = number;
    parent.entries.insert(parent.entries.begin() + static_cast<std::ptrdiff_t>(position), std::move(separator));
    normalize(parent);
}

// Joins an underfull child with its left neighbour (or its right one, for the first child) when
// both fit on one page. The right page of the pair keeps the entries, so the parent's copy of
// its last entry (or its tail) stays right.
bool IndexEditor::merge(std::uint32_t parentNumber, std::size_t position)
{
    const IndexPage &parent = load(parentNumber);
    if (childCount(parent) < 2)
        return false;
    const std::size_t first = position > 0 ? position - 1 : 0;
    const IndexPage &left = load(childAt(parent, first));
    const IndexPage &right = load(childAt(parent, first + 1));
    // The left page's tail becomes an entry of the joined page, named by the parent's copy.
    IndexEntry leftTail;
    const bool tailJoins = !left.leaf && left.tailPage != 0;
    if (tailJoins) {
        leftTail = parent.entries[first];
        leftTail.childPage = left.tailPage;
    }
    if (joinedSize(left, tailJoins ? &leftTail : nullptr, right) > encoder_.capacity())
        return false;
    IndexPage joined;
    joined.leaf = right.leaf;
    joined.entries = left.entries;
    if (tailJoins)
        joined.entries.push_back(std::move(leftTail));
    joined.entries.insert(joined.entries.end(), right.entries.begin(), right.entries.end());
    joined.tailPage = right.tailPage;
    normalize(joined);

    const IndexPage gone = left; // its links and children, after its page is released
    const std::uint32_t keep = right.number;
    if (!gone.leaf) {
        const std::uint32_t leftLast = childAt(gone, childCount(gone) - 1);
        const std::uint32_t rightFirst = childAt(right, 0);
        if (!load(leftLast).leaf) { // their children now share a parent
            setNext(leftLast, rightFirst);
            setPrev(rightFirst, leftLast);
        }
    }
    IndexPage &kept = edit(keep);
    kept.entries = std::move(joined.entries);
    kept.tailPage = joined.tailPage;
    unlink(gone);
    release(gone.number);
    IndexPage &changed = edit(parentNumber);
    changed.entries.erase(changed.entries.begin() + static_cast<std::ptrdiff_t>(first));
    normalize(changed);
    return true;
}

// At most the bytes two neighbours take on one page (a tail the join would add is counted as
// stored), found without copying their entries.
std::size_t IndexEditor::joinedSize(const IndexPage &left, const IndexEntry *leftTail, const IndexPage &right) const
{
    std::size_t size = 0, count = 0;
    for (const IndexPage *page : {&left, &right})
        for (const IndexEntry &entry : page->entries) {
            size += IndexPageEncoder::entrySize(entry, page->leaf);
            ++count;
        }
    if (leftTail != nullptr) {
        size += IndexPageEncoder::entrySize(*leftTail, false);
        ++count;
    }
    const IndexEntry &front = !left.entries.empty() ? left.entries.front() : *leftTail;
    const IndexEntry &back = !right.entries.empty() ? right.entries.back() : *leftTail;
    const IndexEntry ends[] = {front, back};
    return size - IndexPageEncoder::sharedPrefix(ends) * (count - 1);
}

void IndexEditor::removeChild(IndexPage &parent, std::size_t position)
{
    const std::uint32_t number = childAt(parent, position);
    unlink(load(number));
    release(number);
    if (position < parent.entries.size())
        parent.entries.erase(parent.entries.begin() + static_cast<std::ptrdiff_t>(position));
    else
        parent.tailPage = 0;
    normalize(parent);
}

// Intermediate pages as Access keeps them: with two or more children the last is the tail, a
// single child is named by an entry.
void IndexEditor::normalize(IndexPage &node)
{
    if (node.leaf)
        return;
    if (node.tailPage == 0 && node.entries.size() >= 2) {
        node.tailPage = node.entries.back().childPage;
        node.entries.pop_back();
    } else if (node.tailPage != 0 && node.entries.empty()) {
        IndexEntry last = lastOf(load(node.tailPage));
        last.childPage = node.tailPage;
        node.entries.push_back(std::move(last));
        node.tailPage = 0;
    }
}

void IndexEditor::linkBefore(IndexPage &page, IndexPage &next)
{
    page.prevPage = next.prevPage;
    page.nextPage = next.number;
    if (next.prevPage != 0)
        setNext(next.prevPage, page.number);
    next.prevPage = page.number;
}

void IndexEditor::unlink(const IndexPage &page)
{
    if (page.prevPage != 0)
        setNext(page.prevPage, page.nextPage);
    if (page.nextPage != 0)
        setPrev(page.nextPage, page.prevPage);
}

void IndexEditor::setPrev(std::uint32_t number, std::uint32_t prev)
{
    if (load(number).prevPage != prev)
        edit(number).prevPage = prev;
}

void IndexEditor::setNext(std::uint32_t number, std::uint32_t next)
{
    if (load(number).nextPage != next)
        edit(number).nextPage = next;
}

} // namespace accessdb::index
