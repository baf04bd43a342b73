/*
 * Keeps a tab bar and a multi-document area in step through a tag. The tag is the sub-window's
 * address, stored as a property on the window and as data on its tab, and each lookup is a linear
 * scan by that tag. AddChild wraps a new widget in a sub-window, adds and selects its tab, and
 * maximises it; the window's destroyed signal removes the tab. FSyncing is set around every
 * selection the pager makes itself, so OnTabChanged and OnSubWindowActivated do not feed each
 * other.
 */
#include "ui/main/UMDIPager.h"

#include "ui/main/UProductLinks.h"
#include "ui/main/UTabRenameDlg.h"
#include "log/ULog.h"
#include "util/Exception.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QTabBar>

#include <exception>

namespace {

const char *const kTagProperty = "pagerTag";

// The tag is only compared and never turned back into a pointer, so a stale tag simply finds no
// match.
quintptr TagOf(QMdiSubWindow *Window)
{
    return reinterpret_cast<quintptr>(Window);
}

} // namespace

TMDIPager::TMDIPager(QWidget *Owner, QMdiArea *Area, QTabBar *Tabs)
    : FOwner(Owner), FArea(Area), FTabs(Tabs), FTabMenu(new QMenu(Owner))
{
    FTabMenu->setObjectName(QStringLiteral("pmChildTab"));
    QAction *close = FTabMenu->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("miCloseTab"));
    QAction *rename = FTabMenu->addAction(QStringLiteral("Rename"));
    rename->setObjectName(QStringLiteral("miRenameTab"));
    // Both act on the tab last right-clicked, not the current one; OnTabContextMenu sets
    // FClickedIndex before the menu opens.
    connect(close, &QAction::triggered, this, [this]() { ClosePage(FClickedIndex); });
    connect(rename, &QAction::triggered, this, [this]() { RenamePage(FClickedIndex); });

    // Hidden until the first child arrives; RemoveTabOf hides it again when the last child goes.
    FTabs->setVisible(false);
    FTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTabs, &QTabBar::currentChanged, this, &TMDIPager::OnTabChanged);
    connect(FTabs, &QWidget::customContextMenuRequested, this, &TMDIPager::OnTabContextMenu);
    connect(FArea, &QMdiArea::subWindowActivated, this, &TMDIPager::OnSubWindowActivated);
}

TMDIPager::~TMDIPager() = default;

QWidget *TMDIPager::AddChild(const std::function<QWidget *()> &Create, const QString &Caption)
{
    QWidget *child = nullptr;
    QString failure;
    try {
        // Both exception kinds become the failure text, and any other kind escapes to the caller.
        child = Create();
    } catch (const Exception &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (child == nullptr) {
        QMessageBox::critical(FOwner, QStringLiteral("System Error"),
                              QStringLiteral("Form create error, please send mail to ") + SupportEmailAddress()
                                  + QStringLiteral("!"));
        // The box must keep its fixed text; the cause goes to the log for the support mail.
        TLog::Global()->Error(QStringLiteral("Form create error: ") + failure);
        return nullptr;
    }
    // Closing the sub-window deletes both it and the child, which fires destroyed and removes the
    // tab.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(Caption);
    QMdiSubWindow *window = FArea->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Without an icon of its own a maximised child shows the toolkit's logo in the menu bar.
    if (child->windowIcon().cacheKey() == QApplication::windowIcon().cacheKey())
        window->setWindowIcon(child->style()->standardIcon(QStyle::SP_FileIcon));
    const quintptr tag = TagOf(window);
    window->setProperty(kTagProperty, QVariant::fromValue(tag));
    // The lambda captures the tag rather than the window, because the window is being torn down
    // when destroyed fires.
    connect(window, &QObject::destroyed, this, [this, tag]() { RemoveTabOf(tag); });

    // The selection change must not run OnTabChanged before the window below has been maximised
    // and activated.
    FSyncing = true;
    const int index = FTabs->addTab(Caption);
    FTabs->setTabData(index, QVariant::fromValue(tag));
    FTabs->setCurrentIndex(index);
    FSyncing = false;
    FTabs->setVisible(true);
    window->showMaximized();
    FArea->setActiveSubWindow(window);
    emit PageCountChanged();
    return child;
}

int TMDIPager::PageCount() const
{
    return FTabs->count();
}

void TMDIPager::ActivatePage(int Index)
{
    if (Index < 0 || Index >= FTabs->count())
        return;
    // setCurrentIndex emits nothing when the tab is already selected, so the child is brought
    // forward directly.
    if (FTabs->currentIndex() != Index)
        FTabs->setCurrentIndex(Index); // brings the child forward through OnTabChanged
    else
        OnTabChanged(Index);
}

void TMDIPager::CloseAll()
{
    // Goes backwards because each close removes a tab and shifts the ones after it; going forwards
    // would skip tabs.
    for (int i = FTabs->count() - 1; i >= 0; --i)
        ClosePage(i);
}

void TMDIPager::ClosePage(int Index)
{
    QMdiSubWindow *window = SubWindowOfTab(Index);
    if (window == nullptr)
        return;
    // A closed child is freed later, from the event loop; its tab goes at once, so the strip and
    // the window commands are right as soon as the close has been accepted.
    const quintptr tag = window->property(kTagProperty).value<quintptr>();
    // A child that refuses the close keeps its tab. The later call from destroyed finds the tab
    // already gone and does nothing.
    if (window->close())
        RemoveTabOf(tag);
}

void TMDIPager::CloseActive()
{
    QMdiSubWindow *window = FArea->activeSubWindow();
    if (window != nullptr)
        ClosePage(TabOfTag(window->property(kTagProperty).value<quintptr>()));
}

void TMDIPager::RenamePage(int Index)
{
    QMdiSubWindow *window = SubWindowOfTab(Index);
    if (window == nullptr)
        return;
    TTabRenameDlg *dialog = RenameDialog();
    dialog->SetCurrentName(FTabs->tabText(Index));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString newName = dialog->NewName();
    // A blank or whitespace-only name keeps the old caption, while a name with outer spaces is
    // applied as typed.
    if (newName.trimmed().isEmpty())
        return;
    FTabs->setTabText(Index, newName);
    window->setWindowTitle(newName);
    if (window->widget() != nullptr)
        window->widget()->setWindowTitle(newName);
}

QWidget *TMDIPager::ChildAt(int Index) const
{
    QMdiSubWindow *window = SubWindowOfTab(Index);
    return window != nullptr ? window->widget() : nullptr;
}

TTabRenameDlg *TMDIPager::RenameDialog()
{
    // Created once, on first use, with the owner as its parent.
    if (FRenameDlg == nullptr) {
        FRenameDlg = new TTabRenameDlg(FOwner);
        FRenameDlg->setObjectName(QStringLiteral("TTabRenameDlg"));
    }
    return FRenameDlg;
}

QMdiSubWindow *TMDIPager::SubWindowOfTab(int Index) const
{
    if (Index < 0 || Index >= FTabs->count())
        return nullptr;
    const quintptr tag = FTabs->tabData(Index).value<quintptr>();
    for (QMdiSubWindow *window : FArea->subWindowList())
        if (window->property(kTagProperty).value<quintptr>() == tag)
            return window;
    return nullptr;
}

int TMDIPager::TabOfTag(quintptr Tag) const
{
    for (int i = 0; i < FTabs->count(); ++i)
        if (FTabs->tabData(i).value<quintptr>() == Tag)
            return i;
    return -1;
}

void TMDIPager::OnTabChanged(int Index)
{
    // Ignores a change that the pager made itself.
    if (FSyncing)
        return;
    QMdiSubWindow *window = SubWindowOfTab(Index);
    if (window == nullptr)
        return;
    FSyncing = true;
    // FSyncing stops OnSubWindowActivated from selecting the tab again.
    FArea->setActiveSubWindow(window);
    window->showMaximized();
    window->raise();
    FSyncing = false;
}

void TMDIPager::OnSubWindowActivated(QMdiSubWindow *Window)
{
    // A child brought forward another way (the Window menu, Ctrl+Tab) selects its tab too.
    if (FSyncing || Window == nullptr)
        return;
    const int index = TabOfTag(Window->property(kTagProperty).value<quintptr>());
    // -1 covers a sub-window that was not added through AddChild.
    if (index < 0 || index == FTabs->currentIndex())
        return;
    FSyncing = true;
    FTabs->setCurrentIndex(index);
    FSyncing = false;
}

void TMDIPager::RemoveTabOf(quintptr Tag)
{
    const int removed = TabOfTag(Tag);
    if (removed < 0)
        return;
    FSyncing = true;
    FTabs->removeTab(removed);
    FSyncing = false;
    if (FTabs->count() == 0) {
        FTabs->setVisible(false);
        emit PageCountChanged();
        return;
    }
    // The neighbour before the closed tab takes over; closing the first wraps to the last.
    const int next = removed > 0 ? removed - 1 : FTabs->count() - 1;
    FSyncing = true;
    // The tab is selected quietly and then activated explicitly, so the child comes forward even
    // when the index did not change.
    FTabs->setCurrentIndex(next);
    FSyncing = false;
    OnTabChanged(next);
    emit PageCountChanged();
}

void TMDIPager::OnTabContextMenu(const QPoint &Pos)
{
    const int index = FTabs->tabAt(Pos);
    if (index < 0)
        return;
    FClickedIndex = index;
    // Selects the tab too, so the menu acts on the child the user can see.
    ActivatePage(index);
    FTabMenu->popup(FTabs->mapToGlobal(Pos));
}
