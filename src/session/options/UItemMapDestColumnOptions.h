// The destination column of a table map: where each source item goes.
#pragma once

#include "session/UDataConvertModel.h"
#include "session/options/UItemMapItem.h"

#include <QList>

class TSourceSetOptions;
class TDestSetOptions;

class TItemMapDestColumnOptions : public TDataConvertModel
{
public:
    void SetItems(QList<TItemMapItem> *Items) { FItems = Items; }
    void SetSourceSetOptions(TSourceSetOptions *Options) { FSourceSetOptions = Options; }
    void SetDestSetOptions(TDestSetOptions *Options) { FDestSetOptions = Options; }

    // Gives the current item the column mapping stored for SourceName; nothing in the base.
    virtual void ApplyFieldsMap(const QString &SourceName);
    // The destination table that Name stands for; Name itself in the base.
    virtual QString ResolveDestName(const QString &Name);
    // Called after each item; nothing in the base.
    virtual void AfterItem();
    // The destination name of the pair at position Index.
    virtual QString GetDestName(int Index) const = 0;

protected:
    QList<TItemMapItem> *FItems = nullptr;
    TSourceSetOptions *FSourceSetOptions = nullptr;
    TDestSetOptions *FDestSetOptions = nullptr;
};
