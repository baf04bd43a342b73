/*
 * Feeds the preview view from the first item's options: rows from the source's sample rows, hidden
 * columns from the source's column selection, and headers from the destination's field names.
 * Every reaction returns early until CreateView has made the view, and MapChanged also needs both
 * options set.
 */
#include "ui/wizard/UGridPreviewController.h"

#include "session/options/UDestOptions.h"
#include "session/options/USourceOptions.h"
#include "ui/wizard/UGridPreviewUIPackage.h"
#include "ui/wizard/UGridPreviewView.h"

void TGridPreviewController::CreateView()
{
    FView = std::make_unique<TGridPreviewView>(TRttiUtil::CastTo<TGridPreviewUIPackage>(FUIPackage));
}

TGridPreviewView *TGridPreviewController::View() const
{
    return static_cast<TGridPreviewView *>(FView.get());
}

void TGridPreviewController::LoadOptions()
{
    // Rows come first: ShowRows recreates the header items that ShowHeaders then writes into.
    SourceChanged(nullptr);
    MapChanged(nullptr);
}

void TGridPreviewController::SourceChanged(QObject *)
{
    if (!FView)
        return;
    if (FSourceOptions == nullptr) {
        // Without a source the grid is emptied.
        View()->ShowRows(0, {});
        return;
    }
    View()->ShowRows(FSourceOptions->GetColumnNames().size(), FSourceOptions->GetPreviewRows());
}

QStringList TGridPreviewController::Headers(const QStringList &MappedFields, int ColumnCount, const QList<int> &Selected)
{
    QStringList headers;
    // Example: fields ["A","B"], 3 columns and selected [0,2] give ["A","","B"]; the unselected
    // column 1 gets empty text.
    if (MappedFields.size() == ColumnCount)
        return MappedFields;
    for (int c = 0; c < ColumnCount; ++c) {
        const int place = Selected.indexOf(c);
        headers.append(place >= 0 && place < MappedFields.size() ? MappedFields.at(place) : QString());
    }
    return headers;
}

void TGridPreviewController::MapChanged(QObject *)
{
    if (!FView || FSourceOptions == nullptr || FDestOptions == nullptr)
        return;
    const int columns = FSourceOptions->GetColumnNames().size();
    QList<bool> hidden;
    for (int c = 0; c < columns; ++c)
        hidden.append(!FSourceOptions->IsColumnSelected(c));
    QStringList headers;
    // With no columns or no destination fields the header list stays empty, so every header shows
    // blank.
    if (columns > 0 && FDestOptions->GetFieldCount() > 0)
        headers = Headers(FDestOptions->GetFieldNames(), columns, FSourceOptions->GetSelectedColumns());
    View()->ShowHeaders(headers, hidden);
}

void TGridPreviewController::SelectColumn(int Index)
{
    if (FView)
        View()->SelectColumn(Index);
}
