// The source area of the kinds that read many tables.
#pragma once

#include "ui/wizard/UUIPackage.h"

#include <memory>

// Holds the set-choice package of the item type (the factory's "SourceSetChoiceUIPackage").
class TNItemSourceSetUIPackage : public TUIPackage
{
public:
    TNItemSourceSetUIPackage(const QString &ItemType, const QString &SetType);
    ~TNItemSourceSetUIPackage() override;

    // Binds the set-choice package.
    void BindControls(QWidget *Page) override;

    TUIPackage *Choice() const { return FChoice.get(); }
    const QString &SetType() const { return FSetType; }

private:
    QString FSetType;
    std::unique_ptr<TUIPackage> FChoice;
};
