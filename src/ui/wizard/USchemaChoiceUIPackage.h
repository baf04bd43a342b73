// The controls of the choice of tables from one schema.
#pragma once

#include "ui/wizard/UPartUIPackage.h"
#include "ui/wizard/USourceItemsUIPackage.h"
#include "ui/wizard/USourceSchemaUIPackage.h"

class TSchemaChoiceUIPackage : public TPartUIPackage
{
public:
    void BindControls(QWidget *Page) override
    {
        Schema.BindControls(Page);
        Items.BindControls(Page);
    }

    TSourceSchemaUIPackage Schema;
    TSourceItemsUIPackage Items;
};
