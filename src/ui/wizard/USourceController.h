// Base of the controllers of one source item (the factory's "SourceController" role).
#pragma once

#include "ui/wizard/UDataConvertController.h"

#include <QString>

class TSourceController : public TDataConvertController
{
public:
    // A set chose Name as its current item; nothing for sources without item names.
    virtual void SetItemName(const QString &Name);
};
