// Registration of the SQLite classes that are created by kind name.
#pragma once

// Makes the SQLite logon option, dialect helper and dictionary creatable by their qualified
// names ("USqliteDBHelper.TSqliteDBHelper"...). Called once at start-up, before any database
// side is built; calling it again changes nothing.
void RegisterSqliteDBClasses();
