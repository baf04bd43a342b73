/*
 * Binds the run page's output controls and View button, and writes each run snapshot into them.
 */
#include "ui/wizard/UConvertExecuteUIPackage.h"

#include "ui/wizard/URunSnapshot.h"

#include <QPlainTextEdit>
#include <QPushButton>

TConvertExecuteUIPackage::TConvertExecuteUIPackage() : FOutput(std::make_unique<TOutputUIPackage>()) {}

TConvertExecuteUIPackage::~TConvertExecuteUIPackage() = default;

void TConvertExecuteUIPackage::BindControls(QWidget *Page)
{
    FOutput->BindControls(Page);
    btnView = FindControlOrRaise<QPushButton>(Page, QStringLiteral("btnView"));
}

void TConvertExecuteUIPackage::ShowSnapshot(const TRunSnapshot &Snapshot)
{
    FOutput->ShowProgress(Snapshot.Item);
    QPlainTextEdit *memo = FOutput->memOutput;
    // The clear comes before the lines: the worker empties its pending lines when it sets
    // ClearLines, so any lines in the same snapshot were written after the clear.
    if (Snapshot.ClearLines)
        memo->clear();
    for (const QString &line : Snapshot.Lines)
        memo->appendPlainText(line);
}
