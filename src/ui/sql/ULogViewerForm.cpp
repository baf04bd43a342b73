/*
 * Shows the global logger's debug text in a read-only, fixed-width view without line wrapping. The
 * constructor loads the text once, Reload replaces it, and GetText returns what the view currently
 * holds.
 */
#include "ui/sql/ULogViewerForm.h"

#include "log/UDebugHelper.h"

#include "ui_ULogViewerForm.h"

#include <QFontDatabase>
#include <QScrollBar>

TLogViewerForm::TLogViewerForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TLogViewerForm>())
{
    ui->setupUi(this);
    ui->memLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    Reload();
}

TLogViewerForm::~TLogViewerForm() = default;

void TLogViewerForm::Reload()
{
    QString text;
    TDebugHelper::GetLogText(text);
    ui->memLog->setPlainText(text);
    // Setting the scroll bar to its maximum brings the last line into view.
    ui->memLog->verticalScrollBar()->setValue(ui->memLog->verticalScrollBar()->maximum());
}

QString TLogViewerForm::GetText() const
{
    return ui->memLog->toPlainText();
}
