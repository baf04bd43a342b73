// The destination area of Tables To Tables.
#pragma once

#include "ui/wizard/UUIPackage.h"

#include <memory>

// Holds the container package of the item type (the factory's "DestSetContainUIPackage").
class TNItemDestSetUIPackage : public TUIPackage
{
public:
    explicit TNItemDestSetUIPackage(const QString &ItemType);
    ~TNItemDestSetUIPackage() override;

    void BindControls(QWidget *Page) override;

    TUIPackage *Contain() const { return FContain.get(); }

private:
    std::unique_ptr<TUIPackage> FContain;
};
