// Base of the first controller of a wizard: the source set.
#pragma once

#include "ui/wizard/UDataConvertController.h"

// Serves the first page; its OnChange resets every later role (part of the view configuration's
// wiring).
class TSourceSetController : public TDataConvertController
{
public:
    // Next on the source page: whatever must reach the options first, then the validation.
    // True when the wizard may show the destination page.
    virtual bool PrepareNext() = 0;
};
