// The field map controller of set destinations, whose columns are mapped per item elsewhere.
#pragma once

#include "ui/wizard/UFieldMapController.h"

class TNullFieldMapController : public TFieldMapController
{
};
