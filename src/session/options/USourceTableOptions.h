// The table a source reads.
#pragma once

#include "session/UDataConvertModel.h"

class TSourceTableOptions : public TDataConvertModel
{
public:
    QString SourceTable;
    // Copied from the schema options of the same source.
    QString Schema;
    bool ShowViews = false;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Reads SourceTable (older files: Table).
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
};
