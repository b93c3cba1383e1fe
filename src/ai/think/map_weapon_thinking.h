// Map-weapon thinking: a map weapon hits every squad in its area, so the AI judges an aim by how many hostile and
// how many other squads the area covers. The thinker evaluates one map weapon at a time as its kind requires
// (centred on the unit, aimed at a cell, pointed in a direction) and keeps the weapon's best acceptable aim in the
// result holder; the best held aim over all weapons becomes the decided map-weapon attack. The influence map
// proposes the cells and directions to try.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}
struct AiMapWeaponRecord;
struct RobotObject;
struct WeaponRecord;

// Map-weapon kinds.
inline constexpr int32_t kMapWeaponAroundUnit = 1;
inline constexpr int32_t kMapWeaponAimed = 2;
inline constexpr int32_t kMapWeaponDirectional = 4;

// Directions: 0 toward smaller x, 1 larger y, 2 larger x, 3 smaller y.
inline constexpr int32_t kMapAttackDirections = 4;

// An aim: the cell a kind-2 weapon is aimed at and the direction of a kind-4 weapon (-1 none).
struct MapAttackAim {
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t direction = -1;
};

// The squads the weapon's area covers from the unit's squad with the aim, counted hostile or not to the unit (every
// squad counts: the weapon's target selection is opened for the count and restored). False for a missing unit,
// robot or weapon, or when the area covers no squad.
bool CountMapWeaponTargets(vela::mt::Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon,
                           const MapAttackAim& aim, bool moved, int32_t& nonHostile, int32_t& hostile);
// An aim is acceptable when it covers fewer other squads than the limit (0: no limit) and at least the minimum of
// hostile ones.
bool IsAcceptableMapAttack(int32_t nonHostile, int32_t hostile, int32_t minHostile, int32_t othersLimit);

// What the influence map says about one direction from a cell: its value (the last non-zero sample) and its room
// (cells between the cell and the map's edge that way).
struct RankedDirection {
    int32_t direction = -1;
    float value = 0.0f;
    int32_t room = 0;
};
// Samples up to four cells from (x, y) in the direction; false on the map's edge that way, without a built influence
// map, without a non-zero sample, or when the samples rise where one of two neighbours is positive (a single sample
// must be negative).
bool SampleInfluenceDirection(int32_t x, int32_t y, int32_t direction, RankedDirection& out);
// The directions that sample, the most hostile first, equal values by more room first; the count.
int32_t RankMapWeaponDirections(int32_t x, int32_t y, std::span<RankedDirection, kMapAttackDirections> out);

namespace ns_Mt {

// One evaluated aim.
struct MapAttackCandidate {
    uint8_t nonHostile = 0;
    uint8_t hostile = 0;
    int16_t unitY = 0;
    int16_t unitX = 0;
    int32_t direction = -1;
    int32_t targetX = 0;
    int32_t targetY = 0;
    const WeaponRecord* weapon = nullptr;
    RobotObject* robot = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    int32_t reserved = 0;
};

// Room for one candidate per weapon slot and more.
inline constexpr int32_t kMapAttackCandidateCapacity = 32;

// The best of the candidates: the most hostile squads, then the fewest others, then the most powerful weapon for its
// unit; null for none. Reorders the candidates.
const MapAttackCandidate* PickBestMapAttack(std::span<MapAttackCandidate> candidates);

class CMapAttackResultHolder {
public:
    virtual ~CMapAttackResultHolder() = default;
    // False (nothing kept) for a candidate without weapon or when the holder is full.
    bool Add(const MapAttackCandidate& candidate);
    void Clear() { count_ = 0; }
    int32_t Count() const { return count_; }
    // The best held candidate's weapon, target cell and direction into the decision; false when none is held. The
    // scratch candidate receives the chosen one.
    bool Take(AiMapWeaponRecord& decision, MapAttackCandidate& scratch);

private:
    std::array<MapAttackCandidate, kMapAttackCandidateCapacity> held_{};
    int32_t count_ = 0;
};

class CMapAttackThinker {
public:
    virtual ~CMapAttackThinker() = default;
    void Reset() { evaluated_ = false; }
    bool IsEvaluated() const { return evaluated_; }
    // Evaluates a map weapon of the AI's current unit and adds its best acceptable aim to the holder: 3 evaluated,
    // 4 for a missing or ordinary weapon, a minimum below 1 or a negative limit.
    int32_t Evaluate(const WeaponRecord* weapon, int32_t minHostile, int32_t othersLimit);

private:
    bool evaluated_ = false;
};

CMapAttackThinker* GetCMapAttackThinker();
CMapAttackResultHolder* GetCMapAttackResultHolder();
// The holder while it exists; null otherwise.
CMapAttackResultHolder* FindCMapAttackResultHolder();

}  // namespace ns_Mt

// Made and deleted with the other AI objects; it carries no behaviour.
class CMapJudge {
public:
    virtual ~CMapJudge() = default;
    int32_t first = 0;
    int32_t second = 0;
};
CMapJudge* GetCMapJudge();

// The aimed weapon's candidates: the six most hostile cells within its range (from the influence map, built when
// needed), each counted; the best acceptable one is added to the holder. Whether one was added.
bool EvaluateTargetedMapWeapon(vela::mt::Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon,
                               int32_t minHostile, int32_t othersLimit);
