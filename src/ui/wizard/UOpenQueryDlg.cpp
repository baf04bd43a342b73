#include "ui/wizard/UOpenQueryDlg.h"

#include "ui_UOpenQueryDlg.h"

#include "ui/wizard/USqlHighlighter.h"

#include <QFontDatabase>

TOpenQueryDlg::TOpenQueryDlg(QWidget *Parent) : TWizardDlg(Parent), FWork(std::make_unique<Ui::TOpenQueryDlgWork>())
{
    setObjectName(QStringLiteral("OpenQueryDlg"));
    FWork->setupUi(WorkArea());
    FWork->edtSql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    new TSqlHighlighter(FWork->edtSql->document());
    connect(FWork->tbWrap, &QToolButton::toggled, this, [this](bool wrap) {
        FWork->edtSql->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
}

TOpenQueryDlg::~TOpenQueryDlg() = default;
