/*
 * Binds and fills the run page of a several-item session. Besides the base package's controls for
 * the current item, the page has either an item grid or a batch progress bar with three labels.
 */
#include "ui/wizard/UNItemConvertExecuteUIPackage.h"

#include "ui/wizard/URunSnapshot.h"

#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

void TNItemConvertExecuteUIPackage::BindControls(QWidget *Page)
{
    TConvertExecuteUIPackage::BindControls(Page);
    grdTables = FindControl<QTableWidget>(Page, QStringLiteral("grdTables"));
    // When a grid is found, the batch controls are never looked up and stay null.
    if (grdTables != nullptr)
        return;
    pbBatch = FindControlOrRaise<QProgressBar>(Page, QStringLiteral("pbBatch"));
    lblBatchMessage = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblBatchMessage"));
    lblBatchNotify = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblBatchNotify"));
    lblBatchPercent = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblBatchPercent"));
}

void TNItemConvertExecuteUIPackage::ShowSnapshot(const TRunSnapshot &Snapshot)
{
    TConvertExecuteUIPackage::ShowSnapshot(Snapshot);
    // The labels are bound only together with pbBatch, so this one check covers them too.
    if (pbBatch == nullptr)
        return;
    pbBatch->setMaximum(Snapshot.Batch.BarMaximum);
    pbBatch->setValue(Snapshot.Batch.BarPosition);
    lblBatchMessage->setText(Snapshot.Batch.Message);
    lblBatchPercent->setText(Snapshot.Batch.Percent);
    lblBatchNotify->setText(Snapshot.Batch.Notify);
}
