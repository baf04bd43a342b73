#include "ui/wizard/USummaryDlg.h"

#include "session/UConvertSession.h"
#include "ui/wizard/UUIPackage.h"

#include <QPlainTextEdit>

void TSummaryDlg::ShowSummary(TConvertSession *Session)
{
    auto *memo = TUIPackage::FindControlOrRaise<QPlainTextEdit>(this, QStringLiteral("memSummary"));
    // The description separates its lines with CR LF; the box wants plain line breaks.
    memo->setPlainText(Session->GetDescription().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
