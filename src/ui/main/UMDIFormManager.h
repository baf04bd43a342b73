// Child windows of a multi-document frame, one tab each.
#pragma once

#include "ui/main/UFormManager.h"

#include <memory>

class QMdiArea;
class QTabBar;
class QWidget;
class TMDIPager;

/// Pages are the frame's child windows as its tab pager keeps them.
class TMDIFormManager : public TFormManager
{
public:
    /// MainForm owns the children; Area and Tabs are its multi-document area and tab strip.
    TMDIFormManager(QWidget *MainForm, QMdiArea *Area, QTabBar *Tabs);
    ~TMDIFormManager() override;

    void ActivatePage(int Index) override;
    int PageCount() const override;
    void CloseAll() override;

    TMDIPager *Pager() const { return FPager.get(); }
    QWidget *MainForm() const { return FMainForm; }

private:
    QWidget *FMainForm;
    std::unique_ptr<TMDIPager> FPager;
};
