// Base of the summary pages: what the session will do, before it runs.
#pragma once

#include "ui/wizard/UWizardDlg.h"

class TConvertSession;

// A concrete summary page has a read-only text box named memSummary.
class TSummaryDlg : public TWizardDlg
{
    Q_OBJECT

public:
    using TWizardDlg::TWizardDlg;

    // The session's description into memSummary.
    virtual void ShowSummary(TConvertSession *Session);
};
