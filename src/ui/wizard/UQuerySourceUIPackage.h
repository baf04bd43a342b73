// The controls of a query source.
#pragma once

#include "ui/wizard/USourceQueryUIPackage.h"
#include "ui/wizard/USourceUIPackage.h"

class TQuerySourceUIPackage : public TSourceUIPackage
{
public:
    void BindControls(QWidget *Page) override { Query.BindControls(Page); }

    TSourceQueryUIPackage Query;
};
