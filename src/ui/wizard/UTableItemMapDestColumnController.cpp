/*
 * Fills and reads the destination column of a tables-to-tables map grid. Bind links the grid and
 * the map options and wires the show-data action. LoadDestList gives the grid the destination
 * container's existing tables; the code here treats the last entry of the grid's list as "To Be
 * Created". AutoMap and LoadOptions pick each row's destination from that list, and SaveOptions
 * writes the rows back as include/source/destination items. ShowResults turns "To Be Created" rows
 * into the tables a run made.
 */
#include "ui/wizard/UTableItemMapDestColumnController.h"

#include "session/options/UItemMapItem.h"
#include "session/options/UNItemDestSetOptions.h"
#include "session/options/UNToNItemMapOptions.h"
#include "session/options/USchemaContainOptions.h"
#include "ui/wizard/UFieldAutoMapper.h"
#include "app/UDBConvertApp.h"
#include "ui/wizard/UItemMapView.h"
#include "ui/wizard/UWizardSides.h"

namespace {

// Returns the first item whose source name matches exactly, or null when none does. The pointer
// points into Items, so it is valid only while that list is unchanged.
const TItemMapItem *FindItem(const QList<TItemMapItem> &Items, const QString &Source)
{
    for (const TItemMapItem &item : Items) {
        if (item.SourceName == Source)
            return &item;
    }
    return nullptr;
}

} // namespace

void TTableItemMapDestColumnController::Bind(TItemMapView *View, TNToNItemMapOptions *Options)
{
    FGrid = View;
    FItemMap = Options;
    FGrid->OnShowDestData = [this](int Row) {
        const QString dest = FGrid->GetDest(Row);
        // Only an existing table can be shown; an empty or "To Be Created" destination does
        // nothing.
        if (!dest.isEmpty() && !TItemMapItem::IsToBeCreated(dest))
            ShowTableData(DestDBObjectFactory, QString(), dest);
    };
}

void TTableItemMapDestColumnController::LoadDestList()
{
    auto *destSet = FItemMap != nullptr ? dynamic_cast<TNItemDestSetOptions *>(FItemMap->GetDestSetOptions()) : nullptr;
    // Any missing link in this chain gives an empty table list.
    auto *contain = destSet != nullptr ? dynamic_cast<TSchemaContainOptions *>(destSet->GetContain()) : nullptr;
    FGrid->SetDestList(contain != nullptr ? contain->GetExistingTables() : QStringList());
}

// Strips any folder and the last extension, so "C:\data/orders.csv" gives "orders". ".env" keeps
// its dot because the dot must sit past position 0.
QString TTableItemMapDestColumnController::MatchName(const QString &SourceName)
{
    QString name = SourceName;
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QString TTableItemMapDestColumnController::NewTableName(const QString &Name) const
{
    auto *destSet = FItemMap != nullptr ? dynamic_cast<TNItemDestSetOptions *>(FItemMap->GetDestSetOptions()) : nullptr;
    // Without a container the name is used unchanged.
    return destSet != nullptr && destSet->GetContain() != nullptr ? destSet->GetContain()->MakeItemName(Name) : Name;
}

void TTableItemMapDestColumnController::AutoMap()
{
    if (FGrid == nullptr)
        return;
    const QStringList &list = FGrid->GetDestList();
    for (int row = 0; row < FGrid->RowCount(); ++row) {
        const QString name = MatchName(FGrid->GetSource(row));
        // Looks first for the plain name, then for the name the container would give a new table.
        int found = TFieldAutoMapper::IndexOf(list, name);
        if (found < 0)
            found = TFieldAutoMapper::IndexOf(list, NewTableName(name));
        // "To Be Created" itself is no match for a table of that name.
        if (found == list.size() - 1)
            found = -1;
        // AutoMap includes every row, overriding any earlier exclusion.
        FGrid->SetIncluded(row, true);
        FGrid->SetDest(row, found >= 0 ? list.at(found) : TItemMapView::ToBeCreated);
    }
}

void TTableItemMapDestColumnController::LoadOptions()
{
    if (FGrid == nullptr || FItemMap == nullptr)
        return;
    LoadDestList();
    const QStringList &list = FGrid->GetDestList();
    for (int row = 0; row < FGrid->RowCount(); ++row) {
        // Rows find saved items by source name, so saved items for sources no longer chosen are
        // ignored and new sources start excluded.
        const TItemMapItem *saved = FindItem(FItemMap->GetItems(), FGrid->GetSource(row));
        if (saved == nullptr) {
            FGrid->SetIncluded(row, false);
            continue;
        }
        FGrid->SetIncluded(row, saved->Include);
        QString dest = saved->DestName;
        // A saved "To Be Created" takes the source's own name when that name is listed before the
        // last entry. Any other saved destination missing from the list falls back to "To Be
        // Created".
        if (TItemMapItem::IsToBeCreated(dest) && TFieldAutoMapper::IndexOf(list, saved->SourceName) >= 0
            && TFieldAutoMapper::IndexOf(list, saved->SourceName) < list.size() - 1)
            dest = saved->SourceName;
        else if (TFieldAutoMapper::IndexOf(list, dest) < 0)
            dest = TItemMapView::ToBeCreated;
        FGrid->SetDest(row, dest);
    }
}

void TTableItemMapDestColumnController::SaveOptions()
{
    if (FGrid == nullptr || FItemMap == nullptr)
        return;
    QList<TItemMapItem> &items = FItemMap->GetItems();
    // Saved items are replaced wholesale, in row order.
    items.clear();
    for (int row = 0; row < FGrid->RowCount(); ++row)
        items.append({FGrid->IsIncluded(row), FGrid->GetSource(row), FGrid->GetDest(row)});
}

bool TTableItemMapDestColumnController::CheckValid()
{
    if (FGrid == nullptr)
        return true;
    bool anyIncluded = false;
    for (int row = 0; row < FGrid->RowCount(); ++row) {
        if (!FGrid->IsIncluded(row))
            continue;
        anyIncluded = true;
        // The first included row without a destination is selected and reported by its 1-based
        // number; for example, index 2 gives "#3".
        if (FGrid->GetDest(row).isEmpty()) {
            FGrid->SelectRow(row);
            TDataConvertView::ShowMessage(FGrid->Grid(), QStringLiteral("please config dest table #") + QString::number(row + 1));
            return false;
        }
    }
    // Reached only when no row was included, since an included row without a destination has
    // already returned.
    if (!anyIncluded) {
        TDataConvertView::ShowMessage(FGrid->Grid(), QStringLiteral("please select tables"));
        return false;
    }
    return true;
}

QList<int> TTableItemMapDestColumnController::ShowResults()
{
    QList<int> shown;
    auto *destSet = FItemMap != nullptr ? dynamic_cast<TNItemDestSetOptions *>(FItemMap->GetDestSetOptions()) : nullptr;
    if (FGrid == nullptr || destSet == nullptr || destSet->GetContain() == nullptr)
        return shown;
    // The run creates a missing table under the container's name for the source table; what
    // the container now holds under that name is the table it made.
    TDestSetContainOptions *contain = destSet->GetContain();
    // Refreshing first lets the container's items include tables the run created.
    contain->Refresh();
    for (int row = 0; row < FGrid->RowCount(); ++row) {
        if (!FGrid->IsIncluded(row) || !TItemMapItem::IsToBeCreated(FGrid->GetDest(row)))
            continue;
        const QString created = contain->MakeItemName(FGrid->GetSource(row));
        if (contain->IsNewItem(created))
            continue;
        // The lookup leaves out the trailing "To Be Created" entry; a created table not yet listed
        // is appended and the list is stored back.
        QStringList list = FGrid->GetDestList();
        list.removeLast();
        if (TFieldAutoMapper::IndexOf(list, created) < 0) {
            list.append(created);
            FGrid->SetDestList(list);
        }
        FGrid->SetDest(row, created);
        // The returned rows are those whose destination now names a created table.
        shown.append(row);
    }
    return shown;
}
