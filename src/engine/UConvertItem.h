// The per-item bundle that the session fills and the row converter reads.
#pragma once

#include "engine/UBadFileCreator.h"
#include "engine/UPartColumnDataReaderAdapter.h"

#include <memory>

class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TDataReader;
class TDataWriter;
class TDBConvertObjectFactory;
class TDestOptions;
class TPartRowDataReader;
class TSourceOptions;
class TUniDBReader;

/// One object reused for every item of a session: the item's options (not owned), the reader
/// and writer that `Prepare` builds from them (owned), and the bad-file writer.
class TConvertItem
{
public:
    TConvertItem();
    virtual ~TConvertItem();

    TSourceOptions *SourceOptions = nullptr;
    TDestOptions *DestOptions = nullptr;
    TConvertRowsSelectOptions *RowsSelectOptions = nullptr;
    TConvertMiscOptions *MiscOptions = nullptr;

    /// The factories of the two sides (not owned).
    void SetConvertObjectFactories(TDBConvertObjectFactory *Source, TDBConvertObjectFactory *Dest);

    /// Builds the reader from the source options and, unless a later item of a many-into-one run
    /// keeps the first item's, the writer from the destination options; applies the row window
    /// and lets the writer read the source's structure and sample rows.
    virtual void Prepare();
    /// Binds the bad-file writer to the open reader; raises when the reader has more columns
    /// than the writer.
    virtual void DoAfterDataReaderOpen();
    /// False when the destination takes no rows ("Struct Only").
    virtual bool CanConvert() const;
    /// The errors allowed before the run stops; 0 or less: no limit.
    int GetMaxErrorCount() const;

    TDataReader *GetReader() const { return FReader; }
    TDataWriter *GetWriter() const { return FWriter; }
    TBadFileCreator *GetBadFileCreator() { return &FBadFileCreator; }
    /// Many source items into one destination table, through one writer.
    bool IsManyToOne() const;
    bool IsFirstItem() const;
    bool IsLastItem() const;

protected:
    /// For items that build their reader and writer otherwise (neither owned).
    void SetReader(TDataReader *Reader) { FReader = Reader; }
    void SetWriter(TDataWriter *Writer) { FWriter = Writer; }

private:
    void PrepareReader();
    void PrepareWriter();
    void ApplyRowWindow();

    TDBConvertObjectFactory *FSourceFactory = nullptr;
    TDBConvertObjectFactory *FDestFactory = nullptr;
    std::unique_ptr<TUniDBReader> FDBReader;
    TPartColumnDataReaderAdapter FColumnAdapter;
    std::unique_ptr<TPartRowDataReader> FRowReader;
    std::unique_ptr<TDataWriter> FOwnedWriter;
    TDataReader *FReader = nullptr;
    TDataWriter *FWriter = nullptr;
    TBadFileCreator FBadFileCreator;
};
