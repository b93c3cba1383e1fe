// The set-up of the battle animation's playback input from the live preparation state and the calculated result
// record: which robots appear, how the pair is ordered, and exchange by exchange who acts, who is hit and how.
#include <array>

#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "battle/providers/playback_input.h"
#include "data/records/master_rows.h"
#include "data/records/robot_data.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_dun.h"
#include "map/geometry/squad_marks.h"
#include "data/window_queries.h"
#include "rules/pilots/pilot_values.h"
#include "rules/squad_queries.h"

namespace {

using rask::mt::TagDun;

// The animation's ailment display id by the ailment kind 1..9 a weapon inflicted.
constexpr std::array<int32_t, 10> kAilmentDisplayIds = {0, 3, 5, 2, 7, 0, 4, 6, 1, 2};

// How a barrier row is shown: a plain row by its display id, a special row (the display id 24) by its mode.
struct BarrierDisplay {
    bool special = false;
    int32_t displayId = 0;
    int32_t mode = 0;
};
constexpr int32_t kSpecialBarrierDisplayId = 24;
// Built at compile time and indexed by barrier row. Rows that neither the pairs nor the two
// special lines fill, such as row 5, keep the display id 0.
constexpr std::array<BarrierDisplay, 39> kBarrierDisplays = [] {
    std::array<BarrierDisplay, 39> rows{};
    constexpr std::array<std::array<int32_t, 2>, 21> kPlain = {{{1, 7},   {2, 12},  {3, 15},  {4, 6},   {7, 8},
                                                                {8, 9},   {9, 10},  {10, 11}, {13, 4},  {14, 5},
                                                                {20, 2},  {21, 3},  {26, 13}, {30, 16}, {31, 17},
                                                                {32, 14}, {33, 18}, {34, 19}, {35, 22}, {36, 23},
                                                                {37, 21}}};
    // Each pair is a row and its display id, so {26, 13} makes row 26 show as 13.
    for (const auto& [row, id] : kPlain) rows[static_cast<size_t>(row)].displayId = id;
    // For the two special rows the mode goes out in place of the display id: 0 for row 6 and 1 for
    // row 38.
    rows[6] = {true, kSpecialBarrierDisplayId, 0};
    rows[38] = {true, kSpecialBarrierDisplayId, 1};
    return rows;
}();
// Robots of class 4 and above show the plain barrier display 0 as 1.
constexpr int32_t kLargeRobotClass = 4;
// The defensive skill whose use the scene does not show.
constexpr int16_t kUnshownDefensiveSkill = 4;

// A row outside 1..38 leaves the result untouched, so barrierShown is set only when there is a
// barrier to show.
void WriteBarrierDisplay(BattleTargetResult& result, const BattleTarget& target) {
    if (target.barrierRow <= 0 || target.barrierRow >= static_cast<int32_t>(kBarrierDisplays.size())) return;
    const BarrierDisplay& row = kBarrierDisplays[static_cast<size_t>(target.barrierRow)];
    if (row.special) {
        result.barrierId = row.mode;
    } else {
        if (row.displayId == kSpecialBarrierDisplayId) return;
        const bool large = RobotClassByte(target.robot) >= kLargeRobotClass;
        // The condition covers both tests: row 5 shows as 1 on a class 4 robot and as 0 on a class
        // 3 robot, while row 1 shows as 7 on either.
        result.barrierId = row.displayId == 0 && large ? 1 : row.displayId;
    }
    result.barrierValue = target.barrierEn;
    result.barrierShown = 1;
}

// Result kind of a target: 2 evaded or negated, 1 no damage, 0 damaged.
int32_t SceneResultKind(uint32_t word, int32_t damage) {
    // The word is read before the damage. A miss or a defensive skill gives the evaded kind
    // whatever the damage is, and a negated hit counts as no damage even with a value above 0.
    if ((word & (kResultMissed | kDamageBitDefensiveSkill)) != 0) return kResultEvaded;
    if ((word & kDamageBitNegated) != 0 || damage == 0) return kResultNoDamage;
    return kResultDamaged;
}

// The battle animation's cut-in number of a weapon's attack: its cut-in byte less 2 (-2 none, -1 the pilot's).
int16_t BattleCutInNumber(const WeaponRecord& weapon) { return static_cast<int16_t>(weapon.battleCutIn - 2); }

// Actor kind code of an exchange by the actor's role (-1 with no actor).
int32_t ActorKindCode(int32_t role, bool defenderFirst) {
    // Roles 0 and 3 trade the codes 0 and 1 when the defender goes first, so whichever of them
    // opens the battle gets 0. Roles 1 and 2 keep 2 and 3 in either order.
    switch (role) {
        case 0: return defenderFirst ? 1 : 0;
        case 1: return 2;
        case 2: return 3;
        case 3: return defenderFirst ? 0 : 1;
        default: return 255;
    }
}

}  // namespace

// Relies on sceneRobots_ and scene_->units running in step: the robot found at index n belongs to
// unit entry n. Searching from the end matters only when a robot is listed twice, as the later
// entry is then the placeholder.
BattleUnitEntry* BattleCalc::FindSceneUnit(const RobotObject* robot, bool fromLast) const {
    if (scene_ == nullptr || robot == nullptr) return nullptr;
    for (int32_t i = 0; i < sceneRobotCount_; ++i) {
        const int32_t n = fromLast ? sceneRobotCount_ - 1 - i : i;
        if (sceneRobots_[static_cast<size_t>(n)] == robot) return &scene_->units[static_cast<size_t>(n)];
    }
    return nullptr;
}

// Takes each robot once, except that a placeholder passes the duplicate check, because the
// attacker's own robot may stand in as the target. A robot without data, or one beyond
// kSceneRobots, is left out, and FindSceneUnit then gives null for it.
void BattleCalc::AddSceneUnit(vela::mt::Coordinator* unit, RobotObject* robot, bool placeholder) {
    if (robot == nullptr || robot->data == nullptr || sceneRobotCount_ >= kSceneRobots) return;
    if (!placeholder && FindSceneUnit(robot, false) != nullptr) return;
    // FindSceneUnit needs this entry to sit at index sceneRobotCount_, so unit entries must not be
    // added to the scene by another route in between.
    BattleUnitEntry* entry = AddUnitEntry(*scene_);
    if (entry == nullptr) return;
    const RobotData& data = *robot->data;
    entry->maxHp = data.maxHp;
    entry->hp = data.hp;
    entry->maxEn = data.maxEn;
    entry->en = data.en;
    // A placeholder still carries the HP and EN of its robot, but its robot number is 0 and the
    // crew block below is skipped.
    entry->robotNumber =
        placeholder || robot->definition == nullptr ? 0 : static_cast<int16_t>(robot->definition->robotNumber);
    entry->status = 0;
    entry->unitIndex = static_cast<uint8_t>(sceneRobotCount_);
    // The crew speaks the unit's quotes: their names, and the quote set of the unit's pilot; the pilot's cut-in.
    if (!placeholder && unit != nullptr) {
        PilotObject* crew[kCrewCapacity] = {};
        const int32_t count = ListCrew(unit, crew, true);
        for (int32_t i = 0; i < count && i < kUnitCrew; ++i) {
            // crewCount is also the write index, so it has to be 0 in a new entry for the
            // kUnitCrew bound on i to protect the array.
            entry->crewNames[static_cast<size_t>(entry->crewCount++)] = GetPilotName(crew[i]);
        }
        const PilotDefinition* pilot = unit->pilot != nullptr ? unit->pilot->definition : nullptr;
        // The pilot's definition counts quote sets from 1 and uses 0 for none, while the entry
        // counts from 0: set 5 is written as 4. With none, the entry keeps its initial value. The
        // cut-in below follows the same rule.
        if (pilot != nullptr && pilot->battleQuoteSet != 0) entry->quoteSet = static_cast<int16_t>(pilot->battleQuoteSet - 1);
        if (pilot != nullptr && pilot->battleCutIn != 0) entry->pilotCutIn = static_cast<int16_t>(pilot->battleCutIn - 1);
    }
    // The robot is recorded last, so none of the early returns above can put the robot list out of
    // step with the count.
    sceneRobots_[static_cast<size_t>(sceneRobotCount_++)] = robot;
}

// Lists the attacker first, then the targets or participants, then the combo partners. It has to
// run before any scene record is written, since the records point to units through FindSceneUnit.
void BattleCalc::BuildSceneUnits() {
    sceneRobotCount_ = 0;
    sceneRobots_.fill(nullptr);
    const BattlePrepData& prep = prep_->Data();
    AddSceneUnit(prep.attacker.units[0], prep.attacker.robot, false);
    if (mapWeaponScene_) {
        if (firstMapTarget_ != nullptr && firstMapTarget_->Unit() != nullptr) {
            AddSceneUnit(firstMapTarget_->Unit(), firstMapTarget_->Unit()->robot, placeholderTarget_);
        }
    } else {
        for (int32_t i = 0; i < result_->participantCount; ++i) {
            const BattleParticipantEntry& participant = result_->participants[static_cast<size_t>(i)];
            AddSceneUnit(participant.unit, participant.robot, false);
        }
    }
    // A map-weapon scene plays a single exchange, so only the partners of the first one are
    // needed.
    const int32_t exchanges = mapWeaponScene_ ? (result_->exchangeCount > 0 ? 1 : 0) : result_->exchangeCount;
    for (int32_t e = 0; e < exchanges; ++e) {
        const BattleActor* actor = result_->exchanges[static_cast<size_t>(e)].actor;
        if (actor == nullptr) continue;
        for (int32_t p = 0; p < actor->partnerCount && p < kComboPartnerCapacity; ++p) {
            const ComboPartnerEntry& partner = actor->partners[static_cast<size_t>(p)];
            // A partner who acts in several exchanges is offered again each time and dropped by
            // the duplicate check.
            AddSceneUnit(partner.unit, partner.robot, false);
        }
    }
    scene_->unitCount = static_cast<uint32_t>(sceneRobotCount_);
}

// Fills action 0, which shows the pair before any exchange: one actor and one target taken from
// the preparation data, with no banner.
void BattleCalc::WriteOpeningSceneRecord() {
    const BattlePrepData& prep = prep_->Data();
    PlaybackAction& action = scene_->actions[0];
    if (BattleActorEntry* actor = AddActorEntry(action)) actor->unit = FindSceneUnit(prep.attacker.robot, false);
    RobotObject* target = nullptr;
    if (mapWeaponScene_) {
        if (firstMapTarget_ != nullptr && firstMapTarget_->Unit() != nullptr) target = firstMapTarget_->Unit()->robot;
    } else {
        target = prep.defender.robot;
    }
    if (BattleTargetResult* entry = AddTargetResult(action)) {
        // With a placeholder the attacker's robot can be listed twice. A search from the front
        // would find the real attacker, so this one starts from the end.
        entry->unit = FindSceneUnit(target, mapWeaponScene_ && placeholderTarget_);
    }
    action.side = static_cast<uint8_t>(swappedPair_);
    action.bannerCode = -1;
}

// Returns false when the exchange is not to be shown, and the caller then gives the same record
// number to the next exchange.
bool BattleCalc::WriteExchangeSceneRecord(int32_t exchange, int32_t record) {
    const ExchangeEntry& entry = result_->exchanges[static_cast<size_t>(exchange)];
    const BattleActor* actor = entry.actor;
    // A map-weapon exchange without an actor of its own is shown with the first actor of the
    // result.
    if (mapWeaponScene_ && actor == nullptr) actor = &result_->actors[0];
    // Role 3 without a weapon is passed over while skipIdleCounter is set. This has to come before
    // anything is added to the action, because the record is used again.
    if (actor != nullptr && actor->role == 3 && actor->weaponSlot < 0 && result_->skipIdleCounter != 0) return false;
    PlaybackAction& action = scene_->actions[static_cast<size_t>(record)];
    const bool defenderFirst = result_->defenderFirst != 0;
    if (actor != nullptr) {
        if (BattleActorEntry* actorEntry = AddActorEntry(action)) {
            actorEntry->unit = FindSceneUnit(actor->robot, false);
            BattleApproachEntry against{};
            // Without a target the approach is judged against a blank entry.
            if (entry.targetCount > 0) against = {0, entry.target->squad, entry.target->unit};
            actorEntry->actionCode =
                static_cast<uint8_t>(GetApproachKind({actor->reason, actor->squad, actor->unit}, against));
            actorEntry->enCost = actor->enCost;
            // A negative slot means no weapon; -1 is stored here as 65535.
            actorEntry->value = static_cast<uint16_t>(actor->weaponSlot);
            // The attack's weapon animation and cut-in come with the weapon record.
            if (actor->weapon != nullptr) {
                actorEntry->weaponAnimation = actor->weapon->battleAnimation;
                actorEntry->cutIn = BattleCutInNumber(*actor->weapon);
            }
        }
        for (int32_t p = 0; p < actor->partnerCount && p < kComboPartnerCapacity; ++p) {
            RobotObject* partner = actor->partners[static_cast<size_t>(p)].robot;
            BattleExtraUnit* extra = partner != nullptr ? AddExtraUnit(action) : nullptr;
            if (extra != nullptr) extra->unit = FindSceneUnit(partner, false);
        }
        // Role 3 acts from the side opposite to the other roles. Unswapped, it gives 1 and the
        // others 0; swapped, it gives 0 and the others 1, which agrees with the side in the
        // opening record.
        action.side = static_cast<uint8_t>((actor->role == 3) == (swappedPair_ == 0) ? 1 : 0);
        action.bannerCode = ActorKindCode(actor->role, defenderFirst);
        action.bannerFlag = static_cast<uint8_t>(actor->role == 3 && defenderFirst ? 1 : 0);
    } else {
        action.bannerCode = -1;
    }
    // The first result word of the exchange serves all its targets below. With no result it reads
    // as 0, so no mark is set and the damage alone decides the result kind.
    const uint32_t word = entry.result != nullptr ? *entry.result : 0;
    const bool eventBattle = prep_->Data().eventBattle != 0;
    // The first support defence of the scene: the covered defender leads, the unit standing in for it follows.
    const ExchangeInfo* info = ExchangeInfoOf(*result_, exchange);
    if (info != nullptr && info->substituted != 0 && !supportDefenceShown_ && entry.targetCount > 0) {
        action.secondary.leader = FindSceneUnit(info->coveredRobot, false);
        if (BattleUnitEntry** standIn = AddSecondaryTarget(action.secondary)) {
            *standIn = FindSceneUnit(entry.target[0].robot, false);
        }
        supportDefenceShown_ = true;
    }
    for (int32_t t = 0; t < entry.targetCount && t < kActionTargets; ++t) {
        const BattleTarget& target = entry.target[t];
        BattleTargetResult* result = AddTargetResult(action);
        if (result == nullptr) break;
        result->unit = FindSceneUnit(target.robot, mapWeaponScene_ && placeholderTarget_);
        // This value also decides the result kind, so a withdrawn target is judged by the damage
        // it had taken before it withdrew.
        const int32_t damage =
            (target.outcome & kOutcomeWithdrawn) != 0 ? target.damageBeforeWithdrawal : target.damage;
        WriteBarrierDisplay(*result, target);
        // The unshown skill only loses its guard display; the result kind below still comes out as
        // evaded, since that reads the bit alone.
        if ((word & kDamageBitDefensiveSkill) != 0 && target.defensiveSkill != kUnshownDefensiveSkill) {
            result->guardValue = target.defensiveSkill;
            result->guardShown = 1;
        }
        const bool shield = (word & (kDamageBitDefendShield | kDamageBitShieldBlock)) != 0;
        // Any defence sets markB, and only one with a shield sets markC as well.
        result->markB = static_cast<uint8_t>(shield || (word & kDamageBitDefend) != 0 ? 1 : 0);
        result->markC = static_cast<uint8_t>(shield ? 1 : 0);
        // The range keeps the index inside the ten entries and leaves out 0, which stands for no
        // ailment. Kind 4 pushes the value 7.
        if (target.ailment >= 1 && target.ailment <= 9) {
            PushResultValue(*result, kAilmentDisplayIds[static_cast<size_t>(target.ailment)]);
        }
        result->signedByte = static_cast<int8_t>(target.ailment == kEnDrainingAilment ? kAilmentDrainEn : 0);
        result->resultKind = SceneResultKind(word, damage);
        result->damage = damage;
        result->byte2 = static_cast<uint8_t>((word & kDamageBitCritical) != 0 ? 1 : 0);
        result->secondDefence = 0;
        if (eventBattle) {
            const int32_t state = target.overrideWord10;
            // States 0 to 2 pass through and any other value becomes 3.
            result->hpState = state >= 0 && state <= 2 ? state : 3;
        }
    }
    return true;
}

// Needs the preparation data and the result record to be complete. The map-weapon flag, first
// target, placeholder flag and pair order are settled first, because the unit list and the records
// read them. A null input only clears scene_.
void BattleCalc::SetupFromPrep(BattlePlaybackInput* input) {
    scene_ = input;
    if (input == nullptr) return;
    const BattlePrepData& prep = prep_->Data();
    TagDun* attacker = prep.attacker.tag;
    mapWeaponScene_ = prep_->Kind() == kBattleKindMapWeapon;
    firstMapTarget_ = nullptr;
    placeholderTarget_ = false;
    if (mapWeaponScene_) {
        // A map weapon that reaches nobody still needs a second squad for the scene, so the
        // attacker's own squad takes the place as a placeholder.
        if (prep.mapTargetCount <= 0 || prep.mapTargets[0].tag == nullptr) {
            firstMapTarget_ = attacker;
            placeholderTarget_ = true;
        } else {
            firstMapTarget_ = prep.mapTargets[0].tag;
            // A target that is not related to the attacker is drawn as a placeholder too, without
            // robot number or crew.
            placeholderTarget_ = !IsRelatedUnit(attacker, firstMapTarget_);
        }
    }

    // The pair in order: the squad with the lower side order is drawn first.
    TagDun* other = mapWeaponScene_ ? firstMapTarget_ : prep.defender.tag;
    // With either squad missing the pair keeps the order attacker, other.
    swappedPair_ = attacker != nullptr && other != nullptr && IsBattlePairSwapped(attacker, other) ? 1 : 0;
    const std::array<TagDun*, 2> pair = swappedPair_ != 0 ? std::array{other, attacker} : std::array{attacker, other};
    for (size_t i = 0; i < pair.size(); ++i) {
        scene_->sides[i].panelKind = pair[i] != nullptr ? rask::mt::GetSideGroup(pair[i]->State().side) : 0;
    }

    BuildSceneUnits();
    WriteOpeningSceneRecord();
    supportDefenceShown_ = false;
    // Record 0 is the opening. If the second of three exchanges is passed over, the others take
    // records 1 and 2, and record ends at 3, the number of actions in use.
    int32_t record = 1;
    for (int32_t e = 0; e < result_->exchangeCount && record < kPlaybackActions; ++e) {
        if (!WriteExchangeSceneRecord(e, record)) continue;
        ++record;
        // The first exchange that gives a record is the only one played for a map weapon.
        if (mapWeaponScene_) break;
    }

    // An event battle gives each target its state, which the animation keeps.
    if (prep.eventBattle != 0) {
        SetPresentationOptions(*scene_, prep.eventWord1, static_cast<uint8_t>(prep.eventWord2 & 0xFF), true);
    } else {
        SetDefaultOptions(*scene_, static_cast<int16_t>(GetCurrentScenarioGroup()), false);
    }
    scene_->options[kOptActionCount] = static_cast<uint8_t>(record);
    const int32_t response = prep.defender.action;
    // Responses 0 to 2 go out as they are; any other response, and every map-weapon scene, gives
    // 3.
    scene_->options[kOptQuote] =
        static_cast<uint8_t>(mapWeaponScene_ ? 3 : (response >= 0 && response <= 2 ? response : 3));
}
