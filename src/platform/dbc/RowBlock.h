// Rows of a result read from the database in one go.
#pragma once

#include <QVariant>
#include <QVector>

#include <exception>
#include <vector>

namespace dbc {

class ProviderStatement;

/// A block of rows of a statement's result, read in chunks of the query's fetch size. The block
/// keeps the storage of the rows it held before, so that reading it again reuses their values'
/// storage.
struct RowBlock
{
    /// The first `count` entries are the rows read; entries past them are spare storage.
    std::vector<QVector<QVariant>> rows;
    size_t count = 0;
    /// The statement had no row left after these.
    bool ended = false;
    /// The failure that stopped the reading after `count` rows; null when none did.
    std::exception_ptr error;

    /// Reads chunks of `chunkRows` rows (one chunk of everything left when it is negative) from
    /// `statement` until the statement ends or fails, or after a chunk that brings the block to
    /// `minRows` rows or `maxBytes` bytes of text and binary values (by default after one chunk).
    /// A failure is kept in `error` rather than raised, so that a block read on another thread
    /// hands it to the thread that uses the block.
    void fill(ProviderStatement &statement, int chunkRows, size_t minRows = 0, qsizetype maxBytes = 0);
    /// Forgets the rows and their storage.
    void clear();
};

} // namespace dbc
