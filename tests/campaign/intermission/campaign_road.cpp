// The campaign road's halves as a player plays them: the first map and the intermission.
#include "campaign/intermission/campaign_road.h"

#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "battle/calc/battle_calc.h"
#include "ui/providers/battle_prepare_window.h"
#include "battle/display/easy_battle_state.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/window/battle_quotes.h"
#include "battleanim/playback/battle_world.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/roster/servicers.h"
#include "data/scenario/scenario_executor.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "dialogue/engine/choice.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/ev_src_record.h"
#include "data/providers/script_engines.h"
#include "data/services/seen_entries.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/im_unit_lists.h"
#include "intermission/topmenu/top_scene.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "map/map_weapon_attack.h"
#include "map/sequence/map_sequence.h"
#include "map/spirit_window.h"
#include "rules/parts/parts_stock.h"
#include "rules/pilots/pilot_values.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/unit_container.h"
#include "save/images/save_images.h"
#include "save/screens/save_load_session.h"
#include "data/event_manager.h"
#include "script/flow/local_flags.h"
#include "script/script_map_view.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"
#include "rules/robots/upgrade_levels.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/shop/shop_entries.h"
#include "unitdev/sortie/sortie_flow.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace campaign {
namespace {

using rask::mt::TagDun;

// Items of the unit menus and the map menu.
constexpr int32_t kAttackItem = 4;
constexpr int32_t kTransformItem = 14;
constexpr int32_t kSpiritItem = 21;
constexpr int32_t kWaitItem = 23;
// The map sequence's player-phase banner.
constexpr int32_t kPlayerPhaseBanner = 4;
// Bits 3 and 4 of a squad's state flags: its actions left.
constexpr uint32_t kActionsLeft = 0x18;
constexpr int kTurnLimit = 10;
// The stage's raider event (run by its shot-down check) sets this local flag; the raider's death message line.
constexpr int32_t kRaiderEventFlag = 22;
constexpr const char* kRaiderLastWords = "Tch... the boss won't like this!";
// The gunner's mortar: weapon slot 1 of its robot, aimed at a cell at most 6 cells from the gunner, striking every
// squad within 2 cells of that cell.
constexpr int32_t kMortarSlot = 1;
constexpr int kMortarRange = 6;
constexpr int kMortarRadius = 2;
// The road's plan: the gunner fires the mortar on the third turn (at the raider by the gate, which withdraws at the
// fourth turn's start) instead of its cannon, so the raider of the third turn lives into the fourth turn, whose
// cannon shot wins the stage.
constexpr int kMortarTurn = 3;
constexpr int kClearTurn = 4;

std::vector<TagDun*> SquadsOfSide(bool player) {
    std::vector<TagDun*> squads;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if ((tag->State().side == 0) == player) squads.push_back(tag);
    }
    return squads;
}

int Distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return std::abs(ax - bx) + std::abs(ay - by); }

// The map is in play: its loop, or the battle scene the map hands a battle to. Anything else after the map loop has
// begun is the stage's end (its clear posts the soft reset).
bool OnMap() {
    switch (GetMainSequence()) {
        case kSeqMapLoop:
        case kSeqBattleAnimRequest:
        case kSeqBattleAnimCreate:
        case kSeqBattleAnim:
        case kSeqBattleAnimEnding:
            return true;
        default:
            return false;
    }
}

constexpr int64_t kStepLimit = kImStepLimit;
// The top menu's items on its 3 x 6 grid (item = row + 5 x column).
constexpr int32_t kItemRobotList = 5;   // column 1, row 0
constexpr int32_t kItemUpgrade = 6;     // column 1, row 1
constexpr int32_t kItemFactory = 3;     // column 0, row 3
constexpr int32_t kItemSave = 13;       // column 2, row 3
constexpr int32_t kPhaseFactoryBuy = 23;
// The play-time counter of the progress record (its section starts at 1088 in "STAGE.BIN"): the clock runs between
// the save and the rebuild after the load, so the digests leave it (and the checksum over it) out.
constexpr std::size_t kStagePlayTimeAt = 1088 + 344;
constexpr std::size_t kStagePlayTimeSize = 8;

// The loader, who is no squad's unit: her unit in the Bulwark.
PlayerUnitSnapshot SnapshotLoader() {
    CoordinatorListMng units;
    CollectContainerUnits(units);
    for (int32_t i = 0; i < units.Count(); ++i) {
        auto* unit = static_cast<vela::mt::Coordinator*>(units.GetAt(i));
        if (vela::mt::Coordinator::GetPilotId(unit) != contentkit::kDemoLoaderPilotId || unit->pilot == nullptr) continue;
        return {contentkit::kDemoLoaderPilotId, GetUnitHp(unit), GetUnitMaxHp(unit), GetPilotExp(unit->pilot),
                vela::mt::GetPilotLevel(unit), GetPilotKillCount(unit->pilot)};
    }
    return {};
}

void SnapshotPlayerUnits(std::vector<PlayerUnitSnapshot>& units) {
    units.clear();
    for (TagDun* squad : SquadsOfSide(true)) {
        vela::mt::Coordinator* unit = squad->Unit();
        if (unit == nullptr || unit->pilot == nullptr) continue;
        units.push_back({vela::mt::Coordinator::GetPilotId(unit), GetUnitHp(unit), GetUnitMaxHp(unit),
                         GetPilotExp(unit->pilot), vela::mt::GetPilotLevel(unit), GetPilotKillCount(unit->pilot)});
    }
}

}  // namespace

uint64_t StageImageDigest(std::span<const uint8_t> image) {
    uint64_t hash = 14695981039346656037ull;
    for (std::size_t at = 0; at < image.size(); ++at) {
        const bool skipped = at < 2 || (at >= kStagePlayTimeAt && at < kStagePlayTimeAt + kStagePlayTimeSize);
        hash = (hash ^ (skipped ? 0u : image[at])) * 1099511628211ull;
    }
    return hash;
}

std::vector<int32_t> StatesOf(const std::vector<StateMark>& marks, char machine) {
    std::vector<int32_t> states;
    for (const StateMark& mark : marks) {
        if (mark.machine == machine) states.push_back(mark.state);
    }
    return states;
}

int64_t FirstFrameOf(const std::vector<StateMark>& marks, char machine, int32_t state) {
    for (const StateMark& mark : marks) {
        if (mark.machine == machine && mark.state == state) return mark.frame;
    }
    return -1;
}

int CountOf(const std::vector<StateMark>& marks, char machine, int32_t state) {
    int n = 0;
    for (const StateMark& mark : marks) n += mark.machine == machine && mark.state == state ? 1 : 0;
    return n;
}

void ExpectFirstMapClear(const FirstMapRecord& record) {
    EXPECT_FALSE(record.fordFlag);
    EXPECT_TRUE(record.bridgeFlag);
    EXPECT_EQ(record.enemiesSeen, 5);
    EXPECT_EQ(record.enemySquadsAtClear, 0);
    EXPECT_EQ(record.enemiesShotDown, 4);
    // A raider shot down runs the stage's shot-down check event (the first) or says its last words before it goes.
    EXPECT_TRUE(record.raiderEventRan);
    EXPECT_GT(record.raiderLastWords, 0);
    EXPECT_EQ(record.playerSquadsAtClear, 4);
    // The gunner's cannon breaks the raider of the third turn on the fourth turn, after the raider at the gate has
    // withdrawn at that turn's start: no enemy is left and the stage is won.
    EXPECT_EQ(record.mapLeftAt, "turn 4, after the gunner's action");

    // The mortar, fired on the third turn from a step off at the raider by the gate (the only squad in its area):
    // the map-weapon sequence ran, the raider was hurt from full HP and not broken (it withdraws on the next turn's
    // start).
    EXPECT_EQ(record.mortarTurn, 3);
    EXPECT_EQ(record.mortarSlot, 1);
    EXPECT_EQ(CountOf(record.marks, 'm', kMapSeqMapWeapon), 1);
    EXPECT_EQ(record.mortarTargetHpBefore, 3000);
    EXPECT_LT(record.mortarTargetHpAfter, record.mortarTargetHpBefore);
    EXPECT_GT(record.mortarTargetHpAfter, 0);
    // The damage rule with the Wills of the moment: (the gunner's stat 110 at level 1 + Will 115) x the mortar's
    // power 1100 / 200 = 1237, x 110 % (its rank against a flying target) = 1360; less the raider's armour 1200 x
    // (Will 106 + defence 112 at level 3) / 200 = 1308: 52 (the same size class, no cover in the air, no squads
    // around it, no critical hit). The HP it lost is the number the simplified display showed on it.
    EXPECT_EQ(record.mortarGunnerWill, 115);
    EXPECT_EQ(record.mortarTargetWill, 106);
    EXPECT_EQ(record.mortarShownDamage, 52);
    EXPECT_EQ(record.mortarTargetHpBefore - record.mortarTargetHpAfter, record.mortarShownDamage);
    // A map weapon's hit that does not break its target is worth a thirtieth of what breaking it would be (its robot's
    // and pilot's experience values, 160) times the level-gap factor, 130 % for a target two levels above (the gate's
    // raider is level 3, the gunner level 1 then): 160 x 130 % / 30 = 6.
    EXPECT_EQ(record.mortarTargetLevel, 3);
    EXPECT_EQ(record.mortarGunnerLevel, 1);
    EXPECT_EQ(record.mortarTargetExperienceValues, 160);
    EXPECT_EQ(record.mortarExpAfter - record.mortarExpBefore, 6);

    // Experience: a raider is worth 160 (its robot's and pilot's experience values); a hit that does not break it
    // gives a tenth of that, a break all of it, each times the level-gap factor (80 % for the same level). The hero's
    // one attack (10 damage): 12. The gunner (level 1 until its last break) breaks four raiders, 128 each, besides the
    // mortar's 6: 518, level 2. The raider of the third turn, which the cannon no longer breaks on that turn, and the
    // raider at the gate both attack the Shift in the third enemy phase (274 from the gate's raider, then the other's
    // 317 as a critical hit, x 125 % = 396: 5750 -> 5080 HP); its answers hurt without breaking: 12 against the raider
    // of the third turn, 20 against the level-3 one (130 %). The carrier joined on the fourth turn's start and has not
    // fought. (The battle scene's quote picks and shakes and the critical rolls draw on the game's random numbers, so
    // the later battles follow from what the first one played, and from the frames the map took before it: the Shift's
    // other forms come along at its placement.)
    EXPECT_EQ(record.units, (std::vector<std::string>{"PL_HEROINE_0 2667/3000 exp 12 level 1",
                                                        "PL_GUNNER 2914/3250 exp 518 level 2",
                                                        "PL_SHIFT 5080/5750 exp 32 level 1",
                                                        "PL_FIXED 3500/3500 exp 0 level 1"}));
    // The gunner's Bulwark is crewed by two from the map's start: the gunner heads the crew, the loader follows, and
    // both units stand under his one squad. Every pilot of the crew gets the experience of a battle worked out from
    // her own level, the kills go to the main pilot alone: she joined as he did (level 1, no experience), so each of
    // his battles gave her what it gave him and their levels stayed the same (his 518 above, level 518 / 500 + 1 = 2),
    // and she has no kills.
    EXPECT_EQ(record.gunnerCrewAtStart,
              (CrewRecord{{contentkit::kDemoPairPilotId, contentkit::kDemoLoaderPilotId}, true}));
    EXPECT_EQ(record.loaderAtClear, "exp 518 level 2 kills 0");
    // The army, in its squads' order: the hero, the carrier's pilot, the gunner, the Shift's pilot, the spare frame
    // without pilot and the cadet (who joins at the clear in his own robot).
    EXPECT_EQ(record.army, (std::vector<int32_t>{contentkit::kDemoHeroinePilotId, contentkit::kDemoFixedPilotId,
                                                 contentkit::kDemoPairPilotId, contentkit::kDemoTriplePilotId, -1,
                                                 contentkit::kDemoCadetPilotId}));
}

void PrintTo(const CrewRecord& crew, std::ostream* out) {
    *out << "{pilots";
    for (int32_t pilot : crew.pilots) *out << " " << std::hex << pilot << std::dec;
    *out << (crew.oneSquad ? ", one squad}" : ", not one squad}");
}

CrewRecord GunnerCrew() {
    CrewRecord crew;
    CoordinatorListMng units;
    CollectContainerUnits(units);
    std::vector<vela::mt::Coordinator*> bulwark;
    vela::mt::Coordinator* gunner = nullptr;
    for (int32_t i = 0; i < units.Count(); ++i) {
        auto* unit = static_cast<vela::mt::Coordinator*>(units.GetAt(i));
        if (vela::mt::Coordinator::GetRobotId(unit) != contentkit::kDemoFixedRobotId) continue;
        bulwark.push_back(unit);
        if (vela::mt::Coordinator::GetPilotId(unit) == contentkit::kDemoPairPilotId) gunner = unit;
    }
    if (gunner == nullptr) return crew;
    PilotObject* pilots[kCrewCapacity] = {};
    const int32_t count = ListCrew(gunner, pilots, true);
    for (int32_t i = 0; i < count; ++i) {
        crew.pilots.push_back(pilots[i] != nullptr && pilots[i]->definition != nullptr ? pilots[i]->definition->pilotId
                                                                                       : -1);
    }
    crew.oneSquad = gunner->owner != nullptr &&
                    std::ranges::all_of(bulwark, [&](const vela::mt::Coordinator* unit) { return unit->owner == gunner->owner; });
    return crew;
}

vela::mt::Coordinator* CampaignRoadFixture::UnitOfRobot(int32_t robotId) {
    CoordinatorListMng units;
    CollectContainerUnits(units);
    for (int32_t i = 0; i < units.Count(); ++i) {
        auto* unit = static_cast<vela::mt::Coordinator*>(units.GetAt(i));
        if (vela::mt::Coordinator::GetRobotId(unit) == robotId) return unit;
    }
    return nullptr;
}

std::vector<int32_t> CampaignRoadFixture::ArmyPilots() {
    CoordinatorListMng army;
    CollectArmyUnits(army);
    std::vector<int32_t> pilots;
    for (int32_t i = 0; i < army.Count(); ++i) {
        pilots.push_back(vela::mt::Coordinator::GetPilotId(static_cast<vela::mt::Coordinator*>(army.GetAt(i))));
    }
    return pilots;
}

void CampaignRoadFixture::WatchMap(FirstMapRecord& record) {
    // The stage's end releases the stage's units: they are read on the map loop's last frame.
    if (GetMainSequence() == kSeqMapLoop) {
        SnapshotPlayerUnits(lastSeen_);
        enemiesSeenLast_ = static_cast<int>(SquadsOfSide(false).size());
        const PlayerUnitSnapshot loader = SnapshotLoader();
        loaderSeen_ = "exp " + std::to_string(loader.exp) + " level " + std::to_string(loader.level) + " kills " +
                      std::to_string(loader.kills);
    }
    record.raiderEventRan = record.raiderEventRan || GetLocalFlag(kRaiderEventFlag) != 0;
    CScriptEngine* engine = GetActiveScriptEngine();
    const EvSrcRecord* line = engine != nullptr ? engine->Source()->Current() : nullptr;
    const bool lastWords =
        line != nullptr && line->text != nullptr && std::strstr(line->text, kRaiderLastWords) != nullptr;
    if (lastWords && !lastWordsShown_) ++record.raiderLastWords;
    lastWordsShown_ = lastWords;
}

void CampaignRoadFixture::ActWith(TagDun* squad, TagDun* spiritTarget, FirstMapRecord& record, bool animated) {
    ASSERT_TRUE(WalkCursorTo(squad->State().x, squad->State().y));
    PressSettled(kActionOpenMapMenu);
    ASSERT_NE(MenuOfRow(kFreeCursorMenuRow), nullptr);
    if (spiritTarget != nullptr) {
        // The pilot's first command, cast on the target squad; its plate plays, then the unit menu is back.
        record.spiritSpBefore = GetPilotSp(squad->Unit()->pilot);
        ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kSpiritItem));
        PressSettled(kActionOk);
        ASSERT_TRUE(WalkCursorTo(spiritTarget->State().x, spiritTarget->State().y));
        PressSettled(kActionOk);
        ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kSpiritWindowTask) == nullptr; }, 600));
        record.spiritSpAfter = GetPilotSp(squad->Unit()->pilot);
    }
    ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kMoveItem));
    Settle();
    TagDun* target = nullptr;
    for (TagDun* enemy : SquadsOfSide(false)) {
        const int d = Distance(squad->State().x, squad->State().y, enemy->State().x, enemy->State().y);
        if (target == nullptr ||
            d < Distance(squad->State().x, squad->State().y, target->State().x, target->State().y)) {
            target = enemy;
        }
    }
    ASSERT_NE(target, nullptr);
    const int32_t tx = target->State().x;
    const int32_t ty = target->State().y;
    ASSERT_TRUE(MoveNextTo(tx, ty)) << "a cell to move to";
    ASSERT_TRUE(FramesUntil([] { return MenuOfRow(kAfterMoveMenuRow) != nullptr; }, 600));
    uint64_t greyed = 0;
    const uint64_t items = ComputeCommandMenuMasks(kAfterMoveMenuRow, nullptr, squad->Unit(), squad,
                                                   GetMapTaskMng(), greyed, nullptr);
    if ((items & (uint64_t{1} << kAttackItem)) == 0) {
        ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kWaitItem));
        ASSERT_TRUE(ReadOnToPlayerControl(record));
        return;
    }
    ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kAttackItem));
    // The first weapon, which strikes one target.
    ASSERT_TRUE(ChooseAttackWeapon(0));
    ASSERT_TRUE(WalkCursorTo(tx, ty));
    PressSettled(kActionOk);
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kBattlePrepareTask) != nullptr; }, 120));
    const auto* prepare =
        dynamic_cast<KZT_UIT_BattlePrepare*>(GetMapTaskMng().FindTaskByKind(kBattlePrepareTask));
    ASSERT_NE(prepare, nullptr);
    if ((prepare->params.easyDisplay == 0) != animated) PressSettled(kActionDemoSwitch);
    ASSERT_EQ(prepare->params.easyDisplay == 0, animated);
    // The preparation window starts the battle on "Ok" after its countdown.
    for (int n = 0; n < 4 && GetMapSequenceState() == kMapSeqPlayerControl; ++n) {
        PressSettled(kActionOk);
        FramesUntil([] { return GetMapSequenceState() != kMapSeqPlayerControl; }, 60);
    }
    if (animated) {
        // The map hands the battle to the main sequence's battle scene, which plays it out and hands back.
        ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqBattleAnim; }, 120)) << "no battle scene";
        // Its pieces load on the file layer's thread: probed until something shows (a loaded machine is slower).
        const auto watchScene = [&record] {
            const Telmar::ObjWorld* world = GetBattleWorld();
            if (world == nullptr) return;
            const Telmar::ObjScene& scene = world->scene;
            if (scene.unitLayer.child != nullptr && scene.weaponLoader.data != nullptr) {
                record.weaponAnimation = scene.weaponEntry;
            }
            if (scene.cutInLayer.child != nullptr) record.cutIn = scene.cutInEntry;
            // The reaction phase (world step 38) starts with the target's panel's gauges stopped: only the
            // reaction's animation starts one again.
            constexpr uint16_t kReactionStep = 38;
            const int8_t targetPanel = scene.targetCount > 0 ? scene.targets[0].panelSide : -1;
            if (world->steps.Current().step == kReactionStep && targetPanel >= 0 &&
                scene.panels[static_cast<std::size_t>(targetPanel)].IsGaugeRunning()) {
                record.targetGaugeStarted = true;
            }
            const QuoteWindowState& quote = GetQuoteWindowState();
            if (quote.visible != 0 && quote.speakerName != nullptr && record.speaker.empty()) {
                record.speaker = quote.speakerName;
            }
        };
        const ExchangeEntry& attack = GetBattleCalc().Result().exchanges[0];
        ASSERT_NE(attack.actor, nullptr);
        ASSERT_NE(attack.actor->weapon, nullptr);
        record.attackWeapon = *attack.actor->weapon;
        for (int n = 0; n < 60; ++n) {
            Frame();
            watchScene();
        }
        record.battleScene = ProbeFrame();
        for (int n = 0; n < 600 && record.battleScene.lit == 0 && GetMainSequence() == kSeqBattleAnim; ++n) {
            record.battleScene = ProbeFrame();
            watchScene();
        }
        FramesUntil([&] {
            watchScene();
            return GetMainSequence() != kSeqBattleAnim;
        }, 3000);
    } else {
        ASSERT_EQ(GetMapSequenceState(), kMapSeqEasyBattle) << "the simplified battle display";
    }
    if (!animated && record.battle.total == 0) {
        // The first battle's display once its plates are up (each record starts on a fade from black).
        for (int n = 0; n < 30; ++n) Frame();
        for (int n = 0; n < 60 && record.battle.lit == 0; ++n) record.battle = ProbeFrame();
    }
    ASSERT_TRUE(ReadOnToPlayerControl(record));
    if (!OnMap()) return;
    // A pilot who may act after his attack gets his target menu: he waits.
    if (MenuOfRow(kTargetCommandMenuRow) != nullptr) {
        ASSERT_TRUE(ChooseMenuItem(kTargetCommandMenuRow, kWaitItem));
        ASSERT_TRUE(ReadOnUntil([] { return PlayerControl() && MenuOfRow(kTargetCommandMenuRow) == nullptr; }));
    }
    Settle();
}

bool CampaignRoadFixture::ReadOnToPlayerControl(FirstMapRecord& record) {
    return ReadOnUntil([&] {
        WatchMap(record);
        return !OnMap() || PlayerControl();
    });
}

void CampaignRoadFixture::FireMortar(TagDun* gunner, FirstMapRecord& record) {
    const int32_t gx = gunner->State().x;
    const int32_t gy = gunner->State().y;
    // The nearest enemy whose cell is the only squad's within the mortar's area (the gunner steps before it fires:
    // the reach is looked for from its move range below).
    TagDun* target = nullptr;
    const std::vector<TagDun*> enemies = SquadsOfSide(false);
    for (TagDun* enemy : enemies) {
        const int32_t x = enemy->State().x;
        const int32_t y = enemy->State().y;
        bool alone = true;
        for (TagDun* other : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            alone = alone && (other == enemy || Distance(other->State().x, other->State().y, x, y) > kMortarRadius);
        }
        if (alone && (target == nullptr || Distance(gx, gy, x, y) < Distance(gx, gy, target->State().x,
                                                                              target->State().y))) {
            target = enemy;
        }
    }
    ASSERT_NE(target, nullptr) << "turn " << record.turns << ": no enemy stands alone for the mortar";
    const int32_t tx = target->State().x;
    const int32_t ty = target->State().y;
    vela::mt::Coordinator* const struck = target->Unit();
    ASSERT_NE(struck, nullptr);
    ASSERT_NE(struck->pilot, nullptr);
    record.mortarTargetHpBefore = GetUnitHp(struck);
    record.mortarTargetLevel = vela::mt::GetPilotLevel(struck);
    record.mortarTargetExperienceValues = struck->robot->definition->experienceValue +
                                          struck->pilot->definition->experienceValue;
    record.mortarGunnerLevel = vela::mt::GetPilotLevel(gunner->Unit());
    record.mortarGunnerWill = GetPilotWill(gunner->Unit()->pilot);
    record.mortarTargetWill = GetPilotWill(struck->pilot);
    record.mortarExpBefore = GetPilotExp(gunner->Unit()->pilot);

    // The unit menu on the map attacks after a move: one step to the free cell nearest the gunner that keeps the
    // target in reach and the gunner out of the area.
    ASSERT_TRUE(WalkCursorTo(gx, gy));
    PressSettled(kActionOpenMapMenu);
    ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kMoveItem));
    Settle();
    int32_t stepX = -1;
    int32_t stepY = -1;
    for (const MapHighlightCell& cell : GetMapAreaHighlight(kRangeHighlight).Cells()) {
        const int reach = Distance(cell.x, cell.y, tx, ty);
        if (Distance(cell.x, cell.y, gx, gy) < 1 || IsCellOccupied(cell.x, cell.y) || reach > kMortarRange ||
            reach <= kMortarRadius) {
            continue;
        }
        if (stepX < 0 || Distance(cell.x, cell.y, gx, gy) < Distance(stepX, stepY, gx, gy)) {
            stepX = cell.x;
            stepY = cell.y;
        }
    }
    ASSERT_GE(stepX, 0) << "turn " << record.turns << ": no cell to fire the mortar from at (" << tx << ", " << ty
                        << ")";
    ASSERT_TRUE(WalkCursorTo(stepX, stepY));
    PressSettled(kActionOk);
    ASSERT_TRUE(FramesUntil([] { return MenuOfRow(kAfterMoveMenuRow) != nullptr; }, 600));
    ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kAttackItem));
    ASSERT_TRUE(ChooseAttackWeapon(kMortarSlot)) << "the mortar is not offered after a move";
    // The first "Ok" places the point on the target's cell, the second fires on the area around it.
    ASSERT_TRUE(WalkCursorTo(tx, ty));
    PressSettled(kActionOk);
    PressSettled(kActionOk);
    record.mortarTurn = record.turns;
    record.mortarSlot = GetMapWeaponAttack().weaponSlot;
    // The simplified display shows each squad the area struck as a record of its own: the number on the target's.
    ASSERT_TRUE(ReadOnUntil([&] {
        WatchMap(record);
        for (const BattleActionRecord& shown : GetEasyBattleRecords()) {
            if (shown.mapWeapon != 0 && shown.participants[0].unit == struck) {
                record.mortarShownDamage = shown.participants[0].value;
            }
        }
        return !OnMap() || PlayerControl();
    }));
    record.mortarTargetHpAfter = GetUnitHp(struck);
    record.mortarExpAfter = GetPilotExp(gunner->Unit()->pilot);
    if (OnMap()) Settle();
}

void CampaignRoadFixture::PlayFirstMap(FirstMapRecord& record) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_EQ(GetTitleState().item, kTitleNewGame);
    record.title = ProbeFrame();
    ASSERT_TRUE(StartNewGame());
    // The stage's opening shows its own prologue first (the crawl of its package, not the language's file):
    // "Start" skips it.
    std::string prologueTitle;
    ASSERT_TRUE(SkipPrologue(&prologueTitle)) << "the first stage's prologue was not entered and skipped";
    EXPECT_EQ(prologueTitle, "The Gate at Harrow Ford");
    // The opening dialogue's first line waits for the player.
    ASSERT_TRUE(FramesUntil(IsMapScriptRunning, 3000));
    for (int n = 0; n < 90; ++n) Frame();
    record.dialogue = ProbeFrame();
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    record.map = ProbeFrame();
    record.fordFlag = GameFlagGet(30) != 0;
    record.bridgeFlag = GameFlagGet(31) != 0;

    const std::vector<TagDun*> players = SquadsOfSide(true);
    ASSERT_EQ(players.size(), 3u);
    TagDun* const hero = players[0];
    TagDun* const gunner = players[1];
    TagDun* const shift = players[2];
    record.gunnerCrewAtStart = GunnerCrew();
    uint64_t greyed = 0;
    record.transformOffered = (ComputeCommandMenuMasks(kFreeCursorMenuRow, nullptr, shift->Unit(), shift,
                                                       GetMapTaskMng(), greyed, nullptr) &
                               (uint64_t{1} << kTransformItem)) != 0;
    int enemiesPlaced = static_cast<int>(SquadsOfSide(false).size());
    int enemiesAfterPhase = enemiesPlaced;
    lastSeen_.clear();
    enemiesSeenLast_ = -1;
    loaderSeen_.clear();
    for (int turn = 1; turn <= kTurnLimit && GetMainSequence() == kSeqMapLoop; ++turn) {
        record.turns = turn;
        // Squads that came in since the enemy's phase ended are reinforcements.
        const int inPlay = static_cast<int>(SquadsOfSide(false).size());
        if (inPlay > enemiesAfterPhase) {
            enemiesPlaced += inPlay - enemiesAfterPhase;
            if (record.reinforcementTurn < 0) record.reinforcementTurn = turn;
        }
        // The hero attacks on the first turn (shown by the animated battle scene) and holds back after it; the
        // gunner (its cannon breaks a raider) and the Shift act every turn, the gunner firing its mortar instead of
        // the cannon on the mortar's turn.
        const std::pair<TagDun*, const char*> actors[] = {
            {turn == 1 ? hero : nullptr, "the hero"}, {gunner, "the gunner"}, {shift, "the Shift"}};
        for (const auto& [squad, who] : actors) {
            if (squad == nullptr || !OnMap() || SquadsOfSide(false).empty()) continue;
            if ((squad->State().stateFlags & kActionsLeft) == 0 || squad->State().onMap == 0) continue;
            if (squad == gunner && turn == kMortarTurn) {
                FireMortar(squad, record);
            } else {
                ActWith(squad, turn == 1 && squad == gunner ? hero : nullptr, record, squad == hero);
            }
            if (HasFatalFailure()) return;
            if (OnMap()) continue;
            record.mapLeftAt = "turn " + std::to_string(turn) + ", after " + who + "'s action";
            ASSERT_GE(turn, kClearTurn) << "the stage ended before the road's plan: " << record.mapLeftAt;
        }
        if (!OnMap()) break;
        ASSERT_TRUE(PlayerControl()) << "turn " << turn << ": the player's phase did not come back to the player";
        ASSERT_TRUE(EndPlayerPhase());
        ASSERT_TRUE(ReadOnUntil([&] {
            WatchMap(record);
            // The player phase's banner: the enemy's phase is over, the phase start's event yet to run.
            if (GetMainSequence() == kSeqMapLoop && GetMapSequenceState() == kPlayerPhaseBanner) {
                enemiesAfterPhase = enemiesSeenLast_;
            }
            return !OnMap() || PlayerControl();
        })) << "turn " << turn << ": the enemy's phase did not end";
        if (!OnMap()) {
            record.mapLeftAt = "turn " + std::to_string(turn) + ", in the enemy's phase or the next start";
            ASSERT_GE(turn + 1, kClearTurn) << "the stage ended before the road's plan: " << record.mapLeftAt;
        }
    }
    // The stage clear hands the game to the soft reset on the frame it is posted: the map is as the clear left it.
    ASSERT_EQ(GetMainSequence(), kSeqSoftReset) << "the map was left at " << record.mapLeftAt;
    record.marks = Recorder().Marks();
    record.enemiesSeen = enemiesPlaced;
    record.playerSquadsAtClear = static_cast<int>(lastSeen_.size());
    for (TagDun* squad : rask::mt::TagsInList(rask::mt::AllTagList())) {
        if (squad->State().kind == rask::mt::kArmyTagKind && squad->Unit() != nullptr) {
            record.army.push_back(vela::mt::Coordinator::GetPilotId(squad->Unit()));
        }
    }
    record.enemySquadsAtClear = enemiesSeenLast_;
    record.loaderAtClear = loaderSeen_;
    for (const PlayerUnitSnapshot& unit : lastSeen_) {
        record.enemiesShotDown += unit.kills;
        const char* pilot = GetPilotText24ById(unit.pilotId);
        record.units.push_back(std::string(pilot != nullptr ? pilot : "-") + " " + std::to_string(unit.hp) + "/" +
                               std::to_string(unit.maxHp) + " exp " + std::to_string(unit.exp) + " level " +
                               std::to_string(unit.level));
    }
}

void CampaignRoadFixture::PlayIntermission(IntermissionRecord& road) {
    road.armyAtTopScene = ArmyPilots();
    road.gunnerCrewAtTopScene = GunnerCrew();
    road.moneyAtTopScene = GetGameProgress().money;
    road.chipsAtTopScene = GetChips();

    // The menu after its fade in: the intermission's frame is drawn.
    for (int i = 0; i < 60; ++i) Frame();
    road.menu = ProbeFrame();

    // Unit development through the menus, on the hero's Vanguard (a fixed robot with a fixed pilot). The upgrade item
    // opens the upgrade robot list over the army's units of fixed robots with fixed pilots or none that hold no group
    // record, or one a sortie marked: the map clear let the records of the units that fought go, so the hero is on
    // it. Ok on his row opens the upgrade scene on him; HP goes up two levels and Ok pays for them; Cancel hands him
    // back to the list.
    ASSERT_TRUE(MoveMenuCursorTo(kItemUpgrade));
    PressFor(kActionBitOk, 20);
    road.upgradeListPhase = ImTopScene::State().currentPhase;
    vela::mt::Coordinator* hero = UnitOfRobot(contentkit::kDemoFirstRobotId);
    ASSERT_NE(hero, nullptr) << "the hero's unit is not in the roster";
    for (int32_t i = 0; i < ImTopList1().Count(); ++i) {
        road.upgradeListPilots.push_back(
            vela::mt::Coordinator::GetPilotId(static_cast<vela::mt::Coordinator*>(ImTopList1().GetAt(i))));
    }
    const int32_t upgradeRow = ImTopList1().IndexOf(hero);
    ASSERT_TRUE(upgradeRow >= 0 && upgradeRow < ImTopList1().Count()) << "the hero is not in the upgrade list";
    for (int32_t i = 0; i < upgradeRow; ++i) PressFor(kActionBitDown, 4);
    PressFor(kActionBitOk, 30);
    ASSERT_EQ(ImTopScene::State().currentPhase, kPhaseUpgradeScene) << "the upgrade list's row opened no upgrade scene";
    ASSERT_EQ(GetUpgradeSceneUnit(), hero);
    PressFor(kActionBitRight, 4);
    PressFor(kActionBitRight, 4);
    PressFor(kActionBitOk, 20);
    ASSERT_EQ(GetUnitUpgradeLevel(hero, 0), 2) << "the HP upgrade was not bought";
    PressFor(kActionBitCancel, 30);
    ASSERT_TRUE(BackToMenu()) << "the upgrade list was not left";

    // The other way to the same scene: the robot list's row opens his status page, whose scene request opens the
    // upgrade scene on him; left without buying.
    ASSERT_TRUE(MoveMenuCursorTo(kItemRobotList));
    PressFor(kActionBitOk, 20);
    road.robotListPhase = ImTopScene::State().currentPhase;
    const int32_t row = ImTopList1().IndexOf(hero);
    ASSERT_TRUE(row >= 0 && row < ImTopList1().Count()) << "the hero is not in the robot list";
    for (int32_t i = 0; i < row; ++i) PressFor(kActionBitDown, 4);
    PressFor(kActionBitOk, 30);
    road.statusPhase = ImTopScene::State().currentPhase;
    road.statusOnHero = GetStatusScreenState().shown == hero;
    PressFor(kActionSpecial1, 20);
    road.statusUpgradeScenePhase = ImTopScene::State().currentPhase;
    road.statusUpgradeSceneOnHero = GetUpgradeSceneUnit() == hero;
    ASSERT_TRUE(BackToMenu()) << "the upgrade scene was not left";
    road.moneyAfterStatusScene = GetGameProgress().money;

    // The shop: the factory's buy entry, the first product, yes to the question, the notice closed.
    ASSERT_TRUE(MoveMenuCursorTo(kItemFactory));
    PressFor(kActionBitOk, 20);  // the factory's sub-menu
    PressFor(kActionBitOk, 60);  // its buy entry: the opening events, then the shop
    ASSERT_EQ(ImTopScene::State().currentPhase, kPhaseFactoryBuy);
    for (int32_t slot = 0; slot < kShopLineupCount; ++slot) {
        road.lineup.push_back(GetShopLineupRecord(slot).id);
        road.lineup.push_back(GetShopLineupRecord(slot).price);
    }
    PressFor(kActionBitOk, 20);  // the question
    PressFor(kActionBitOk, 20);  // yes
    PressFor(kActionBitOk, 20);  // the notice
    road.partStockAfter = GetPartStockCount(61);
    ASSERT_TRUE(BackToMenu()) << "the shop was not left, phase " << ImTopScene::State().currentPhase;

    // The save: the save item's slot list, slot 2, yes to the new save, the notice closed.
    ASSERT_TRUE(MoveMenuCursorTo(kItemSave));
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(RunUntil([] { return SessionIn(kSessionList); }, kStepLimit));
    PressFor(kActionBitDown, 4);
    PressFor(kActionBitOk, 4);
    if (const SaveLoadSession* session = GetSaveLoadSession()) road.savedSlotEntry = session->chosen;
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(RunUntil([] { return GetSaveLoadSession() == nullptr || GetSaveLoadSession()->noticeShown; },
                         kStepLimit));
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(RunUntil([] { return ImTopScene::State().currentPhase == kImPhaseMenu; }, kStepLimit));
    const std::vector<uint8_t> saved = testsupport::ReadSaveSlotFile("SLOT02", "STAGE.BIN");
    road.savedSize = saved.size();
    road.savedDigest = StageImageDigest(saved);

    // The soft reset to the title, the title's menu, its load item, slot 2.
    testsupport::Trigger(kActionBitSoftReset);
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqTitle; }, kStepLimit, &road.softResetToTitle));
    road.moneyAtTitle = GetGameProgress().money;
    ASSERT_TRUE(FramesUntil(
        [] {
            if (GetTitleState().menuState == 1) testsupport::Trigger(kActionBitAnyInput);
            return GetTitleState().menuState == 4;
        },
        600));
    for (int i = 0; i < 8 && GetTitleState().item != kTitleLoad; ++i) PressFor(kActionBitDown, 4);
    road.titleItem = GetTitleState().item;
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(RunUntil([] { return SessionIn(kSessionList); }, kStepLimit));
    PressFor(kActionBitDown, 4);
    testsupport::Trigger(kActionBitOk);
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqTopScene; }, kStepLimit, &road.loadToTopScene))
        << "the load did not reach the top scene";
    road.moneyAfterLoad = GetGameProgress().money;
    road.chipsAfterLoad = GetChips();
    road.keywordSeenAfterLoad = IsSeenBit256(3);
    road.armyAfterLoad = ArmyPilots();
    road.gunnerCrewAfterLoad = GunnerCrew();
    if (vela::mt::Coordinator* loaded = UnitOfRobot(contentkit::kDemoFirstRobotId)) {
        road.hpLevelAfterLoad = GetUnitUpgradeLevel(loaded, 0);
        road.maxHpAfterLoad = GetUnitMaxHp(loaded);
    }
    std::array<uint8_t, kStageImageSize> image{};
    BuildStageImage(image, true);
    road.loadedDigest = StageImageDigest(image);

    // The way out: Cancel puts the cursor on the last item, Ok leaves (once the backdrop is ready) for the next
    // scenario, whose start event and map start run up to the player phase.
    ASSERT_TRUE(RunUntil([] { return EffectBackdrop::IsReady() && ImTopScene::State().countdown == 0; }, kStepLimit));
    for (int i = 0; i < 60; ++i) Frame();
    PressFor(kActionBitCancel, 4);
    testsupport::Trigger(kActionBitOk);
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqMapLoop; }, kStepLimit))
        << "the intermission was not left for the second map";
    const int32_t firstMapState = GetMapSequenceState();
    bool stateChanged = false;
    // The second stage's map event prepares the sortie: both squads marked and launched.
    ASSERT_TRUE(RunUntil([] { return GetSortieFlowContext() != nullptr; }, kStepLimit)) << "no sortie preparation";
    ASSERT_TRUE(PassSortiePreparation()) << "the sortie was not launched";
    ASSERT_TRUE(RunUntil(
        [&] {
            stateChanged = stateChanged || GetMapSequenceState() != firstMapState;
            return stateChanged && GetMapSequenceState() == kMapSeqPlayerControl;
        },
        kStepLimit))
        << "no player phase on the second map";
    std::vector<const RobotGroupRecord*> records;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const RobotGroupRecord* record = tag->Unit() != nullptr ? tag->Unit()->GetGroupRecord() : nullptr;
        if (record == nullptr) continue;
        if (record->referenceCount == 0 || std::find(records.begin(), records.end(), record) != records.end()) {
            ++road.secondMapGroupRecordFaults;
        }
        records.push_back(record);
    }
    road.gunnerCrewOnSecondMap = GunnerCrew();
    road.secondMapNumber = GetScriptMapViewState().mapNumber;
    road.secondTurn = GetGameProgress().stageTurn;
}

}  // namespace campaign
