// The source item a destination item is chosen for.
#pragma once

#include <QString>

struct TReferableItems
{
    // The source item's type, e.g. "Table".
    QString ItemType;
    // The source item's name.
    QString ItemName;
};
