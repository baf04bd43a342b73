#include "session/options/USourceQueryOptions.h"

#include "app/UMyIniFile.h"

namespace {
const QString kLineBreakMark = QStringLiteral("{<br>}");
}

void TSourceQueryOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    // Lone CR or LF would break the INI line just as CR LF would, so every form is marked.
    QString text = Sql;
    text.replace(QStringLiteral("\r\n"), kLineBreakMark);
    text.replace(QLatin1Char('\r'), kLineBreakMark);
    text.replace(QLatin1Char('\n'), kLineBreakMark);
    TMyIniFile(FileName).WriteString(Section, QStringLiteral("Sql"), text);
}

void TSourceQueryOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    Sql = TMyIniFile(FileName).ReadString(Section, QStringLiteral("Sql"), QString());
    Sql.replace(kLineBreakMark, QStringLiteral("\r\n"));
}

bool TSourceQueryOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TSourceQueryOptions *>(Other);
    return other != nullptr && Sql.trimmed() == other->Sql.trimmed();
}
