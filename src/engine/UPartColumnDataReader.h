// A reader that shows some columns of another reader.
#pragma once

#include "engine/UFilterDataReader.h"

#include <QList>
#include <QStringList>

/// Column i of this reader is the inner reader's column whose index is the decimal text
/// Indexes[i]; the order of the list is the order of the columns.
class TPartColumnDataReader : public TFilterDataReader
{
public:
    /// Raises when an entry of Indexes is not a column index.
    TPartColumnDataReader(TDataReader *Inner, const QStringList &Indexes);

    QString GetFieldName(int Index) override { return FInner->GetFieldName(FColumns.at(Index)); }
    QString GetValue(int Index) override { return FInner->GetValue(FColumns.at(Index)); }
    QString FilteredValue(int Index) override { return FInner->FilteredValue(FColumns.at(Index)); }
    int GetFieldCount() const override { return FColumns.count(); }

private:
    // The index texts read once: rows are read far more often than the selection changes.
    QList<int> FColumns;
};
