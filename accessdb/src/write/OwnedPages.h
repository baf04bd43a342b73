// Telling a damaged free-page map from a sound one, before a page it offers is reused.
#pragma once

#include "storage/WritablePages.h"

#include <accessdb/Database.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace accessdb {

class Catalog;

/// A free-page map with one wrong bit would have the writer overwrite a table, silently. Pages
/// the writer gives back are zeroed, so a page the map offers that is not blank was freed by
/// another program, or is in use and the map is damaged. This decides which, the way the file's
/// objects own pages: a table's definition pages, the pages holding usage map rows, a data page
/// with live rows that its table's usage maps list, an index page that its index's map lists.
/// What it learns of the tables is read when first needed and kept: the maps of the file as
/// the writer found it only lose pages that the writer zeroes.
class OwnedPages {
public:
    OwnedPages(WritablePages &pages, const DatabaseInfo &info, const Catalog &catalog);

    /// Throws accessdb::Error ("the file is damaged: ...") when the page is in use.
    void checkReusable(std::uint32_t page);

private:
    struct TableMaps {
        std::set<std::uint32_t> dataPages;  // listed by the table's usage map or a long-value map
        std::set<std::uint32_t> indexPages; // listed by an index's map, and the index roots
    };
    void learnDefinitions();
    const TableMaps &mapsOf(std::uint32_t table);
    void list(std::uint32_t mapPointer, std::set<std::uint32_t> &into);
    [[noreturn]] void damaged(std::uint32_t page, const std::string &owner) const;

    WritablePages &pages_;
    const DatabaseInfo &info_;
    const Catalog &catalog_;
    bool learned_ = false;
    std::map<std::uint32_t, std::string> definitionPages_; // page -> table name
    std::set<std::uint32_t> mapRowPages_;
    std::map<std::uint32_t, TableMaps> maps_;              // by table definition page
};

} // namespace accessdb
