/*
 * Finds where a map weapon strikes best and holds the answers until one is asked for. Evaluate
 * sends a weapon by its kind to one of three routines; these propose aims, CountMapWeaponTargets
 * counts the squads hit, and aims within the limits become candidates. The best aim of a weapon
 * goes into the result holder, from which Take later picks the best across weapons with the same
 * ranking, PickBestMapAttack. Aimed and directional weapons draw their aims from the influence
 * map, while the kind around the unit needs none.
 */
#include "ai/think/map_weapon_thinking.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_work.h"
#include "ai/cells/influence_map.h"
#include "ai/think/stable_insertion_sort.h"
#include "data/ai/ai_unit_list.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/records/master_rows.h"
#include "data/roster/unit_servicer.h"
#include "data/squads/tag_dun.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "rules/ranges/target_lists.h"
#include "rules/weapons/weapon_values.h"

#include <algorithm>

namespace {

using ns_Mt::MapAttackCandidate;
using vela::mt::Coordinator;

// Cells a direction is sampled over, and the aimed cells tried.
constexpr int32_t kDirectionSamples = 4;
constexpr int32_t kAimedCellsTried = 6;
// The direction scores: the first, the step down at each new value.
constexpr int32_t kFirstDirectionScore = 10000;
// The room to the edge is added to a score, so the step has to exceed any room for value to
// outrank it; that holds on maps up to 1000 cells a side.
constexpr int32_t kDirectionScoreStep = 1000;

// The direction's step and whether the cell lies on the map's edge that way.
struct DirectionStep {
    int32_t dx;
    int32_t dy;
};
// Indexed by direction: 0 is towards x 0, 1 towards the largest y, 2 towards the largest x, 3
// towards y 0. RoomToEdge must keep the same numbering.
constexpr std::array<DirectionStep, kMapAttackDirections> kDirectionSteps{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

int32_t RoomToEdge(int32_t x, int32_t y, int32_t direction, int32_t width, int32_t height) {
    switch (direction) {
        case 0: return x;
        case 1: return height - y - 1;
        case 2: return width - x - 1;
        case 3: return y;
        default: return 0;
    }
}

// The target selection byte of a weapon opened for a count and given back after it.
class OpenTargetSelection {
public:
    explicit OpenTargetSelection(const WeaponRecord* weapon)
        : weapon_(const_cast<WeaponRecord*>(weapon)), saved_(weapon->enemiesOnly) {
        // The weapon record itself is changed, so the object should live just as long as the
        // listing needs it; the destructor puts the old byte back on every way out of the scope.
        weapon_->enemiesOnly = 0;
    }
    ~OpenTargetSelection() { weapon_->enemiesOnly = saved_; }
    OpenTargetSelection(const OpenTargetSelection&) = delete;
    OpenTargetSelection& operator=(const OpenTargetSelection&) = delete;

private:
    WeaponRecord* weapon_;
    uint8_t saved_;
};

MapAttackCandidate MakeCandidate(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon,
                                 const MapAttackAim& aim, int32_t nonHostile, int32_t hostile, bool withUnitCell) {
    MapAttackCandidate candidate;
    // The counts are held in a byte, and a plain cast would turn 256 into 0.
    candidate.nonHostile = static_cast<uint8_t>(std::clamp(nonHostile, 0, 255));
    candidate.hostile = static_cast<uint8_t>(std::clamp(hostile, 0, 255));
    if (withUnitCell) {
        candidate.unitX = static_cast<int16_t>(vela::mt::GetMapCellX(unit));
        candidate.unitY = static_cast<int16_t>(vela::mt::GetMapCellY(unit));
    }
    candidate.direction = aim.direction;
    candidate.targetX = aim.targetX;
    candidate.targetY = aim.targetY;
    candidate.weapon = weapon;
    candidate.robot = robot;
    candidate.unit = unit;
    return candidate;
}

// The candidates of one weapon: each acceptable aim of the list is counted in; the best goes to the holder.
class AimList {
public:
    void Offer(const MapAttackCandidate& candidate) {
        if (count_ < ns_Mt::kMapAttackCandidateCapacity) list_[static_cast<std::size_t>(count_++)] = candidate;
    }
    // The choice reorders the list in place, and the holder gets a copy, as this list ends with
    // its routine. False covers both an empty list and a holder that refuses.
    bool AddBestToHolder() {
        const MapAttackCandidate* best =
            ns_Mt::PickBestMapAttack(std::span<MapAttackCandidate>(list_.data(), static_cast<std::size_t>(count_)));
        return best != nullptr && ns_Mt::GetCMapAttackResultHolder()->Add(*best);
    }

private:
    std::array<MapAttackCandidate, ns_Mt::kMapAttackCandidateCapacity> list_{};
    int32_t count_ = 0;
};

bool CountAcceptable(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon, const MapAttackAim& aim,
                     int32_t minHostile, int32_t othersLimit, int32_t& nonHostile, int32_t& hostile) {
    // The destination flag goes in as the moved argument, so a unit whose destination is already
    // decided is counted as having moved.
    return CountMapWeaponTargets(unit, robot, weapon, aim, HasAiWorkFlag(kAiDestinationDecided), nonHostile,
                                 hostile) &&
           IsAcceptableMapAttack(nonHostile, hostile, minHostile, othersLimit);
}

void EvaluateAroundUnit(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon, int32_t minHostile,
                        int32_t othersLimit) {
    const MapAttackAim aim;
    int32_t nonHostile = 0;
    int32_t hostile = 0;
    // A null unit or robot is caught by the count, before a candidate is made from them; there is
    // a single aim, so it goes to the holder without a list.
    if (!CountAcceptable(unit, robot, weapon, aim, minHostile, othersLimit, nonHostile, hostile)) return;
    ns_Mt::GetCMapAttackResultHolder()->Add(MakeCandidate(unit, robot, weapon, aim, nonHostile, hostile, false));
}

void EvaluateDirectionalMapWeapon(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon,
                                  int32_t minHostile, int32_t othersLimit) {
    std::array<RankedDirection, kMapAttackDirections> ranked{};
    const int32_t n = RankMapWeaponDirections(vela::mt::GetMapCellX(unit), vela::mt::GetMapCellY(unit), ranked);
    AimList aims;
    // Aims are offered in ranked order, so among those with equal counts the better ranked
    // direction stays in front.
    for (int32_t i = 0; i < n; ++i) {
        const MapAttackAim aim{0, 0, ranked[static_cast<std::size_t>(i)].direction};
        int32_t nonHostile = 0;
        int32_t hostile = 0;
        if (CountAcceptable(unit, robot, weapon, aim, minHostile, othersLimit, nonHostile, hostile)) {
            aims.Offer(MakeCandidate(unit, robot, weapon, aim, nonHostile, hostile, true));
        }
    }
    aims.AddBestToHolder();
}

// A map already built is reused as it is. Otherwise the shared unit list is borrowed for the build
// and emptied on success and failure alike, so callers must not expect its former contents.
bool EnsureInfluenceMap(Coordinator* unit) {
    ns_Mt::CInfluenceMap* influence = GetCInfluenceMap();
    if (influence->IsBuilt()) return true;
    vela::mt::CListUnit* units = vela::mt::CListUnit::Instance();
    const bool built = units->FillAllMapUnits() && influence->Build(unit, units);
    units->Clear();
    return built;
}

}  // namespace

bool CountMapWeaponTargets(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon, const MapAttackAim& aim,
                           bool moved, int32_t& nonHostile, int32_t& hostile) {
    // Zeroed before the checks so that the caller reads 0 and not old counts after a failure.
    nonHostile = 0;
    hostile = 0;
    if (unit == nullptr || robot == nullptr || weapon == nullptr) return false;
    std::array<rask::mt::TagDun*, kTargetCandidateCapacity> squads{};
    int32_t n = 0;
    {
        // The inner block ends the opened selection once the squads are listed; the counting below
        // works on the filled array with the record restored.
        const OpenTargetSelection open(weapon);
        MapWeaponPoint point;
        point.x = static_cast<int16_t>(aim.targetX);
        point.y = static_cast<int16_t>(aim.targetY);
        point.placed = weapon->mapWeaponKind == kMapWeaponAimed;
        point.direction = aim.direction;
        n = ListUsableWeaponTargets(unit->owner, unit, weapon->slotNumber, moved ? 1 : 0, &point, squads, false);
        ClearTargetMarks();
        ClearAreaMarks(false);
    }
    if (n <= 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        rask::mt::TagDun* squad = squads[static_cast<std::size_t>(i)];
        Coordinator* first = squad != nullptr ? squad->Unit() : nullptr;
        if (first == nullptr) continue;
        if (IsValidAiTarget(unit, first)) {
            ++hostile;
        } else {
            ++nonHostile;
        }
    }
    return true;
}

// With minHostile 3 and othersLimit 1, three hostile squads alone pass, while five with one other
// squad fail. A limit of 0 switches the test on others off.
bool IsAcceptableMapAttack(int32_t nonHostile, int32_t hostile, int32_t minHostile, int32_t othersLimit) {
    return (othersLimit == 0 || nonHostile < othersLimit) && hostile >= minHostile;
}

// Walks up to four cells from the given cell towards the edge. The map is looked up and not built,
// so without a built one no direction qualifies.
bool SampleInfluenceDirection(int32_t x, int32_t y, int32_t direction, RankedDirection& out) {
    const ns_Mt::CInfluenceMap* influence = FindCInfluenceMap();
    if (direction < 0 || direction >= kMapAttackDirections || influence == nullptr || !influence->IsBuilt()) {
        return false;
    }
    const int32_t width = influence->Width();
    const int32_t height = influence->Height();
    const int32_t room = RoomToEdge(x, y, direction, width, height);
    if (room <= 0) return false;
    const DirectionStep step = kDirectionSteps[static_cast<std::size_t>(direction)];
    std::array<float, kDirectionSamples> noted{};
    int32_t count = 0;
    for (int32_t i = 1; i <= kDirectionSamples && i <= room; ++i) {
        const float value = influence->Value(x + step.dx * i, y + step.dy * i);
        // Zero cells are skipped, so the comparison below joins values across a gap: 4, 0, -3, -5
        // is noted as 4, -3, -5, passes as falling, and gives the value -5.
        if (value != 0.0f) noted[static_cast<std::size_t>(count++)] = value;
    }
    if (count == 0) return false;
    if (count == 1 && noted[0] >= 0.0f) return false;
    for (int32_t i = 1; i < count; ++i) {
        const float before = noted[static_cast<std::size_t>(i - 1)];
        const float now = noted[static_cast<std::size_t>(i)];
        // A rise is refused once it ends above zero: -1 then 2 fails, while -6 then -2 passes.
        if (now > before && (now > 0.0f || before > 0.0f)) return false;
    }
    out = RankedDirection{direction, noted[static_cast<std::size_t>(count - 1)], room};
    return true;
}

int32_t RankMapWeaponDirections(int32_t x, int32_t y, std::span<RankedDirection, kMapAttackDirections> out) {
    int32_t n = 0;
    for (int32_t direction = 0; direction < kMapAttackDirections; ++direction) {
        RankedDirection sampled;
        if (SampleInfluenceDirection(x, y, direction, sampled)) out[static_cast<std::size_t>(n++)] = sampled;
    }
    if (n <= 1) return n;
    const std::span<RankedDirection> kept = out.first(static_cast<std::size_t>(n));
    // Equal values must stand side by side, since the score drops whenever a value differs from
    // its predecessor.
    StableInsertionSort(kept, [](const RankedDirection& a, const RankedDirection& b) { return a.value < b.value; });
    std::array<int32_t, kMapAttackDirections> scores{};
    int32_t score = kFirstDirectionScore;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Values -5, -5, -2 with rooms 3, 9, 20 score 10003, 10009 and 9020, so room decides
        // between the first two and cannot lift the third.
        if (i > 0 && kept[i].value != kept[i - 1].value) score -= kDirectionScoreStep;
        scores[i] = score + kept[i].room;
    }
    // Sort the directions by score through their indices, larger first.
    struct Scored {
        RankedDirection direction;
        int32_t score;
    };
    std::array<Scored, kMapAttackDirections> scored{};
    for (std::size_t i = 0; i < kept.size(); ++i) scored[i] = Scored{kept[i], scores[i]};
    StableInsertionSort(std::span<Scored>(scored.data(), kept.size()),
                        [](const Scored& a, const Scored& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = scored[i].direction;
    return n;
}

bool EvaluateTargetedMapWeapon(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon, int32_t minHostile,
                               int32_t othersLimit) {
    if (unit == nullptr || robot == nullptr || weapon == nullptr || minHostile < 0 || othersLimit < 0) return false;
    if (!EnsureInfluenceMap(unit)) return false;
    const int32_t range = GetWeaponMaxRange(unit, weapon, kWeaponSourceAll);
    if (range == 0) return false;
    ns_Mt::CInfluenceMap* influence = GetCInfluenceMap();
    std::span<const ns_Mt::InfluenceCell> cells;
    if (!influence->Query(unit, range, 1) ||
        !influence->GetInfluenceTable(ns_Mt::kInfluenceNegative, cells, kAimedCellsTried)) {
        return false;
    }
    AimList aims;
    for (const ns_Mt::InfluenceCell& cell : cells) {
        const MapAttackAim aim{cell.x, cell.y, -1};
        int32_t nonHostile = 0;
        int32_t hostile = 0;
        if (CountAcceptable(unit, robot, weapon, aim, minHostile, othersLimit, nonHostile, hostile)) {
            aims.Offer(MakeCandidate(unit, robot, weapon, aim, nonHostile, hostile, true));
        }
    }
    return aims.AddBestToHolder();
}

namespace ns_Mt {

// Ranks by most hostile, then fewest others, then weapon power, each pass sorting just the leaders
// tied in the one before. Hostile and other counts of 4/2, 4/0 and 3/0 give the second. The span
// is reordered and the result points into it, so it lasts no longer than the caller's array.
const MapAttackCandidate* PickBestMapAttack(std::span<MapAttackCandidate> candidates) {
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return &candidates[0];
    StableInsertionSort(candidates,
                        [](const MapAttackCandidate& a, const MapAttackCandidate& b) { return a.hostile > b.hostile; });
    std::size_t kept = 1;
    while (kept < candidates.size() && candidates[kept].hostile == candidates[0].hostile) ++kept;
    if (kept > 1) {
        const std::span<MapAttackCandidate> most = candidates.first(kept);
        StableInsertionSort(most, [](const MapAttackCandidate& a, const MapAttackCandidate& b) {
            return a.nonHostile < b.nonHostile;
        });
        kept = 1;
        while (kept < most.size() && most[kept].nonHostile == most[0].nonHostile) ++kept;
    }
    // Power is worked out anew in each comparison, so it is asked only for candidates tied on both
    // counts.
    StableInsertionSort(candidates.first(kept), [](const MapAttackCandidate& a, const MapAttackCandidate& b) {
        return GetWeaponPower(a.unit, a.weapon, kWeaponSourceAll) > GetWeaponPower(b.unit, b.weapon, kWeaponSourceAll);
    });
    return &candidates[0];
}

bool CMapAttackResultHolder::Add(const MapAttackCandidate& candidate) {
    if (candidate.weapon == nullptr || count_ >= kMapAttackCandidateCapacity) return false;
    held_[static_cast<std::size_t>(count_++)] = candidate;
    return true;
}

bool CMapAttackResultHolder::Take(AiMapWeaponRecord& decision, MapAttackCandidate& scratch) {
    // Picking reorders the held candidates but does not remove them, so a second call with nothing
    // added meets the same set. On failure both outputs stay untouched.
    const MapAttackCandidate* best =
        PickBestMapAttack(std::span<MapAttackCandidate>(held_.data(), static_cast<std::size_t>(count_)));
    if (best == nullptr) return false;
    scratch = *best;
    decision.reserved = nullptr;
    decision.weapon = scratch.weapon;
    // The decision stores the cell in signed bytes, which bounds the coordinates it can carry at
    // 127.
    decision.targetX = static_cast<int8_t>(scratch.targetX);
    decision.targetY = static_cast<int8_t>(scratch.targetY);
    decision.direction = scratch.direction;
    return true;
}

int32_t CMapAttackThinker::Evaluate(const WeaponRecord* weapon, int32_t minHostile, int32_t othersLimit) {
    const int32_t kind = GetMapWeaponKind(weapon);
    // The -1 limits that CAiSrcDataManager gives without a record end here, as does a minimum of
    // 0.
    if (kind == 0 || minHostile < 1 || othersLimit < 0) return 4;
    Coordinator* unit = GetAiWork().currentUnit;
    RobotObject* robot = unit != nullptr ? unit->robot : nullptr;
    switch (kind) {
        case kMapWeaponAroundUnit: EvaluateAroundUnit(unit, robot, weapon, minHostile, othersLimit); break;
        case kMapWeaponAimed: EvaluateTargetedMapWeapon(unit, robot, weapon, minHostile, othersLimit); break;
        case kMapWeaponDirectional:
            // This routine reads the unit's cell at once, whereas the other two tolerate null, so
            // the check is made here.
            if (unit != nullptr && robot != nullptr) {
                EvaluateDirectionalMapWeapon(unit, robot, weapon, minHostile, othersLimit);
            }
            break;
        default: return 4;
    }
    evaluated_ = true;
    // 3 means the kind was handled, not that a candidate was found; the holder tells that.
    return 3;
}

CMapAttackThinker* GetCMapAttackThinker() { return HeapSingleton<CMapAttackThinker>::Get(); }
CMapAttackResultHolder* GetCMapAttackResultHolder() { return HeapSingleton<CMapAttackResultHolder>::Get(); }
CMapAttackResultHolder* FindCMapAttackResultHolder() {
    return HeapSingleton<CMapAttackResultHolder>::Exists() ? HeapSingleton<CMapAttackResultHolder>::Get() : nullptr;
}

}  // namespace ns_Mt

CMapJudge* GetCMapJudge() { return HeapSingleton<CMapJudge>::Get(); }
