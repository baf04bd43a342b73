// The package of a role that has no controls in a kind of wizard.
#pragma once

#include "ui/wizard/UUIPackage.h"

class TPartUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *) override {}
};
