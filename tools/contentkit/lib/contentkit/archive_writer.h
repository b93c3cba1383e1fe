// Writer of the archive container (platform/fs/archive_format.h): entries with an index and a name, each stored
// enciphered with the data key.
#pragma once
#include "app/files/data_key.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

class ArchiveWriter {
public:
    // Adds an entry under the index one past the largest so far (0 for the first).
    void Add(std::string name, std::vector<uint8_t> bytes);
    void AddWithIndex(int32_t index, std::string name, std::vector<uint8_t> bytes);
    std::size_t Count() const { return entries_.size(); }

    // The archive image, entries enciphered with `key`. False (with a message) for an empty or too long name, a
    // name with a zero byte, two names equal ignoring case and slash kind, a negative or repeated index, or an
    // entry of 4 GiB or more.
    bool Build(std::vector<uint8_t>& out, std::string& error, std::string_view key = DataKey()) const;
    // Builds and writes the image to `path` ('/' separated), creating its folders.
    bool WriteFile(const std::string& path, std::string& error, std::string_view key = DataKey()) const;

private:
    struct Entry {
        int32_t index;
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> entries_;
    int32_t nextIndex_ = 0;
};

// Writes `bytes` to `path`, creating its folders; false (with a message) on failure.
bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace contentkit
