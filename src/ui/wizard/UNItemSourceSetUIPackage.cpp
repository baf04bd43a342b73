/*
 * Holds the factory's set-choice package for the item type, along with the set type, and binds
 * that package to the page it gets.
 */
#include "ui/wizard/UNItemSourceSetUIPackage.h"

#include "session/UConvertSessionObjectFactory.h"

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(const QString &ItemType, const QString &SetType)
    : FSetType(SetType)
    , FChoice(TRttiUtil::CastTo<TUIPackage>(CurrentSessionObjectFactory->NewSourceSetChoiceUIPackage(ItemType)))
{
}

TNItemSourceSetUIPackage::~TNItemSourceSetUIPackage() = default;

void TNItemSourceSetUIPackage::BindControls(QWidget *Page)
{
    FChoice->BindControls(Page);
}
