// The controls of a table source: its schema row and its table row.
#pragma once

#include "ui/wizard/USourceSchemaUIPackage.h"
#include "ui/wizard/USourceTableUIPackage.h"
#include "ui/wizard/USourceUIPackage.h"

class TTableSourceUIPackage : public TSourceUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    // "SetType1To1"; another set type (a first-item page of a file set) disables both combos
    // and hides Show Views after binding.
    QString SetType = QStringLiteral("SetType1To1");
    TSourceSchemaUIPackage Schema;
    TSourceTableUIPackage Table;
};
