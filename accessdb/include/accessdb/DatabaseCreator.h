// Creating new, empty Access database files.
#pragma once

#include <accessdb/Format.h>

#include <filesystem>
#include <optional>
#include <string>

namespace accessdb {

/// How a new database is made.
struct CreateOptions {
    /// Jet4 (.mdb, Access 2000-2003) or Ace12 (.accdb, Access 2007); empty: from the extension.
    std::optional<FileVersion> version;
    /// Database password (.mdb only, at most 20 characters); empty for none.
    std::string password;
    /// Replace an existing file; otherwise an existing file is an error and stays untouched.
    bool overwrite = false;
};

/// The file version a path's extension asks for: ".mdb" Jet 4, ".accdb" ACE 12 (case-insensitive).
/// Throws accessdb::Error for any other extension.
FileVersion versionForExtension(const std::filesystem::path &path);

/// Creates an empty database with the system tables and catalog rows Access's own database
/// creation makes (MSysObjects, MSysACEs, MSysQueries, MSysRelationships, with their indexes and
/// permissions). An .accdb also gets the tables Access 2007 adds: MSysComplexColumns and the
/// MSysComplexType_* value tables, the navigation pane's tables (MSysNavPaneGroupCategories,
/// MSysNavPaneGroups with their default rows, MSysNavPaneGroupToObjects, MSysNavPaneObjectIDs),
/// an empty MSysAccessStorage, and the containers for forms, reports, modules and the like.
/// The file appears complete or not at all. Throws accessdb::Error for an
/// unsupported version, a password on an .accdb file (those use Office encryption, which is
/// not supported), a password that is too long, an existing file, or a write failure.
void createDatabase(const std::filesystem::path &path, const CreateOptions &options = {});

} // namespace accessdb
