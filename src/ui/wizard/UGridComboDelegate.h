// A drop-down list as the in-cell editor of a grid column.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

/// Edits a cell's text with a combo box whose items are asked for each time it opens (so the
/// list follows the destination table). A choice is committed as soon as it is made, so the
/// grid learns of it without the user leaving the cell. Editable combos also take typed text.
class TGridComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using TItems = std::function<QStringList()>;

    TGridComboDelegate(TItems Items, bool Editable, QObject *Parent);

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;
    void setEditorData(QWidget *Editor, const QModelIndex &Index) const override;
    void setModelData(QWidget *Editor, QAbstractItemModel *Model, const QModelIndex &Index) const override;

private:
    TItems FItems;
    bool FEditable;
};
