/*
 * Fetches one archive entry at a time through the file layer and keeps a private copy of its
 * bytes. The public request calls work out a path and an entry, then meet in one shared request
 * step that picks the asynchronous or blocking reader and moves the state on. An asynchronous
 * request has to be polled until the file layer is no longer busy, then copied; a blocking read by
 * number is ready for the copy at once. The getters go by the state, so they give nothing before
 * that copy. The free functions at the end build language-dependent paths in static texts.
 */
#include "data/master/data_from_file.h"

#include "app/progress/language_index.h"
#include "platform/os/log_sink.h"

#include <cstdio>
#include <cstring>

namespace util {

// The base refuses both kinds of read, so a reader that overrides neither makes the request fail.
int BaseOfTypeDoPrimitive::ReadByName(const char*, const char*, LoadResult*) { return 1; }
int BaseOfTypeDoPrimitive::ReadByIndex(const char*, int32_t, LoadResult*) { return 1; }

}  // namespace util

namespace {

class AsyncReads final : public util::BaseOfTypeDoPrimitive {
public:
    int ReadByName(const char* path, const char* name, LoadResult* result) override {
        return TryStartLoadByName(path, name, result) == 0 ? 0 : 1;
    }
    int ReadByIndex(const char* path, int32_t index, LoadResult* result) override {
        return TryStartLoadByIndex(path, index, result) == 0 ? 0 : 1;
    }
};

// Blocks for reads by number; a read by name is merely started, which is why Request has to wait
// for it under kind 2 too.
class BlockingReads final : public util::BaseOfTypeDoPrimitive {
public:
    int ReadByName(const char* path, const char* name, LoadResult* result) override {
        return TryStartLoadByName(path, name, result) == 0 ? 0 : 1;
    }
    int ReadByIndex(const char* path, int32_t index, LoadResult* result) override {
        return LoadFileByIndex(path, index, result) == 0 ? 0 : 1;
    }
};

AsyncReads g_asyncReads;
BlockingReads g_blockingReads;
rask::mt::DataFromFile* g_dataFromFile = nullptr;
const char* g_imagePackagePath = "Data\\MtData\\bgdata.cpk";

constexpr const char* kEncyclopediaPacks[4] = {"MtZkn_Pt.cpk", "MtZkn_Rt.cpk", "MtZkn_KW.cpk", "MtZkn_Nm.cpk"};
// Indexed by the language index: index 3 gives key 5, as there is no key 4. Each key here has a
// folder name, which MakeMtDataPath relies on when it prints that name unchecked.
constexpr int32_t kLanguageKeys[5] = {1, 2, 3, 5, 6};

}  // namespace

namespace rask::mt {

void SetImagePackagePath(const char* path) { g_imagePackagePath = path; }
const char* GetImagePackagePath() { return g_imagePackagePath; }

DataFromFile* DataFromFile::Instance() {
    if (g_dataFromFile == nullptr) {
        g_dataFromFile = new DataFromFile();
        // Set at creation because Request calls through this pointer, and a kind other than 1 or 2
        // does not choose a reader there.
        g_dataFromFile->strategy_ = &g_asyncReads;
    }
    return g_dataFromFile;
}

void DataFromFile::Destroy() {
    delete g_dataFromFile;
    g_dataFromFile = nullptr;
}

DataFromFile::~DataFromFile() {
    state_ = kFailed;
    delete[] buffer_;
    ReleaseLayerBuffer();
}

void DataFromFile::ReleaseLayerBuffer() {
    if (result_.buffer != nullptr) FreeLoadResult(&result_);
    // Clearing the result keeps a second release from freeing the same buffer again.
    result_ = LoadResult{};
}

bool DataFromFile::Request(const char* path, int32_t kind, const char* entryName, int32_t entryIndex) {
    kind_ = kind;
    if (kind == 1) strategy_ = &g_asyncReads;
    if (kind == 2) strategy_ = &g_blockingReads;
    // The read still under way was handed result_, so a new request is turned away before that
    // result is released or reused.
    if (state_ == kRequested) return false;
    path_ = path;
    ReleaseLayerBuffer();
    const int read = entryName != nullptr ? strategy_->ReadByName(path, entryName, &result_)
                                          : strategy_->ReadByIndex(path, entryIndex, &result_);
    if (read != 0) {
        state_ = kFailed;
        return false;
    }
    // A read by name is asynchronous whatever the kind.
    if (kind == 1 || (kind == 2 && entryName != nullptr)) state_ = kRequested;
    else if (kind == 2) state_ = kReady;
    return true;
}

bool DataFromFile::RequestById(int32_t id, int32_t kind) {
    if (g_imagePackagePath == nullptr) return false;
    char name[32];
    // Id 42 gives "ID00042.DDS". Five digits is a minimum, so 123456 gives "ID123456.DDS"; even
    // the longest int fits in the 32 bytes.
    std::snprintf(name, sizeof name, "ID%05d.DDS", id);
    return Request(g_imagePackagePath, kind, name, 0);
}

bool DataFromFile::RequestData(const char* path, int32_t entryIndex, int32_t kind) {
    if (path == nullptr) return false;
    return Request(path, kind, nullptr, entryIndex);
}

bool DataFromFile::RequestEncyclopediaEntry(int32_t pack, int32_t entryIndex, int32_t kind) {
    if (pack < 0 || pack > 3) return false;
    int32_t key = 10;
    const char* path = nullptr;
    // Static because Request keeps the pointer in path_ after this call returns.
    static char fixedPath[64];
    // Pack 0 under key 2 gives "CommonData\MtData\EN\MtZkn_Pt.cpk"; without a usable language the
    // fallback below leaves out the folder.
    if (GetZukanLanguageKey(key)) path = MakeLanguagePackPath(key, "CommonData\\MtData\\", kEncyclopediaPacks[pack]);
    if (path == nullptr) {
        std::snprintf(fixedPath, sizeof fixedPath, "CommonData\\MtData\\%s", kEncyclopediaPacks[pack]);
        path = fixedPath;
    }
    return RequestData(path, entryIndex, kind);
}

bool DataFromFile::PollRequested() {
    // Tells only that the layer has finished, not that it delivered data; a read that left nothing
    // behind is found by CopyLoadedData.
    if (state_ != kRequested || IsFileLoadBusy() != 0) return false;
    state_ = kReady;
    return true;
}

bool DataFromFile::IsIdle() const {
    // State 4 does not count as idle, since its data still waits to be copied.
    return IsFileLoadBusy() == 0 && (state_ == kIdle || state_ == kCopied || state_ == kFailed);
}

bool DataFromFile::CopyLoadedData() {
    if (state_ != kReady) return false;
    const uint64_t length = result_.size;
    if (length == 0 || result_.buffer == nullptr) {
        ReleaseLayerBuffer();
        state_ = kFailed;
        return false;
    }
    // The buffer grows but does not shrink. After a 100-byte entry, a 40-byte one reuses it: bytes
    // 40 to 99 are zeroed, GetLoadedSize gives 100 and GetLoadedLength 40.
    if (bufferSize_ < length) {
        delete[] buffer_;
        buffer_ = new uint8_t[length];
        bufferSize_ = length;
    } else {
        std::memset(buffer_, 0, bufferSize_);
    }
    std::memcpy(buffer_, result_.buffer, length);
    loadedLength_ = length;
    ReleaseLayerBuffer();
    state_ = kCopied;
    return true;
}

const uint8_t* DataFromFile::GetLoadedData() const { return state_ == kCopied ? buffer_ : nullptr; }
uint64_t DataFromFile::GetLoadedSize() const { return state_ == kCopied ? bufferSize_ : 0; }
uint64_t DataFromFile::GetLoadedLength() const { return state_ == kCopied ? loadedLength_ : 0; }

}  // namespace rask::mt

const char* GetLanguageFolderName(int32_t languageKey) {
    switch (languageKey) {
        case 1: return "JPN";
        case 2: return "EN";
        case 3: return "HG";
        case 5: return "TWN";
        case 6: return "HK";
        default: return nullptr;
    }
}

const char* MakeLanguagePackPath(int32_t languageKey, const char* folder, const char* name) {
    static char path[1025];
    const char* language = GetLanguageFolderName(languageKey);
    if (language == nullptr || folder == nullptr || name == nullptr) return nullptr;
    const int written = std::snprintf(path, sizeof path, "%s%s\\%s", folder, language, name);
    // snprintf returns the length the whole text needs, so a path cut short is refused; 1024
    // characters still fit beside the terminator.
    return written >= 0 && static_cast<std::size_t>(written) < sizeof path ? path : nullptr;
}

bool GetZukanLanguageKey(int32_t& key) {
    // Key 10 has no folder name, so a caller that ignores the result gets null from
    // GetLanguageFolderName.
    key = 10;
    const int index = GetLanguageIndex();
    if (index < 0 || index > 4) {
        plat::os::LogOut("\n<ERROR> : zukan.language_type(%d) が、期待したデータでは無い\n", index);
        return false;
    }
    key = kLanguageKeys[index];
    return true;
}

const char* MakeMtDataPath(const char* name) {
    static char path[1025];
    std::memset(path, 0, sizeof path);
    if (name == nullptr) return nullptr;
    char middle[32] = "\\";
    int32_t key = 10;
    if (GetZukanLanguageKey(key)) std::snprintf(middle, sizeof middle, "\\%s\\", GetLanguageFolderName(key));
    // For "rpw_jstr.cpk" under key 1 this is 17 + 5 + 12 = 34. The length is checked before
    // printing, and the printed length must then match it.
    const std::size_t expected = std::strlen("CommonData\\MtData") + std::strlen(middle) + std::strlen(name);
    if (expected > 1024) return nullptr;
    const int written = std::snprintf(path, sizeof path, "CommonData\\MtData%s%s", middle, name);
    if (written < 0 || static_cast<std::size_t>(written) != expected) return nullptr;
    return path;
}

// Shares its static text with GetEncyclopediaDataPath, so a path from one must be used or copied
// before the other is called.
const char* GetLanguageStringsPath() { return MakeMtDataPath("rpw_jstr.cpk"); }
const char* GetEncyclopediaDataPath() { return MakeMtDataPath("lega_zkn.cpk"); }
