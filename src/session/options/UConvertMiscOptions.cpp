/*
 * Writes and reads a session's error limit, log file and type-widening switch in one INI section,
 * and compares and prints them. WidenCreatedTypes is stored only when it is off, so loading has to
 * treat a missing key as on.
 */
#include "session/options/UConvertMiscOptions.h"

#include "app/UMyIniFile.h"

namespace {
// Older session files predate the limit; they get the limit the wizard used to propose.
constexpr int kErrorsToAllowWhenMissing = 50;
}

void TConvertMiscOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile ini(FileName);
    ini.WriteInteger(Section, QStringLiteral("ErrorsToAllow"), ErrorsToAllow);
    ini.WriteString(Section, QStringLiteral("LogFile"), LogFile);
    // Written only when off, so that session files keep their layout for the usual case.
    if (WidenCreatedTypes)
        ini.DeleteKey(Section, QStringLiteral("WidenCreatedTypes"));
    else
        ini.WriteInteger(Section, QStringLiteral("WidenCreatedTypes"), 0);
}

void TConvertMiscOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    const TMyIniFile ini(FileName);
    // A missing key gives 50. An older file that is loaded and saved again therefore gains an
    // explicit ErrorsToAllow of 50 rather than 0.
    ErrorsToAllow = ini.RequireInteger(Section, QStringLiteral("ErrorsToAllow"), kErrorsToAllowWhenMissing);
    LogFile = ini.ReadString(Section, QStringLiteral("LogFile"), QString());
    // A missing key reads as true, matching a save that deletes the key when the switch is on.
    // Only a stored value, such as the 0 written when it is off, turns it off.
    WidenCreatedTypes = ini.RequireBool(Section, QStringLiteral("WidenCreatedTypes"), true);
}

bool TConvertMiscOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TConvertMiscOptions *>(Other);
    // All three fields must match; null or another model class always differs.
    return other != nullptr && ErrorsToAllow == other->ErrorsToAllow && LogFile == other->LogFile
           && WidenCreatedTypes == other->WidenCreatedTypes;
}

QString TConvertMiscOptions::GetDebugInfo() const
{
    // Appends the three fields to the base's debug text on a new CR LF line, with the switch shown
    // as 1 or 0.
    return TDataConvertModel::GetDebugInfo() + QStringLiteral("\r\nErrorsToAllow: ")
           + QString::number(ErrorsToAllow) + QStringLiteral(", LogFile: ") + LogFile
           + QStringLiteral(", WidenCreatedTypes: ") + QString::number(WidenCreatedTypes ? 1 : 0);
}
