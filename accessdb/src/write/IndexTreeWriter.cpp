/*
 * Builds an index B-tree from the bottom up. Sorted entries are cut into leaves, which are linked
 * in order. Each parent level is then made from copies of its children's last entries until a
 * single page, the root, remains. Page numbers come from the image when a level is cut. A level's
 * bytes are encoded only after its sibling links and the tails of its parents are set.
 */
#include "IndexTreeWriter.h"

#include <accessdb/Error.h>

#include <string>

namespace accessdb {

IndexTreeWriter::IndexTreeWriter(PageImage &image, std::uint32_t tablePage)
    : image_(image), tablePage_(tablePage), encoder_(image.format())
{
}

std::uint32_t IndexTreeWriter::write(const std::vector<index::IndexEntry> &entries, std::vector<std::uint32_t> &pages)
{
    std::vector<index::IndexPage> level = cut(entries, true, pages);
    for (std::size_t i = 0; i < level.size(); ++i) {
        // Leaves are linked across the whole level; the first has no previous page and the last
        // has no next page (0).
        level[i].prevPage = i > 0 ? level[i - 1].number : 0;
        level[i].nextPage = i + 1 < level.size() ? level[i + 1].number : 0;
    }
    while (level.size() > 1) {
        std::vector<index::IndexEntry> named;
        for (const index::IndexPage &child : level) {
            index::IndexEntry entry = child.entries.back();
            // The copy of the child's last entry now points at the child, serving as its separator
            // in the parent.
            entry.childPage = child.number;
            named.push_back(std::move(entry));
        }
        std::vector<index::IndexPage> parents = cut(named, false, pages);
        // Intermediate children are linked to their neighbours under the same parent only.
        std::size_t child = 0;
        for (index::IndexPage &parent : parents) {
            const std::size_t first = child;
            child += parent.entries.size();
            // A parent with two or more children moves its last child into tailPage. For example,
            // three children leave two entries plus a tail. A single child stays as an entry.
            if (parent.entries.size() >= 2) {
                parent.tailPage = parent.entries.back().childPage;
                parent.entries.pop_back();
            }
            // Leaves keep the level-wide links set above; only intermediate pages are re-linked
            // within each parent.
            if (!level.front().leaf)
                for (std::size_t i = first; i < child; ++i) {
                    level[i].prevPage = i > first ? level[i - 1].number : 0;
                    level[i].nextPage = i + 1 < child ? level[i + 1].number : 0;
                }
        }
        // The children are encoded now because their links are final; the new parent level is
        // still unlinked.
        encode(level);
        level = std::move(parents);
    }
    encode(level);
    return level.front().number;
}

// Fills pages in order; the page numbers are taken now, the bytes written once the links are known.
std::vector<index::IndexPage> IndexTreeWriter::cut(const std::vector<index::IndexEntry> &entries, bool leaf,
                                                   std::vector<std::uint32_t> &pages)
{
    std::vector<index::IndexPage> level;
    // Starting at capacity forces the first entry to open a page.
    std::size_t used = encoder_.capacity();
    for (const index::IndexEntry &entry : entries) {
        const std::size_t size = index::IndexPageEncoder::entrySize(entry, leaf);
        if (size > encoder_.capacity())
            throw Error("an index entry of " + std::to_string(size) + " bytes does not fit on a page");
        // When the next entry would overflow the current page, a new page starts. An entry larger
        // than a whole page has already thrown.
        if (used + size > encoder_.capacity()) {
            level.emplace_back();
            used = 0;
        }
        level.back().entries.push_back(entry);
        used += size;
    }
    // An empty index still gets one page, an empty leaf.
    if (level.empty())
        level.emplace_back();
    for (index::IndexPage &page : level) {
        page.leaf = leaf;
        page.number = image_.addPage();
        pages.push_back(page.number);
    }
    return level;
}

void IndexTreeWriter::encode(std::vector<index::IndexPage> &level)
{
    for (index::IndexPage &page : level)
        encoder_.encode(page, tablePage_, image_.page(page.number));
}

} // namespace accessdb
