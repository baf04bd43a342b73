// The system tables Access 2007 and later add to an .accdb database.
#pragma once

#include "write/DatabaseImageBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace accessdb {

/// A system table together with how the catalog lists it.
struct CatalogedTable {
    TableContent content;
    std::int64_t catalogFlags = 0; ///< MSysObjects.Flags
    bool ownedByAdmin = false;     ///< MSysObjects.Owner is the Admin user; otherwise null
    std::int64_t adminRights = 0;  ///< MSysACEs.ACM of the Admin user
    std::int64_t usersRights = 0;  ///< MSysACEs.ACM of the Users group
    Binary properties;             ///< MSysObjects.LvProp; empty for none
};

/// The tables Access 2007 creates beside the Jet ones in a new .accdb: the complex-column
/// registry, the value tables of each complex type, the navigation pane's categories, groups
/// and object lists, and the storage of the VBA project and other documents. Columns, flags and
/// indexes are those Access writes; the navigation pane gets its default categories and groups.
/// The storage table is left empty (its rows are Access's own document blobs). Definition
/// pages are not yet assigned.
std::vector<CatalogedTable> accessSystemTables();

/// The containers Access 2007 adds to the catalog for its own kinds of objects (forms, reports,
/// modules, ...), in the order it lists them.
std::vector<std::string> accessContainers();

/// Fills MSysNavPaneObjectIDs, the navigation pane's list of every table by id, from `tables`
/// (whose definition pages must be assigned); a set without that table is left alone.
void listNavigationPaneObjects(std::vector<TableContent> &tables);

} // namespace accessdb
