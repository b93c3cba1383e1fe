/*
 * Feeds the image pools from archive entries in memory and counts what passes through. StartLoad
 * and LoadNow both build a key, log it and end in Fill, though a held StartLoad waits in
 * `pending_` until Deliver. Fill hands out heap buffers tracked in `buffers_`, which FreeFile or
 * the destructor deletes. Textures are either made by the real loader or reduced to a size
 * remembered for each group.
 */
#include "support/fake_picture_files.h"

#include "contentkit/dds_writer.h"

#include "intermission/pictures/status_pictures.h"

#include <cstring>

namespace testsupport {

namespace {

std::string Key(const char* archive, const std::string& entry) { return std::string(archive) + "|" + entry; }

// Reads little-endian, so bytes 40 01 00 00 (hex) give 320. Input too short for four bytes at `at`
// gives 0.
uint32_t Le32(std::span<const uint8_t> bytes, std::size_t at) {
    return bytes.size() >= at + 4 ? uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
                                        uint32_t{bytes[at + 3]} << 24
                                  : 0;
}

}  // namespace

FakePictureFiles::FakePictureFiles() {
    ResetImagePools();
    ResetCharacterPicturesForTest();
    ResetRobotPicturesForTest();
    SetImagePoolBackend(this);
}

void FakePictureFiles::ReleaseAll() {
    for (ImageRecordPool* pool : {&GetStatusPicturePool(), &GetNameEntryImagePool(), &GetFixedImagePool()}) {
        for (int i = 0; i < pool->Count(); ++i) pool->Release(i);
    }
    ResetImagePools();
    ResetCharacterPicturesForTest();
    ResetRobotPicturesForTest();
}

FakePictureFiles::~FakePictureFiles() {
    // Records are released while this object is still the installed backend; only then is it
    // detached, and buffers nobody gave back are deleted last.
    ReleaseAll();
    ResetImagePools();
    ResetCharacterPicturesForTest();
    ResetRobotPicturesForTest();
    SetImagePoolBackend(nullptr);
    for (uint8_t* buffer : buffers_) delete[] buffer;
}

void FakePictureFiles::Put(const std::string& archive, const std::string& entry, std::vector<uint8_t> bytes) {
    entries_[Key(archive.c_str(), entry)] = std::move(bytes);
}

void FakePictureFiles::PutIndexed(const std::string& archive, int32_t index, std::vector<uint8_t> bytes) {
    // Indexed entries share the map with named ones under "#" and the number, such as
    // "archive|#3". LoadNow builds the same key when `entry` is null.
    entries_[Key(archive.c_str(), "#" + std::to_string(index))] = std::move(bytes);
}

void FakePictureFiles::Fill(const std::string& key, LoadResult* result) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        // A missing entry still completes: `done` becomes 1 with size 0 and a null buffer.
        missing.push_back(key);
        result->size = 0;
        result->buffer = nullptr;
    } else {
        const std::vector<uint8_t>& bytes = found->second;
        // An empty entry gets a one-byte buffer, so its pointer is not null and it stays distinct
        // from a missing one.
        result->buffer = new uint8_t[bytes.empty() ? 1 : bytes.size()];
        if (!bytes.empty()) std::memcpy(result->buffer, bytes.data(), bytes.size());
        buffers_.insert(result->buffer);
        result->size = static_cast<uint32_t>(bytes.size());
        result->storedSize = result->size;
    }
    result->done = 1;
}

int FakePictureFiles::StartLoad(const char* archive, const char* entry, LoadResult* result) {
    // A refused load is not logged and leaves `result` untouched. Loads do not use up `freeSlots`;
    // the test sets it.
    if (freeSlots <= 0) return -1;
    const std::string key = Key(archive, entry);
    started.push_back(key);
    *result = LoadResult{};
    if (holdLoads) {
        // The raw pointer is kept, so `result` must stay valid until Deliver fills it.
        pending_.emplace_back(key, result);
        return 0;
    }
    Fill(key, result);
    return 0;
}

// Ignores both `holdLoads` and `freeSlots`.
int FakePictureFiles::LoadNow(const char* archive, const char* entry, int32_t index, LoadResult* result) {
    const std::string key = Key(archive, entry != nullptr ? std::string(entry) : "#" + std::to_string(index));
    started.push_back(key);
    *result = LoadResult{};
    Fill(key, result);
    return 0;
}

void FakePictureFiles::Deliver(const std::string& part) {
    std::vector<std::pair<std::string, LoadResult*>> kept;
    for (auto& [key, result] : pending_) {
        // An empty `part` is found in every key, so the default delivers everything; the rest stay
        // pending in their order.
        if (key.find(part) != std::string::npos) {
            Fill(key, result);
        } else {
            kept.emplace_back(key, result);
        }
    }
    pending_ = std::move(kept);
}

void FakePictureFiles::FreeFile(LoadResult* result) {
    if (result == nullptr || result->buffer == nullptr) return;
    // Only buffers handed out by Fill are deleted, each once; any other pointer is just cleared.
    if (buffers_.erase(result->buffer) != 0) delete[] result->buffer;
    result->buffer = nullptr;
}

int FakePictureFiles::MakeTexture(std::span<const uint8_t> bytes, TextureGroup* group) {
    // Takes effect before the choice of real or fake textures: with 2 set, two calls fail and the
    // third goes on.
    if (failTextures > 0) {
        --failTextures;
        group->count = 1;  // a group whose texture could not be made
        return -1;
    }
    if (realTextures) {
        const int made = LoadTextureGroupFromMemory(bytes.data(), bytes.size(), group);
        if (made == 0) ++texturesMade;
        return made;
    }
    group->count = 1;
    group->textures = nullptr;
    // A DDS file holds its height at byte 12 and its width at byte 16; the pair is stored width
    // first. The group's address is the key, so the size is found only through the same object.
    sizes_[group] = {static_cast<int32_t>(Le32(bytes, 16)), static_cast<int32_t>(Le32(bytes, 12))};
    ++texturesMade;
    return 0;
}

void FakePictureFiles::ReleaseTexture(TextureGroup* group) {
    if (realTextures) {
        if (group->textures != nullptr) ++texturesReleased;
        ReleaseTextureGroup(group);
        return;
    }
    // Releasing an unknown or already released group is not counted.
    if (sizes_.erase(group) != 0) ++texturesReleased;
    group->count = 0;
}

void FakePictureFiles::TextureSize(const TextureGroup* group, int n, int32_t& width, int32_t& height) {
    if (realTextures) {
        TextureGroup::GetSize(group, n, width, height);
        return;
    }
    const auto found = sizes_.find(group);
    width = found != sizes_.end() ? found->second.first : 0;
    height = found != sizes_.end() ? found->second.second : 0;
}

void UseEmptyPictureFiles() {
    static FakePictureFiles* empty = nullptr;  // kept for the program: its pools outlive every test
    if (empty == nullptr) empty = new FakePictureFiles();
    // Installed again on each call, because the destructor of another fake sets the backend to
    // null.
    SetImagePoolBackend(empty);
}

std::vector<uint8_t> SolidPicture(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    // 64 pixels of 4 bytes make the 256 bytes of an 8 x 8 picture.
    for (int k = 0; k < 64; ++k) rgba.insert(rgba.end(), {r, g, b, 255});
    return contentkit::WriteDdsRgba8(8, 8, rgba);
}

}  // namespace testsupport
