// The item map controller of kinds with one destination: there is nothing to map.
#pragma once

#include "ui/wizard/UItemMapController.h"

class TNullItemMapController : public TItemMapController
{
};
