// Advice for Access files that cannot be opened, with the machine's facts given.
#include "db/access/UOfficeVersionSolution.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QString EngineAdvice = QStringLiteral(
    "If you can not open Office 2007 and above file (*.accdb, *.xlsx), please download and "
    "install Microsoft Access Database Engine.");

} // namespace

// Each row names the case, the error text given to Solve, the machine facts, whether advice is
// expected and the SolutionKind expected. SolutionKind can be set even when no advice follows, as
// in the Access 2007 and 64-bit program rows.
TEST(OfficeVersionSolution, Rules)
{
    struct Case {
        const char *what;
        QString error;
        TOfficeFacts facts;
        bool advice;
        QString kind;
    };
    const QString accdbError = QStringLiteral("Cannot open C:\\data\\db.accdb");
    const QString mdbError = QStringLiteral("Cannot open C:\\data\\db.mdb");
    // Only the .accdb error rows set SolutionKind "Access2007". The unrelated, .mdb and ODBC alias
    // errors leave it empty. Among .accdb rows, version "v12.0..." and program facts "x64" are the
    // ones that withhold advice.
    const Case cases[] = {
        {"unrelated error", QStringLiteral("disk full"), {"x64", "x86", "x64", ""}, false, ""},
        {"64-bit Access", accdbError, {"x64", "x86", "x64", "v16.0.1 build 2"}, true, "Access2007"},
        {"old 32-bit Access", accdbError, {"x64", "x86", "x86", "v11.0.6 build 1"}, true,
         "Access2007"},
        {"Access 2007", accdbError, {"x86", "x86", "x86", "v12.0.4518 build 1014"}, false,
         "Access2007"},
        {"unknown version", accdbError, {"x86", "x86", "x86", ""}, true, "Access2007"},
        {"unknown Access counts as 32-bit", accdbError, {"x64", "x86", "", ""}, true,
         "Access2007"},
        {"mdb gets no advice", mdbError, {"x64", "x86", "x64", ""}, false, ""},
        {"ODBC alias", QStringLiteral("Cannot create ODBC alias"), {"x64", "x86", "x64", ""},
         false, ""},
        {"64-bit program", accdbError, {"x64", "x64", "x64", ""}, false, "Access2007"},
    };
    // A fresh object per case keeps earlier results out. ErrorText must echo the input whatever
    // the outcome.
    for (const Case &c : cases) {
        TOfficeVersionSolution solution;
        EXPECT_EQ(solution.Solve(c.error, c.facts), c.advice) << c.what;
        EXPECT_EQ(solution.SolutionKind, c.kind) << c.what;
        EXPECT_EQ(solution.Solution, c.advice ? EngineAdvice : QString()) << c.what;
        EXPECT_EQ(solution.HelpKeyword, c.advice ? QStringLiteral("office_engine") : QString())
            << c.what;
        EXPECT_EQ(solution.ErrorText, c.error);
    }
}

TEST(OfficeVersionSolution, ResolvingAgainClearsEarlierAdvice)
{
    TOfficeVersionSolution solution;
    const TOfficeFacts facts{"x64", "x86", "x64", ""};
    // The first Solve gives advice. The second, on an unrelated error, must clear both Solution
    // and SolutionKind.
    ASSERT_TRUE(solution.Solve(QStringLiteral("a.accdb"), facts));
    EXPECT_FALSE(solution.Solve(QStringLiteral("timeout"), facts));
    EXPECT_TRUE(solution.Solution.isEmpty());
    EXPECT_TRUE(solution.SolutionKind.isEmpty());
}

TEST(OfficeVersionSolution, ExecutableArchFromPeHeader)
{
    QTemporaryDir dir;
    // Builds the smallest header ExecutableArch reads. "MZ" is at offset 0, and the little-endian
    // 32-bit value 128 at offset 60 points past 64 zero bytes to the signature at bytes 128–131.
    // The 16-bit machine value follows at bytes 132–133.
    auto writePe = [&](const QString &name, quint16 machine, const QByteArray &signature) {
        QByteArray bytes(64, '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        qToLittleEndian<quint32>(128, bytes.data() + 60);
        bytes.append(QByteArray(64, '\0'));
        bytes.append(signature);
        QByteArray machineBytes(2, '\0');
        qToLittleEndian<quint16>(machine, machineBytes.data());
        bytes.append(machineBytes);
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The length 4 is given explicitly so the two zero bytes stay part of the signature.
    const QByteArray pe("PE\0\0", 4);
    EXPECT_EQ(TOfficeVersionSolution::ExecutableArch(writePe("a64.exe", 0x8664, pe)),
              QStringLiteral("x64"));
    EXPECT_EQ(TOfficeVersionSolution::ExecutableArch(writePe("a86.exe", 0x014C, pe)),
              QStringLiteral("x86"));
    // An unlisted machine value, a wrong signature and a missing file all give an empty string.
    EXPECT_EQ(TOfficeVersionSolution::ExecutableArch(writePe("odd.exe", 0x0200, pe)), QString());
    EXPECT_EQ(TOfficeVersionSolution::ExecutableArch(writePe("nope.exe", 0x8664, "XX\0\0")),
              QString());
    EXPECT_EQ(TOfficeVersionSolution::ExecutableArch(dir.filePath("missing.exe")), QString());
}
