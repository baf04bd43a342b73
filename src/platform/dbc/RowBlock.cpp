/*
 * Fills a block with a statement's rows, fetching into row vectors left from earlier fills before
 * appending new ones. It stops on a chunk boundary once the row or byte target is met, or at the
 * statement's end, or on a failure that it stores rather than raises. `clear` drops that storage
 * too.
 */
#include "RowBlock.h"

#include "ProviderStatement.h"

namespace dbc {

namespace {

// What a row's text and binary values take; other values are small.
qsizetype payloadBytes(const QVector<QVariant> &row)
{
    qsizetype bytes = 0;
    for (const QVariant &value : row) {
        switch (value.typeId()) {
        case QMetaType::QString:
            bytes += static_cast<const QString *>(value.constData())->size() * 2;
            break;
        case QMetaType::QByteArray:
            bytes += static_cast<const QByteArray *>(value.constData())->size();
            break;
        default:
            break;
        }
    }
    return bytes;
}

} // namespace

void RowBlock::fill(ProviderStatement &statement, int chunkRows, size_t minRows, qsizetype maxBytes)
{
    count = 0;
    ended = false;
    error = nullptr;
    qsizetype bytes = 0;
    try {
        for (;;) {
            if (count == rows.size())
                rows.emplace_back();
            if (!statement.fetch(rows[count])) {
                ended = true;
                return;
            }
            ++count;
            // Bytes are only counted when a row target is given; with minRows 0, count >= minRows
            // already holds after the first chunk.
            if (minRows > 0)
                bytes += payloadBytes(rows[count - 1]);
            const bool chunkDone = chunkRows >= 0 && count % static_cast<size_t>(chunkRows) == 0;
            // With chunkRows 25 and minRows 1024, the block stops at 1025 rows, the first multiple
            // of 25 past 1024, unless it reaches maxBytes at an earlier chunk end.
            if (chunkDone && (count >= minRows || bytes >= maxBytes))
                return;
        }
    } catch (...) {
        error = std::current_exception();
    }
}

void RowBlock::clear()
{
    rows.clear();
    count = 0;
    ended = false;
    error = nullptr;
}

} // namespace dbc
