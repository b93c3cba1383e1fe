/*
 * Holds one dictionary of extra texts for the current language and answers key lookups from it. A
 * load clears the old contents, picks the archive by language, copies the entry into a block of
 * its own, attaches that block and then builds the index. Every failure on the way is fatal.
 */
#include "music/screens/extra_text_dictionary.h"

#include "app/files/file_loader.h"
#include "app/progress/language_index.h"
#include "base/fatal_error.h"
#include "base/memory.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<const char*, 5> kExtraTextArchives = {
    "CommonData\\corvan\\defaultSS_J.cpk", "CommonData\\corvan\\defaultSS_E.cpk", "CommonData\\corvan\\defaultSS_K.cpk",
    "CommonData\\corvan\\defaultSS_T.cpk", "CommonData\\corvan\\defaultSS_H.cpk",
};

SysTextDictionary g_extraTexts;

}  // namespace

const char* ExtraTextArchivePath(int language, uint8_t contentVariant) {
    if (language >= 0 && language < static_cast<int>(kExtraTextArchives.size())) {
        return kExtraTextArchives[static_cast<std::size_t>(language)];
    }
    return contentVariant == 1 ? kExtraTextArchives[0] : kExtraTextArchives[1];
}

void LoadExtraTextDictionary() {
    g_extraTexts.Clear(true);
    // The language byte reads as a signed value: negative while no language is set.
    const int language = static_cast<int8_t>(GetLanguageIndex());
    const char* path = ExtraTextArchivePath(language, GetContentVariantFlag(GetPlatformInfo()));
    LoadResult result;
    if (LoadFileByIndex(path, kExtraTextEntry, &result) != 0 || result.buffer == nullptr) {
        FatalError("%s", kLoadErrorMessage);
    }
    // The dictionary works on this aligned copy, so the loader's buffer can be released before
    // attaching. The size is taken out of the result before that release.
    auto* block = static_cast<uint8_t*>(AlignedAlloc16(result.size));
    if (block == nullptr) FatalError("%s", kLoadErrorMessage);
    std::memcpy(block, result.buffer, result.size);
    const uint32_t size = result.size;
    FreeLoadResult(&result);
    const int32_t count = g_extraTexts.Attach(block, size);
    // A negative count means the block was not accepted, so it is freed here; otherwise it stays
    // with the dictionary until the next Clear.
    if (count < 0) {
        AlignedFree(block);
        FatalError("%s", kLoadErrorMessage);
    }
    g_extraTexts.BuildIndex(static_cast<uint32_t>(count));
}

SysTextDictionary& GetExtraTextDictionary() { return g_extraTexts; }

const char* GetExtraText(const char* key, int32_t line) { return key == nullptr ? nullptr : g_extraTexts.GetLine(key, line); }
