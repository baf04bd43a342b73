// Deciding whether the writer can carry an existing file's contents back exactly.
#pragma once

#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <string>

namespace accessdb {

/// Why the writer's model cannot hold everything the file holds, or empty when it can: the
/// header must be one a new database of ours gets (Jet 4 or ACE 12, General sort order, code
/// page 1252, no encryption), and the system tables must be exactly the four a new database
/// has, holding exactly the rows ours would (so saved queries, relationships, forms, modules,
/// object properties and hidden tables all count as something the model would lose).
std::string unpreservableContent(const Database &database);

/// The table as the writer would be asked to create it.
TableSpec tableSpecOf(const TableDef &definition, const Format &format);

/// A description of the first way the rebuilt definition differs from the file's, or empty
/// when rewriting the table keeps everything its definition says. `rebuilt` is a definition as
/// the writer builds it, before encoding adds the flags Access always sets.
std::string definitionDifference(const TableDef &file, const TableDef &rebuilt);

} // namespace accessdb
