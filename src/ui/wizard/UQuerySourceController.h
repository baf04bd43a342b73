// A query source.
#pragma once

#include "ui/wizard/USourceController.h"

class TQuerySourceOptions;
class TSourceQueryController;

// "Show Data" in the query row re-reads the query's columns and first rows and reports the
// change upward; a query that does not run is reported (the view shows its error).
class TQuerySourceController : public TSourceController
{
public:
    TQuerySourceController();

    void InitUIForSubControllers() override;
    // Options: TQuerySourceOptions, shared with the query row.
    void SetOptions(TObject *Options) override;

protected:
    void RefreshOptions() override;

private:
    TSourceQueryController *FQuery;
    TQuerySourceOptions *FQueryOptions = nullptr;
};
