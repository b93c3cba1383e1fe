// The factory shop's goods: the 24 production items, the three line-up items of the current intermission (parts or
// one robot) and the 87 part kinds the player can sell, each as a list row (ShopEntry) that the shop rebuilds from
// the game state on every open and after every notice phase. Bought flags live in game flags (or, for line-up
// items without a flag of their own, in intermission flags), so nothing of this is saved.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "data/records/master_rows.h"

struct ProductionUnlockRow;

inline constexpr int32_t kShopLineupCount = 3;
inline constexpr int32_t kShopLineupSourceCapacity = 4;
inline constexpr int32_t kShopProductCount = 24;
inline constexpr int32_t kShopSellEntryCount = 87;
inline constexpr int32_t kShopSellRowsPerPage = 10;
inline constexpr int32_t kShopSellCategories = 5;
inline constexpr int32_t kShopSellOrders = 4;
// Line-up slot s keeps its bought state in intermission flag 197 + s when it has no game flag of its own.
inline constexpr int32_t kShopLineupImFlagBase = 197;
// GameProgress byte 5340 (in the window bytes): the sell list's sort order kept between visits.
inline constexpr int32_t kShopSellOrderByte = 5340;

enum ShopLineupKind : int32_t { kShopLineupPart = 1, kShopLineupRobot = 2 };

// A line-up record: what slot s sells. boughtFlag above 0 is the game flag set on purchase; 0 or less uses the
// intermission flag. The last 40 bytes of the record are unused.
struct ShopLineupRecord {
    int32_t kind;
    int32_t id;  // part kind or robot id
    int32_t requiredFlag;
    int32_t spare;
    int32_t boughtFlag;
    int32_t price;  // TacP
    uint8_t reserved24[40];
};
static_assert(sizeof(ShopLineupRecord) == 64);

// An entry of the line-up source of an intermission (16 bytes; up to four of them). Slot 1..3 is the line-up slot
// it fills; slot 0 ends the source.
struct ShopLineupSourceEntry {
    int32_t kind;
    int32_t id;
    int16_t slot;
    int16_t price;
    int16_t requiredFlag;
    int16_t boughtFlag;
};
static_assert(sizeof(ShopLineupSourceEntry) == 16);

// One list row. text and secondText are scene-text keys when the matching flag is set (looked up when drawn).
struct ShopEntry {
    const ProductionUnlockRow* product = nullptr;  // product rows
    const ShopLineupRecord* lineup = nullptr;      // line-up rows
    const char* name = nullptr;
    const char* text = nullptr;
    const char* secondText = nullptr;
    const BoostPartRow* part = nullptr;  // null for a robot
    int32_t partKind = 0;
    int32_t held = -1;       // sell rows: owned copies outside the bonus pool
    int32_t unequipped = 0;  // sell rows: held copies no unit has equipped
    uint8_t available = 0;
    uint8_t bought = 0;
    uint8_t locked = 0;
    uint8_t textIsKey = 0;
    uint8_t secondTextIsKey = 0;
};

// The intermission's line-up source (null or an empty span: the built-in default); the span must outlive the next
// BuildShopLineup.
void SetShopLineupSource(std::span<const ShopLineupSourceEntry> source);
// The line-up source as the stage package delivers it: whole 16-byte entries (little-endian), at most four, copied;
// a trailing part of an entry is not read. Empty data gives the built-in default.
void SetShopLineupSourceData(std::span<const uint8_t> data);
// Fills the three line-up records from the source (slot order, required flags); unfilled records sell part 44 for
// 100 TacP.
void BuildShopLineup();
const ShopLineupRecord& GetShopLineupRecord(int32_t slot);
// The built-in line-up source used when the intermission has none or its first kind is 0.
std::span<const ShopLineupSourceEntry> GetDefaultShopLineupSource();

// Rebuilds the 24 product entries and the three line-up entries.
void RefreshShopEntries();
ShopEntry& GetShopProductEntry(int32_t row);
ShopEntry& GetShopLineupEntry(int32_t slot);
// Whether a line-up slot's item has been bought (its game flag or its intermission flag).
bool IsShopLineupBought(int32_t slot);
// Marks the line-up slot's item bought.
void MarkShopLineupBought(int32_t slot);

// The sell entries: entry i is part kind i (name, text, master row and the two counts refreshed).
void FillShopSellEntries();
ShopEntry& GetShopSellEntry(int32_t kind);
// Re-reads one entry's held and unequipped counts.
void RereadShopSellCounts(ShopEntry& entry);
// The part's sell value (TacP a copy) and category; 0 and -1 without a master row.
int32_t GetShopSellValue(const ShopEntry& entry);
int32_t GetShopPartCategory(const ShopEntry& entry);

// The sell list: the obtained kinds 1..86 (of category c - 1 when c > 0) in kind order, sorted by `order`:
// 0 category then kind, 1 sell value descending, 2 unequipped descending, 3 held descending.
struct ShopSellList {
    std::array<ShopEntry*, kShopSellEntryCount> entries{};
    int32_t count = 0;
};
void BuildShopSellList(ShopSellList& list, int32_t category, int32_t order);
void SortShopSellList(ShopSellList& list, int32_t order);

// Selling `count` unequipped copies of the entry: TacP earned, the owned count lowered (never below 0), the counts
// read again. False (nothing changes) when count is not within 1..unequipped.
bool SellShopPart(ShopEntry& entry, int32_t count);

// Zeroes every entry and the line-up (soft reset, tests).
void ResetShopEntries();
