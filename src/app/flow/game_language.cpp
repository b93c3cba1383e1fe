/*
 * Decides the game language and reloads the data that depends on it. Two values drive this: the
 * chosen language in SystemProgress and the applied one, which is stored after a reload. The
 * platform's name sets the chosen language at once, except that a Chinese name leaves the variant
 * open for the player. LanguageChoiceStart must come before LanguageChoiceStep, and the caller
 * then compares both values and calls ApplyLanguage when they differ.
 */
#include "app/flow/game_language.h"

#include "app/progress/game_progress.h"
#include "base/main_sequence_services.h"
#include "base/soft_reset.h"
#include "app/store/steam_services.h"
#include "data/scenario/scenario_table.h"
#include "data/screen_fill.h"
#include "draw2d/effect/effect_slots.h"
#include "intermission/screens/hints_texts_file.h"
#include "data/providers/im_resources.h"
#include "map/map_resources.h"
#include "music/screens/sound_select.h"
#include "rules/robots/robot_ability_texts.h"
#include "ui/providers/save_operations.h"
#include "script/addons/content_scan.h"
#include "data/providers/bonus_records.h"
#include "ui/language_variant_choice.h"
#include "data/providers/message_text.h"
#include "data/providers/sys_text.h"

#include <array>

namespace {

struct LanguageNameEntry {
    std::string_view name;
    uint8_t language;
};
// Both Chinese names give 3, so the platform's name alone does not settle the variant.
constexpr std::array<LanguageNameEntry, 5> kLanguageNames = {{
    {"japanese", 0},
    {"english", 1},
    {"koreana", 2},
    {"schinese", 3},
    {"tchinese", 3},
}};

// The Chinese-variant choice.
struct VariantChoice {
    int result = -1;
    bool opened = false;
    // Counts calls after the choice was found, to delay the answer.
    int framesSinceResult = 0;
    bool enabled = true;
};
VariantChoice g_variantChoice;

bool IsChineseVariant(int language) { return language == 3 || language == 4; }

}  // namespace

void SelectLanguageFromSteam() { SelectLanguageByName(GetSteamGameLanguage()); }

// "koreana" gives language 2, chosen; "tchinese" gives 3 with languageChosen 0, so the player is
// asked later.
void SelectLanguageByName(std::string_view name) {
    ClearPlatformInfo(GetPlatformInfo());
    SystemProgress& system = GetSystemProgress();
    // A name outside the table means English, chosen.
    system.language = 1;
    system.languageChosen = 1;
    for (const LanguageNameEntry& entry : kLanguageNames) {
        if (entry.name == name) {
            system.language = entry.language;
            system.languageChosen = entry.language == 3 ? 0 : 1;
            break;
        }
    }
    // True for every language except 0, Japanese.
    GetMainSequenceServices().setConfirmCancelSwap(system.language != 0);
}


// The applied language decides whether there is a question. Outside Chinese none is asked; when
// Chinese is applied but the stored language is not, it is asked again. When both are Chinese the
// flag stays, so an earlier answer of 4 holds.
void LanguageChoiceStart() {
    g_variantChoice = VariantChoice{};
    SystemProgress& system = GetSystemProgress();
    if (!IsChineseVariant(GetAppliedLanguage())) {
        system.languageChosen = 1;
    } else if (!IsChineseVariant(system.language)) {
        system.languageChosen = 0;
    }
}

int LanguageChoiceStep() {
    SystemProgress& system = GetSystemProgress();
    if (system.languageChosen != 0) {
        if (GetAppliedLanguage() == 3) {
            // Keeps an earlier choice of 4; any other stored value becomes 3.
            if (system.language != 4) system.language = 3;
        } else {
            system.language = static_cast<uint8_t>(GetAppliedLanguage());
        }
        return 0;
    }
    const int result = ChooseChineseVariant();
    if (result == -1) return 1;
    system.languageChosen = 1;
    system.language = static_cast<uint8_t>(result);
    return 0;
}

int ChooseChineseVariant() {
    VariantChoice& choice = g_variantChoice;
    // A choice found in one call gives -1 in that call and the next, and 3 or 4 from the one
    // after.
    if (choice.result != -1) {
        // The frame that found the choice reports nothing yet; the answer comes from the next call on.
        return choice.framesSinceResult++ == 0 ? -1 : choice.result;
    }
    if (!choice.enabled) return -1;
    if (!choice.opened) {
        // Entry 1 goes with language 4 and entry 0 with 3, the same pairing that turns the answer
        // into a language below.
        OpenLanguageVariantChoice(GetSystemProgress().language == 4 ? 1 : 0);
        choice.opened = true;
    }
    DrawPendingScreenFillDefault();
    const int entry = StepLanguageVariantChoice();
    if (entry >= 0) {
        choice.result = entry == 1 ? 4 : 3;
        CloseLanguageVariantChoice();
    }
    return -1;
}

void SwitchGameLanguage() {
    ReloadSystemTexts(GetLanguageIndex());
    ReloadLanguageTables();
    LoadLanguageTextTable(-1, 0);
    ReloadSoundSelectDefaults();
    ReloadLanguageImages();
    ReloadEffectTextures();
    // Stored last, so the applied language changes only after the reloads above have run.
    StoreAppliedLanguage(GetSystemProgress().language);
}

void ApplyLanguage() {
    SwitchGameLanguage();
    StoreSoftResetLock(0);
    // The lock is opened before the reason is posted, which undoes a lock the caller has just set.
    PostSoftResetReason(kResetToTitle);
}

void ReloadLanguageTables() {
    const char* code = GetLanguageCode();
    LoadMessageTexts(code);
    LoadScenarioTable();
    LoadHintTexts();
    LoadBonusScenarioRecords(code);
    LoadRobotAbilityTexts(code);
    InitSaveSlotTable();
    RequestContentRescan();
}

