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
// The consent screen's interface images (its frame, page tabs and scroll bar): numbers 15 to 32 of the common pack.
inline constexpr int kStageDataConsentImageFirst = 15;
inline constexpr int kStageDataConsentImageCount = 18;
// Numbers 0 .. kStageDataNumberCount - 1 have a row in every entry table; others are refused.
inline constexpr int kStageDataNumberCount = kStageDataConsentImageFirst + kStageDataConsentImageCount;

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

// The consent screen's text pages (0 Japanese, 1 English, 2 Chinese, 3 Korean) are a table of their own: numbers 0
// to 2 of the tables above name other files. Each page's tiles are the entries "ID%05d.DDS" of a pack of the page's
// own, whatever the language; the row's size is the page's tile count.
inline constexpr int kConsentPageRowCount = 4;
struct ConsentPageRow {
    const char* folder;
    const char* fileName;
    uint32_t tileCount;
};
// The row of a page; null for a page outside the table. The content kit writes the demo pages from it.
const ConsentPageRow* GetConsentPageRow(int page);
// True and `out` filled ("DATA\teskdata\<folder>\<pack>", entry index 0, the tile count as the size) for a page
// of the table; false, `out` untouched, otherwise.
bool BuildConsentPagePath(int page, StageDataPath* out);
