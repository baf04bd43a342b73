// Runs a several-item session from the run page.
#pragma once

#include "ui/wizard/UConvertSessionExecuteController.h"

class TNItemConvertExecuteUIPackage;

/// As the one-item controller; the page's package shows the batch progress over the items
/// (or their grid) beside the current item's rows.
class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController
{
public:
    void CreateView() override;
};
