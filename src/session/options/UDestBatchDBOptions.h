// The load type of all tables of a tables-to-tables session.
#pragma once

#include "session/UDataConvertModel.h"

class TMyIniFile;

class TDestBatchDBOptions : public TDataConvertModel
{
public:
    // "Replace", "Append", "Struct Only", "Update" or "Upsert" (each table's rows found by its
    // primary key).
    QString LoadType;

    // Written as text.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Older files stored "0" for "Replace" and "1" for "Append".
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;

    // The load type stored in Section; empty when missing. Any other value raises: every
    // unknown word used to run as Append.
    static QString ReadLoadType(const TMyIniFile &Ini, const QString &Section);
};
