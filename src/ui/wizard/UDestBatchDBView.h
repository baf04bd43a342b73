// The import type of Tables To Tables: one radio button per type.
#pragma once

#include "ui/wizard/UDataConvertView.h"

class TDestBatchDBUIPackage;

// Reports no change: the import type is saved when the page is left or the session runs.
class TDestBatchDBView : public TDataConvertView
{
public:
    explicit TDestBatchDBView(TDestBatchDBUIPackage &Package);

    // The text of the checked radio button; empty when none is.
    QString GetConvertType() const;
    // Checks the radio button whose text is Text.
    void SelectConvertType(const QString &Text);

private:
    TDestBatchDBUIPackage &FPackage;
};
