/*
 * Picks units off the map into a fixed array of entries and narrows them down for the AI. A fill
 * stores the units from index 0 on, a measure writes one number per unit into the primary key, and
 * a sort followed by a cut keeps the units that share the leading key. count_ tells how many
 * leading entries are in use. The map walk hands its context to plain filter functions through two
 * file-level variables, so these must be set before the walk and one fill must not start inside
 * another.
 */
#include "data/ai/ai_unit_list.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_weapon_list.h"
#include "data/coordinator.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/heap_singleton.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/roster/servicers.h"
#include "data/roster/unit_servicer.h"
#include "data/window_queries.h"
#include "platform/os/random.h"
#include "data/unit_rules.h"

#include <algorithm>
#include <cstdlib>

namespace vela::mt {

namespace {

// What the acceptor of FillFromMap reads: set just before the walk (not re-entrant).
struct MapWalk {
    Coordinator* reference = nullptr;
    Coordinator* second = nullptr;
    Coordinator* named = nullptr;
    int32_t sideCode = -1;
    CListUnit::AcceptFunction accept = nullptr;
} g_walk;

// The stored cell and range of FillWithinDistance, as signed bytes.
struct StoredDistance {
    int8_t x = 0;
    int8_t y = 0;
    int8_t range = 0;
} g_distance;

// Codes 123 to 126 each stand for a block of four sides, while another code matches just the side
// of that number. So code 124 matches sides 0 to 3, and code 5 matches side 5 alone.
bool IsOnRememberedSide(int32_t side) {
    switch (g_walk.sideCode) {
        case 123: return side >= 8 && side <= 11;
        case 124: return side >= 0 && side <= 3;
        case 125: return side >= 12 && side <= 15;
        case 126: return side >= 4 && side <= 7;
        default: return side == g_walk.sideCode;
    }
}

// Turns down the units the walk was told to skip and those on the remembered side. The caller's
// own filter runs last, so it sees a non-null unit that has a group record and has passed the
// other tests.
bool IsAiTargetCandidate(Coordinator* unit) {
    if (unit == nullptr || unit == g_walk.reference || unit == g_walk.second || unit == g_walk.named) return false;
    const RobotGroupRecord* record = unit->GetGroupRecord();
    if (record == nullptr || IsOnRememberedSide(record->side)) return false;
    if ((record->stateWord & 0x8u) == 0 || record->active == 0) return false;
    if (!IsValidAiTarget(g_walk.reference, unit)) return false;
    return g_walk.accept == nullptr || g_walk.accept(unit);
}

// A shape-change robot is a candidate only in the form the holder lists; a unit aboard a carrier never is.
bool MayAddCandidate(Coordinator* unit) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    const std::span<const int32_t> ids = FillConstantRobotIdList();
    // The binary search relies on FillConstantRobotIdList giving its ids in ascending order.
    if (std::binary_search(ids.begin(), ids.end(), robotId) &&
        !ShapeChangeStateHolder::Instance()->IsCurrentUnit(unit)) {
        return false;
    }
    const RobotGroupRecord* record = unit->GetGroupRecord();
    // The top bit of the 16-bit link marks a unit that is not aboard: 0xFFFF passes, 0x0003 does
    // not.
    return record != nullptr && (static_cast<uint16_t>(record->carrierLink) & 0x8000u) != 0;
}

// Adds the column and row differences and includes the border. With the stored cell at 10,10 and
// range 5, a unit at 13,8 gives 3 + 2 = 5 and is accepted.
bool IsWithinStoredDistance(Coordinator* unit) {
    const auto dx = static_cast<int8_t>(static_cast<int8_t>(GetMapCellX(unit)) - g_distance.x);
    const auto dy = static_cast<int8_t>(static_cast<int8_t>(GetMapCellY(unit)) - g_distance.y);
    const auto ax = static_cast<int8_t>(dx < 0 ? -dx : dx);
    const auto ay = static_cast<int8_t>(dy < 0 ? -dy : dy);
    return static_cast<int8_t>(ax + ay) <= g_distance.range;
}

int32_t MapDistance(const Coordinator* a, const Coordinator* b) {
    return std::abs(GetMapCellX(a) - GetMapCellX(b)) + std::abs(GetMapCellY(a) - GetMapCellY(b));
}

Coordinator* MapUnitAt(int32_t index) {
    if (index < 0) return nullptr;
    ListCoordIterator it(GetUnitListOnMap());
    if (!it.Seek(index)) return nullptr;
    return it.Current();
}

const RobotData* RobotRecord(const Coordinator* unit) {
    return unit->robot != nullptr ? unit->robot->data : nullptr;
}

// Gives the number that Evaluate stores as primary key. The reference may be null; kinds that need
// one then fall back to 0 or to cell 0,0, and an unknown kind gives 0.
int32_t Measure(int32_t kind, Coordinator* unit, const UnitMeasureReference* reference) {
    Coordinator* referenceUnit = reference != nullptr ? reference->unit : nullptr;
    switch (kind) {
        case kMeasureMovement: return static_cast<int16_t>(GetMovement(unit));
        case kMeasureHpRecord: return RobotRecord(unit) != nullptr ? RobotRecord(unit)->hp : 0;
        case kMeasurePilotLevel: return GetPilotLevel(unit);
        case kMeasureHp: return GetHp(unit);
        // Without a reference unit every distance is 0, so a later cut to the nearest units sees
        // them all as ties.
        case kMeasureDistanceToUnit:
            return referenceUnit == nullptr || referenceUnit == unit ? 0 : MapDistance(unit, referenceUnit);
        case kMeasureIsReference: return unit == referenceUnit ? 1 : 0;
        case kMeasureCarrier:
            return unit->robot != nullptr && unit->robot->definition != nullptr &&
                           (unit->robot->definition->flags & kRobotCarrier) != 0
                       ? 1
                       : 0;
        // A robot without record or with no maximum HP counts as unhurt. The product is taken in
        // 64 bits so that large HP cannot overflow, and the division truncates: 299 of 300 gives
        // 99, 1 of 300 gives 0.
        case kMeasureHpPercent: {
            const RobotData* data = RobotRecord(unit);
            if (data == nullptr || data->maxHp <= 0) return 100;
            return static_cast<int32_t>(int64_t{data->hp} * 100 / data->maxHp);
        }
        // Goes through the shared weapon list; a result of 0 or below means the unit cannot
        // attack.
        case kMeasureCanAttack:
            return CListWeapon::Instance()->EvaluateSortCount(6, false, unit, -1) > 0 ? 1 : 0;
        case kMeasureDistanceToPoint: {
            const int32_t y = reference != nullptr ? reference->y : 0;
            const int32_t x = reference != nullptr ? reference->x : 0;
            return std::abs(GetMapCellY(unit) - y) + std::abs(GetMapCellX(unit) - x);
        }
        case kMeasureOne: return 1;
        case kMeasureStatusFlags: {
            const RobotData* data = RobotRecord(unit);
            // The byte is read by its offset in the record, so the layout of RobotData up to there
            // must not shift.
            const bool byte104 = data != nullptr && (reinterpret_cast<const uint8_t*>(data)[104] & 0x4u) != 0;
            // The conditional binds weaker than the ors, so one of the three flags is enough for
            // 1.
            return IsRobotRuntimeFlag103Bit1(unit) != 0 || IsRobotRuntimeFlag103Bit0(unit) != 0 || byte104 ? 1 : 0;
        }
        case kMeasurePilotFlag17:
            return unit->pilot != nullptr && unit->pilot->definition != nullptr &&
                           (unit->pilot->definition->flags & (uint64_t{1} << 17)) != 0
                       ? 1
                       : 0;
        default: return 0;
    }
}

}  // namespace

CListUnit* CListUnit::Instance() { return HeapSingleton<CListUnit>::Get(); }
void CListUnit::DestroyInstance() { HeapSingleton<CListUnit>::Destroy(); }

ListEntry* CListUnit::GetEntry(int32_t i) {
    return i >= 0 && i < kUnitListCapacity ? &entries_[i] : nullptr;
}

Coordinator* CListUnit::GetUnit(int32_t i) const {
    return i >= 0 && i < kUnitListCapacity ? static_cast<Coordinator*>(entries_[i].element) : nullptr;
}

bool CListUnit::GetValue(int32_t i, int32_t& out) const {
    if (i < 0 || i >= kUnitListCapacity) return false;
    out = entries_[i].primaryKey;
    return true;
}

void CListUnit::SetValue(int32_t i, int32_t value) {
    if (i >= 0 && i < kUnitListCapacity) entries_[i].primaryKey = value;
}

// Resets one entry more than the capacity, the spare one at the array's end that the index
// accessors do not reach.
void CListUnit::Clear() {
    ResetEntries(entries_, kUnitListCapacity + 1);
    count_ = 0;
}

// Counts the units among the first n entries, passing over empty ones, so the result can be
// smaller than n.
int32_t CListUnit::CountUnits(int32_t n) const {
    int32_t units = 0;
    for (int32_t i = 0; i < n && i < kUnitListCapacity; ++i) units += entries_[i].element != nullptr ? 1 : 0;
    return units;
}

// -1 stands for the entries in use and larger numbers are capped at the capacity. Other negative
// numbers pass through, and the callers have to reject them.
int32_t CListUnit::ResolveCount(int32_t n) const { return std::min(n == -1 ? count_ : n, kUnitListCapacity); }

// Empties everything from entry n to the array's end, the spare entry included; a negative n
// empties the whole list. The kept entries do not move, so they should have no gaps for the new
// count to cover them.
bool CListUnit::Truncate(int32_t n) {
    if (n > kUnitListCapacity - 1) return false;
    ResetEntryRange(entries_ + std::max(n, 0), std::end(entries_));
    count_ = CountUnits(n);
    return true;
}

// Empties entries n up to, but not including, end. The new count takes in just the units before n.
bool CListUnit::TruncateRange(int32_t n, int32_t end) {
    if (n < 0 || n >= end || end > kUnitListCapacity) return false;
    ResetEntryRange(entries_ + n, entries_ + end);
    count_ = CountUnits(n);
    return true;
}

// A null unit still clears the list, then answers false.
bool CListUnit::SetSingle(Coordinator* unit) {
    Clear();
    if (unit == nullptr) return false;
    entries_[0].element = unit;
    count_ = 1;
    return true;
}

// Takes the units without any filter. Too many units leave the list empty and answer false,
// whereas an empty map is a success, unlike in FillFromMap.
bool CListUnit::FillAllMapUnits() {
    Clear();
    const CoordinatorListMng& units = GetUnitListOnMap();
    if (units.Count() >= kUnitListCapacity) return false;
    ListCoordIterator it(units);
    int32_t n = 0;
    for (Coordinator* unit = it.Current(); unit != nullptr && n < kUnitListCapacity; unit = it.Next()) {
        entries_[n++].element = unit;
    }
    count_ = n;
    return true;
}

// A null reference fails before the list is cleared, so the previous content stays. Otherwise the
// old content is gone, and false means that no candidate was found or that there were too many.
bool CListUnit::FillFromMap(Coordinator* reference, AcceptFunction accept) {
    if (reference == nullptr) return false;
    Clear();
    CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    // Has to be complete before the iterator exists, as its filter reads these values. Without a
    // source manager there is no named unit, and side code -1 matches no side from 0 up.
    g_walk = MapWalk{reference, GetAiSecondUnit(),
                     source != nullptr ? MapUnitAt(source->GetUnitIndex()) : nullptr,
                     source != nullptr ? source->GetSideCode() : -1, accept};

    IteratorWithPolicy it(&GetUnitListOnMap(), IsAiTargetCandidate);
    int32_t number = 0;
    int32_t added = 0;
    // number also counts the units that MayAddCandidate turns down, so added never exceeds it and
    // the capacity test below keeps the store inside the array.
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next(), ++number) {
        if (!MayAddCandidate(unit)) continue;
        // The list holds at most 127 candidates, as FillAllMapUnits at most 127 units.
        if (number + 1 >= kUnitListCapacity) {
            Clear();
            return false;
        }
        entries_[added++].element = unit;
    }
    count_ = added;
    return count_ > 0;
}

// Stores the cell and range first, because the filter reads them during the walk. The range is
// kept in a signed byte and so must not exceed 127. A null reference or a range below 1 leaves the
// list as it was.
bool CListUnit::FillWithinDistance(Coordinator* reference, int32_t range) {
    if (reference == nullptr || range <= 0) return false;
    g_distance = {static_cast<int8_t>(GetMapCellX(reference)), static_cast<int8_t>(GetMapCellY(reference)),
                  static_cast<int8_t>(range)};
    return FillFromMap(reference, IsWithinStoredDistance);
}

// Marks each unit 1 or 0 in the primary key before compacting, so keys from an earlier measure are
// lost.
bool CListUnit::KeepWithinReach(Coordinator* unit, int32_t range) {
    if (unit == nullptr) return false;
    for (int32_t i = 0; i < count_; ++i) {
        Coordinator* candidate = static_cast<Coordinator*>(entries_[i].element);
        entries_[i].primaryKey = candidate != nullptr && MapDistance(candidate, unit) <= range ? 1 : 0;
    }
    count_ = CompactEntries(entries_, count_);
    return count_ > 0;
}

// Goes over the whole array rather than the entries in use, skipping empty ones. Answers false
// when the kind is out of range or no unit was measured.
bool CListUnit::Evaluate(int32_t kind, const UnitMeasureReference* reference) {
    // The first and last kind bound the check, so a new kind must lie between them and needs its
    // own case in Measure.
    if (kind < kMeasureMovement || kind > kMeasurePilotFlag17) return false;
    bool evaluated = false;
    for (ListEntry& entry : entries_) {
        if (entry.element == nullptr) continue;
        entry.primaryKey = Measure(kind, static_cast<Coordinator*>(entry.element), reference);
        evaluated = true;
    }
    return evaluated;
}

void CListUnit::EvaluateWith(ValueFunction function, void* data) {
    if (function == nullptr) return;
    for (ListEntry& entry : entries_) {
        if (entry.element != nullptr) entry.primaryKey = function(static_cast<Coordinator*>(entry.element), data);
    }
}

// Measures every unit but sorts just the first n. A single entry gets its key and needs no sort.
bool CListUnit::EvaluateAndSort(int32_t kind, bool ascending, const UnitMeasureReference* reference, int32_t n) {
    if (kind < kMeasureMovement || kind > kMeasurePilotFlag17) return false;
    n = ResolveCount(n);
    if (n <= 0 || !Evaluate(kind, reference)) return false;
    if (n > 1) SortEntriesByPrimaryKey(entries_, n, ascending);
    return true;
}

// -1 says that nothing could be measured, while 0 says that the units were measured and every key
// is 0. The list keeps its length.
int32_t CListUnit::EvaluateSortCount(int32_t kind, bool ascending, const UnitMeasureReference* reference,
                                     int32_t n) {
    if (!EvaluateAndSort(kind, ascending, reference, n)) return -1;
    n = ResolveCount(n);
    return static_cast<int32_t>(std::count_if(entries_, entries_ + n, [](const ListEntry& e) {
        return e.primaryKey != 0;
    }));
}

// After the sort the wanted value stands in front, and the cut keeps the entries that tie with it:
// ascending keys 3, 3, 5 leave two units.
int32_t CListUnit::EvaluateSortKeepTop(int32_t kind, bool ascending, const UnitMeasureReference* reference) {
    if (count_ <= 0 || !Evaluate(kind, reference)) return 0;
    SortEntriesByPrimaryKey(entries_, count_, ascending);
    count_ = KeepLeadingRun(entries_, count_);
    return count_;
}

int32_t CListUnit::KeepTopByMovement(bool ascending) {
    return EvaluateSortKeepTop(kMeasureMovement, ascending, nullptr);
}

// Uses the HP in the robot record. A unit without record measures 0 and therefore comes first when
// ascending.
int32_t CListUnit::KeepTopByHp(bool ascending) { return EvaluateSortKeepTop(kMeasureHpRecord, ascending, nullptr); }

// If the unit is itself in the list, it measures 0 and wins over any unit on another cell.
int32_t CListUnit::KeepNearest(Coordinator* unit) {
    if (count_ <= 0) return 0;
    const UnitMeasureReference reference{0, 0, unit};
    return EvaluateSortKeepTop(kMeasureDistanceToUnit, true, &reference);
}

// Relies on the keys being sorted already, since it neither measures nor sorts.
int32_t CListUnit::KeepTopTies() {
    count_ = KeepLeadingRun(entries_, count_);
    return count_;
}

// Both corners belong to the rectangle. A reversed one, or one that reaches outside the map,
// answers -1 and leaves the list untouched.
int32_t CListUnit::KeepInRect(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (x0 > x1 || y0 > y1 || x0 < 0 || y0 < 0 || x1 >= GetMapWidth() || y1 >= GetMapHeight()) return -1;
    bool any = false;
    for (int32_t i = 0; i < count_; ++i) {
        const Coordinator* unit = GetUnit(i);
        const int32_t x = GetMapCellX(unit);
        const int32_t y = GetMapCellY(unit);
        const bool inside = unit != nullptr && x >= x0 && x <= x1 && y >= y0 && y <= y1;
        entries_[i].primaryKey = inside ? 1 : 0;
        any = any || inside;
    }
    // Needed before the cut: with every key 0 the leading run would be all the units outside, and
    // they would be kept.
    if (!any) {
        count_ = 0;
        return 0;
    }
    SortEntriesByPrimaryKey(entries_, count_, false);
    count_ = KeepLeadingRun(entries_, count_);
    return count_;
}

// Works on the keys as they stand, for example those from SetValue or EvaluateWith.
bool CListUnit::SortByValue(bool ascending, int32_t n) {
    n = ResolveCount(n);
    if (n < 0) return false;
    if (n > 1) SortEntriesByPrimaryKey(entries_, n, ascending);
    return true;
}

// Here -1 does not stand for the whole list: a number below 1 is refused.
bool CListUnit::SortByTertiaryKey(bool ascending, int32_t n) {
    if (n < 1) return false;
    SortEntriesByTertiaryKey(entries_, std::min(n, kUnitListCapacity), ascending);
    return true;
}

// With a single unit no random number is drawn, so the game's random sequence does not advance.
bool CListUnit::MoveRandomToFront() {
    if (count_ <= 0) return false;
    if (count_ == 1) return true;
    // The remainder picks an index in the list: a draw of 17 with 5 units gives 2, and entries 0
    // and 2 change places.
    const int32_t r = plat::os::GameRandom().Next() % count_;
    if (r != 0) std::swap(entries_[0], entries_[r]);
    return true;
}

// Gives the index in the present order, so the sorting beforehand decides which match comes first.
// A key equal to the threshold does not count.
int32_t CListUnit::FindFirstAbove(int32_t threshold) const {
    for (int32_t i = 0; i < count_ && i < kUnitListCapacity; ++i) {
        if (entries_[i].element != nullptr && entries_[i].primaryKey > threshold) return i;
    }
    return -1;
}

}  // namespace vela::mt
