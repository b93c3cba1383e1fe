// The battle calculation: one battle of a filled preparation state worked out completely before anything is shown
// (every step, hit, damage, shield, barrier, ailment and destruction, each roll drawn here), written into a result
// record of exchange steps. Nothing is applied to a unit here, so a battle can be calculated twice (the support
// defender only takes a hit the first pass would have landed) or on the simulation pair. Also: the set-up of the
// battle animation from the preparation state, the application of the results, the queries over the result record
// and the action records of the simplified display.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "data/battle_achievement_stats.h"
#include "battle/calc/battle_calc_records.h"

struct BattlePlaybackInput;
struct BattleUnitEntry;
struct BattleResultSummary;
struct BattleSide;
class BattlePrepState;

// What one attack step hands the attack resolution.
struct AttackRequest {
    int32_t exchange = 0;
    BattleActor* actor = nullptr;
    BattleTarget* target = nullptr;
    uint32_t* result = nullptr;
    int32_t reuseActor = 0;  // the actor record was filled by an earlier step (map weapons)
    const BattleSide* actorSide = nullptr;
    int32_t actorMember = 0;
    const BattleSide* targetSide = nullptr;
    int32_t targetMember = 0;
    int32_t kill[2] = {};  // a unit was destroyed; a main participant (role 0 or 3) was
    ExchangeInfo* info = nullptr;
    int32_t stepKind = kStepAttack;
    int32_t verdict = 0;  // the support-defence verdict of a substituted step
    const BattleSide* coveredSide = nullptr;
    int32_t coveredMember = -1;
};

// Support-defence verdicts: the main attack of an exchange hit in the first pass, or did not.
inline constexpr int32_t kVerdictNone = 0;
inline constexpr int32_t kVerdictHit = 1;
inline constexpr int32_t kVerdictMissed = 2;

// The summary of the shown battle the action-record builders write into the simplified display's state (while there
// is one): the squads on the right and the left, five unit slots a side (support attacker, support defender, three
// combination partners), the record count, the swap and the defender-first flag.
struct BattleDisplaySummary {
    rask::mt::TagDun* rightSquad = nullptr;
    rask::mt::TagDun* leftSquad = nullptr;
    vela::mt::Coordinator* units[2][5] = {};
    int32_t recordCount = 0;
    int32_t swapped = 0;
    int32_t defenderFirst = 0;
};

class BattleCalc {
public:
    // A calculation of the preparation state into the result record (neither owned).
    BattleCalc(BattlePrepState* prep, BattleResultRecord* result) : prep_(prep), result_(result) {}

    // Sets the calculation up from the battle preparation state and fills the battle playback input.
    void SetupFromPrep(BattlePlaybackInput* input);
    // The single-target battle of the preparation state. `alwaysTwice` 1 runs the second pass whatever the first
    // gave; `realBattle` 1 has the unit rules record the battle's surround first.
    void ResolveExchange(const BattleOverrides* overrides, int32_t alwaysTwice, int32_t realBattle);
    // The map-weapon battle over the preparation state's target list.
    void CalculateMapWeaponBattle(const BattleOverrides* overrides, int32_t realBattle);
    // Applies the finished battle to the units, settles rewards, growth and the reward list, and hands its achievement
    // statistics on.
    void ApplyResults();

    // One attack step; the result word it leaves.
    uint32_t ResolveAttack(AttackRequest& request);
    // 1 when the request's actor can attack; otherwise 0 with its cannot-act reason set.
    int32_t CheckAttackPossible(AttackRequest& request, const BattleAilmentState& actorAilments);

    // The action records of the last single-target (map-weapon) calculation written into `table` (at most its
    // size); the number written. Both also write the display summary.
    int32_t BuildActionRecords(std::span<BattleActionRecord> table);
    int32_t BuildMapWeaponActionRecords(std::span<BattleActionRecord> table);

    // ---- Queries over the result record; `exchange` bounds the steps looked at (exclusive) ----
    // 0 not destroyed; else by the first destroyed target record: -2 outcome bit 2, -1 replaced by a linked unit,
    // 2 outcome bit 3, 3 withdrawn, 1 destroyed.
    int32_t GetDestroyedState(const RobotObject* robot) const;
    int32_t GetDestroyedStateBefore(const RobotObject* robot, int32_t exchange) const;
    int32_t GetDamageBefore(const RobotObject* robot, int32_t exchange) const;
    int32_t GetDamageTaken(const RobotObject* robot) const;
    // Attack costs (with the combination partners'), barrier costs and the EN that ailment 6 drained.
    int32_t GetEnUsedBefore(const RobotObject* robot, int32_t exchange) const;
    int32_t GetEnUsed(const RobotObject* robot) const;
    // The Will changes of the ailments (kinds 3 and 9) the pilot's unit took.
    int32_t GetWillChangeBefore(const PilotObject* pilot, int32_t exchange) const;
    BattleAilmentState GetAilmentState(const RobotObject* robot, int32_t exchange) const;
    // Whether every unit of the step's target squad is destroyed.
    bool IsTargetSquadWipedOut(int32_t exchange) const;
    bool WasReplacedByLinkedUnit(const vela::mt::Coordinator* unit) const;
    // Outcome bit 2, which only a rules hook that never sets it would give.
    bool WasKeptByRulesHook(const vela::mt::Coordinator* unit) const;
    // Whether the map weapon's targets hold a squad of another side group than the attacker.
    bool MapWeaponHitsOtherGroup() const;
    // Whether the result summary of the last applied battle lists dropped skill programs.
    bool HasSkillProgramDrops() const;

    const BattleResultRecord& Result() const { return *result_; }
    int32_t Verdict(int32_t exchange) const {
        return exchange >= 0 && exchange < kBattleSupportVerdicts ? verdicts_[static_cast<size_t>(exchange)] : 0;
    }
    BattlePrepState& Prep() const { return *prep_; }
    // The result summary of the last applied battle (the application sets it; null before).
    void SetResultSummary(const BattleResultSummary* summary) { summary_ = summary; }
    // The achievement statistics of the last applied battle.
    const BattleAchievementStats& AchievementStats() const { return achievements_; }
    // Clears the per-battle marks of every squad that can take part in the prepared battle.
    void ClearBattleMarks() const;
    // The swap of the shown pair, as the last action-record build found it.
    int32_t SideSwap() const { return sideSwap_; }

private:
    static constexpr int32_t kBattleSupportVerdicts = 5;

    void RunBattle(const BattleOverrides* overrides, int32_t realBattle, const int32_t* defenderFirst);
    void BeginCalculation(const BattleOverrides* overrides, int32_t realBattle);
    void ClearResultRecord();
    bool DefenderStrikesFirst() const;
    void RunStep(int32_t stepKind, bool supportDefenceAllowed);
    bool CheckSupportDefence(ExchangeInfo& info) const;
    void BuildParticipantList();
    AttackRequest NewRequest(int32_t stepKind, ExchangeInfo& info, bool reuseActor);
    bool JudgeFirstPass();
    const BattleScriptOverride* OverrideRow(const AttackRequest& request) const;
    void FillActor(AttackRequest& request) const;
    void FillTarget(AttackRequest& request) const;
    uint32_t ResolveHit(AttackRequest& request, const BattleAilmentState& actorAilments,
                        const BattleAilmentState& targetAilments);
    // The playback input's set-up (battle_scene_setup.cpp).
    void BuildSceneUnits();
    // Adds the robot's unit entry once, with its unit's crew; a placeholder (the map weapon's stand-in target) is
    // always added, without crew.
    void AddSceneUnit(vela::mt::Coordinator* unit, RobotObject* robot, bool placeholder);
    BattleUnitEntry* FindSceneUnit(const RobotObject* robot, bool fromLast) const;
    void WriteOpeningSceneRecord();
    // False when the exchange is not shown (an idle counter the result record skips).
    bool WriteExchangeSceneRecord(int32_t exchange, int32_t record);
    void WriteSummary(rask::mt::TagDun* right, rask::mt::TagDun* left, int32_t count, bool withUnits) const;

    BattlePrepState* prep_;
    BattleResultRecord* result_;
    const BattleOverrides* overrides_ = nullptr;
    BattleOverrides defaultOverrides_{};
    int32_t realBattle_ = 0;
    const BattleResultSummary* summary_ = nullptr;
    std::array<int32_t, kBattleSupportVerdicts> verdicts_{};
    int32_t sideSwap_ = 0;
    BattleAchievementStats achievements_{};
    // The playback input of the last set-up and what it shows.
    static constexpr int32_t kSceneRobots = 10;
    BattlePlaybackInput* scene_ = nullptr;
    bool mapWeaponScene_ = false;
    rask::mt::TagDun* firstMapTarget_ = nullptr;
    bool placeholderTarget_ = false;
    bool supportDefenceShown_ = false;
    int32_t swappedPair_ = 0;
    int32_t sceneRobotCount_ = 0;
    std::array<RobotObject*, kSceneRobots> sceneRobots_{};
};

// The live calculation (the map, the windows, computer attacks and event battles) and the simulation one (the unit
// rules' support-defence trials), each with its own result record.
BattleCalc& GetBattleCalc();
BattleCalc& GetSimulationBattleCalc();
// Start-up: both preparation states reset, the live one current, both calculations and their records made, the
// reward record cleared.
void CreateBattleObjects();
