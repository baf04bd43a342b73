// The import type of Tables To Tables.
#pragma once

#include "ui/wizard/UUIPackage.h"

#include <QGroupBox>



class TDestBatchDBUIPackage : public TUIPackage
{
public:
    // rgConvertType: a group of radio buttons, one per import type.
    void BindControls(QWidget *Page) override
    {
        rgConvertType = FindControlOrRaise<QGroupBox>(Page, QStringLiteral("rgConvertType"));
    }

    QGroupBox *rgConvertType = nullptr;
};
