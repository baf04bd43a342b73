/*
 * Decides whether an Access file error calls for the Access Database Engine advice. GatherFacts
 * collects the system and build architectures and the architecture of the Access executable named
 * in the registry. Solve copies those facts into its public fields and applies the rules, and
 * ExecutableArch reads an architecture from a PE header. Each Solve call first resets the advice
 * fields, so one object can be reused across errors.
 */
#include "db/access/UOfficeVersionSolution.h"

#include "app/URegistryUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QtEndian>

namespace {

QString ArchOf(const QString &cpuArchitecture)
{
    // Any name containing "64", such as "x86_64" or "arm64", counts as "x64"; any other name,
    // "i386" included, counts as "x86".
    return cpuArchitecture.contains(QLatin1String("64")) ? QStringLiteral("x64")
                                                         : QStringLiteral("x86");
}

// The major version in "v%d.%d.%d build %d"; -1 when it cannot be read.
int MajorVersion(const QString &version)
{
    if (!version.startsWith(QLatin1Char('v')))
        return -1;
    const qsizetype dot = version.indexOf(QLatin1Char('.'));
    bool ok = false;
    // For "v12.0.6 build 4518" the first dot is at 3, so the digits between "v" and that dot give
    // 12. With no dot the whole rest is read, so "v14" gives 14.
    const int major = version.mid(1, dot < 0 ? -1 : dot - 1).toInt(&ok);
    return ok ? major : -1;
}

bool IsAccessFileError(const QString &errorText)
{
    return errorText.contains(QLatin1String(".mdb")) || errorText.contains(QLatin1String(".accdb"))
           || errorText.contains(QLatin1String("Cannot create ODBC alias"));
}

} // namespace

bool TOfficeVersionSolution::Solve(const QString &errorText)
{
    return Solve(errorText, GatherFacts());
}

bool TOfficeVersionSolution::Solve(const QString &errorText, const TOfficeFacts &facts)
{
    ErrorText = errorText;
    OSArch = facts.OSArch;
    ProgramArch = facts.ProgramArch;
    // An Access executable whose architecture could not be read is treated as 32-bit.
    AccessArch = facts.AccessArch.isEmpty() ? QStringLiteral("x86") : facts.AccessArch;
    AccessVersion = facts.AccessVersion;
    SolutionKind.clear();
    Solution.clear();
    HelpKeyword.clear();

    if (!IsAccessFileError(errorText))
        return false;
    // SolutionKind is set for any .accdb error, even when Solve goes on to return false.
    const bool accdb = errorText.contains(QLatin1String(".accdb"));
    if (accdb)
        SolutionKind = QStringLiteral("Access2007");
    // A 64-bit build opens both formats through its own engine; only the 32-bit build depends on
    // a matching 32-bit Access Database Engine for .accdb files.
    if (ProgramArch != QLatin1String("x86") || !accdb)
        return false;
    const int major = MajorVersion(AccessVersion);
    // With no version known, MajorVersion gives -1, so a 32-bit Access counts as older than 2007
    // and the advice is given. A 64-bit Access needs the engine whatever its version.
    const bool needsEngine =
        AccessArch == QLatin1String("x64") || (AccessArch == QLatin1String("x86") && major < 12);
    if (!needsEngine)
        return false;
    Solution = QStringLiteral("If you can not open Office 2007 and above file (*.accdb, *.xlsx), "
                              "please download and install Microsoft Access Database Engine.");
    HelpKeyword = QStringLiteral("office_engine");
    return true;
}

TOfficeFacts TOfficeVersionSolution::GatherFacts()
{
    TOfficeFacts facts;
    facts.OSArch = ArchOf(QSysInfo::currentCpuArchitecture());
    facts.ProgramArch = ArchOf(QSysInfo::buildCpuArchitecture());
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString accessPath =
        ReadRegString(QStringLiteral("Software\\Marrowby\\") + programName, QStringLiteral("AccessPath"));
    facts.AccessArch = ExecutableArch(accessPath);
    // The version resource of a Windows executable is not read: without it the version counts
    // as unknown, which the rules treat like an Access older than 2007.
    return facts;
}

QString TOfficeVersionSolution::ExecutableArch(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray dos = file.read(64);
    if (dos.size() < 64 || !dos.startsWith("MZ"))
        return QString();
    // The four bytes at offset 60 of the DOS header hold the file offset of the PE header.
    const quint32 peOffset = qFromLittleEndian<quint32>(dos.constData() + 60);
    if (!file.seek(peOffset))
        return QString();
    const QByteArray pe = file.read(6);
    if (pe.size() < 6 || !pe.startsWith(QByteArray("PE\0\0", 4)))
        return QString();
    // The two-byte machine field follows the four signature bytes.
    switch (qFromLittleEndian<quint16>(pe.constData() + 4)) {
    case 0x8664: // AMD64
    case 0xAA64: // ARM64
        return QStringLiteral("x64");
    case 0x014C: // i386
        return QStringLiteral("x86");
    default:
        return QString();
    }
}
