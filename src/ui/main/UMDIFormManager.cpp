/*
 * Forwards each page operation to a TMDIPager that it creates over the frame's area and tab strip
 * and keeps for its own lifetime.
 */
#include "ui/main/UMDIFormManager.h"

#include "ui/main/UMDIPager.h"

TMDIFormManager::TMDIFormManager(QWidget *MainForm, QMdiArea *Area, QTabBar *Tabs)
    : FMainForm(MainForm), FPager(std::make_unique<TMDIPager>(MainForm, Area, Tabs))
{
}

TMDIFormManager::~TMDIFormManager() = default;

void TMDIFormManager::ActivatePage(int Index)
{
    FPager->ActivatePage(Index);
}

int TMDIFormManager::PageCount() const
{
    return FPager->PageCount();
}

void TMDIFormManager::CloseAll()
{
    FPager->CloseAll();
}
