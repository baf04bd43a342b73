/*
 * Forwards logoff, connected state and title to the logon and dictionary held by the factory; a
 * factory must be set before any of these calls, since each one uses it.
 */
#include "db/UDBFacade.h"

#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"

TDBFacade::TDBFacade(TDBObjectFactory *factory) : Factory(factory)
{
}

bool TDBFacade::Logoff()
{
    Factory->GetLogon()->Disconnect();
    return !Factory->GetLogon()->IsConnected();
}

bool TDBFacade::IsConnected() const
{
    return Factory->GetLogon()->IsConnected();
}

QString TDBFacade::GetConnectionTitle() const
{
    return Factory->GetDictionary()->GetConnectionName();
}
