// The schema a source reads from and the objects it offers.
#pragma once

#include "session/UDataConvertModel.h"

#include <QStringList>

class TDBObjectFactory;

class TSourceSchemaOptions : public TDataConvertModel
{
public:
    // Takes the source side's default schema (its current one when it has no default) and
    // lists its objects; an unconnected side leaves both empty.
    explicit TSourceSchemaOptions(TDBObjectFactory *Factory);

    QString SourceSchema;
    bool ShowViews = false;

    // The tables of the schema, followed by its views when ShowViews.
    const QStringList &GetObjects() const { return FObjects; }
    void RefreshObjects();

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Reads SourceSchema (older files: Schema) and ShowViews, then lists the objects again.
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;

private:
    TDBObjectFactory *FFactory;
    QStringList FObjects;
};
