#include "storage/RollbackJournal.h"

#include <accessdb/Bytes.h>
#include <accessdb/Error.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <unistd.h>
#include <utility>

namespace accessdb {

namespace {
constexpr std::array<std::uint8_t, 8> marker = {'Q', 'M', 'J', 'R', 'N', 'L', 0x01, 0x00};
constexpr std::size_t headerSize = 32;
constexpr std::size_t recordHeaderSize = 8; // page number, checksum

void putU32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void putU64(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint64_t value)
{
    putU32(bytes, at, static_cast<std::uint32_t>(value));
    putU32(bytes, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Seeded, in four independent lanes of 64-bit words so that a page costs little; it only has
// to tell a complete record of this transaction from anything else.
std::uint32_t checksum(std::uint32_t seed, std::span<const std::uint8_t> bytes)
{
    constexpr std::uint64_t prime = 0x100000001B3ull;
    std::uint64_t lanes[4] = {0xCBF29CE484222325ull ^ seed, 0x84222325CBF29CE4ull ^ seed, 0x9E3779B97F4A7C15ull ^ seed,
                              0xC2B2AE3D27D4EB4Full ^ seed};
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32)
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + at + 8 * lane, 8);
            lanes[lane] = (lanes[lane] ^ word) * prime;
        }
    std::uint64_t hash = lanes[0] ^ (lanes[1] << 1) ^ (lanes[2] << 2) ^ (lanes[3] << 3);
    for (; at < bytes.size(); ++at)
        hash = (hash ^ bytes[at]) * prime;
    hash ^= hash >> 29;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint32_t recordChecksum(std::uint32_t salt, std::uint32_t page, std::span<const std::uint8_t> bytes)
{
    return checksum(salt ^ (page * 2654435761u), bytes);
}

struct Header {
    std::uint32_t salt = 0;
    std::uint32_t pageSize = 0;
    std::uint64_t databaseSize = 0;
};

// The header of a hot journal from its first bytes; nothing for an empty, torn or foreign one.
std::optional<Header> parseHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != headerSize || !std::equal(marker.begin(), marker.end(), bytes.begin()))
        return std::nullopt;
    const ByteView view(bytes.data(), bytes.size());
    if (view.u32(24) != checksum(0, std::span(bytes).first(24)))
        return std::nullopt;
    return Header{view.u32(8), view.u32(12), view.u64(16)};
}

std::optional<Header> readHeader(const PosixFile &journal)
{
    std::vector<std::uint8_t> bytes(headerSize);
    bytes.resize(journal.readAt(0, bytes));
    return parseHeader(bytes);
}

// Writes back every complete record of the transaction and cuts the file to its old size.
void restore(const PosixFile &journal, const Header &header, PosixFile &database)
{
    std::vector<std::uint8_t> record(recordHeaderSize + header.pageSize);
    for (std::uint64_t at = headerSize;; at += record.size()) {
        if (journal.readAt(at, record) != record.size())
            break;
        const ByteView view(record.data(), record.size());
        const std::uint32_t page = view.u32(0);
        const auto bytes = std::span<const std::uint8_t>(record).subspan(recordHeaderSize);
        if (view.u32(4) != recordChecksum(header.salt, page, bytes))
            break;
        if (std::uint64_t(page) * header.pageSize < header.databaseSize)
            database.writeAt(std::uint64_t(page) * header.pageSize, bytes);
    }
    database.truncate(header.databaseSize);
    database.sync();
}
} // namespace

std::filesystem::path RollbackJournal::pathFor(const std::filesystem::path &database)
{
    return database.string() + "-journal";
}

bool RollbackJournal::playBack(const std::filesystem::path &journal, PosixFile &database, std::uint32_t pageSize)
{
    std::error_code error;
    if (!std::filesystem::exists(journal, error))
        return false;
    const PosixFile file(journal, false);
    const std::optional<Header> header = readHeader(file);
    if (!header)
        return false;
    if (header->pageSize != pageSize)
        throw Error(journal.string() + ": the journal's page size does not match the database's");
    restore(file, *header, database);
    return true;
}

bool RollbackJournal::isHot(const std::filesystem::path &journal)
{
    const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        throw Error(journal.string() + ": cannot read the journal: " + std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes(headerSize);
    const ssize_t read = ::pread(fd, bytes.data(), bytes.size(), 0);
    const int readError = errno;
    ::close(fd);
    if (read < 0)
        throw Error(journal.string() + ": cannot read the journal: " + std::strerror(readError));
    bytes.resize(static_cast<std::size_t>(read));
    return parseHeader(bytes).has_value();
}

RollbackJournal::RollbackJournal(const std::filesystem::path &database, std::uint32_t pageSize)
    : pageSize_(pageSize), file_(std::make_unique<PosixFile>(pathFor(database), true))
{
    file_->truncate(0);
    syncDirectory(database.parent_path());
    std::random_device seed;
    salt_ = seed();
}

RollbackJournal::~RollbackJournal()
{
    if (onDisk() || hotOnDisk())
        return;
    const std::filesystem::path path = file_->path();
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// A commit written on another thread that failed may have left the file hot while this object
// already holds the next transaction; the file itself tells. Unreadable counts as hot.
bool RollbackJournal::hotOnDisk() const
{
    try {
        return readHeader(*file_).has_value();
    } catch (const Error &) {
        return true;
    }
}

std::vector<std::uint8_t> RollbackJournal::header() const
{
    std::vector<std::uint8_t> bytes(headerSize, 0);
    std::copy(marker.begin(), marker.end(), bytes.begin());
    putU32(bytes, 8, salt_);
    putU32(bytes, 12, pageSize_);
    putU64(bytes, 16, databaseSize_);
    putU32(bytes, 24, checksum(0, std::span(bytes).first(24)));
    return bytes;
}

void RollbackJournal::begin(std::uint64_t databaseSize)
{
    ++salt_; // records of the transaction before can no longer pass as this one's
    databaseSize_ = databaseSize;
    pending_ = header();
    written_ = 0;
}

void RollbackJournal::add(std::uint32_t page, std::span<const std::uint8_t> original)
{
    const std::size_t at = pending_.size();
    pending_.resize(at + recordHeaderSize + original.size());
    putU32(pending_, at, page);
    putU32(pending_, at + 4, recordChecksum(salt_, page, original));
    std::memcpy(pending_.data() + at + recordHeaderSize, original.data(), original.size());
}

void RollbackJournal::sync()
{
    if (pending_.empty())
        return; // all on disk since the last sync
    file_->writeAt(written_, pending_);
    written_ += pending_.size();
    pending_.clear();
    file_->sync();
}

RollbackJournal::Records RollbackJournal::takeRecords()
{
    Records records{written_, std::exchange(pending_, {})};
    written_ += records.bytes.size();
    return records;
}

void RollbackJournal::writeRecords(const Records &records) const
{
    if (records.bytes.empty())
        return;
    file_->writeAt(records.offset, records.bytes);
    file_->sync();
}

void RollbackJournal::playBackInto(PosixFile &database)
{
    if (!onDisk())
        return;
    restore(*file_, Header{salt_, pageSize_, databaseSize_}, database);
}

// Zeroing the header costs one small write; truncating would change the file's size, and the
// next transaction's flush would then have to write that too.
void RollbackJournal::finish()
{
    if (onDisk())
        zeroHeader();
    begin(databaseSize_);
}

// Unflushed, the zeroed header could be lost with the power, and the journal would play the
// committed transaction back: a commit reported as durable would be undone.
void RollbackJournal::zeroHeader() const
{
    file_->writeAt(0, std::vector<std::uint8_t>(headerSize, 0));
    file_->sync();
}

} // namespace accessdb
