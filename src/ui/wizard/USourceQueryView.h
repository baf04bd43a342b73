// The SQL editor of the query source page.
#pragma once

#include "ui/wizard/UDataConvertView.h"

class TSourceQueryUIPackage;

// Typing alone reports nothing: "Show Data" reports the change, which saves the SQL and reads
// its columns and first rows.
class TSourceQueryView : public TDataConvertView
{
public:
    explicit TSourceQueryView(TSourceQueryUIPackage &Package);

    QString GetSql() const;
    void SetSql(const QString &Text);
    bool Validate() override;

private:
    TSourceQueryUIPackage &FPackage;
};
