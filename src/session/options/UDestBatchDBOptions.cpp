#include "session/options/UDestBatchDBOptions.h"

#include "app/UMyIniFile.h"

void TDestBatchDBOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile(FileName).WriteString(Section, QStringLiteral("LoadType"), LoadType);
}

void TDestBatchDBOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    LoadType = TMyIniFile(FileName).ReadString(Section, QStringLiteral("LoadType"), QString());
    if (LoadType == QLatin1String("0"))
        LoadType = QStringLiteral("Replace");
    else if (LoadType == QLatin1String("1"))
        LoadType = QStringLiteral("Append");
}

bool TDestBatchDBOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TDestBatchDBOptions *>(Other);
    return other != nullptr && LoadType == other->LoadType;
}
