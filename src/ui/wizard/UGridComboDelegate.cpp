/*
 * Builds a combo box for each cell edit, fills it from the item callback, shows the cell's text in
 * it and writes the combo's current text back to the model.
 */
#include "ui/wizard/UGridComboDelegate.h"

#include <QComboBox>

TGridComboDelegate::TGridComboDelegate(TItems Items, bool Editable, QObject *Parent)
    : QStyledItemDelegate(Parent), FItems(std::move(Items)), FEditable(Editable)
{
}

QWidget *TGridComboDelegate::createEditor(QWidget *Parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(Parent);
    combo->setObjectName(QStringLiteral("cellEditor"));
    combo->setEditable(FEditable);
    combo->addItems(FItems());
    connect(combo, &QComboBox::activated, this, [this, combo] {
        // The const_cast is needed because createEditor is const while emitting the signals is
        // not; commitData makes the view call setModelData at once.
        auto *self = const_cast<TGridComboDelegate *>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    return combo;
}

void TGridComboDelegate::setEditorData(QWidget *Editor, const QModelIndex &Index) const
{
    auto *combo = static_cast<QComboBox *>(Editor);
    const QString text = Index.data(Qt::EditRole).toString();
    // MatchFixedString ignores letter case, so "id" selects the item "ID". A non-editable combo
    // with no match shows no item, and setModelData then writes empty text.
    const int found = combo->findText(text, Qt::MatchFixedString);
    if (found >= 0)
        combo->setCurrentIndex(found);
    else if (FEditable)
        combo->setEditText(text);
    else
        combo->setCurrentIndex(-1);
}

void TGridComboDelegate::setModelData(QWidget *Editor, QAbstractItemModel *Model, const QModelIndex &Index) const
{
    auto *combo = static_cast<QComboBox *>(Editor);
    Model->setData(Index, combo->currentText(), Qt::EditRole);
}
