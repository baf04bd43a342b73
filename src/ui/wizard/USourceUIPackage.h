// Base of the packages of one source item (the factory's "SourceUIPackage" role).
#pragma once

#include "ui/wizard/UUIPackage.h"

class TSourceUIPackage : public TUIPackage
{
};
