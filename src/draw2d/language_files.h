// The current language (0 "JP", 1 "EN", 2 "KR", 3 "TW", 4 "HK") as the UI layer sees it, its files and its values.
// The language byte is SystemProgress::language, set by the application core; the UI layer only reads it.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int kUiLanguageCount = 5;
inline constexpr int kLanguageFileColumnCount = 6;

// Columns of the per-language file table.
inline constexpr int kLanguageLayoutData = 0;
inline constexpr int kLanguageLayoutImage = 1;
inline constexpr int kLanguageFontInfo = 2;
inline constexpr int kLanguagePrologue = 3;
inline constexpr int kLanguagePrologueImage = 4;  // the same shared file in every row
inline constexpr int kLanguageSysText = 5;

inline constexpr std::array<std::array<const char*, kLanguageFileColumnCount>, kUiLanguageCount> kLanguageFileTable = {{
    {"DATA\\KZTDATA\\JP\\LayoutData.cpk", "DATA\\KZTDATA\\JP\\LayoutImage.cpk", "DATA\\KZTDATA\\JP\\FontInfo.cpk",
     "DATA\\KZTDATA\\JP\\Prologue.cpk", "DATA\\KZTDATA\\COMMON\\PrologueImage.cpk", "DATA\\KZTDATA\\JP\\SysText.cpk"},
    {"DATA\\KZTDATA\\EN\\LayoutData.cpk", "DATA\\KZTDATA\\EN\\LayoutImage.cpk", "DATA\\KZTDATA\\EN\\FontInfo.cpk",
     "DATA\\KZTDATA\\EN\\Prologue.cpk", "DATA\\KZTDATA\\COMMON\\PrologueImage.cpk", "DATA\\KZTDATA\\EN\\SysText.cpk"},
    {"DATA\\KZTDATA\\KR\\LayoutData.cpk", "DATA\\KZTDATA\\KR\\LayoutImage.cpk", "DATA\\KZTDATA\\KR\\FontInfo.cpk",
     "DATA\\KZTDATA\\KR\\Prologue.cpk", "DATA\\KZTDATA\\COMMON\\PrologueImage.cpk", "DATA\\KZTDATA\\KR\\SysText.cpk"},
    {"DATA\\KZTDATA\\TW\\LayoutData.cpk", "DATA\\KZTDATA\\TW\\LayoutImage.cpk", "DATA\\KZTDATA\\TW\\FontInfo.cpk",
     "DATA\\KZTDATA\\TW\\Prologue.cpk", "DATA\\KZTDATA\\COMMON\\PrologueImage.cpk", "DATA\\KZTDATA\\TW\\SysText.cpk"},
    {"DATA\\KZTDATA\\HK\\LayoutData.cpk", "DATA\\KZTDATA\\HK\\LayoutImage.cpk", "DATA\\KZTDATA\\HK\\FontInfo.cpk",
     "DATA\\KZTDATA\\HK\\Prologue.cpk", "DATA\\KZTDATA\\COMMON\\PrologueImage.cpk", "DATA\\KZTDATA\\HK\\SysText.cpk"},
}};

// Value tables by language.
inline constexpr std::array<int32_t, kUiLanguageCount> kLanguageFontIndex = {0, 1, 3, 2, 2};
inline constexpr std::array<int32_t, kUiLanguageCount> kLanguageSkinTextColumn = {0, 1, 2, 3, 3};
struct LayoutImageSheetCounts {
    int32_t first;
    int32_t second;
};
inline constexpr std::array<LayoutImageSheetCounts, kUiLanguageCount> kLanguageLayoutImageSheets = {
    {{6, 2}, {6, 2}, {6, 2}, {6, 2}, {6, 2}}};

// The language byte, sign-extended.
int GetLanguage();
// The font index of the current language (a language outside 0..4 reads row 0).
int GetLanguageFontIndex();
// Column 0..5 of the language's row of the file table; null for another column or a language outside 0..4.
const char* GetLanguageFilePath(int column);
const char* GetLanguageFilePathFor(int language, int column);
// One entry of the language's file, in a block from AlignedAlloc16 that the caller frees with AlignedFree; its
// size goes to `size` when given. Null when the language or column has no file, or the archive or entry is
// missing (asked before loading, so a missing file is never the file layer's fatal error); a file that is there in
// the table but cannot be used is named once on standard error.
uint8_t* LoadLanguageFile(int column, int32_t entry, uint32_t* size);
uint8_t* LoadLanguageFileFor(int language, int column, int32_t entry, uint32_t* size);
// Names the language's file of a column once on standard error as unusable (its entry's contents are damaged).
void NoteDamagedLanguageFile(int column, const char* why);
// Entry n of any archive, in the same way: null when the archive or entry is missing.
uint8_t* LoadArchiveEntryCopy(const char* path, int32_t entry, uint32_t* size);
