// Locations of test inputs made outside this repository.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace testpaths {

// The shared fixtures folder; empty when it is not beside the checkout.
inline QString fixturesDir()
{
    const QString dir = QStringLiteral(QM_FIXTURES_DIR);
    return QDir(dir).exists() ? QDir(dir).canonicalPath() : QString();
}

// The script that builds the Northwind SQLite database of the shared fixtures; empty when the
// fixtures are absent.
inline QByteArray northwindScript()
{
    QFile script(fixturesDir() + QStringLiteral("/sqlite/northwind.sql"));
    return script.open(QIODevice::ReadOnly) ? script.readAll() : QByteArray();
}

} // namespace testpaths

// Skips the current test with a clear message when the shared fixtures are absent (outside CI).
#define QM_REQUIRE_FIXTURES()                                                                   \
    do {                                                                                        \
        if (testpaths::fixturesDir().isEmpty()) {                                               \
            if (qEnvironmentVariableIsSet("CI"))                                                \
                FAIL() << "shared fixtures missing at " << QM_FIXTURES_DIR;                    \
            GTEST_SKIP() << "shared fixtures not found at " << QM_FIXTURES_DIR;                \
        }                                                                                       \
    } while (0)
