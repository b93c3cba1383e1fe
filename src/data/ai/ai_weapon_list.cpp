/*
 * Builds a short list of one unit's weapons from its weapon table, rates the entries and cuts the
 * list to the best. Ratings go into each entry's primary key, and the cuts use the same field:
 * they write a non-zero key for entries to keep, zero for the rest, and compact. A cut or a new
 * evaluation therefore replaces earlier values, so bonuses must be added after rating and before
 * sorting. Several cuts judge by the AI's current unit and destination rather than by a unit
 * passed in. The saved copy and the backup let a caller try cuts and return to the earlier list.
 */
#include "data/ai/ai_weapon_list.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_flag_word.h"
#include "data/ai/ai_services.h"
#include "data/ai/weapon_reach.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/records/master_rows.h"
#include "data/roster/roster_services.h"
#include "data/unit_rules.h"

#include <algorithm>

namespace vela::mt {

namespace {

constexpr int32_t kUsableEntries = kWeaponListCapacity - 1;
constexpr uint32_t kAllSources = 63;

// A record with base power 0 counts as no weapon, so the fills pass over such table slots.
bool IsPresent(const WeaponRecord* weapon) { return weapon != nullptr && weapon->basePower != 0; }
const WeaponRecord* WeaponOf(const ListEntry& entry) { return static_cast<const WeaponRecord*>(entry.element); }
// The -1 for null fails IsValidWeaponId.
int32_t WeaponId(const WeaponRecord* weapon) { return weapon != nullptr ? weapon->slotNumber : -1; }
bool IsValidWeaponId(int32_t id) { return id >= 0 && id < kWeaponSlotCount; }

// Compares record addresses, so an equal record from another unit's table does not belong.
bool BelongsTo(Coordinator* unit, const WeaponRecord* weapon) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    return table != nullptr && std::find(std::begin(table->weapons), std::end(table->weapons), weapon) !=
                                   std::end(table->weapons);
}

// The weapon must not be null, since the flag cases read it directly; Evaluate skips entries
// without one. The flag cases do not touch the unit, which may then be null.
int32_t EvaluateWeapon(int32_t key, Coordinator* unit, const WeaponRecord* weapon) {
    switch (key) {
        case kEvaluateMaxRange: return GetWeaponMaxRange(unit, weapon, kAllSources) & 0xFF;
        case kEvaluateMinRange: return GetWeaponMinRange(unit, weapon, kAllSources) & 0xFF;
        case kEvaluateAfterMove: return IsWeaponUsableAfterMove(unit, weapon, kAllSources) ? 1 : 0;
        case kEvaluatePower:
            return BelongsTo(unit, weapon) && IsAiWeaponAllowed(unit, weapon)
                       ? GetWeaponPower(unit, weapon, kAllSources)
                       : 0;
        case kEvaluateFlagBit0: return (weapon->attributes & 0x1u) != 0 ? 1 : 0;
        case kEvaluateFlagBit1: return (weapon->attributes & 0x2u) != 0 ? 1 : 0;
        case kEvaluateCanDestroy: {
            CBattleRes* battle = GetCBattleRes();
            // Only the attacker is set here, and it stays set after the rating; the target is the
            // one the battle object already holds.
            battle->SetAttacker(unit);
            return battle->CanDestroy(battle->target, weapon) ? 1 : 0;
        }
        case kEvaluateNoAmmo: return GetWeaponAmmo(unit, weapon, false) == 0 ? 1 : 0;
        default: return 0;
    }
}

// The keys have a gap: 1 to 7 and 9 are known, 8 is refused.
bool IsKnownEvaluator(int32_t key) { return (key >= kEvaluateMaxRange && key <= kEvaluateCanDestroy) || key == 9; }
// These evaluators give only 0 or 1, which lets EvaluateSortKeep tell "none qualifies" from an
// ordinary tie.
bool IsYesNoEvaluator(int32_t key) { return key == 3 || key == 5 || key == 6 || key == 7 || key == 9; }

// Sort keys to evaluator keys; 0 for none.
int32_t EvaluatorOfSortKey(int32_t sortKey) {
    // Indexed by sort key: 1 gives evaluator 4 (power) and 3 gives 1 (maximum range). Keys 0 and 7
    // give 0, which EvaluateAndSort reports as failure.
    constexpr int32_t kEvaluators[9] = {0, 4, 2, 1, 5, 6, 7, 0, 9};
    return sortKey >= 0 && sortKey < 9 ? kEvaluators[sortKey] : 0;
}

}  // namespace

CListWeapon* CListWeapon::Instance() { return HeapSingleton<CListWeapon>::Get(); }
void CListWeapon::DestroyInstance() { HeapSingleton<CListWeapon>::Destroy(); }

// The saved copy and the backup are left alone, so RestoreEntries still works after the list was
// emptied.
void CListWeapon::Init() {
    ResetEntries(current_, kWeaponListCapacity);
    count_ = 0;
}

const WeaponRecord* CListWeapon::GetWeapon(int32_t i) const {
    // The index is checked against the 21 usable entries, not against the count.
    if (i < 0 || i >= kUsableEntries) return nullptr;
    const WeaponRecord* weapon = WeaponOf(current_[i]);
    return IsPresent(weapon) ? weapon : nullptr;
}

bool CListWeapon::GetValue(int32_t i, int32_t& out) const {
    if (i < 0 || i >= kUsableEntries) return false;
    out = current_[i].primaryKey;
    return true;
}

bool CListWeapon::GetSecondaryValue(int32_t i, int32_t& out) const {
    if (i < 0 || i >= kUsableEntries) return false;
    out = current_[i].secondaryKey;
    return true;
}

bool CListWeapon::SetSecondaryValue(int32_t i, int32_t value) {
    if (i < 0 || i >= kUsableEntries) return false;
    current_[i].secondaryKey = value;
    return true;
}

// With a count of 5, -1 gives 5 and 30 gives 21. Other negative numbers pass through unchanged, so
// callers have to handle them.
int32_t CListWeapon::ResolveCount(int32_t n) const { return std::min(n == -1 ? count_ : n, kUsableEntries); }

void CListWeapon::Add(const WeaponRecord* weapon, int32_t value) {
    // A weapon that finds the list full is dropped without notice; the last array entry is never
    // filled here.
    if (count_ >= kUsableEntries) return;
    current_[count_].element = const_cast<WeaponRecord*>(weapon);
    current_[count_].primaryKey = value;
    ++count_;
}

bool CListWeapon::FillUsable(Coordinator* unit, bool afterMoveOnly, bool mapWeapons) {
    Init();  // a unit without usable weapon leaves an empty list, never the last unit's weapons
    if (unit == nullptr) return false;
    bool usable[kAiWeaponSlotCount] = {};
    if (MarkUsableWeapons(unit, usable, false) == 0) return false;
    const WeaponTable* table = unit->GetWeaponTable();
    for (int32_t slot = 0; table != nullptr && slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = table->weapons[slot];
        if (!usable[slot] || !IsPresent(weapon) || IsMapWeapon(weapon) != mapWeapons) continue;
        if (afterMoveOnly && (weapon->attributes & 0x20u) == 0) continue;
        Add(weapon, 255);
    }
    // The cut goes by the EN and move cost of the AI's current unit. Its -1 can be ignored because
    // it has emptied the list by then, and the count below shows that.
    if (afterMoveOnly && count_ > 0) KeepAffordableAfterMove();
    return count_ > 0;
}

bool CListWeapon::FillUsableMapWeapons(Coordinator* unit, bool afterMoveOnly) {
    return FillUsable(unit, afterMoveOnly, true);
}

bool CListWeapon::FillUsableNormalWeapons(Coordinator* unit, bool afterMoveOnly) {
    return FillUsable(unit, afterMoveOnly, false);
}

bool CListWeapon::FillAttackWeapons(Coordinator* unit, bool mapWeapons) {
    Init();
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    for (int32_t slot = 0; table != nullptr && slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = table->weapons[slot];
        if (IsPresent(weapon) && !IsMapWeapon(weapon)) Add(weapon, 0);
    }
    const bool fromDestination = IsAiDestinationDecided();
    // Runs before the reach test because it rewrites the primary keys; the weapons that remain at
    // the end hold 255.
    if (fromDestination && count_ > 0) KeepFlag20(true);
    for (int32_t i = 0; i < count_; ++i) {
        const WeaponRecord* weapon = WeaponOf(current_[i]);
        const int32_t id = WeaponId(weapon);
        const bool reaches = weapon != nullptr && IsValidWeaponId(id) &&
                             CanWeaponReachTarget(unit, id, fromDestination) && IsMapWeapon(weapon) == mapWeapons;
        current_[i].primaryKey = reaches ? 255 : 0;
    }
    count_ = CompactEntries(current_, count_);
    return count_ > 0;
}

bool CListWeapon::FillForTarget(const CAiTargetRecord* record, bool useAttackList, bool afterMoveOnly) {
    // An incomplete record returns before any fill, so the previous list stays as it was.
    if (record == nullptr || record->unit == nullptr || record->target == nullptr) return false;
    if (useAttackList) {
        // afterMoveOnly plays no part here: this fill goes by whether the AI's destination is
        // decided.
        FillAttackWeapons(record->unit, false);
    } else {
        FillUsableNormalWeapons(record->unit, afterMoveOnly);
    }
    for (int32_t i = 0; i < count_; ++i) {
        current_[i].primaryKey = record->AcceptsWeapon(WeaponId(WeaponOf(current_[i]))) ? 1 : 0;
    }
    count_ = CompactEntries(current_, count_);
    return count_ > 0;
}

bool CListWeapon::Evaluate(int32_t evaluatorKey, Coordinator* unit) {
    if (!IsKnownEvaluator(evaluatorKey)) return false;
    // Rates the whole array and not just the first count entries; those without a weapon keep
    // their key.
    for (ListEntry& entry : current_) {
        if (entry.element != nullptr) entry.primaryKey = EvaluateWeapon(evaluatorKey, unit, WeaponOf(entry));
    }
    return true;
}

bool CListWeapon::EvaluateAndSort(int32_t sortKey, bool ascending, Coordinator* unit, int32_t n) {
    const int32_t evaluator = EvaluatorOfSortKey(sortKey);
    if (evaluator == 0 || !Evaluate(evaluator, unit)) return false;
    // All entries have been rated by now, but only the first n are put in order.
    SortEntriesByPrimaryKey(current_, ResolveCount(n), ascending);
    return true;
}

int32_t CListWeapon::EvaluateSortCount(int32_t sortKey, bool ascending, Coordinator* unit, int32_t n) {
    if (!EvaluateAndSort(sortKey, ascending, unit, n)) return -1;
    // ResolveCount lets numbers below -1 through; the lower bound of 0 keeps the counted range
    // from running backwards.
    const int32_t first = std::max(ResolveCount(n), 0);
    return static_cast<int32_t>(std::count_if(current_, current_ + first, [](const ListEntry& e) {
        return e.primaryKey != 0;
    }));
}

int32_t CListWeapon::EvaluateSortKeep(int32_t evaluatorKey, bool ascending, Coordinator* unit) {
    if (!Evaluate(evaluatorKey, unit)) return count_;
    SortEntriesByPrimaryKey(current_, count_, ascending);
    // Sorted larger first, a yes would be in front. Without this test, values 0, 0, 0 would count
    // as a three-way tie and keep three weapons that all fail.
    if (IsYesNoEvaluator(evaluatorKey) && !ascending && count_ > 0 && current_[0].primaryKey != 1) {
        Init();
        return 0;
    }
    // For ranges 5, 5, 3 sorted larger first, the two weapons with 5 stay and the count becomes 2.
    count_ = KeepLeadingRun(current_, count_);
    return count_;
}

int32_t CListWeapon::KeepTopByPower(bool ascending, Coordinator* unit) {
    return EvaluateSortKeep(kEvaluatePower, ascending, unit);
}

int32_t CListWeapon::KeepYes(int32_t evaluatorKey, Coordinator* unit) {
    return EvaluateSortKeep(evaluatorKey, false, unit);
}

int32_t CListWeapon::KeepFlag20(bool affordable) {
    KeepYes(kEvaluateAfterMove, GetAiCurrentUnit());
    if (affordable && count_ > 0) return KeepAffordableAfterMove();
    return count_;
}

// Answers with the count, so an emptied list gives 0 where KeepFlag20 may give -1.
int32_t CListWeapon::PruneByFlag20(bool flag) {
    if (count_ > 0 && flag) KeepFlag20(true);
    return count_;
}

int32_t CListWeapon::KeepTraitBit0() { return KeepYes(kEvaluateFlagBit0, nullptr); }

int32_t CListWeapon::KeepAffordableAfterMove() {
    Coordinator* unit = GetAiCurrentUnit();
    if (count_ <= 0 || unit == nullptr) return count_;
    int32_t x = 0;
    int32_t y = 0;
    int16_t cost = -1;
    if (!GetAiDestinationCell(x, y) || !GetGridValue(x, y, cost) || cost <= 0) return count_;

    // With EN 100 and a move cost of 30, 70 is left: a weapon costing 70 stays and one costing 80
    // goes.
    const int32_t left = GetEn(unit) - cost;
    // One bit per entry; the 21 usable entries fit into 32 bits.
    uint32_t marked = 0;
    if (left > 0) {
        for (int32_t i = 0; i < count_; ++i) {
            const WeaponRecord* weapon = WeaponOf(current_[i]);
            if (!IsPresent(weapon)) continue;
            const int32_t enCost = GetWeaponEnCost(unit, weapon, kAllSources);
            if (enCost == 0 || enCost <= left) marked |= 1u << i;
        }
    }
    if (marked == 0) {
        Init();
        // -1 tells a list emptied by this check from one that was already empty, which returns 0
        // above.
        return -1;
    }
    for (int32_t i = 0; i < count_; ++i) current_[i].primaryKey = (marked >> i & 1u) != 0 ? 1 : 0;
    count_ = CompactEntries(current_, count_);
    return count_ > 0 ? count_ : -1;
}

// Leaves the list sorted by range, with the ranges as its values.
int32_t CListWeapon::GetLongestRange(Coordinator* unit) {
    if (unit == nullptr || count_ <= 0) return 0;
    Evaluate(kEvaluateMaxRange, unit);
    SortEntriesByPrimaryKey(current_, count_, false);
    return current_[0].primaryKey;
}

int32_t CListWeapon::GetLongestFlag20Range(Coordinator* unit) {
    if (unit == nullptr || count_ <= 0) return 0;
    Evaluate(kEvaluateAfterMove, unit);
    SortEntriesByPrimaryKey(current_, count_, false);
    int32_t run = 0;
    while (run < count_ && current_[run].primaryKey != 0) ++run;
    if (run == 0) return 0;
    Evaluate(kEvaluateMaxRange, unit);
    // Only the after-move weapons at the front are sorted again. If two of them reach 3 and 5 and
    // another weapon reaches 7, the result is 5.
    SortEntriesByPrimaryKey(current_, run, false);
    return current_[0].primaryKey;
}

int32_t CListWeapon::AddBonusByTrait(int32_t trait, int32_t amount) {
    if (trait != 2 && trait != 4 && trait != 8) return 0;
    int32_t added = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const WeaponRecord* weapon = WeaponOf(current_[i]);
        if (!IsPresent(weapon)) continue;
        const bool has = trait == 2   ? IsWeaponSpecialFor(weapon)
                         : trait == 4 ? IsWeaponFlag0(weapon)
                                      : (weapon->attributes & 0x2u) != 0;
        if (!has) continue;
        // Added on top of the present value, so a later Evaluate would wipe it out.
        current_[i].primaryKey += amount;
        ++added;
    }
    return added;
}

void CListWeapon::ClearValues() {
    for (int32_t i = 0; i < ResolveCount(-1); ++i) current_[i].primaryKey = 0;
}

void CListWeapon::ClearSecondaryValues() {
    for (int32_t i = 0; i < ResolveCount(-1); ++i) current_[i].secondaryKey = 0;
}

bool CListWeapon::DropFirst(int32_t first, int32_t n) {
    if (first < 0 || first >= n || n > kUsableEntries || n > count_) return false;
    // With a count of 5 and n = 2 the keys become 0, 0, 1, 1, 1 and three entries remain, their
    // former values lost. `first` is only checked, and does not choose where dropping starts.
    for (int32_t i = 0; i < count_; ++i) current_[i].primaryKey = i >= n ? 1 : 0;
    const int32_t kept = CompactEntries(current_, count_);
    if (kept > 0) count_ = kept;
    return true;
}

bool CListWeapon::SortByValue(bool ascending, int32_t n) {
    n = ResolveCount(n);
    if (n <= 0) return false;
    SortEntriesByPrimaryKey(current_, n, ascending);
    return true;
}

bool CListWeapon::SortBySecondaryValue(bool ascending, int32_t n) {
    n = ResolveCount(n);
    if (n <= 0) return false;
    SortEntriesBySecondaryKey(current_, n, ascending);
    return true;
}

void CListWeapon::SaveEntries() {
    std::copy(std::begin(current_), std::end(current_), saved_);
    savedCount_ = count_;
}

// The count comes back with the entries: a list cut down after the copy was saved is whole again.
void CListWeapon::RestoreEntries() {
    // Before the first SaveEntries the saved count is 0, so restoring then empties the list.
    std::copy(std::begin(saved_), std::end(saved_), current_);
    count_ = savedCount_;
}

// Not a plain query: it cuts the list and overwrites the values.
bool CListWeapon::HasEntries() {
    if (count_ > 0) KeepFlag20(false);
    return count_ > 0;
}

CListWeapon& CListWeapon::Backup() {
    if (backup_ == nullptr) backup_ = std::make_unique<CListWeapon>();
    return *backup_;
}

// The saved copy goes along, so after LoadBackup a RestoreEntries returns what it would have
// returned at this moment.
void CListWeapon::StoreBackup() {
    CListWeapon& backup = Backup();
    std::copy(std::begin(current_), std::end(current_), backup.current_);
    std::copy(std::begin(saved_), std::end(saved_), backup.saved_);
    backup.count_ = count_;
    backup.savedCount_ = savedCount_;
}

void CListWeapon::LoadBackup() {
    // Without an earlier StoreBackup this makes a new, empty backup, and loading it empties the
    // list and its saved copy.
    const CListWeapon& backup = Backup();
    std::copy(std::begin(backup.current_), std::end(backup.current_), current_);
    std::copy(std::begin(backup.saved_), std::end(backup.saved_), saved_);
    count_ = backup.count_;
    savedCount_ = backup.savedCount_;
}

bool CListWeapon::Truncate(int32_t n) {
    if (n > kUsableEntries - 1) return false;
    const int32_t from = std::max(n, 0);
    ResetEntryRange(current_ + from, std::end(current_));
    // Counts weapons instead of taking n: with three weapons in front and nothing behind them,
    // Truncate(5) gives 3.
    int32_t weapons = 0;
    for (int32_t i = 0; i < from; ++i) weapons += IsPresent(WeaponOf(current_[i])) ? 1 : 0;
    count_ = weapons;
    return true;
}

}  // namespace vela::mt
