// A reader that shows a window of another reader's rows.
#pragma once

#include "engine/UFilterDataReader.h"

/// Row 1 of this reader is the inner reader's row Start; at most Count rows are shown. The end
/// of the window is enforced by the row converter, which compares the row index with
/// `GetTotalRows`.
class TPartRowDataReader : public TFilterDataReader
{
public:
    TPartRowDataReader(TDataReader *Inner, int Start, int Count)
        : TFilterDataReader(Inner), FStart(Start), FCount(Count)
    {
    }

    int GetRowIndex() const override { return FInner->GetRowIndex() - (FStart - 1); }
    void GotoIndex(int Index) override { FInner->GotoIndex(Index + FStart - 1); }
    int GetTotalRows() const override;

private:
    int FStart;
    int FCount;
};
