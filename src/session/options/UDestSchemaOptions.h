// The schema a destination writes into.
#pragma once

#include "session/UDataConvertModel.h"

class TDBObjectFactory;

class TDestSchemaOptions : public TDataConvertModel
{
public:
    // Takes the destination side's current schema when the side is connected.
    explicit TDestSchemaOptions(TDBObjectFactory *Factory);

    QString DestSchema;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Reads DestSchema (older files: Schema).
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
};
