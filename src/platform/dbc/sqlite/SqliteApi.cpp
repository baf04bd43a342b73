/*
 * Builds the linked SQLite library's function table once, on first use, and every caller shares
 * that same table.
 */
#include "SqliteApi.h"

namespace dbc {

namespace {

SqliteApi linkedApi()
{
    SqliteApi api;
#define QM_SQLITE_LINKED(name) api.name = &::sqlite3_##name;
    QM_SQLITE_FUNCTIONS(QM_SQLITE_LINKED)
#undef QM_SQLITE_LINKED
    api.changes64 = &::sqlite3_changes64;
    api.total_changes64 = &::sqlite3_total_changes64;
    return api;
}

} // namespace

const SqliteApi &SqliteApi::linked()
{
    static const SqliteApi api = linkedApi();
    return api;
}

} // namespace dbc
