// The gift tables of the event scripts: money, chips, parts, skill programs, game flags and messages that a script
// hands out, each under eight game-flag conditions and a difficulty condition. A table is read like the placement
// tables (a flat Lua sequence, its version first) into fixed-size records; message gifts have their text prepared
// while they are read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct lua_State;

inline constexpr int kGiftConditionCount = 8;
inline constexpr std::size_t kGiftMessageSize = 512;
inline constexpr std::size_t kGiftPreparedSize = 1024;

// Gift kinds; a keyword not in the table gives kGiftUnknown.
enum GiftKind : int32_t {
    kGiftUnknown = -1,
    kGiftMoney = 0,
    kGiftParts = 1,
    kGiftMessage = 2,
    kGiftSkillProgram = 3,
    kGiftChips = 4,
    kGiftMessFactory = 5,
    kGiftMessLecture = 6,
    kGiftMessSuborder = 7,
    kGiftMessChips = 8,
    kGiftMessMoney = 9,
    kGiftMessParts = 10,
    kGiftMessSkillPrograms = 11,
    kGiftMessRobots = 12,
    kGiftMessRefundRobotS = 13,
    kGiftMessRefundRobotL = 14,
    kGiftMessRefundPilot = 15,
    kGiftMessRefundPilotChips = 16,
    kGiftPartsWithCount = 17,
    kGiftMessChairmanMoney = 18,
    kGiftMessChipsSimple = 19,
    kGiftRecordChips = 20,  // chips of the record's amount (the table gives none)
    kGiftGameFlag = 21,     // the game flag of the record's item id (the table gives none)
};

struct GiftRecord {
    int32_t conditionFlags[kGiftConditionCount];
    int32_t conditionValues[kGiftConditionCount];
    int32_t flagToWrite;  // -1 none
    int32_t flagValue;    // non-zero sets, zero clears
    int32_t difficulty;   // condition 0..6 of IsGameModeKind
    int32_t kind;
    int32_t itemId;       // part, skill program or game flag number
    char message[kGiftMessageSize];
    int32_t amount;
    int32_t shown;        // 1: listed in the gift window
    char prepared[kGiftPreparedSize];
};
static_assert(offsetof(GiftRecord, flagToWrite) == 64);
static_assert(offsetof(GiftRecord, difficulty) == 72);
static_assert(offsetof(GiftRecord, itemId) == 80);
static_assert(offsetof(GiftRecord, message) == 84);
static_assert(offsetof(GiftRecord, amount) == 596);
static_assert(offsetof(GiftRecord, shown) == 600);
static_assert(offsetof(GiftRecord, prepared) == 604);

// The keyword tables: "NONE" 0, "HARD" 1, "NORMAL" 2, "BEGINER" 3, "NOT_HARD" 4, "NOT_NORMAL" 5, "NOT_BEGINER" 6
// (other text 0); the gift kinds by their keywords ("MONEY", "PARTS", ...; other text -1).
int32_t GiftDifficultyOfKeyword(const char* text);
int32_t GiftKindOfKeyword(const char* text);
// Whether the kind shows a message (its prepared text).
bool IsMessageGift(int32_t kind);

// The gift table at stack position 1. Without records: its gift count (negative when the argument is not a table).
// With records: each record zeroed, then filled; at most records.size() and none for a version below 100. Per gift:
// eight (flag, expected value) pairs, the flag to write and its value, the difficulty and kind keywords, the kind's
// values, then shown.
int32_t ReadGiftTable(lua_State* state, std::span<GiftRecord> records);
