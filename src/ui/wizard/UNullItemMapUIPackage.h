// The item map package of kinds with one destination: no controls.
#pragma once

#include "ui/wizard/UPartUIPackage.h"

class TNullItemMapUIPackage : public TPartUIPackage
{
};
