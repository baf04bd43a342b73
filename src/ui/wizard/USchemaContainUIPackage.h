// The controls of where Tables To Tables writes: schema row and import type.
#pragma once

#include "ui/wizard/UDestBatchDBUIPackage.h"
#include "ui/wizard/UDestSchemaUIPackage.h"
#include "ui/wizard/UPartUIPackage.h"

class TSchemaContainUIPackage : public TPartUIPackage
{
public:
    void BindControls(QWidget *Page) override
    {
        Schema.BindControls(Page);
        Batch.BindControls(Page);
    }

    TDestSchemaUIPackage Schema;
    TDestBatchDBUIPackage Batch;
};
