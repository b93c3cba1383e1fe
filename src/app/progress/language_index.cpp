/*
 * Turns the language byte of the system record into code strings, and keeps the applied language
 * and the platform record in memory, apart from the progress records.
 */
#include "app/progress/language_index.h"

#include "app/progress/game_progress.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::array<const char*, 5> kLanguageCodes = {"JP", "EN", "HG", "TW", "HK"};
constexpr std::array<const char*, 5> kLanguagePackCodes = {"JP", "EN", "HG", "CN", "CN"};

// 255 matches no language index, so before the first store no language counts as applied.
uint8_t g_appliedLanguage = 255;
PlatformInfo g_platformInfo;

std::size_t LanguageSlot() {
    const uint8_t language = GetSystemProgress().language;
    return language < kLanguageCodes.size() ? language : 0;
}

}  // namespace

void StoreAppliedLanguage(int index) { g_appliedLanguage = static_cast<uint8_t>(index); }
int GetAppliedLanguage() { return g_appliedLanguage; }
// Returns the stored byte unchecked: a 7 reads as 7 here, while the code lookups treat it as slot
// 0.
int GetLanguageIndex() { return GetSystemProgress().language; }
bool IsJapaneseLanguage() { return GetLanguageIndex() == 0; }
const char* GetLanguageCode() { return kLanguageCodes[LanguageSlot()]; }
const char* GetLanguagePackCode() { return kLanguagePackCodes[LanguageSlot()]; }

PlatformInfo& GetPlatformInfo() { return g_platformInfo; }
