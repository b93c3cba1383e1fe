// The battle quotes: for a role and a quote group the candidate quotes of the loaded quote records are filtered by
// their conditions, one is picked at random by weight and fills the role's quote display, whose lines play their
// voices on two voice players one after the other while the battle window shows the speaker and the line.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "battle/providers/playback_input.h"

struct QuoteSet;
struct WindowTextTable;

inline constexpr std::size_t kQuoteTextCapacity = 362;
inline constexpr int kQuoteRoles = 4;
inline constexpr int kQuoteCandidateLimit = 120;
inline constexpr int kQuoteDisplayLines = 16;
inline constexpr int kVoicePlayers = 2;
inline constexpr int kSpeakerNameCapacity = 60;
// The text of a line that shows its speaker without a voice.
inline constexpr const char* kSilentQuoteText = "………";

// What the battle window shows of the current quote: the speaker's portrait-list entry, name and line.
struct QuoteWindowState {
    int32_t portraitIndex = -1;  // -1 no portrait
    const char* speakerName = nullptr;
    std::array<uint8_t, 4> speakerColour{255, 255, 255, 255};
    uint8_t speakerFlag = 0;  // the speaker's portrait-list flag: 0 counts the name in bytes
    uint8_t visible = 0;
    std::array<char, kQuoteTextCapacity + 1> text{};
};

QuoteWindowState& GetQuoteWindowState();
// The quote window state cleared: no speaker, no text, portrait index -1.
void ClearQuoteDisplay(QuoteWindowState& state);
// Copies `source` into `destination` (up to its capacity less the terminator), each two-character sequence
// backslash-n becoming a line break.
void CopyQuoteText(std::span<char> destination, const char* source);

// A speaker the quote lines name by their speaker value: the name, its colour and the portrait it shows.
struct QuoteSpeaker {
    int16_t value = 0;
    const char* name = nullptr;
    std::array<uint8_t, 4> colour{255, 255, 255, 255};
    int16_t portrait = 0;
    uint8_t variant = 0;
    uint8_t flag = 0;  // the portrait-list flag (0: the name counts in bytes)
};

// The name of the pilot who speaks quote set `set` (the pilot master data's); the layer above battle animation
// registers it at start-up. Until it has, a unit without crew speaks without a name.
using QuoteSetSpeakerName = const char* (*)(int32_t set);
void SetQuoteSetSpeakerNames(QuoteSetSpeakerName lookup);
// The speakers of the playback's units: each unit with a quote set speaks under the set's number (a set spoken by
// two units counts once), named by its first crew member or, without crew, by the set's pilot; its portrait is the
// set's number. The number of speakers written into `out`.
int BuildQuoteSpeakers(const BattlePlaybackInput& input, std::span<QuoteSpeaker> out);

struct QuoteCandidateList {
    std::array<const uint8_t*, kQuoteCandidateLimit> candidates{};
    std::array<uint16_t, kQuoteCandidateLimit> sums{};
    uint16_t weightSum = 0;
    uint16_t count = 0;
    uint16_t overflow = 0;
};

struct QuoteLine {
    int16_t voice = 0;  // 0 none; 2 leaves the text empty
    int16_t speaker = 0;
    uint8_t silent = 0;
};

struct QuoteDisplay {
    std::array<QuoteLine, kQuoteDisplayLines> lines{};
    uint8_t lineCount = 0;
    int8_t current = -1;
    std::array<int8_t, kQuoteDisplayLines> speakers{};  // portrait-list indexes, -1 none
    uint8_t continueFlag = 0;
    std::array<uint8_t, kQuoteDisplayLines> groups{};
};

// Who a role's conditions look at. Own means the acting side for roles 0 and 1, the targets' side for 2 and 3.
struct QuoteRoleUnits {
    const BattleUnitEntry* ownLeader = nullptr;
    const BattleUnitEntry* opponentLeader = nullptr;
    std::array<const BattleUnitEntry*, 3> supporters{};
    const BattleUnitEntry* further = nullptr;
    const BattleUnitEntry* second = nullptr;
    const AttributeSet* ownTeam = nullptr;
    const AttributeSet* opponentTeam = nullptr;
};

struct QuoteRequest {
    int32_t role = 0;         // 0..3
    int32_t extraGroup = -1;  // -1 none
    uint8_t setByte = 0;
    uint8_t flagByte = 0;  // subject 1 names the further own unit
    std::array<int16_t, 3> indexes{-1, -1, -1};  // attribute tables 1, 2 and 3; -1 absent
    uint8_t groupFlags = 0;  // role 1: bits 5 to 7 of the group taken
};

struct QuoteContext {
    // [role group: roles 0 and 1, or 2 and 3][set byte]
    std::array<std::array<const QuoteSet*, 2>, 2> sets{};
    std::array<QuoteRoleUnits, kQuoteRoles> roles{};
    std::array<QuoteCandidateList, kQuoteRoles> lists{};
    std::array<QuoteDisplay, kQuoteRoles> displays{};
    std::span<const QuoteSpeaker> speakers;
    // The window's quote texts: text n for a line of voice number n.
    const WindowTextTable* quoteTexts = nullptr;
    const BattlePlaybackInput* input = nullptr;
};

struct VoicePlayer {
    int32_t state = 0;  // 0 idle, 1 started, 2 playing, 3 finished
    int32_t role = 0;
    int32_t key = 0;
};
inline constexpr int32_t kVoiceIdle = 0;
inline constexpr int32_t kVoiceStarted = 1;
inline constexpr int32_t kVoicePlaying = 2;
inline constexpr int32_t kVoiceFinished = 3;

std::array<VoicePlayer, kVoicePlayers>& GetVoicePlayers();

// The quote override of a scripted presentation; the story-flag row is the key less 200 above 300, 0 from 101 to
// 300, else the key.
struct QuoteOverride {
    uint8_t active = 0;
    uint16_t key = 0;
    uint16_t row = 0;
    uint8_t value = 0;
};
const QuoteOverride& GetQuoteOverride();

// The story flags the conditions of kind 2 read: 12 bytes (96 flags) per row.
inline constexpr std::size_t kStoryFlagRowBytes = 12;
// Replaces the story-flag table (empty: every flag reads as clear). Each playback's start installs the game flags.
void SetStoryFlagTable(std::span<const uint8_t> rows);

// True when nothing was collected.
bool CollectQuoteCandidates(QuoteContext& context, QuoteRequest& request, int group);
// True when the candidate is forced (a scripted candidate whose override entry matches).
bool TestQuoteCandidate(QuoteContext& context, const QuoteRequest& request, QuoteCandidateList& list,
                        const QuoteSet& set, const uint8_t* candidate);
// The index of the candidate whose running sum first exceeds x; -1 for an empty list or a weight sum of 0.
int PickCandidate(const QuoteCandidateList& list, uint32_t x);
void PickQuote(QuoteContext& context, int role, uint8_t setByte, int line);
// The portrait-list index of the line's speaker (registered there), -1 when no speaker has that value.
int QuoteTextLookup(const QuoteContext& context, int16_t speakerValue);
void StartQuote(QuoteContext& context, int role, uint8_t lineByte, int32_t key);
void UpdateQuotes(QuoteContext& context, int32_t key);
bool AllVoicesIdle();
bool IsVoiceActive(int32_t key);
void StopVoices();
void ClearVoiceState();

// Attribute tables 1, 2 and 3, indexed by a request's three indexes.
const AttributeSet* QuoteAttributes(int table, int16_t index);
