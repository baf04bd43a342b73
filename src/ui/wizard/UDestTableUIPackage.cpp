#include "ui/wizard/UDestTableUIPackage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

// Binds the six controls of the table, load type and update key rows by object name, each with
// FindControlOrRaise.
void TDestTableUIPackage::BindControls(QWidget *Page)
{
    cbbDestTable = FindControlOrRaise<QComboBox>(Page, QStringLiteral("cbbDestTable"));
    btnNewTable = FindControlOrRaise<QAbstractButton>(Page, QStringLiteral("btnNewTable"));
    btnRefreshTables = FindControlOrRaise<QAbstractButton>(Page, QStringLiteral("btnRefreshTables"));
    cbbLoadType = FindControlOrRaise<QComboBox>(Page, QStringLiteral("cbbLoadType"));
    lblUpdateKey = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblUpdateKey"));
    cbbUpdateKey = FindControlOrRaise<QComboBox>(Page, QStringLiteral("cbbUpdateKey"));
}
