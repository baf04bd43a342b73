/*
 * Each setter stores one value in the progress state and then calls the change callback, so the
 * owner hears of every single update.
 */
#include "ui/wizard/URunProgressView.h"

void TRunProgressView::SetBarMaximum(int Maximum)
{
    FState.BarMaximum = Maximum;
    FChanged();
}

void TRunProgressView::SetBarPosition(int Position)
{
    FState.BarPosition = Position;
    FChanged();
}

void TRunProgressView::SetMessageText(const QString &Text)
{
    FState.Message = Text;
    FChanged();
}

void TRunProgressView::SetPercentText(const QString &Text)
{
    FState.Percent = Text;
    FChanged();
}

void TRunProgressView::SetNotifyText(const QString &Text)
{
    FState.Notify = Text;
    FChanged();
}
