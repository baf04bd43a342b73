// A reader that passes another reader's rows through.
#pragma once

#include "engine/UDataReader.h"

/// Forwards every operation to an inner reader (not owned); subclasses change what they need.
class TFilterDataReader : public TDataReader
{
public:
    // Keeps Inner as given; every forwarding method dereferences it without a check, so Inner must
    // be non-null and outlive this reader.
    explicit TFilterDataReader(TDataReader *Inner) : FInner(Inner) {}

    TDataReader *GetInner() const { return FInner; }
    int GetRowIndex() const override { return FInner->GetRowIndex(); }
    QString GetPositionDesc() const override { return FInner->GetPositionDesc(); }
    bool GetStateFlag() const override { return FInner->GetStateFlag(); }
    QString GetDescription() const override;
    void Open() override { FInner->Open(); }
    void Close() override { FInner->Close(); }
    void GotoIndex(int Index) override { FInner->GotoIndex(Index); }
    bool HasNext() override { return FInner->HasNext(); }
    void Next() override { FInner->Next(); }
    QString GetFieldName(int Index) override { return FInner->GetFieldName(Index); }
    QString GetValue(int Index) override { return FInner->GetValue(Index); }
    // GetValue and FilteredValue both go straight to the inner reader, so without an override a
    // row's filtered value is whatever the inner reader filters.
    QString FilteredValue(int Index) override { return FInner->FilteredValue(Index); }
    int GetTotalRows() const override { return FInner->GetTotalRows(); }
    int GetFieldCount() const override { return FInner->GetFieldCount(); }
    QString GetSourceDesc() const override { return FInner->GetSourceDesc(); }
    QString GetBadFileName() const override { return FInner->GetBadFileName(); }

protected:
    // The reader all calls go to; it is not owned, so nothing here deletes it.
    TDataReader *FInner;
};
