// The controls of a table destination: schema row and table rows.
#pragma once

#include "ui/wizard/UDestSchemaUIPackage.h"
#include "ui/wizard/UDestTableUIPackage.h"
#include "ui/wizard/UPartUIPackage.h"

class TTableDestUIPackage : public TPartUIPackage
{
public:
    void BindControls(QWidget *Page) override
    {
        Schema.BindControls(Page);
        Table.BindControls(Page);
    }

    TDestSchemaUIPackage Schema;
    TDestTableUIPackage Table;
};
