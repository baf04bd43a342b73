// The main window's handle on one database side.
#pragma once

#include "util/UObject.h"

#include <QString>

class TDBObjectFactory;

// Logs a side off and tells its state and title, for the main window.
class TDBFacade : public TObject
{
public:
    // factory is the side's database object factory (not owned).
    explicit TDBFacade(TDBObjectFactory *factory = nullptr);

    void SetFactory(TDBObjectFactory *factory) { Factory = factory; }
    TDBObjectFactory *GetFactory() const { return Factory; }

    // Disconnects the side and closes its tunnel; true when it is no longer connected.
    bool Logoff();
    bool IsConnected() const;
    // The dictionary's connection name.
    QString GetConnectionTitle() const;

private:
    TDBObjectFactory *Factory;
};
