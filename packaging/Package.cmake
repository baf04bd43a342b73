# The Debian packages, made by CPack (scripts/package runs it): "quillmoor" with the programs and
# their desktop files (component Runtime), "libaccessdb-dev" with the engine's static library,
# headers and CMake package config (component Development).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoor)
set(CPACK_PACKAGE_VENDOR Marrowby)
set(CPACK_PACKAGE_CONTACT "Marrowby <support@marrowby.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Programs without their symbol tables, as Debian ships them.
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME quillmoor)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION database)
# The first line of a description is the package's summary.
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "copy data from SQLite databases into Microsoft Access databases
Quillmoor copies tables and query results from SQLite databases into real Microsoft Access
databases (.mdb, .accdb): in a window with conversion wizards, object trees, SQL windows
and data views, or unattended from the command line, batch files and scheduled tasks.
It carries its own Access file engine and the accessdb tool.")
# The libraries the binaries link (objdump -p: NEEDED), each by the Debian package that holds it
# (dpkg -S); the Qt platform plugins are loaded at run time and so are not among them. The test
# tests/package checks the list against the binaries. SQLCipher is loaded only for encrypted
# SQLite files and cron only runs scheduled tasks, so both are recommended.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
  "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libqt6core6 (>= 6.4.2), libqt6gui6 (>= 6.4.2), libqt6widgets6 (>= 6.4.2), libqt6network6 (>= 6.4.2), qt6-qpa-plugins, libsqlite3-0 (>= 3.40), libssh-4 (>= 0.10), libpcre2-16-0, libnettle8")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "libsqlcipher0, cron")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libaccessdb-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "Access database file engine (development files)
accessdb reads and writes Microsoft Access database files (.mdb, .accdb) without Access.
This package holds its static C++20 library, public headers and the CMake package config:
find_package(accessdb) gives the target accessdb::accessdb.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libstdc++-12-dev | libstdc++-dev")

include(CPack)
