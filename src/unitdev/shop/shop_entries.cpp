/*
 * Builds the rows the shop shows from game flags, master data and part stock, and carries out the
 * sale of parts. Line-up data passes through three stages: the source span, the records
 * BuildShopLineup picks from it, and the entries RefreshShopEntries makes from those records, so a
 * new source takes effect after both calls, in that order. Sell rows start in FillShopSellEntries;
 * BuildShopSellList then collects pointers to them and sorts those. Entries live in static arrays
 * that are overwritten in place: references stay valid, but their contents are snapshots until the
 * next refresh.
 */
#include "unitdev/shop/shop_entries.h"

#include <algorithm>
#include <cstddef>

#include "app/progress/game_progress.h"
#include "base/byte_reader.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "rules/providers/im_flags.h"
#include "rules/providers/text_table.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/part_bonus.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/unit_container.h"
#include "data/providers/sys_text.h"
#include "unitdev/progress/production_unlocks.h"

namespace {

constexpr int32_t kFillerPartKind = 44;
constexpr int32_t kFillerPrice = 100;
// Kind 0 has a sell entry, so that index equals kind, but the sell list starts after it.
constexpr int32_t kSellKindFirst = 1;

// The -1 in requiredFlag means no condition; the -1 in boughtFlag sends the bought state to the
// intermission flags.
constexpr std::array<ShopLineupSourceEntry, kShopLineupCount> kDefaultLineupSource = {{
    {kShopLineupPart, 44, 1, 101, -1, -1},
    {kShopLineupPart, 42, 2, 112, -1, -1},
    {kShopLineupPart, 43, 3, 123, -1, -1},
}};

// What the slots hold at start-up and after a reset, until BuildShopLineup overwrites all three.
constexpr std::array<ShopLineupRecord, kShopLineupCount> kInitialLineup = {{
    {kShopLineupPart, 44, -1, -1, -1, 111, {}},
    {kShopLineupPart, 42, -1, -1, -1, 112, {}},
    {kShopLineupPart, 43, -1, -1, -1, 113, {}},
}};

// A view, not a copy: it is empty, or points at the caller's array or at g_lineupSourceCopy.
std::span<const ShopLineupSourceEntry> g_lineupSource;
std::array<ShopLineupSourceEntry, kShopLineupSourceCapacity> g_lineupSourceCopy{};
std::array<ShopLineupRecord, kShopLineupCount> g_lineupRecords = kInitialLineup;
std::array<ShopEntry, kShopProductCount> g_productEntries{};
std::array<ShopEntry, kShopLineupCount> g_lineupEntries{};
std::array<ShopEntry, kShopSellEntryCount> g_sellEntries{};

// Negative means no condition; 0 is looked up like any other flag number.
bool RequiredFlagHolds(int32_t flag) { return flag < 0 || GameFlagGet(flag) != 0; }

const char* PartText(const BoostPartRow* row, int32_t index) {
    return row != nullptr ? MasterText(row->texts[index]) : nullptr;
}
// The part's name (byte 8), second text (24) and text (32).
const char* PartDescription(const BoostPartRow* row) { return PartText(row, 3); }
const char* PartSecondText(const BoostPartRow* row) { return PartText(row, 2); }

const char* RobotName(int32_t robotId) {
    return FindRobotSlot(robotId) != nullptr ? GetRobotNameById(robotId) : GetSysText("BTKW_DISPNAME_NOROBOT", 0);
}

}  // namespace

void SetShopLineupSource(std::span<const ShopLineupSourceEntry> source) { g_lineupSource = source; }

void SetShopLineupSourceData(std::span<const uint8_t> data) {
    constexpr std::size_t kEntryBytes = sizeof(ShopLineupSourceEntry);
    const std::size_t count = std::min<std::size_t>(data.size() / kEntryBytes, kShopLineupSourceCapacity);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* entry = data.data() + i * kEntryBytes;
        // The cast keeps the sign: bytes FF FF become -1, which RequiredFlagHolds takes as no
        // condition.
        auto i16 = [entry](std::size_t at) { return static_cast<int16_t>(LoadLe16(entry + at)); };
        g_lineupSourceCopy[i] = {static_cast<int32_t>(LoadLe32(entry)), static_cast<int32_t>(LoadLe32(entry + 4)),
                                 i16(8), i16(10), i16(12), i16(14)};
    }
    g_lineupSource = std::span<const ShopLineupSourceEntry>(g_lineupSourceCopy.data(), count);
}

std::span<const ShopLineupSourceEntry> GetDefaultShopLineupSource() { return kDefaultLineupSource; }

// One pass fills slots strictly in order, so the source must be sorted by slot. Several entries
// may name the same slot as alternatives: with slots 1, 1, 2, 3 and the first entry's flag unset,
// the second fills slot 1; with both flags set the first wins and the second no longer matches
// slot 2. If no entry for slot 1 qualifies, later slots cannot match either and all three become
// fillers.
void BuildShopLineup() {
    std::span<const ShopLineupSourceEntry> source = g_lineupSource;
    if (source.empty() || source[0].kind == 0) source = kDefaultLineupSource;
    int32_t filled = 0;
    const std::size_t entries = std::min<std::size_t>(source.size(), kShopLineupSourceCapacity);
    for (std::size_t i = 0; i < entries && filled < kShopLineupCount; ++i) {
        const ShopLineupSourceEntry& e = source[i];
        if (e.slot == 0) break;
        if (e.slot != filled + 1 || !RequiredFlagHolds(e.requiredFlag)) continue;
        g_lineupRecords[static_cast<std::size_t>(filled++)] = {e.kind, e.id, e.requiredFlag, 0, e.boughtFlag, e.price, {}};
    }
    // A filler has boughtFlag 0, so its purchase is kept in the intermission flag of its slot, for
    // example 199 for slot 2.
    for (int32_t s = filled; s < kShopLineupCount; ++s) {
        g_lineupRecords[static_cast<std::size_t>(s)] = {kShopLineupPart, kFillerPartKind, 0, 0, 0, kFillerPrice, {}};
    }
}

const ShopLineupRecord& GetShopLineupRecord(int32_t slot) {
    return g_lineupRecords[static_cast<std::size_t>(std::clamp(slot, 0, kShopLineupCount - 1))];
}

bool IsShopLineupBought(int32_t slot) {
    const ShopLineupRecord& record = GetShopLineupRecord(slot);
    return record.boughtFlag > 0 ? GameFlagGet(record.boughtFlag) != 0 : IsImFlagSet(kShopLineupImFlagBase + slot);
}

// Must choose between the two flag stores by the same test as IsShopLineupBought. The entry's own
// bought field follows at the next RefreshShopEntries.
void MarkShopLineupBought(int32_t slot) {
    const ShopLineupRecord& record = GetShopLineupRecord(slot);
    if (record.boughtFlag > 0) {
        GameFlagSet(record.boughtFlag);
    } else {
        SetImFlag(kShopLineupImFlagBase + slot);
    }
}

void RefreshShopEntries() {
    for (int32_t i = 0; i < kShopProductCount; ++i) {
        ShopEntry& entry = g_productEntries[static_cast<std::size_t>(i)];
        entry = ShopEntry{};
        const ProductionUnlockRow* row = GetProductionRow(i);
        // Without a production row the entry stays blank: not available, no part and a null name.
        if (row == nullptr) continue;
        entry.product = row;
        entry.partKind = row->partId;
        entry.part = GetPartMasterRow(row->partId);
        const bool met = GameFlagGet(row->metFlag) != 0;
        entry.bought = GameFlagGet(row->purchasedFlag) != 0 ? 1 : 0;
        entry.available = met ? 1 : 0;
        entry.locked = met ? 0 : 1;
        entry.secondTextIsKey = 1;
        // A bought item shows its real name and text even when its met flag is clear, although it
        // then still counts as locked. Other items whose flag is clear show a placeholder name,
        // with the hint and condition as keys.
        if (entry.bought != 0 || met) {
            entry.name = GetPartName(row->partId);
            entry.text = PartDescription(entry.part);
            entry.secondText = row->obtainedKey;
        } else {
            entry.name = TextTable::GetLine("Com_Q5", 0, {});
            entry.text = row->hintKey;
            entry.textIsKey = 1;
            entry.secondText = row->conditionKey;
        }
    }
    for (int32_t s = 0; s < kShopLineupCount; ++s) {
        ShopEntry& entry = g_lineupEntries[static_cast<std::size_t>(s)];
        const ShopLineupRecord& record = g_lineupRecords[static_cast<std::size_t>(s)];
        entry = ShopEntry{};
        entry.lineup = &record;
        // The required flag was already tested when BuildShopLineup chose the record, so it is not
        // tested again here.
        entry.available = 1;
        entry.bought = IsShopLineupBought(s) ? 1 : 0;
        if (record.kind == kShopLineupRobot) {
            entry.name = RobotName(record.id);
            entry.text = TextTable::GetLine("Com_Q5", 0, {});
            entry.secondText = entry.text;
        } else {
            entry.partKind = record.id;
            entry.part = GetPartMasterRow(record.id);
            entry.name = GetPartName(record.id);
            entry.text = PartDescription(entry.part);
            entry.secondText = PartSecondText(entry.part);
        }
    }
}

ShopEntry& GetShopProductEntry(int32_t row) {
    return g_productEntries[static_cast<std::size_t>(std::clamp(row, 0, kShopProductCount - 1))];
}

ShopEntry& GetShopLineupEntry(int32_t slot) {
    return g_lineupEntries[static_cast<std::size_t>(std::clamp(slot, 0, kShopLineupCount - 1))];
}

void RereadShopSellCounts(ShopEntry& entry) {
    entry.held = GetPermanentPartCount(entry.partKind);
    entry.unequipped = GetFreePermanentPartCount(entry.partKind);
}

void FillShopSellEntries() {
    for (int32_t kind = 0; kind < kShopSellEntryCount; ++kind) {
        ShopEntry& entry = g_sellEntries[static_cast<std::size_t>(kind)];
        entry = ShopEntry{};
        entry.partKind = kind;
        entry.part = GetPartMasterRow(kind);
        entry.name = GetPartName(kind);
        entry.text = PartDescription(entry.part);
        RereadShopSellCounts(entry);
    }
}

ShopEntry& GetShopSellEntry(int32_t kind) {
    return g_sellEntries[static_cast<std::size_t>(std::clamp(kind, 0, kShopSellEntryCount - 1))];
}

int32_t GetShopSellValue(const ShopEntry& entry) { return entry.part != nullptr ? entry.part->sellValue : 0; }

// The -1 matches no category filter, since those compare with 0 or more, and sorts ahead of the
// real categories in the default order.
int32_t GetShopPartCategory(const ShopEntry& entry) { return entry.part != nullptr ? entry.part->displayValue : -1; }

// The sorts are stable, so ties keep the order the list came in: kind order from
// BuildShopSellList, but the previous sort's order when an already sorted list is passed. An
// unknown order falls back to category, then kind.
void SortShopSellList(ShopSellList& list, int32_t order) {
    auto first = list.entries.begin();
    auto last = first + list.count;
    switch (order) {
    case 1:
        std::stable_sort(first, last, [](const ShopEntry* a, const ShopEntry* b) {
            return GetShopSellValue(*a) > GetShopSellValue(*b);
        });
        break;
    case 2:
        std::stable_sort(first, last, [](const ShopEntry* a, const ShopEntry* b) { return a->unequipped > b->unequipped; });
        break;
    case 3:
        std::stable_sort(first, last, [](const ShopEntry* a, const ShopEntry* b) { return a->held > b->held; });
        break;
    default:
        std::stable_sort(first, last, [](const ShopEntry* a, const ShopEntry* b) {
            const int32_t ca = GetShopPartCategory(*a);
            const int32_t cb = GetShopPartCategory(*b);
            return ca != cb ? ca < cb : a->partKind < b->partKind;
        });
        break;
    }
}

// Needs FillShopSellEntries first, as the filter and sort read the stored part rows and counts.
// Category 0 takes all categories; category 2 takes parts whose own category is 1.
void BuildShopSellList(ShopSellList& list, int32_t category, int32_t order) {
    list = ShopSellList{};
    for (int32_t kind = kSellKindFirst; kind < kShopSellEntryCount; ++kind) {
        ShopEntry& entry = g_sellEntries[static_cast<std::size_t>(kind)];
        if (!IsPartObtained(kind)) continue;
        if (category > 0 && GetShopPartCategory(entry) != category - 1) continue;
        list.entries[static_cast<std::size_t>(list.count++)] = &entry;
    }
    SortShopSellList(list, order);
}

// The limit is the entry's stored unequipped count, hence the new reading after the stock changes.
// Three copies worth 50 earn 150. A list already built keeps its order, so orders 2 and 3 need
// another sort afterwards.
bool SellShopPart(ShopEntry& entry, int32_t count) {
    if (count < 1 || count > entry.unequipped) return false;
    AddChips(GetShopSellValue(entry) * count, 0);
    RemovePartStock(entry.partKind, count);
    RereadShopSellCounts(entry);
    return true;
}

// The copied source data can stay, because the emptied span no longer refers to it.
void ResetShopEntries() {
    g_lineupSource = {};
    g_lineupRecords = kInitialLineup;
    g_productEntries.fill(ShopEntry{});
    g_lineupEntries.fill(ShopEntry{});
    g_sellEntries.fill(ShopEntry{});
}
