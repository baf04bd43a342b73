// The child window tabs of the main window.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QWidget;
class TTabRenameDlg;

/// Keeps a tab strip in step with the child windows of a multi-document area: one tab per child,
/// tied to it by a tag (the child's sub-window handle) stored on both. Selecting a tab brings its
/// child to the front; closing a child removes its tab and activates the tab before it (the last
/// tab when the first was closed); the strip is hidden while there is no child. A right click on
/// a tab offers "Close" and "Rename".
class TMDIPager : public QObject
{
    Q_OBJECT

public:
    /// Owner is the main window (parent of the message boxes and the rename dialog).
    TMDIPager(QWidget *Owner, QMdiArea *Area, QTabBar *Tabs);
    ~TMDIPager() override;

    /// Creates a child with Create (its parent is set by the pager), maximises it and adds a tab
    /// captioned Caption. When Create throws or returns null the user sees "System Error" and no
    /// tab is added; the result is then null.
    QWidget *AddChild(const std::function<QWidget *()> &Create, const QString &Caption);

    int PageCount() const;
    /// Selects the tab at Index and brings its child to the front.
    void ActivatePage(int Index);
    /// Closes every child, the last one first.
    void CloseAll();
    /// Asks for a new caption of the tab at Index (the rename dialog) and applies it unless blank.
    void RenamePage(int Index);
    /// Closes the child of the tab at Index; its tab goes at once unless the child refuses.
    void ClosePage(int Index);
    /// Closes the active child.
    void CloseActive();

    /// The child of the tab at Index, or null.
    QWidget *ChildAt(int Index) const;
    QMenu *TabMenu() const { return FTabMenu; }
    TTabRenameDlg *RenameDialog();
    int ClickedIndex() const { return FClickedIndex; }

signals:
    /// A child was added or has gone.
    void PageCountChanged();

private:
    QMdiSubWindow *SubWindowOfTab(int Index) const;
    int TabOfTag(quintptr Tag) const;
    void OnTabChanged(int Index);
    void OnSubWindowActivated(QMdiSubWindow *Window);
    // Removes the tab of a child that has closed; nothing when it is gone already.
    void RemoveTabOf(quintptr Tag);
    void OnTabContextMenu(const QPoint &Pos);

    QWidget *FOwner;
    QMdiArea *FArea;
    QTabBar *FTabs;
    QMenu *FTabMenu;
    TTabRenameDlg *FRenameDlg = nullptr;
    int FClickedIndex = -1;
    // Set while the pager itself moves the selection, so the two widgets' change signals do not
    // echo each other.
    bool FSyncing = false;
};
