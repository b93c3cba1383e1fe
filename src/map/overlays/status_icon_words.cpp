/*
 * Decides which status icons a squad shows and holds the answer in one shared set of words.
 * SetSquadStatusIcons clears that set, then fills it from the squad's facts, so nothing carries
 * over from the squad decided before. HasStatusIcons then tells whether a given set of words shows
 * anything.
 */
#include "map/overlays/status_icon_words.h"

namespace {

constexpr uint32_t kModeCopyBits = 0x18;     // bits 3-4: the copy of the mode
constexpr uint32_t kModeCopyFirst = 0x08;
constexpr uint32_t kModeBits = 0x300;        // bits 8-9: the mode 0..2
constexpr uint32_t kModeFirst = 0x100;
constexpr uint32_t kModeSecond = 0x200;

StatusIconWords g_statusIconWords;

}  // namespace

StatusIconWords& GetStatusIconWords() { return g_statusIconWords; }
void ClearStatusIconWords() { g_statusIconWords = StatusIconWords{}; }
void SetStatusIconWord24(int32_t value) { g_statusIconWords.supportCount = value; }
void SetStatusIconWord25(int32_t value) { g_statusIconWords.targeting = value; }
void SetStatusIconWord26(int32_t value) { g_statusIconWords.mode = value; }
void SetStatusIconWord27(int32_t value) { g_statusIconWords.modeBright = value; }
void SetStatusIconWord28(int32_t value) { g_statusIconWords.state = value; }
void SetStatusIconWord31(int32_t value) { g_statusIconWords.secondState = value; }
void SetStatusIconWord32(int32_t value) { g_statusIconWords.secondBright = value; }
void SetStatusIconWord33(int32_t value) { g_statusIconWords.battleCount = value; }

const StatusIconWords& SetSquadStatusIcons(const SquadIconFacts& facts) {
    ClearStatusIconWords();
    const uint32_t copy = facts.modeWord & kModeCopyBits;
    const uint32_t mode = facts.modeWord & kModeBits;
    if (copy != 0) SetStatusIconWord28(1);
    if (copy != 0 || (mode == kModeSecond && facts.isMenuSquad)) {
        SetStatusIconWord31(2);
        // Only copy 0x08 gives grey; 0x10 and 0x18 give bright, and so does copy 0 when the menu
        // squad's mode 0x200 led here.
        SetStatusIconWord32(copy != kModeCopyFirst ? 1 : 0);
    }
    if (mode != 0 && !facts.aboard && !facts.isMenuSquad) {
        SetStatusIconWord26(1);
        // Mode 0x100 gives the grey icon, 0x200 the bright one.
        SetStatusIconWord27(mode != kModeFirst ? 1 : 0);
    }
    if (facts.targeting && facts.side != 0 && facts.markNibble == 0) {
        // Low bits 1, 2, 3 give the icons 2, 1, 3; 0 shows none.
        constexpr int32_t kTargetingIcon[4] = {0, 2, 1, 3};
        // The mask keeps the index within the four entries.
        SetStatusIconWord25(kTargetingIcon[facts.modeWord & 3]);
    }
    if (facts.showBattleCount) SetStatusIconWord33(facts.battleCounter);
    if (facts.anotherSquadMoving && facts.side == 0 && facts.leaderCanSupport) {
        SetStatusIconWord24(facts.leaderSupportAttacks);
    }
    // The reference is to the shared words, so the next call overwrites them; copy them to keep
    // them.
    return g_statusIconWords;
}

bool HasStatusIcons(const StatusIconWords& words, int32_t mapEffectStep) {
    // The two bright words are left out because they only style an icon whose own word is already
    // nonzero.
    return words.supportCount != 0 || words.targeting != 0 || words.mode != 0 || words.state != 0 ||
           words.secondState != 0 || words.battleCount != 0 || mapEffectStep == kEndOfActionStep;
}
