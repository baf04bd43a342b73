// Base of the controllers of where a tables-to-tables session writes (the factory's
// "DestSetContainController" role).
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TDestSetContainController : public TDataConvertController
{
};
