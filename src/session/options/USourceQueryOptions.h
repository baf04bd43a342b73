// The SQL text a query source runs.
#pragma once

#include "session/UDataConvertModel.h"

class TSourceQueryOptions : public TDataConvertModel
{
public:
    // May span lines; stored on one line with "{<br>}" for each line break.
    QString Sql;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    // Compares the trimmed texts.
    bool IsSame(const TDataConvertModel *Other) const override;
};
