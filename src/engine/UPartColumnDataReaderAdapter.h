// The owner of the column-subset reader of a source.
#pragma once

#include "engine/UPartColumnDataReader.h"

#include <memory>

/// Holds at most one column-subset reader: each request replaces the one it held.
class TPartColumnDataReaderAdapter
{
public:
    /// A new reader over Inner (not owned) showing the columns Indexes; valid until the next call
    /// or the adapter's end.
    TDataReader *GetReader(TDataReader *Inner, const QStringList &Indexes)
    {
        FReader.reset();
        FReader = std::make_unique<TPartColumnDataReader>(Inner, Indexes);
        return FReader.get();
    }

private:
    std::unique_ptr<TPartColumnDataReader> FReader;
};
