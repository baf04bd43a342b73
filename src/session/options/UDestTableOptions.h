// The table a destination writes into and how.
#pragma once

#include "session/UDataConvertModel.h"

class TMyIniFile;

// LoadType is "Append", "Replace", "Update" or "Upsert" ("Struct Only" comes from the
// tables-to-tables container and is not stored here). Files store it as 0 to 3.
class TDestTableOptions : public TDataConvertModel
{
public:
    QString Schema;
    QString DestTable;
    QString LoadType;
    // The key field of "Update" and "Upsert".
    QString UpdateKey;
    // When set, rows go as SQL statements into this file instead of the database.
    QString SaveToSqlFile;
    QString SqlToSqlEncoding;

    // An empty LoadType is written as "Replace"; UpdateKey only for "Update" and "Upsert".
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // A missing LoadType reads as "Append"; any value but 0 to 3 raises, naming it.
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;

    // The load type in force: "Replace" when none is set.
    QString EffectiveLoadType() const;
    static bool UsesKey(const QString &LoadType);
    // The load type stored in Section: "Append" when missing. A value that is none of the stored
    // numbers raises: running it as some other load type could empty or overwrite a table.
    static QString ReadLoadType(const TMyIniFile &Ini, const QString &Section);
};
