/*
 * Turns the current language byte into a font index, a row of the file table and a caller-owned
 * copy of one archive entry. The functions without a language argument fetch the current language
 * and pass it to their "For" forms. A bad language or column gives a null path, which
 * LoadArchiveEntryCopy turns into a null result before any archive is touched.
 */
#include "draw2d/language_files.h"

#include "base/memory.h"
#include "app/files/data_file_notice.h"
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "graphics/core/archive_entry_lookup.h"

#include <cstring>

// A stored byte of 0xFF comes out as -1, which the range checks below reject.
int GetLanguage() { return static_cast<int8_t>(GetSystemProgress().language); }

int GetLanguageFontIndex() {
    const int language = GetLanguage();
    return kLanguageFontIndex[language >= 0 && language < kUiLanguageCount ? language : 0];
}

const char* GetLanguageFilePathFor(int language, int column) {
    if (language < 0 || language >= kUiLanguageCount || column < 0 || column >= kLanguageFileColumnCount) {
        return nullptr;
    }
    return kLanguageFileTable[static_cast<std::size_t>(language)][static_cast<std::size_t>(column)];
}

const char* GetLanguageFilePath(int column) { return GetLanguageFilePathFor(GetLanguage(), column); }

uint8_t* LoadArchiveEntryCopy(const char* path, int32_t entry, uint32_t* size) {
    if (path == nullptr) return nullptr;
    if (const char* problem = sce::SampleUtil::Graphics::Collada::Internal::ArchiveEntryProblem(path, entry)) {
        NoteUnusableDataFile(path, problem);
        return nullptr;
    }
    LoadResult result;
    if (LoadFileByIndex(path, entry, &result) != 0 || result.buffer == nullptr) return nullptr;
    // An empty entry still asks for one byte, so that null keeps meaning failure.
    auto* copy = static_cast<uint8_t*>(AlignedAlloc16(result.size == 0 ? 1 : result.size));
    if (copy != nullptr) {
        std::memcpy(copy, result.buffer, result.size);
        if (size != nullptr) *size = result.size;
    }
    // Released even when the copy could not be allocated; `size` is then left unwritten.
    FreeLoadResult(&result);
    return copy;
}

uint8_t* LoadLanguageFileFor(int language, int column, int32_t entry, uint32_t* size) {
    return LoadArchiveEntryCopy(GetLanguageFilePathFor(language, column), entry, size);
}

void NoteDamagedLanguageFile(int column, const char* why) { NoteUnusableDataFile(GetLanguageFilePath(column), why); }

uint8_t* LoadLanguageFile(int column, int32_t entry, uint32_t* size) {
    return LoadLanguageFileFor(GetLanguage(), column, entry, size);
}
