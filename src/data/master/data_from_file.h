// The archive entry fetcher: reads one archive entry at a time through the file layer and keeps a copy that stays
// valid until the next request. States: 1 idle, 3 requested, 4 ready, 5 copied, 6 failed.
#pragma once
#include <cstdint>

#include "app/files/file_loader.h"

namespace util {

// How a request reads: 0 when the read was accepted.
class BaseOfTypeDoPrimitive {
public:
    virtual int ReadByName(const char* path, const char* entryName, LoadResult* result);
    virtual int ReadByIndex(const char* path, int32_t entryIndex, LoadResult* result);
    virtual ~BaseOfTypeDoPrimitive() = default;
};

}  // namespace util

namespace rask::mt {

class DataFromFile {
public:
    enum : int32_t { kIdle = 1, kRequested = 3, kReady = 4, kCopied = 5, kFailed = 6 };

    static DataFromFile* Instance();
    // The soft reset's teardown: frees the buffer; the next Instance is fresh.
    static void Destroy();
    virtual ~DataFromFile();

    // Kind 1 asynchronous, 2 blocking (by entry number; by name it is asynchronous as well).
    // The entry "ID%05d.DDS" of the image package.
    bool RequestById(int32_t id, int32_t kind);
    // Entry `entryIndex` of an archive; false for a null path.
    bool RequestData(const char* path, int32_t entryIndex, int32_t kind);
    // Entry `entryIndex` of encyclopedia pack 0..3 of the current language; false for any other pack.
    bool RequestEncyclopediaEntry(int32_t pack, int32_t entryIndex, int32_t kind);

    // In state 3: state 4 and true once the file layer is no longer busy.
    bool PollRequested();
    bool IsIdle() const;
    // In state 4: takes the data into the own buffer (state 5); an empty entry fails (state 6).
    bool CopyLoadedData();
    // The own buffer in state 5, else null.
    const uint8_t* GetLoadedData() const;
    // The own buffer's size in state 5, else 0: after a smaller entry than an earlier one it is larger than the
    // data, the rest zero.
    uint64_t GetLoadedSize() const;
    // The last entry's own length in state 5, else 0: what readers bound themselves by.
    uint64_t GetLoadedLength() const;
    int32_t GetState() const { return state_; }

private:
    DataFromFile() = default;
    bool Request(const char* path, int32_t kind, const char* entryName, int32_t entryIndex);
    void ReleaseLayerBuffer();

    const char* path_ = nullptr;
    int32_t state_ = kIdle;
    uint8_t* buffer_ = nullptr;
    uint64_t bufferSize_ = 0;
    uint64_t loadedLength_ = 0;
    LoadResult result_{};
    util::BaseOfTypeDoPrimitive* strategy_ = nullptr;
    int32_t kind_ = 1;
};

// The image package of the id-named entries ("Data\MtData\bgdata.cpk"); null means none.
void SetImagePackagePath(const char* path);
const char* GetImagePackagePath();

}  // namespace rask::mt

// "JPN", "EN", "HG", "TWN", "HK" for language keys 1, 2, 3, 5, 6; null otherwise.
const char* GetLanguageFolderName(int32_t languageKey);
// folder + language folder + "\" + name in one static text (overwritten by the next call); null when the key has
// no folder.
const char* MakeLanguagePackPath(int32_t languageKey, const char* folder, const char* name);
// The language key of the current language index 0..4 (1, 2, 3, 5, 6). Any other index: a diagnostic on standard
// output, the key stays 10, false.
bool GetZukanLanguageKey(int32_t& key);
// "CommonData\MtData" + "\" + language folder + "\" + name (or "\" + name without a folder) in one static
// 1025-byte text, overwritten by the next call; null when longer than 1024 characters.
const char* MakeMtDataPath(const char* name);
const char* GetLanguageStringsPath();
const char* GetEncyclopediaDataPath();
inline constexpr const char* kMasterDataPath = "CommonData\\MtData\\rpw_data.cpk";
