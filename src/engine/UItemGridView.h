// The grid of items a batch outputer fills, as the window code binds it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// One row per session item; the window code implements it over its own grid control. A column
/// holds plain text, a button with a caption, or a choice from a list of texts.
class TItemGridView
{
public:
    enum class TColumnKind { Text, Button, List };
    /// The colour of a cell as 0xRRGGBB, or none for the grid's own colour.
    using TCellColor = std::function<std::optional<unsigned>(int Row, int Column)>;

    virtual ~TItemGridView() = default;
    virtual int GetRowCount() const = 0;
    virtual QString GetCellText(int Row, int Column) const = 0;
    /// For a list column, the text of the chosen item.
    virtual void SetCellText(int Row, int Column, const QString &Text) = 0;
    virtual TColumnKind GetColumnKind(int Column) const = 0;
    virtual QStringList GetListItems(int Column) const = 0;
    virtual void SetListItems(int Column, const QStringList &Items) = 0;
    /// Chooses item Index of a list column's items in a cell.
    virtual void SetCellListIndex(int Row, int Column, int Index) = 0;
    /// Installs the callback the grid asks for cell colours; an empty one removes it.
    virtual void SetCellColor(TCellColor Callback) = 0;
};
