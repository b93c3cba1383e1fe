/*
 * Keeps two system-text dictionaries for the life of the program and answers key lookups from the
 * main one. A load fills both from the same language's archive, one entry each: the block is read,
 * attached to its dictionary and then indexed. LoadSysText does this for the current language.
 * ReloadSystemTexts does it for a given language, switching the font before the texts and the skin
 * after them.
 */
#include "data/providers/sys_text.h"

#include "base/memory.h"
#include "app/files/data_file_notice.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "draw2d/language_files.h"

namespace {

constexpr int32_t kMainDictionaryEntry = 0;
constexpr int32_t kWordListEntry = 3;

SysTextDictionary g_mainDictionary;
SysTextDictionary g_wordListDictionary;

// Clears the dictionary, then loads one entry of the language's system-text archive into it.
void LoadSysTextDictionary(SysTextDictionary& dictionary, int language, int32_t entry) {
    // Clearing comes first, so a missing file or a damaged entry does not leave texts of the
    // previous language in place.
    dictionary.Clear(true);
    uint32_t size = 0;
    uint8_t* block = LoadLanguageFileFor(language, kLanguageSysText, entry, &size);
    if (block == nullptr) return;
    const int32_t count = dictionary.Attach(block, size);
    // A negative count means the block was refused: it is freed here and no index is built. A
    // count of 0 still goes on to BuildIndex.
    if (count < 0) {
        NoteUnusableDataFile(GetLanguageFilePathFor(language, kLanguageSysText), "a text entry of it is damaged");
        AlignedFree(block);
        return;
    }
    dictionary.BuildIndex(static_cast<uint32_t>(count));
}

}  // namespace

const char* GetSysText(const char* key, int line) {
    if (line == 0) return g_mainDictionary.GetLine(key, 0);
    SysTextRef ref;
    g_mainDictionary.Find(key, ref);
    return ref.GetLine(line);
}

const char* GetSysTextLine(const char* key, int line) { return GetSysText(key, line); }

int GetSysTextLineCount(const char* key) { return key == nullptr ? 0 : g_mainDictionary.GetLineCount(key); }

bool FindSysTextRef(const char* key, SysTextRef& ref) { return key != nullptr && g_mainDictionary.Find(key, ref); }

SysTextDictionary& GetMainSysTextDictionary() { return g_mainDictionary; }
SysTextDictionary& GetWordListDictionary() { return g_wordListDictionary; }

namespace {

void LoadSysTextFor(int language) {
    LoadSysTextDictionary(g_mainDictionary, language, kMainDictionaryEntry);
    LoadSysTextDictionary(g_wordListDictionary, language, kWordListEntry);
}

}  // namespace

void ReloadSystemTexts(int language) {
    // The font and skin tables are indexed by language, so a number outside them skips both, while
    // the texts are still loaded for it.
    const bool known = language >= 0 && language < kUiLanguageCount;
    if (known) SwitchFontLanguage(kLanguageFontIndex[static_cast<std::size_t>(language)]);
    LoadSysTextFor(language);
    KZT_SkinManager* skins = GetSkinManager();
    if (!known || skins == nullptr) return;
    // The skin is reloaded only when the language shows another text column.
    const int32_t column = kLanguageSkinTextColumn[static_cast<std::size_t>(language)];
    if (skins->skin.textColumn == column) return;
    skins->skin.textColumn = column;
    skins->Load();
}

void LoadSysText() { LoadSysTextFor(GetLanguage()); }
