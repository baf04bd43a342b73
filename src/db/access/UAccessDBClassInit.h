// Registration of the Access classes that are created by kind name.
#pragma once

// Makes the Access logon option, dialect helper and dictionary creatable by their qualified
// names ("UAccessDBHelper.TAccessDBHelper"...). Called once at start-up, before any database
// side is built; calling it again changes nothing.
void RegisterAccessDBClasses();
