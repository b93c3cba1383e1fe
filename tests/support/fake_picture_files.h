// A stand-in for the files and textures of the image record pools: archive entries served from memory, loads that
// arrive at once or when the test says, a request-slot count, texture creation that fails on demand, and counts of
// what was made and freed. Installed for its lifetime; it puts the game's backend back and empties the pools and
// picture caches when it goes.
#pragma once
#include "intermission/pictures/image_record_pool.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FakePictureFiles final : public ImagePoolBackend {
public:
    FakePictureFiles();
    ~FakePictureFiles() override;
    FakePictureFiles(const FakePictureFiles&) = delete;
    FakePictureFiles& operator=(const FakePictureFiles&) = delete;

    // An entry by name, and entry `index` (for loads by index).
    void Put(const std::string& archive, const std::string& entry, std::vector<uint8_t> bytes);
    void PutIndexed(const std::string& archive, int32_t index, std::vector<uint8_t> bytes);

    // Started loads stay pending until Deliver (blocking loads arrive at once).
    bool holdLoads = false;
    // The pending loads whose "archive|entry" contains `part` (all by default).
    void Deliver(const std::string& part = "");
    int freeSlots = 256;
    int failTextures = 0;       // the next n texture creations fail
    bool realTextures = false;  // textures made by the 2D layer (a graphics context is needed)

    int texturesMade = 0;
    int texturesReleased = 0;
    std::vector<std::string> started;  // "archive|entry" of every load, in order
    std::vector<std::string> missing;  // loads of entries nobody put (they arrive without bytes)
    int BuffersHeld() const { return static_cast<int>(buffers_.size()); }
    // Releases every record of the three pools (their textures and kept bytes) and empties the picture caches.
    void ReleaseAll();

    int StartLoad(const char* archive, const char* entry, LoadResult* result) override;
    int LoadNow(const char* archive, const char* entry, int32_t index, LoadResult* result) override;
    void FreeFile(LoadResult* result) override;
    int MakeTexture(std::span<const uint8_t> bytes, TextureGroup* group) override;
    void ReleaseTexture(TextureGroup* group) override;
    void TextureSize(const TextureGroup* group, int n, int32_t& width, int32_t& height) override;
    void WaitLoads() override {}
    int FreeRequestSlots() override { return freeSlots; }

private:
    void Fill(const std::string& key, LoadResult* result);
    std::map<std::string, std::vector<uint8_t>> entries_;
    std::vector<std::pair<std::string, LoadResult*>> pending_;
    std::set<uint8_t*> buffers_;
    std::map<const TextureGroup*, std::pair<int32_t, int32_t>> sizes_;
};

// Installs, for the rest of the program, a fake that holds no entries (each lookup file arrives empty and each
// status picture's load fails as missing), for tests that run the intermission hooks without status-picture archives.
void UseEmptyPictureFiles();

// An 8 x 8 opaque picture of one colour, as a DDS file.
std::vector<uint8_t> SolidPicture(uint8_t r, uint8_t g, uint8_t b);

}  // namespace testsupport
