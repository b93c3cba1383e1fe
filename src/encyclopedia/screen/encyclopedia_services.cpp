/*
 * Gives other layers the protagonists' character ids and stored name records, matches texts
 * against name keys and draws keyword text. An id carries its category in the upper 16 bits, and
 * the category picks the stored record; the key map joins the two and is built once, at first use.
 * Keyword draws share one stored placement. The entry requests share the entry state of the
 * PackedFile instance, so a request comes before the polling, reading and release of its entry.
 */
#include "encyclopedia/screen/encyclopedia_services.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/progress/game_progress.h"
#include "data/services/seen_units.h"
#include "data/services/text_front.h"
#include "draw2d/text/text_style.h"
#include "data/providers/im_resources.h"
#include "rules/protagonist_names.h"

namespace {

constexpr std::array<int32_t, 16> MakeProtagonistCharacterIds() {
    std::array<int32_t, 16> ids{};
    // Category B's ids fill places 0 to 7 and category A's 8 to 15; the A and B of the array names
    // are the other way round from the categories.
    std::copy(kProtagonistPilotsA.begin(), kProtagonistPilotsA.end(), ids.begin());
    std::copy(kProtagonistPilotsB.begin(), kProtagonistPilotsB.end(), ids.begin() + 8);
    return ids;
}
constexpr std::array<int32_t, 16> kProtagonistCharacterIds = MakeProtagonistCharacterIds();

// The cast matters: these ids are negative as int32_t, and a signed shift would carry the sign
// into the upper bits. Unsigned, 0xC8D00005 gives 0xC8D0.
bool InCategory(int32_t id, uint32_t category) { return (static_cast<uint32_t>(id) >> 16) == category; }

// The ten key texts: the name macros of each protagonist (category B's, whose names are stored record 1, then
// category A's) and a person code for each. Each stands for the eight ids of its protagonist.
struct KeyText {
    const char* text;
    uint32_t category;
};
constexpr KeyText kKeyTexts[10] = {
    {"$A", kProtagonistCategoryB}, {"$B", kProtagonistCategoryB}, {"$C", kProtagonistCategoryB},
    {"$D", kProtagonistCategoryB}, {"PL_PROTAGONIST_B", kProtagonistCategoryB},
    {"$G", kProtagonistCategoryA}, {"$H", kProtagonistCategoryA}, {"$I", kProtagonistCategoryA},
    {"$J", kProtagonistCategoryA}, {"PL_PROTAGONIST_A", kProtagonistCategoryA},
};

const std::array<RuntimeNameKey, 80>& KeyMap() {
    // Built at the first call and kept. The entries point at the stored records instead of copying
    // names, so a later change of name shows through them.
    static const std::array<RuntimeNameKey, 80> map = [] {
        std::array<RuntimeNameKey, 80> keys{};
        for (std::size_t k = 0; k < std::size(kKeyTexts); ++k) {
            const auto& ids = kKeyTexts[k].category == kProtagonistCategoryB ? kProtagonistPilotsA : kProtagonistPilotsB;
            int32_t recordIndex = 0;
            GetProtagonistRecordIndex(kKeyTexts[k].category, recordIndex);
            for (std::size_t i = 0; i < 8; ++i) {
                // Eight neighbouring entries share one text and differ in pilot id: text 5 ("$G")
                // with id 2 lands at 5 * 8 + 2 = 42.
                keys[k * 8 + i] = {kKeyTexts[k].text, ids[i], GetStoredProtagonistNameRecord(recordIndex)};
            }
        }
        return keys;
    }();
    return map;
}

struct KeywordPlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
};
KeywordPlacement g_keywordPlacement;

// The alignment of every keyword draw is the placement value as it stood at the first draw of the process.
void DrawKeywordText(const char* text) {
    // Whichever keyword draw comes first fixes this, DrawKeywordTextAt included; later placements
    // still move the styled draws.
    static const int32_t alignment = g_keywordPlacement.value;
    DrawTextAtCurrentPosition(text, alignment);
}

}  // namespace

bool GetProtagonistRecordIndex(uint32_t category, int32_t& index) {
    if (category == kProtagonistCategoryA) {
        index = 0;
        return true;
    }
    if (category == kProtagonistCategoryB) {
        index = 1;
        return true;
    }
    return false;
}

ProtagonistNameRecord* GetStoredProtagonistNameRecord(int i) {
    if (i < 0 || i >= 2) return nullptr;
    // Points into the game progress itself, so a write through it changes the stored record.
    return &GetGameProgress().protagonists[i];
}

const char* GetCurrentProtagonistName() { return GetSelectedProtagonistNameRecord().name; }
const char* GetCurrentProtagonistNameL() { return GetSelectedProtagonistNameRecord().secondText; }
const char* GetCurrentProtagonistNameF() { return GetSelectedProtagonistNameRecord().thirdText; }
uint8_t GetCurrentProtagonistMode() { return GetSelectedProtagonistNameRecord().flag; }

bool GetProtagonistCharacterIds(const int32_t** begin, const int32_t** end) {
    // With one place for both outputs, the end pointer would overwrite the begin pointer.
    if (begin == nullptr || end == nullptr || static_cast<const void*>(begin) == static_cast<const void*>(end)) {
        return false;
    }
    *begin = kProtagonistCharacterIds.data();
    *end = kProtagonistCharacterIds.data() + kProtagonistCharacterIds.size();
    return true;
}

bool IsProtagonistCategoryA(int32_t id) { return InCategory(id, kProtagonistCategoryA); }
bool IsProtagonistCategoryB(int32_t id) { return InCategory(id, kProtagonistCategoryB); }

std::span<const RuntimeNameKey> RuntimeNameKeys() { return KeyMap(); }

bool FindRuntimeNameKey(const char* text, RuntimeNameKey* key) {
    if (text == nullptr || text[0] == '\0') return false;
    for (const RuntimeNameKey& entry : KeyMap()) {
        const std::size_t length = std::strlen(entry.key);
        // A prefix match: "$A" followed by more text still matches. As the eight entries of a text
        // are neighbours, the result carries the first pilot id of its protagonist.
        if (std::strncmp(text, entry.key, length) != 0) continue;
        if (key != nullptr) *key = entry;
        return true;
    }
    return false;
}

// Begin and End do the same reset; a style set before Begin is not brought back by End.
void BeginEncyclopediaTextState() { ResetTextStyle(); }
void EndEncyclopediaTextState() { ResetTextStyle(); }

void SetKeywordTextPlacement(int32_t x, int32_t y, int32_t value) { g_keywordPlacement = {x, y, value}; }

void DrawKeywordTextStyled(const char* text, const KeywordTextStyle* style) {
    if (text == nullptr) return;
    MtSetTextPosition(static_cast<float>(g_keywordPlacement.x), static_cast<float>(g_keywordPlacement.y));
    // Without a style the text keeps the colours already in effect.
    if (style != nullptr) {
        SetTextColorIndex(style->colourIndex);
        SetTextColor(style->colour);
    }
    DrawKeywordText(text);
}

void DrawKeywordTextAt(const char* text, float x, float y) {
    if (text == nullptr) return;
    MtSetTextPosition(x, y);
    DrawKeywordText(text);
}

bool RequestCharacterZukanEntry(int32_t id) { return MtA::PackedFile::Instance()->Request(kEntryPilot, id); }
bool RequestRobotZukanEntry(int32_t id) { return MtA::PackedFile::Instance()->Request(kEntryRobot, id); }
bool RequestWorkZukanEntry(int32_t index) { return MtA::PackedFile::Instance()->Request(kEntryWork, index); }
// The poll, the getter and the release take no id, so the caller has to remember which entry it
// requested.
bool IsZukanEntryLoaded() { return MtA::PackedFile::Instance()->IsEntryLoaded(); }
LoadedBuffer GetLoadedZukanEntry() { return MtA::PackedFile::Instance()->GetEntryHolder(); }
void ReleaseZukanEntry() { MtA::PackedFile::Instance()->ReleaseEntry(); }

void DrawEncyclopediaBackground() { DrawIntermissionBgAt(0); }

int32_t LoadLooseFile(const char*, void*) { return 0; }

void EndListFace() {}
void EmptyDataModelHook() {}
// Its address is what counts: StartEncyclopedia subscribes it to event 18, and CloseEncyclopedia
// passes the same function to unsubscribe.
void EncyclopediaEmptyHandler() {}
