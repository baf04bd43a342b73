// A source with the preview of its first rows under it.
#pragma once

#include "ui/wizard/USourceController.h"

class QTableWidget;
class TSourceOptions;

// Wraps the controller of the origin type ("Table_Origin", "Query_Origin") made by the
// session object factory and redraws the preview grid after each of its changes.
class TShowDataSourceController : public TSourceController
{
public:
    explicit TShowDataSourceController(const QString &OriginType);

    void InitUIForSubControllers() override;
    // Options: the source options, shared with the origin controller.
    void SetOptions(TObject *Options) override;
    void SetItemName(const QString &Name) override;
    void LoadOptions() override;

    // Column names over the sample rows, row numbers in the first column; no column wider
    // than 200 pixels.
    static void ShowPreview(QTableWidget *Grid, const TSourceOptions &Source);

private:
    void OriginChanged(QObject *Sender);
    void ShowPreview();

    TSourceController *FOrigin;
    TSourceOptions *FSourceOptions = nullptr;
};
