// Where the engine's tests find the fixture databases and the accessdb tool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

/// The folder of Access fixture databases made by Access itself.
inline std::filesystem::path accessDir()
{
    return ACCESSDB_FIXTURES_DIR;
}

inline bool available()
{
    return std::filesystem::is_directory(accessDir());
}

/// The path of one fixture database.
inline std::filesystem::path file(const std::string &name)
{
    return accessDir() / name;
}

/// Every fixture database (.mdb and .accdb), sorted by name.
inline std::vector<std::filesystem::path> all()
{
    std::vector<std::filesystem::path> files;
    if (!available())
        return files;
    for (const auto &entry : std::filesystem::directory_iterator(accessDir())) {
        const auto ext = entry.path().extension();
        if (ext == ".mdb" || ext == ".accdb")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace fixtures

// Skips the test with a clear message when the fixtures are absent; fails instead in CI.
#define ACCESSDB_REQUIRE_FIXTURES()                                                             \
    do {                                                                                        \
        if (!fixtures::available()) {                                                           \
            if (std::getenv("CI"))                                                              \
                FAIL() << "fixture databases missing at " << ACCESSDB_FIXTURES_DIR;             \
            GTEST_SKIP() << "fixture databases not found at " << ACCESSDB_FIXTURES_DIR;         \
        }                                                                                       \
    } while (0)
