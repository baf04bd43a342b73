// The sample rows of the source under the names of the fields they go to.
#pragma once

#include "ui/wizard/UDataConvertView.h"

#include <QList>
#include <QStringList>

class TGridPreviewUIPackage;

/// Rows are numbered from 1 in the row header; a column's width follows its longest text, up to
/// `MaxColumnWidth`.
class TGridPreviewView : public TDataConvertView
{
public:
    static constexpr int MaxColumnWidth = 200;

    explicit TGridPreviewView(TGridPreviewUIPackage *Package);

    /// One column per source column, one row per sample row.
    void ShowRows(int ColumnCount, const QList<QStringList> &Rows);
    /// Header texts per column; hidden columns are not converted.
    void ShowHeaders(const QStringList &Headers, const QList<bool> &Hidden);
    /// Selects the whole column and scrolls it into view.
    void SelectColumn(int Index);

private:
    void FitColumns();

    TGridPreviewUIPackage *FPackage;
};
