// "All" rows or "Part" of them, after skipping some.
#pragma once

#include "ui/wizard/UDataConvertView.h"

class TConvertRowsSelectUIPackage;

/// The row count and skip fields show only in "Part" mode.
class TConvertRowsSelectView : public TDataConvertView
{
public:
    explicit TConvertRowsSelectView(TConvertRowsSelectUIPackage *Package);

    QString GetMode() const;
    /// Selects Mode when the list has it (letter case ignored) and shows the fields for "Part".
    void SetMode(const QString &Mode);
    int GetRows() const;
    void SetRows(int Rows);
    int GetSkipRows() const;
    void SetSkipRows(int Rows);

private:
    void ShowPartFields();

    TConvertRowsSelectUIPackage *FPackage;
};
