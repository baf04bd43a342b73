/*
 * Wraps a source controller that the session object factory makes from an origin type. It shows
 * the source options' column names and preview rows in a read-only grid. The grid is refilled when
 * options load and when the origin reports a change, which is then passed upward.
 */
#include "ui/wizard/UShowDataSourceController.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/USourceOptions.h"
#include "ui/wizard/UShowDataSourceUIPackage.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace {

// Upper limit, in pixels, of an auto-sized preview column.
constexpr int kMaxColumnWidth = 200;

void SetCell(QTableWidget *Grid, int Row, int Column, const QString &Text)
{
    auto *item = new QTableWidgetItem(Text);
    // Cells can be selected but not edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    Grid->setItem(Row, Column, item);
}

} // namespace

TShowDataSourceController::TShowDataSourceController(const QString &OriginType)
    : FOrigin(AddSubController<TSourceController>(CurrentSessionObjectFactory->NewSourceController(OriginType)))
{
    // The preview is redrawn before the change is reported upward, so the grid is already current.
    FOrigin->OnChange = [this](QObject *sender) { OriginChanged(sender); };
}

void TShowDataSourceController::InitUIForSubControllers()
{
    FOrigin->SetUIPackage(TRttiUtil::CastTo<TShowDataSourceUIPackage>(FUIPackage)->Origin());
}

void TShowDataSourceController::SetOptions(TObject *Options)
{
    TSourceController::SetOptions(Options);
    FSourceOptions = TRttiUtil::CastTo<TSourceOptions>(Options);
    FOrigin->SetOptions(Options);
}

void TShowDataSourceController::SetItemName(const QString &Name)
{
    FOrigin->SetItemName(Name);
}

void TShowDataSourceController::LoadOptions()
{
    ShowPreview();
}

void TShowDataSourceController::OriginChanged(QObject *Sender)
{
    ShowPreview();
    DoChange(Sender);
}

void TShowDataSourceController::ShowPreview()
{
    auto *package = TRttiUtil::CastTo<TShowDataSourceUIPackage>(FUIPackage);
    // Nothing is drawn until the package is bound, its grid exists and options are set.
    if (package != nullptr && package->grdData != nullptr && FSourceOptions != nullptr)
        ShowPreview(package->grdData, *FSourceOptions);
}

void TShowDataSourceController::ShowPreview(QTableWidget *Grid, const TSourceOptions &Source)
{
    const QStringList &names = Source.GetColumnNames();
    const QList<QStringList> &rows = Source.GetPreviewRows();
    // clear() removes the items and header labels but keeps the counts, which are then set again.
    Grid->clear();
    // The first row and column are the grid's headers: names above, row numbers at the left.
    Grid->setColumnCount(std::max<int>(1, int(names.count())));
    // The row count equals the preview row count, zero included; with no names, the single column
    // stays empty.
    Grid->setRowCount(int(rows.count()));
    Grid->setHorizontalHeaderLabels(names);
    QStringList numbers;
    for (int r = 0; r < rows.count(); ++r) {
        numbers.append(QString::number(r + 1));
        // Short rows are padded with empty cells, and values beyond the named columns are not
        // shown.
        for (int c = 0; c < names.count(); ++c)
            SetCell(Grid, r, c, c < rows.at(r).count() ? rows.at(r).at(c) : QString());
    }
    Grid->setVerticalHeaderLabels(numbers);
    const QFontMetrics metrics(Grid->font());
    // Each column is as wide as its widest name or value plus 16 pixels, capped at
    // kMaxColumnWidth: a widest text of 120 gives 136, and one of 250 gives 200.
    for (int c = 0; c < names.count(); ++c) {
        int width = metrics.horizontalAdvance(names.at(c));
        for (const QStringList &row : rows) {
            if (c < row.count())
                width = std::max(width, metrics.horizontalAdvance(row.at(c)));
        }
        Grid->setColumnWidth(c, std::min(width + 16, kMaxColumnWidth));
    }
}
