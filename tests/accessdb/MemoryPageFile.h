// A PageFile over pages held in memory, for tests that build structures byte by byte.
#pragma once

#include <accessdb/PageFile.h>

#include <vector>

class MemoryPageFile final : public accessdb::PageFile {
public:
    // Every page starts zero-filled at format.pageSize bytes, and pageCount defaults to one page;
    // format is held by reference, so it must outlive this object.
    explicit MemoryPageFile(const accessdb::Format &format, std::uint32_t pageCount = 1)
        : format_(format), pages_(pageCount, std::vector<std::uint8_t>(format.pageSize, 0))
    {
    }

    const accessdb::Format &format() const override { return format_; }
    std::uint32_t pageCount() const override { return static_cast<std::uint32_t>(pages_.size()); }
    accessdb::PageData page(std::uint32_t number) override
    {
        if (number >= pages_.size())
            throw accessdb::Error("page " + std::to_string(number) + " beyond the end");
        // Each call copies the page as it is now, so later edits made through bytes() do not show
        // in data already handed out.
        return std::make_shared<const std::vector<std::uint8_t>>(pages_[number]);
    }
    const std::string &path() const override { return path_; }

    // Edits a page in place; at() throws std::out_of_range past the end, unlike page(), which
    // throws accessdb::Error.
    std::vector<std::uint8_t> &bytes(std::uint32_t number) { return pages_.at(number); }

private:
    const accessdb::Format &format_;
    std::vector<std::vector<std::uint8_t>> pages_;
    std::string path_ = "memory";
};
