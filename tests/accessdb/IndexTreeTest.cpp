// Index pages and trees built byte by byte: prefix compression is undone, the tree is walked in
// order through intermediate pages and tails, and every kind of structural damage is named.
#include "MemoryPageFile.h"
#include "index/IndexPage.h"
#include "index/IndexTree.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace accessdb;
using accessdb::index::IndexEntry;
using accessdb::index::IndexPage;
using accessdb::index::IndexTree;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Jet3 pages use version byte 0 and Jet4 pages version byte 1. layoutOf compares these formats by
// address, so it relies on forVersionByte returning one shared object per version.
const Format &jet3()
{
    return *Format::forVersionByte(0);
}
const Format &jet4()
{
    return *Format::forVersionByte(1);
}

// The table page number that every page in these tests claims to belong to. Changing it on one
// page is the "another table" damage case.
constexpr std::uint32_t kTable = 2;

// Index page header fields as Access writes them.
struct Layout {
    // Byte offsets of header fields. entries begin right after the mask, at mask + maskSize: 248
    // for Jet3 and 480 for Jet4.
    std::size_t prev, next, tail, prefixLength, nodeMark, mask, maskSize;
};
Layout layoutOf(const Format &format)
{
    if (&format == &jet3())
        return {8, 12, 16, 20, 21, 22, 226};
    return {12, 16, 20, 24, 26, 27, 453};
}

// Writes little-endian, unlike the big-endian row and child pointers inside entries.
void put32(Bytes &page, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        page[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A stored entry: key, row pointer (3-byte page, row; big-endian), child page for node entries.
Bytes entryBytes(const Bytes &key, std::uint32_t page, std::uint8_t row, std::uint32_t child = 0)
{
    // The child page is appended only when nonzero. A leaf entry therefore has no child bytes, and
    // storedForms relies on parsed leaf entries reporting childPage 0.
    Bytes out = key;
    out.insert(out.end(), {static_cast<std::uint8_t>(page >> 16), static_cast<std::uint8_t>(page >> 8),
                           static_cast<std::uint8_t>(page), row});
    if (child != 0)
        out.insert(out.end(), {static_cast<std::uint8_t>(child >> 24), static_cast<std::uint8_t>(child >> 16),
                               static_cast<std::uint8_t>(child >> 8), static_cast<std::uint8_t>(child)});
    return out;
}

struct PagePlan {
    std::uint8_t type = IndexPage::kLeafType;
    std::uint32_t table = kTable;
    std::uint32_t prev = 0, next = 0, tail = 0;
    // Entries are given whole. writePage strips the shared prefix itself.
    std::vector<Bytes> entries; // full entries
    std::size_t prefix = 0; // bytes the entries after the first leave out
    // Lets a test write a header prefix length that disagrees with how the entries were actually
    // stored.
    int recordedPrefix = -1; // the prefix length the header claims, when not `prefix`
};

// Zeroes the page first, so stale bytes from an earlier write never show up as entries or mask
// bits.
void writePage(MemoryPageFile &file, std::uint32_t number, const PagePlan &plan)
{
    const Layout layout = layoutOf(file.format());
    Bytes &page = file.bytes(number);
    std::fill(page.begin(), page.end(), 0);
    page[0] = plan.type;
    page[1] = 0x01;
    put32(page, 4, plan.table);
    put32(page, layout.prev, plan.prev);
    put32(page, layout.next, plan.next);
    put32(page, layout.tail, plan.tail);
    page[layout.prefixLength] =
        static_cast<std::uint8_t>(plan.recordedPrefix >= 0 ? plan.recordedPrefix : plan.prefix);
    page[layout.nodeMark] = plan.type == IndexPage::kNodeType ? 1 : 0;
    // Entries are packed back to back after the mask. Every entry after the first drops its first
    // `prefix` bytes.
    const std::size_t entriesStart = layout.mask + layout.maskSize;
    std::size_t end = 0;
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        const Bytes &entry = plan.entries[i];
        const std::size_t skip = i == 0 ? 0 : plan.prefix;
        std::copy(entry.begin() + static_cast<std::ptrdiff_t>(skip), entry.end(),
                  page.begin() + static_cast<std::ptrdiff_t>(entriesStart + end));
        end += entry.size() - skip;
        // Sets the mask bit at each entry's end offset. For example, two 6-byte entries with
        // prefix 3 end at offsets 6 and 9, setting bit 6 of mask byte 0 and bit 1 of mask byte 1.
        page[layout.mask + end / 8] |= static_cast<std::uint8_t>(1u << (end % 8));
    }
}

// A root intermediate page 1 naming leaf 3 through its last entry, with leaf 4 as its tail.
struct TwoLevelTree {
    // The root's only entry repeats leaf 3's last entry with child 3 appended, and its tail points
    // to leaf 4. The two leaves link to each other through next and prev.
    PagePlan root, left, right;
    std::vector<Bytes> leftEntries = {entryBytes({0x7F, 0x80, 0x01}, 10, 0),
                                      entryBytes({0x7F, 0x80, 0x02}, 10, 1)};
    std::vector<Bytes> rightEntries = {entryBytes({0x7F, 0x80, 0x03}, 10, 2),
                                       entryBytes({0x7F, 0x80, 0x04}, 11, 0)};

    TwoLevelTree()
    {
        root.type = IndexPage::kNodeType;
        root.entries = {entryBytes({0x7F, 0x80, 0x02}, 10, 1, 3)};
        root.tail = 4;
        left.entries = leftEntries;
        left.next = 4;
        right.entries = rightEntries;
        right.prev = 3;
    }
    void write(MemoryPageFile &file) const
    {
        writePage(file, 1, root);
        writePage(file, 3, left);
        writePage(file, 4, right);
    }
};

// Rebuilds each parsed entry in stored form so it can be compared byte for byte with the plan. The
// row is cut to one byte, as entryBytes stores it.
std::vector<Bytes> storedForms(const std::vector<IndexEntry> &entries)
{
    std::vector<Bytes> out;
    for (const IndexEntry &e : entries)
        out.push_back(entryBytes(e.key, e.row.page, static_cast<std::uint8_t>(e.row.row), e.childPage));
    return out;
}

} // namespace

class IndexPageOfFormat : public testing::TestWithParam<const Format *> {};

TEST_P(IndexPageOfFormat, SharedPrefixIsRestoredOnEveryEntry)
{
    const Format &format = *GetParam();
    struct Case {
        const char *what;
        std::vector<Bytes> entries;
        std::size_t prefix;
    };
    // In the third case the prefix of 5 covers the 2-byte key and all three page bytes of the row
    // pointer. The entries then differ only in their row byte.
    const std::vector<Case> cases = {
        {"no prefix", {entryBytes({0x7F, 0x01}, 5, 0), entryBytes({0x7F, 0x02}, 5, 1)}, 0},
        {"prefix inside the keys",
         {entryBytes({0x7F, 0x80, 0x00, 0x01}, 5, 0), entryBytes({0x7F, 0x80, 0x00, 0x02}, 5, 1),
          entryBytes({0x7F, 0x80, 0x00, 0x03}, 6, 0)},
         3},
        {"prefix reaching into the row pointer",
         {entryBytes({0x7F, 0x41}, 0x012345, 0), entryBytes({0x7F, 0x41}, 0x012345, 7)},
         5},
    };
    for (const bool node : {false, true}) {
        for (const Case &c : cases) {
            MemoryPageFile file(format, 2);
            PagePlan plan;
            plan.type = node ? IndexPage::kNodeType : IndexPage::kLeafType;
            for (const Bytes &entry : c.entries) {
                plan.entries.push_back(entry);
                if (node) // node entries end with the child page
                    plan.entries.back().insert(plan.entries.back().end(), {0, 0, 0, 9});
            }
            plan.prefix = c.prefix;
            writePage(file, 1, plan);
            // A 2-page file with only page 1 written. The page is parsed directly, without walking
            // a tree.
            const IndexPage page = IndexPage::read(format, PageFile::view(file.page(1)), 1);
            EXPECT_EQ(page.leaf, !node) << c.what;
            EXPECT_EQ(storedForms(page.entries), plan.entries) << c.what << (node ? " (node)" : " (leaf)");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jet3AndLater, IndexPageOfFormat, testing::Values(&jet3(), &jet4()),
                         [](const testing::TestParamInfo<const Format *> &info) {
                             return info.param == &jet3() ? std::string("Jet3") : std::string("Jet4");
                         });

TEST(IndexTree, WalksIntermediatePagesAndTheirTailInOrder)
{
    MemoryPageFile file(jet4(), 5);
    const TwoLevelTree tree;
    tree.write(file);
    const IndexTree read(file, kTable, 1);
    // Only leaf entries are expected, in leaf order. The root's entry is not repeated, and all
    // three pages must be visited.
    std::vector<Bytes> expected = tree.leftEntries;
    expected.insert(expected.end(), tree.rightEntries.begin(), tree.rightEntries.end());
    EXPECT_EQ(storedForms(read.entries()), expected);
    EXPECT_EQ(read.pageNumbers(), (std::set<std::uint32_t>{1, 3, 4}));
}

TEST(IndexTree, EmptyRootLeafHoldsNoEntries)
{
    MemoryPageFile file(jet4(), 2);
    // A default PagePlan is a leaf of kTable with no entries and no links.
    writePage(file, 1, PagePlan{});
    EXPECT_TRUE(IndexTree(file, kTable, 1).entries().empty());
}

TEST(IndexTree, DamageIsNamed)
{
    struct Case {
        const char *what;
        std::function<void(TwoLevelTree &)> damage;
        const char *expected;
    };
    // Each case damages a fresh tree and checks that the error text contains the expected phrase.
    // Any matching Error passes, but no throw at all fails.
    const std::vector<Case> cases = {
        {"node entry differs from its child's last",
         [](TwoLevelTree &t) {
             t.root.entries = {entryBytes({0x7F, 0x80, 0x01}, 10, 0, 3)};
         },
         "does not match the last entry of child page 3"},
        {"broken forward link", [](TwoLevelTree &t) { t.left.next = 0; },
         "index page 3 links on to page 0 instead of page 4"},
        {"broken back link", [](TwoLevelTree &t) { t.right.prev = 0; },
         "index page 4 links back to page 0 instead of page 3"},
        {"last leaf links on", [](TwoLevelTree &t) { t.right.next = 2; },
         "is the last leaf but links on to page 2"},
        {"cycle", [](TwoLevelTree &t) { t.root.tail = 1; }, "index page 1 is reached twice"},
        {"child beyond the file", [](TwoLevelTree &t) { t.root.tail = 99; },
         "page 99, which is not in the file"},
        {"page of another table", [](TwoLevelTree &t) { t.right.table = 7; },
         "belongs to the table at page 7"},
        {"not an index page", [](TwoLevelTree &t) { t.left.type = 0x01; },
         "page type 1 is not an index page"},
        {"entries out of order", [](TwoLevelTree &t) { std::swap(t.right.entries[0], t.right.entries[1]); },
         "is out of order"},
        {"out of order across leaves",
         [](TwoLevelTree &t) {
             // The right leaf stays in order internally, but its first key now equals the left
             // leaf's first. Only a check that carries order across leaves can find this.
             t.right.entries[0] = entryBytes({0x7F, 0x80, 0x01}, 9, 0);
         },
         "is out of order"},
        {"prefix longer than the first entry", [](TwoLevelTree &t) { t.left.recordedPrefix = 200; },
         "shared prefix is longer than the first entry"},
        {"entry too short for its row pointer",
         [](TwoLevelTree &t) {
             // A bare 3-byte key with no room for the four bytes of a row pointer.
             t.right.entries = {Bytes{0x7F, 0x80, 0x03}};
         },
         "is too short"},
    };
    for (const Case &c : cases) {
        MemoryPageFile file(jet4(), 5);
        TwoLevelTree tree;
        c.damage(tree);
        tree.write(file);
        try {
            IndexTree read(file, kTable, 1);
            ADD_FAILURE() << c.what << ": no fault found";
        } catch (const Error &error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}
