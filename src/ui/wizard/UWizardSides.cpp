#include "ui/wizard/UWizardSides.h"

#include "app/UDBConvertApp.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"

TDBDictionary *ConnectedDictionary(TDBObjectFactory *Side)
{
    if (Side == nullptr || Side->GetConnection() == nullptr || !Side->GetConnection()->connected())
        return nullptr;
    return Side->GetDictionary();
}

TDBDictionary *SourceDictionary()
{
    return ConnectedDictionary(SourceDBObjectFactory);
}

TDBDictionary *DestDictionary()
{
    return ConnectedDictionary(DestDBObjectFactory);
}
