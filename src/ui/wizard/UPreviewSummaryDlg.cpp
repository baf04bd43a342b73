#include "ui/wizard/UPreviewSummaryDlg.h"

#include "ui/wizard/UPageBody.h"

#include "ui_UPreviewSummaryDlg.h"

// Builds the preview summary page, putting its form into the work area through PutFormInto so its
// controls can be found by name.
TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget *Parent) : TSummaryDlg(Parent), FForm(std::make_unique<Ui::TPreviewSummaryDlgForm>())
{
    setObjectName(QStringLiteral("PreviewSummaryDlg"));
    PutFormInto(WorkArea(), *FForm);
}

TPreviewSummaryDlg::~TPreviewSummaryDlg() = default;
