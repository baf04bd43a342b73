/*
 * Holds the factory's container package for the item type and binds it to the whole page it is
 * given.
 */
#include "ui/wizard/UNItemDestSetUIPackage.h"

#include "session/UConvertSessionObjectFactory.h"

TNItemDestSetUIPackage::TNItemDestSetUIPackage(const QString &ItemType)
    : FContain(TRttiUtil::CastTo<TUIPackage>(CurrentSessionObjectFactory->NewDestSetContainUIPackage(ItemType)))
{
}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::BindControls(QWidget *Page)
{
    FContain->BindControls(Page);
}
