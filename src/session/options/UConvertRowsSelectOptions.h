// Which rows of each item a session converts.
#pragma once

#include "session/UDataConvertModel.h"

// "All" rows, or "Part": LoadRows rows after skipping SkipRows leading ones. An empty
// LoadRowsType counts as "All".
class TConvertRowsSelectOptions : public TDataConvertModel
{
public:
    QString LoadRowsType;
    int LoadRows = 0;
    int SkipRows = 0;

    // True in "Part" mode (any case); SkipRows and LoadRows apply only then.
    bool IsPart() const;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    QString GetDebugInfo() const override;
};
