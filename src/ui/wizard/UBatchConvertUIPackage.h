// The UI packages of the tables-to-tables wizard.
#pragma once

#include "ui/wizard/UConvertUIPackage.h"

// The same packages as any wizard. The item map's column configuration would feed a run page
// that lists the items in a grid (grdTables); this program's run pages show batch progress
// instead, so the execute package binds no item grid and needs no configuration.
class TBatchConvertUIPackage : public TConvertUIPackage
{
};
