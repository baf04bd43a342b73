/*
 * Binds the run page's progress bar, three labels and output editor by object name, and copies one
 * progress state onto the bar and labels.
 */
#include "ui/wizard/UOutputUIPackage.h"

#include "ui/wizard/URunSnapshot.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

// ShowProgress dereferences the bar and labels without checks, so BindControls must run first.
void TOutputUIPackage::BindControls(QWidget *Page)
{
    pbConvert = FindControlOrRaise<QProgressBar>(Page, QStringLiteral("pbConvert"));
    lblMessage = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblMessage"));
    lblNotify = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblNotify"));
    lblPercent = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblPercent"));
    memOutput = FindControlOrRaise<QPlainTextEdit>(Page, QStringLiteral("memOutput"));
}

void TOutputUIPackage::ShowProgress(const TRunProgress &Progress)
{
    // The maximum is set before the value because the bar ignores a value outside its current
    // range.
    pbConvert->setMaximum(Progress.BarMaximum);
    pbConvert->setValue(Progress.BarPosition);
    lblMessage->setText(Progress.Message);
    lblPercent->setText(Progress.Percent);
    lblNotify->setText(Progress.Notify);
}
