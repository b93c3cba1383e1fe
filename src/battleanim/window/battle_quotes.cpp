/*
 * Chooses battle quotes by weighted random draw among candidates whose conditions hold, then shows
 * them in one window and plays their voices. CollectQuoteCandidates fills a role's candidate list,
 * PickQuote turns one candidate into that role's display, StartQuote claims a voice player and
 * shows a line, and repeated UpdateQuotes calls step a multi-line quote onward. The window, the
 * voice players, the override and the story flag table are shared by all roles at file scope, so
 * the override and flags must be set before candidates are collected.
 */
#include "battleanim/window/battle_quotes.h"

#include <algorithm>
#include <cstring>

#include "app/sound/sound_manager.h"
#include "base/byte_reader.h"
#include "battleanim/resources/battle_archives.h"
#include "battleanim/window/battle_screen_text.h"
#include "battleanim/playback/battle_sound.h"
#include "platform/os/random.h"

namespace {

// Strides of the quote set records. A group is a 16-bit first candidate, a count and a flag byte;
// a candidate is first condition, condition count, weight, override mark, 16-bit first line and
// line count.
constexpr std::size_t kGroupBytes = 4;
constexpr std::size_t kCandidateBytes = 8;
constexpr std::size_t kConditionBytes = 8;
constexpr std::size_t kOverrideBytes = 4;
constexpr std::size_t kLineBytes = 8;
constexpr std::size_t kExtraGroupOffset = 96;
constexpr int kExtraGroups = 8;
constexpr uint8_t kContinueBit = 0x80;
// A line with this voice number blanks the window text, though the voice itself may still play.
constexpr int16_t kVoiceWithoutText = 2;

// Quote attribute tables 1 to 3 (demo data): a few pilot-side attribute sets each.
constexpr std::array<AttributeSet, 2> kQuoteAttributes1{{
    {0, 0, {}, {0x1u, 0, 0}},
    {1, 0, {}, {0, 0x2u, 0}},
}};
constexpr std::array<AttributeSet, 2> kQuoteAttributes2{{
    {0, 0, {}, {0x4u, 0, 0}},
    {2, 1, {}, {0, 0, 0x8u}},
}};
constexpr std::array<AttributeSet, 1> kQuoteAttributes3{{
    {0, 0, {}, {0x10u, 0, 0}},
}};
// The line of a set without quotes of its own (demo data): no voice, speaker 0.
constexpr QuoteLine kDefaultQuoteLine{0, 0, 0};

QuoteWindowState g_quoteWindow;
QuoteSetSpeakerName g_setSpeakerName = nullptr;
// A speaker's name counts in characters.
constexpr uint8_t kNameInCharacters = 1;
// A player's index is also the voice number handed to the sound manager, so the two must stay in
// step.
std::array<VoicePlayer, kVoicePlayers> g_players{};
QuoteOverride g_override;
std::span<const uint8_t> g_storyFlags;

// One condition record; the eighth byte is not read. Kinds 0 and 1 use the attribute fields, kind
// 2 uses only negate and bit.
struct Condition {
    uint8_t kind;
    uint8_t negate;
    uint8_t subject;
    uint8_t attributeClass;
    uint8_t category;
    uint8_t subcategory;
    uint8_t bit;
};

Condition ReadCondition(const uint8_t* p) { return {p[0], p[1], p[2], p[3], p[4], p[5], p[6]}; }

// The attribute test: the category and subcategory the condition names must match; then bit `bit` of the set
// they select.
bool AttributeMatch(const AttributeSet& a, const Condition& c) {
    // A zero category or subcategory in the condition matches any set.
    if (c.category != 0 && static_cast<uint8_t>(a.category) != c.category) return false;
    if (c.subcategory != 0 && static_cast<uint8_t>(a.subcategory) != c.subcategory) return false;
    // The more the condition names, the later the word tested: no category reads bits[0], a
    // category alone bits[1], both bits[2]. Category 2, subcategory 1 and bit 3 therefore test 0x8
    // in bits[2].
    const std::size_t which = c.category == 0 ? 0 : c.subcategory == 0 ? 1 : 2;
    return c.bit < 32 && ((a.bits[which] >> c.bit) & 1u) != 0;
}

// Flips the result when negate is set, so a missing unit, counted as no match, passes a negated
// condition.
bool Negated(bool match, const Condition& c) { return match != (c.negate != 0); }

template <class Units, class SetOf>
bool AnyMatch(const Units& units, SetOf setOf, const Condition& c) {
    for (const auto* unit : units)
        if (unit != nullptr && AttributeMatch(setOf(*unit), c)) return true;
    return false;
}

// Subject 1 means the further unit when the request's flag byte is set, otherwise the opponent
// leader as for 3. Subjects that stand for lists give null here and are handled by the caller.
const BattleUnitEntry* Subject(const QuoteRoleUnits& units, const QuoteRequest& request, uint8_t subject) {
    switch (subject) {
    case 0: return units.ownLeader;
    case 1: return request.flagByte != 0 ? units.further : units.opponentLeader;
    case 3: return units.opponentLeader;
    case 5: return units.second;
    default: return nullptr;
    }
}

// Conditions of kind 0 (pilot side) and 1 (robot side). Classes and subjects not listed pass.
bool TestAttributeCondition(const QuoteContext& context, const QuoteRequest& request, const Condition& c) {
    const QuoteRoleUnits& units = context.roles[static_cast<std::size_t>(request.role & 3)];
    const bool robot = c.kind == 1;
    switch (c.attributeClass) {
    case 0:
    case 1: {
        // Class 1 reads the robot attributes whatever the kind; class 0 does so only for kind 1.
        const bool robotClass = c.attributeClass == 1 || robot;
        const auto setOf = [robotClass](const BattleUnitEntry& u) -> const AttributeSet& {
            return robotClass ? u.attributes : u.pilotAttributes;
        };
        // Subjects 2 and 6 search the own leader's weapons or second list, and one matching entry
        // is enough. The counts are capped at the array sizes so a larger stored count cannot run
        // past them.
        if (c.subject == 2 || c.subject == 6) {
            const BattleUnitEntry* leader = units.ownLeader;
            if (leader == nullptr) return Negated(false, c);
            const bool first = c.subject == 2;
            const int count = first ? std::min<int>(leader->weaponCount, kUnitWeapons)
                                    : std::min<int>(leader->secondListCount, kUnitSecondList);
            bool match = false;
            for (int i = 0; i < count && !match; ++i) {
                const BattleWeaponEntry& w = first ? leader->weapons[static_cast<std::size_t>(i)]
                                                   : leader->secondList[static_cast<std::size_t>(i)];
                match = AttributeMatch(w.attributes, c);
            }
            return Negated(match, c);
        }
        if (c.subject == 4) return Negated(AnyMatch(units.supporters, setOf, c), c);
        const BattleUnitEntry* unit = Subject(units, request, c.subject);
        // Subject returns null both for an unlisted subject and for an absent unit. Unlisted ones
        // pass here whatever negate says; an absent unit goes on and counts as no match.
        if (c.subject != 0 && c.subject != 1 && c.subject != 3 && c.subject != 5) return true;
        return Negated(unit != nullptr && AttributeMatch(setOf(*unit), c), c);
    }
    case 2: {
        // This class tests a flag instead of attributes: for subject 2 that of the leader's first
        // second-list entry, otherwise the unit's byte1. No unit or an empty list counts as clear.
        const BattleUnitEntry* unit = c.subject == 2 ? units.ownLeader : Subject(units, request, c.subject);
        bool set = false;
        if (unit != nullptr) set = c.subject == 2 ? unit->secondListCount > 0 && unit->secondList[0].flagValue != 0
                                                  : unit->byte1 != 0;
        return Negated(set, c);
    }
    case 3:
    case 6:
    case 7: {
        if (c.subject != 0) return true;
        // Classes 6, 3 and 7 read tables 1, 2 and 3, and the row comes from the request's index
        // one below the table number: class 3 uses table 2 with indexes[1]. An index outside the
        // table is no match.
        const int table = c.attributeClass == 6 ? 1 : c.attributeClass == 3 ? 2 : 3;
        const AttributeSet* a = QuoteAttributes(table, request.indexes[static_cast<std::size_t>(table - 1)]);
        return Negated(a != nullptr && AttributeMatch(*a, c), c);
    }
    case 4: {
        if (c.subject > 1) return true;
        const AttributeSet* team = c.subject == 0 ? units.ownTeam : units.opponentTeam;
        return Negated(team != nullptr && AttributeMatch(*team, c), c);
    }
    // Without negate this passes when the quote option is 0 or there is no playback input.
    case 9: return Negated(context.input == nullptr || context.input->options[kOptQuote] == 0, c);
    case 10: {
        if (c.subject > 1) return true;
        const BattleUnitEntry* unit = c.subject == 0 ? units.ownLeader : Subject(units, request, 1);
        return Negated(unit != nullptr && (unit->status & 0x4u) != 0, c);
    }
    default: return true;
    }
}

// A flag outside the table (or with no table installed) reads as clear: only a negated condition passes on it.
bool TestStoryFlag(const Condition& c) {
    // The row is the one SetQuoteOverride last derived, whether or not the override is active. Bit
    // 10 lies in the row's byte 1, bit 2; the check on c.bit below keeps a large bit from reaching
    // into the next row.
    const std::size_t at = std::size_t{g_override.row} * kStoryFlagRowBytes + c.bit / 8u;
    const bool inTable = c.bit < kStoryFlagRowBytes * 8 && at < g_storyFlags.size();
    const bool flag = inTable && ((g_storyFlags[at] >> (c.bit % 8u)) & 1u) != 0;
    return flag != (c.negate != 0);
}

// Bit 1 of the role picks the side, so roles 0 and 1 share sets and 2 and 3 share the others; bit
// 0 of setByte picks one of the side's two.
const QuoteSet* SetFor(const QuoteContext& context, int role, uint8_t setByte) {
    return context.sets[static_cast<std::size_t>((role >> 1) & 1)][setByte & 1u];
}

// The candidates of group g of the set, each inside the candidate table; a group past the table gives none.
std::span<const uint8_t> GroupEntry(const QuoteSet& set, int g) {
    if (g < 0 || set.groups == nullptr || g >= set.groupCount) return {};
    return {set.groups + kGroupBytes * static_cast<std::size_t>(g), kGroupBytes};
}

// Tests the candidates of a group entry; true when one was forced.
bool TestGroup(QuoteContext& context, const QuoteRequest& request, const QuoteSet& set, std::span<const uint8_t> group) {
    if (group.size() < kGroupBytes) return false;
    const auto first = static_cast<int16_t>(LoadLe16(group.data()));
    const int count = group[2];
    QuoteCandidateList& list = context.lists[static_cast<std::size_t>(request.role & 3)];
    for (int i = 0; i < count; ++i) {
        const int index = first + i;
        // A candidate that reaches outside the table is skipped.
        if (index < 0 || index >= set.candidateCount || set.candidates == nullptr) continue;
        // A forced candidate has replaced the whole list, so testing must stop or later candidates
        // would join it.
        if (TestQuoteCandidate(context, request, list, set, set.candidates + kCandidateBytes * static_cast<std::size_t>(index)))
            return true;
    }
    return false;
}

// The extra group n (0..7) starts at byte 96 of the group table: entry 24 + n, when the table holds it.
std::span<const uint8_t> ExtraGroup(const QuoteSet& set, int n) {
    return GroupEntry(set, static_cast<int>(kExtraGroupOffset / kGroupBytes) + n);
}

void ShowSpeaker(int speakerIndex) {
    const PortraitList& portraits = GetPortraitList();
    // The index is stored even when it is out of range; then the name becomes null and speakerFlag
    // keeps its earlier value.
    g_quoteWindow.portraitIndex = speakerIndex;
    if (speakerIndex < 0 || speakerIndex >= portraits.count) {
        g_quoteWindow.speakerName = nullptr;
        return;
    }
    const PortraitEntry& entry = portraits.entries[static_cast<std::size_t>(speakerIndex)];
    g_quoteWindow.speakerName = entry.text;
    g_quoteWindow.speakerFlag = entry.flag;
}

// Needs display.current to be a valid line index; StartQuote and UpdateQuotes check it before they
// call.
void ShowLine(const QuoteContext& context, const QuoteDisplay& display) {
    const auto current = static_cast<std::size_t>(display.current);
    const QuoteLine& line = display.lines[current];
    const int speaker = display.speakers[current];
    if (line.silent != 0) {
        ShowSpeaker(speaker);
        CopyQuoteText(g_quoteWindow.text, kSilentQuoteText);
        return;
    }
    // A line that is not silent and has no speaker keeps the name already in the window, whereas a
    // silent one with speaker -1 clears it.
    if (speaker >= 0) ShowSpeaker(speaker);
    // The voice number doubles as the index into the text table.
    if (line.voice == kVoiceWithoutText || context.quoteTexts == nullptr) {
        g_quoteWindow.text[0] = '\0';
        return;
    }
    // The text is a terminated string of the table (or empty).
    CopyQuoteText(g_quoteWindow.text, WindowText(*context.quoteTexts, static_cast<uint32_t>(line.voice)).data());
}

// Voice numbers of 0 or less, or past the sound manager's count, are not played; the callers still
// go on with the line.
bool VoiceFits(int16_t voice) { return voice > 0 && voice < GetSoundManager().VoiceCount(); }

}  // namespace

QuoteWindowState& GetQuoteWindowState() { return g_quoteWindow; }

void ClearQuoteDisplay(QuoteWindowState& state) { state = QuoteWindowState{}; }

// Copies text and turns a backslash followed by n into one line break. The loop keeps one place
// for the terminator: "a\nb" written with that escape into 3 chars gives a, the line break and the
// terminator. A null source gives an empty string.
void CopyQuoteText(std::span<char> destination, const char* source) {
    if (destination.empty()) return;
    std::size_t out = 0;
    for (const char* p = source; p != nullptr && *p != '\0' && out + 1 < destination.size(); ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            destination[out++] = '\n';
            ++p;
            continue;
        }
        destination[out++] = *p;
    }
    destination[out] = '\0';
}

std::array<VoicePlayer, kVoicePlayers>& GetVoicePlayers() { return g_players; }

const QuoteOverride& GetQuoteOverride() { return g_override; }

void SetQuoteOverride(uint8_t active, int16_t key, uint8_t value) {
    const auto k = static_cast<uint16_t>(key);
    g_override.active = active;
    g_override.key = k;
    g_override.value = value;
    // Keys up to 100 are their own row, 101 to 300 share row 0, and larger ones drop by 200, so
    // 301 gives row 101. A negative key wraps first: -1 becomes 65535 and row 65335.
    g_override.row = k > 300 ? static_cast<uint16_t>(k - 200) : k > 100 ? 0 : k;
}

// Only the span is kept, so the caller's rows must stay alive while conditions are tested.
void SetStoryFlagTable(std::span<const uint8_t> rows) { g_storyFlags = rows; }

// A table number other than 1 or 2 reads table 3; a negative index or one past the rows gives
// null.
const AttributeSet* QuoteAttributes(int table, int16_t index) {
    const std::span<const AttributeSet> rows = table == 1   ? std::span<const AttributeSet>(kQuoteAttributes1)
                                               : table == 2 ? std::span<const AttributeSet>(kQuoteAttributes2)
                                                            : std::span<const AttributeSet>(kQuoteAttributes3);
    return index >= 0 && static_cast<std::size_t>(index) < rows.size() ? &rows[static_cast<std::size_t>(index)] : nullptr;
}

// Returns true only when the candidate was forced. False covers both a rejected candidate and one
// added to the list, so callers must look at list.count to tell whether anything was found.
bool TestQuoteCandidate(QuoteContext& context, const QuoteRequest& request, QuoteCandidateList& list,
                        const QuoteSet& set, const uint8_t* candidate) {
    const uint8_t firstCondition = candidate[0];
    const uint8_t conditionCount = candidate[1];
    const uint8_t weight = candidate[2];
    // With the override mark set, the first byte indexes the override table instead of the
    // conditions. The entry must equal the active override in key (bytes 0 and 1) and value (byte
    // 3).
    if (candidate[3] != 0) {
        if (g_override.active == 0 || set.overrides == nullptr || firstCondition >= set.overrideCount) return false;
        const uint8_t* entry = set.overrides + kOverrideBytes * firstCondition;
        if (LoadLe16(entry) != g_override.key || entry[3] != g_override.value) return false;
        // The forced candidate becomes the sole entry, so any draw with a nonzero weight picks it.
        list = QuoteCandidateList{};
        list.candidates[0] = candidate;
        list.sums[0] = weight;
        list.weightSum = weight;
        list.count = 1;
        return true;
    }
    // Every condition must lie inside the condition table and pass.
    if (conditionCount > 0 && (set.conditions == nullptr || firstCondition + conditionCount > set.conditionCount)) return false;
    for (int i = 0; i < conditionCount; ++i) {
        const Condition c = ReadCondition(set.conditions + kConditionBytes * static_cast<std::size_t>(firstCondition + i));
        // All conditions must hold, and a kind other than 0 to 2 fails the candidate. A candidate
        // with no conditions skips the loop and passes.
        bool pass = false;
        if (c.kind == 0 || c.kind == 1) pass = TestAttributeCondition(context, request, c);
        else if (c.kind == 2) pass = TestStoryFlag(c);
        if (!pass) return false;
    }
    // A full list drops the candidate and only counts it.
    if (list.count >= kQuoteCandidateLimit) {
        ++list.overflow;
        return false;
    }
    list.candidates[list.count] = candidate;
    // The sums run on for PickCandidate: weights 10, 30 and 20 store 10, 40 and 60.
    list.weightSum = static_cast<uint16_t>(list.weightSum + weight);
    list.sums[list.count] = list.weightSum;
    ++list.count;
    return false;
}

// Returns true when there is nothing to pick and false when the role's list has candidates or one
// was forced. The list is not cleared first, so entries left from an earlier call stay in the
// draw.
bool CollectQuoteCandidates(QuoteContext& context, QuoteRequest& request, int group) {
    const QuoteSet* set = SetFor(context, request.role, request.setByte);
    if (set == nullptr || set->data == nullptr || set->data[1] == 0) return true;
    const std::span<const uint8_t> entry = GroupEntry(*set, group);
    // A group past the table reads as flags 0, which still leads to extra group 0 below.
    const uint8_t flags = entry.size() == kGroupBytes ? entry[3] : 0;
    // The top three flag bits are kept for role 1 only; the low five number an extra group, and 8
    // to 31 mean none. Flags 0x25 store 0x20 and test extra group 5, entry 29 of the table.
    if (request.role == 1) request.groupFlags = static_cast<uint8_t>(flags & 0xE0u);
    if (TestGroup(context, request, *set, entry)) return false;
    const int extra = flags & 0x1F;
    if (extra < kExtraGroups) TestGroup(context, request, *set, ExtraGroup(*set, extra));
    if (request.extraGroup >= 0) TestGroup(context, request, *set, GroupEntry(*set, request.extraGroup));
    return context.lists[static_cast<std::size_t>(request.role & 3)].count == 0;
}

// Takes the first entry whose running sum exceeds x modulo the total. With sums 10, 40 and 60, x =
// 125 leaves 5 and picks entry 0, while x = 100 leaves 40 and picks entry 2. A weight of 0 does
// not raise the sum, so that entry is not chosen.
int PickCandidate(const QuoteCandidateList& list, uint32_t x) {
    if (list.count == 0 || list.weightSum == 0) return -1;
    x %= list.weightSum;
    for (int i = 0; i < list.count; ++i)
        if (list.sums[static_cast<std::size_t>(i)] > x) return i;
    return -1;
}

void SetQuoteSetSpeakerNames(QuoteSetSpeakerName lookup) { g_setSpeakerName = lookup; }

// Writes one speaker per distinct quote set in unit order and returns how many, stopping when out
// is full. Sets 7, -1, 7, 3 give two speakers, 7 and 3; the first unit of a set supplies the name.
int BuildQuoteSpeakers(const BattlePlaybackInput& input, std::span<QuoteSpeaker> out) {
    std::size_t count = 0;
    const uint32_t units = std::min<uint32_t>(input.unitCount, kPlaybackUnits);
    for (uint32_t u = 0; u < units && count < out.size(); ++u) {
        const BattleUnitEntry& unit = input.units[u];
        if (unit.quoteSet < 0) continue;
        const auto known = [&](const QuoteSpeaker& speaker) { return speaker.value == unit.quoteSet; };
        if (std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), known)) continue;
        QuoteSpeaker& speaker = out[count++];
        speaker = QuoteSpeaker{};
        speaker.value = unit.quoteSet;
        // The first crew name wins, then the registered lookup; with neither the name stays null.
        speaker.name = unit.crewCount > 0 ? unit.crewNames[0]
                       : g_setSpeakerName != nullptr ? g_setSpeakerName(unit.quoteSet)
                                                     : nullptr;
        speaker.portrait = unit.quoteSet;
        speaker.flag = kNameInCharacters;
    }
    return static_cast<int>(count);
}

// Adds the speaker to the portrait list and returns the index that ShowSpeaker later uses, or -1
// when no speaker has this value.
int QuoteTextLookup(const QuoteContext& context, int16_t speakerValue) {
    for (const QuoteSpeaker& speaker : context.speakers) {
        if (speaker.value != speakerValue) continue;
        return GetPortraitList().Add(speaker.portrait, speaker.variant, speaker.name, speaker.flag);
    }
    return -1;
}

// A negative line takes the whole quote; otherwise a one-line candidate goes into that slot alone.
// The early returns leave the display as it was, so a quote picked before stays in it.
void PickQuote(QuoteContext& context, int role, uint8_t setByte, int line) {
    const QuoteSet* set = SetFor(context, role, setByte);
    if (set == nullptr || set->data == nullptr) return;
    QuoteDisplay& display = context.displays[static_cast<std::size_t>(role & 3)];
    if (set->data[6] == 0) {
        // The default line, its speaker taken from the next set; after the last set there is none.
        const int setIndex = ((role >> 1) & 1) * 2 + (setByte & 1);
        // Role 2 with setByte 1 is set 3, the last of four, and gets speaker -1; role 1 with
        // setByte 0 is set 0 and looks up the default speaker.
        const bool nextSet = setIndex + 1 < 4;
        display.lines[0] = kDefaultQuoteLine;
        display.speakers[0] = static_cast<int8_t>(nextSet ? QuoteTextLookup(context, kDefaultQuoteLine.speaker) : -1);
        display.groups[0] = setByte;
        display.lineCount = 1;
        return;
    }
    const QuoteCandidateList& list = context.lists[static_cast<std::size_t>(role & 3)];
    const int picked = PickCandidate(list, static_cast<uint32_t>(plat::os::GameRandom().Next()));
    if (picked < 0) return;
    const uint8_t* candidate = list.candidates[static_cast<std::size_t>(picked)];
    const uint16_t firstLine = LoadLe16(candidate + 4);
    const int lineCount = candidate[6];
    const int n = std::min(lineCount, kQuoteDisplayLines);
    // Reads line record index, or returns false and leaves out untouched when the record does not
    // fit wholly inside the table's bytes.
    const auto lineAt = [set](int index, QuoteLine& out) {
        const std::size_t at = kLineBytes * static_cast<std::size_t>(index);
        if (set->lines == nullptr || at + kLineBytes > set->lineBytes) return false;
        const uint8_t* p = set->lines + at;
        out = QuoteLine{static_cast<int16_t>(LoadLe16(p)), static_cast<int16_t>(LoadLe16(p + 2)), p[6]};
        return true;
    };
    if (line >= 0) {
        if (lineCount != 1 || line >= kQuoteDisplayLines) return;
        QuoteLine taken;
        if (!lineAt(firstLine, taken)) return;
        display.lines[static_cast<std::size_t>(line)] = taken;
        display.speakers[static_cast<std::size_t>(line)] = 0;
        display.groups[static_cast<std::size_t>(line)] = setByte;
        // The count is 4 whichever slot was filled, so that StartQuote accepts a line in a later
        // slot while earlier ones are untouched.
        display.lineCount = 4;
        return;
    }
    int shown = 0;
    for (int i = 0; i < n; ++i) {
        QuoteLine taken;
        // A line outside the line table ends the quote there.
        if (!lineAt(firstLine + i, taken)) break;
        const auto k = static_cast<std::size_t>(i);
        display.lines[k] = taken;
        // Voices 1 and 2 are attributed to the default speaker instead of the one in the record.
        const bool special = taken.voice == 1 || taken.voice == 2;
        display.speakers[k] = static_cast<int8_t>(QuoteTextLookup(context, special ? kDefaultQuoteLine.speaker : taken.speaker));
        display.groups[k] = setByte;
        ++shown;
    }
    // Only lines actually read count; with 0, StartQuote returns without showing anything.
    display.lineCount = static_cast<uint8_t>(shown);
}

void StartQuote(QuoteContext& context, int role, uint8_t lineByte, int32_t key) {
    SoundManager& sound = GetSoundManager();
    VoicePlayer* player = nullptr;
    int playerIndex = -1;
    // Prefers the first idle player whose voice has also gone silent. If all idle ones still
    // sound, the last of them is taken and its voice gives way to the new quote.
    for (int i = 0; i < kVoicePlayers; ++i) {
        VoicePlayer& p = g_players[static_cast<std::size_t>(i)];
        if (p.state != kVoiceIdle) continue;
        player = &p;
        playerIndex = i;
        if (sound.IsVoicePlaying(i) == 0) break;
    }
    if (player == nullptr) return;
    QuoteDisplay& display = context.displays[static_cast<std::size_t>(role & 3)];
    display.continueFlag = (lineByte & kContinueBit) != 0 ? 1 : 0;
    display.current = static_cast<int8_t>(display.continueFlag != 0 ? 0 : lineByte & 0x7F);
    if (display.current >= display.lineCount || display.current >= kQuoteDisplayLines) return;
    const QuoteLine& line = display.lines[static_cast<std::size_t>(display.current)];
    // A silent line claims no player, so UpdateQuotes never advances from it; it is only shown.
    if (line.silent == 0) {
        // Voice 0 without the silent mark is an empty line, as in the default quote, and leaves
        // the window untouched.
        if (line.voice == 0) return;
        // The player is claimed even if the voice number does not fit, so the quote still runs
        // through its states and can continue.
        if (VoiceFits(line.voice)) sound.PlayVoice(line.voice, playerIndex, 0);
        *player = VoicePlayer{kVoiceStarted, role, key};
    }
    ShowLine(context, display);
    g_quoteWindow.visible = 1;
}

// Steps only the players started with this key. A voice that never sounds goes from started to
// playing, then finished, and on the third call to the next line or idle.
void UpdateQuotes(QuoteContext& context, int32_t key) {
    SoundManager& sound = GetSoundManager();
    for (int i = 0; i < kVoicePlayers; ++i) {
        VoicePlayer& player = g_players[static_cast<std::size_t>(i)];
        if (player.key != key || player.state == kVoiceIdle) continue;
        const bool playing = sound.IsVoicePlaying(i) != 0;
        // The sound is not consulted on this first call, which gives the voice time to begin
        // before silence counts as its end.
        if (player.state == kVoiceStarted) {
            player.state = kVoicePlaying;
        } else if (player.state == kVoicePlaying) {
            if (!playing) player.state = kVoiceFinished;
        } else if (playing) {
            // A finished voice heard again goes back to playing, so a short gap does not cut it
            // off.
            player.state = kVoicePlaying;
        } else {
            QuoteDisplay& display = context.displays[static_cast<std::size_t>(player.role & 3)];
            // Only a quote started with the continue bit moves on, and never past its last line.
            if (display.continueFlag != 0 && display.current + 1 < display.lineCount) {
                ++display.current;
                const QuoteLine& line = display.lines[static_cast<std::size_t>(display.current)];
                if (VoiceFits(line.voice)) sound.PlayVoice(line.voice, i, 0);
                player.state = kVoiceStarted;
                // The speaker option gates the window for follow-on lines only; their voices play
                // either way.
                if (context.input != nullptr && context.input->options[kOptSpeaker] != 0) ShowLine(context, display);
            } else {
                player.state = kVoiceIdle;
            }
        }
    }
}

// Goes by player state, not by sound, so a finished player counts as busy until UpdateQuotes sets
// it idle.
bool AllVoicesIdle() {
    return std::all_of(g_players.begin(), g_players.end(), [](const VoicePlayer& p) { return p.state == kVoiceIdle; });
}

bool IsVoiceActive(int32_t key) {
    return std::any_of(g_players.begin(), g_players.end(),
                       [key](const VoicePlayer& p) { return p.state != kVoiceIdle && p.key == key; });
}

void StopVoices() {
    // Idle players are stopped too, since their voice may still be sounding. The quote window is
    // left as it is.
    for (int i = 0; i < kVoicePlayers; ++i) GetSoundManager().StopVoice(i);
    ClearVoiceState();
}

// Resets the records only; a voice that is sounding plays on.
void ClearVoiceState() { g_players.fill(VoicePlayer{}); }
