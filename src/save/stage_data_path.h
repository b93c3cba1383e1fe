// The locator of the numbered stage-data files: each number lives in the common pack, in the language's pack or in
// the language's regional pack, at a fixed entry of that pack ("DATA\teskdata\<folder>\<pack>").
#pragma once
#include <cstdint>
#include <span>

struct StageDataPath {
    char path[256];
    int32_t entryIndex;
    uint32_t flags;  // always 0: no pack entry carries flags
    uint32_t size;   // the table's size column (0 for a whole file whose length the pack gives)
};

// The bonus scenario records (the message texts, robot ability texts, scenario table and flow chart files keep their
// numbers beside their loaders: kMessageStageDataEntry, kRobotAbilityTextStageEntry, kStageDataScenarioTableEntry,
// kStageDataFlowChartNodes and the like).
inline constexpr int kStageDataBonusRecords = 2;
// Numbers 0 .. kStageDataNumberCount - 1 have a row in every entry table; others are refused.
inline constexpr int kStageDataNumberCount = 15;

// One row of an entry table: the entry index in the pack (negative: the pack lacks this number) and its size.
struct StageDataEntry {
    int32_t index;
    uint32_t size;
};

// The three pack sets, searched in this order.
enum StageDataPackSet { kStageDataCommon = 0, kStageDataLanguage = 1, kStageDataRegional = 2 };
inline constexpr int kStageDataPackSetCount = 3;
inline constexpr int kStageDataLanguageCount = 5;

struct StageDataPack {
    const char* folder;    // "CMN", "EN", "CN", ...
    const char* fileName;  // "WPACK_PC_CMN.CPK", ...
    std::span<const StageDataEntry, kStageDataNumberCount> entries;
};

// The pack of a set for a language (a language above 4 counts as 0). The content kit writes the demo packs from it.
const StageDataPack& GetStageDataPack(StageDataPackSet set, int language);

// True and `out` filled for the current language (settings byte 367) when some pack holds number n; false, `out`
// untouched, otherwise (and for a number outside the tables).
bool BuildStageDataPath(int entry, StageDataPath* out);
// The same for a given language.
bool BuildStageDataPathFor(int entry, int language, StageDataPath* out);
