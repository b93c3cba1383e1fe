// The battle preparation's small windows: the action menu table and its window, the weapon selection in its modes,
// the support selection's rows and the formation selection (opened directly: no command of the game opens it).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/os/random.h"
#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_select_windows.h"
#include "battle/display/easy_battle_state.h"
#include "battle/prep/prepare_window_fixture.h"
#include "data/squads/map_cursor.h"
#include "support/scripted_services.h"
#include "ui/dialogs/dialog_input.h"

namespace {

using preptest::Pressed;
using rask::mt::TagDun;

// Each test opens windows in the task manager that owns them and steps that manager one Frame at a
// time: the map manager for the player's attacks, the battle manager for the computer's. A window
// skips its first frame, so a blank Frame is run after most openings before a key is pressed;
// without it the press would be lost.
class SelectWindowsTest : public preptest::PrepareWindowWorld {
protected:
    // A second weapon in slot 2 of the squad's unit.
    void ArmSecond(TagDun* tag) { Arm(tag->Unit(), 2, {.power = 1500, .maxRange = 3}); }
    template <typename Window>
    static Window* Top(KZT_UI_TaskMng& manager, int kind) {
        // The lookup goes by task kind, not by position in the manager. A missing task and a task
        // of another class both come out as null, so callers can assert on the result, and can
        // also use it to show that a window was not opened.
        return dynamic_cast<Window*>(manager.FindTaskByKind(kind));
    }
    // The defender's response menu, chosen on the preparation window's response button.
    static KZT_UIT_BP_ActionMenu* OpenResponseMenu() {
        // A single Up reaches the response button only from the button cursor's opening position,
        // so call this before anything has moved that cursor. No blank frame follows the Ok: the
        // caller has to run one before it sends input to the menu.
        Frame(GetBattleTaskMng(), Pressed(kActionUp));
        Frame(GetBattleTaskMng(), Pressed(kActionOk));
        return Top<KZT_UIT_BP_ActionMenu>(GetBattleTaskMng(), kActionMenuTask);
    }
};

TEST(ActionMenuTable, TheEightMenusAsTranscribed) {
    // One expected menu. Each item pairs the text key with the action number it commits; 0 to 3
    // occur in the table, and the same number can carry different texts, such as 0 for attack,
    // assist, weapon selection and counter.
    struct Row {
        int32_t id;
        const char* skin;
        std::vector<std::pair<std::string, int32_t>> items;
    };
    // The values are written out here rather than derived from the definitions, so that a change
    // to a menu's items, their order or its skin shows up as a failure. Menus 4 and 8 are expected
    // to be alike except for their id.
    const Row rows[] = {
        {1, "KZFK_DL_Select_Senjun_koudou_KOU_c", {{"BTKW_BAMI_GUARD", 1}, {"BTKW_BAMI_DODGE", 2}}},
        {2, "KZFK_DL_Select_Senjun_koudou_KOU", {{"BTKW_BAMI_ATTACK", 0}}},
        {3, "KZFK_DL_Select_Senjun_koudou_KOU", {{"BTKW_BAMI_ASSIST", 0}, {"BTKW_BAMI_UNASSIST", 3}}},
        {4, "KZFK_DL_Select_Senjun_koudou_KOU_b", {{"BTKW_BAMI_ASSIST", 0}, {"BTKW_BAMI_GUARD", 1}, {"BTKW_BAMI_DODGE", 2}}},
        {5, "KZFK_DL_Select_Senjun_koudou_KOU_c", {{"BTKW_BAMI_WEAPONSELECT", 0}, {"BTKW_BAMI_UNJOIN", 3}}},
        {6, "KZFK_DL_Select_Senjun_koudou_HAN",
         {{"BTKW_BAMI_WEAPONSELECT", 0}, {"BTKW_BAMI_GUARD", 1}, {"BTKW_BAMI_DODGE", 2}}},
        {7, "KZFK_DL_Select_Senjun_koudou_HAN", {{"BTKW_BAMI_COUNTER", 0}, {"BTKW_BAMI_GUARD", 1}, {"BTKW_BAMI_DODGE", 2}}},
        {8, "KZFK_DL_Select_Senjun_koudou_KOU_b", {{"BTKW_BAMI_ASSIST", 0}, {"BTKW_BAMI_GUARD", 1}, {"BTKW_BAMI_DODGE", 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const ActionMenuDefinition* menu = GetActionMenuDefinition(row.id);
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(menu->skinKey, row.skin);
        EXPECT_EQ(menu->itemPitch, 17);
        // This has to be an ASSERT: the loop below indexes row.items up to the menu's own
        // itemCount, so a menu with more items than expected would read past the end of the
        // vector. A failure leaves the whole test, and the menus after it go unchecked.
        ASSERT_EQ(menu->itemCount, static_cast<int32_t>(row.items.size()));
        for (int32_t i = 0; i < menu->itemCount; ++i) {
            // The expected side is a std::string, so the characters are compared and not the
            // addresses of the keys.
            EXPECT_EQ(menu->items[i].textKey, row.items[static_cast<size_t>(i)].first);
            EXPECT_EQ(menu->items[i].action, row.items[static_cast<size_t>(i)].second);
            EXPECT_NE(menu->items[i].handler, nullptr);
        }
    }
    // Ids run from 1 to 8. The neighbours on both sides give null rather than the nearest menu, so
    // a caller must check the result before using it.
    EXPECT_EQ(GetActionMenuDefinition(0), nullptr);
    EXPECT_EQ(GetActionMenuDefinition(9), nullptr);
    // The first item is the one of the member's current response.
    EXPECT_EQ(InitialActionMenuItem(*GetActionMenuDefinition(7), 2), 2);
    // Menu 7 offers the actions 0, 1 and 2. Response 2 is found at index 2, while 3 matches no
    // item and falls back to the first one.
    EXPECT_EQ(InitialActionMenuItem(*GetActionMenuDefinition(7), 3), 0);
}

TEST_F(SelectWindowsTest, AOneItemMenuKeepsItsCursor) {
    TagDun* enemy = Computer(Fighter(4, 5, 5));
    TagDun* mine = Fighter(0, 6, 5);
    KZT_UIT_BattlePrepare* owner = OpenComputerAttack(enemy, mine);
    ASSERT_NE(owner, nullptr);
    ActionMenuOpenRecord record;
    // Menu 2 is the only one with a single item. It is opened directly with a hand-filled record,
    // not through the preparation window's button, which is why the parent is also linked by hand
    // below.
    record.definition = GetActionMenuDefinition(2);
    record.owner = owner;
    record.side = 1;
    auto* menu = dynamic_cast<KZT_UIT_BP_ActionMenu*>(OpenUITask(GetBattleTaskMng(), kActionMenuTask, &record, nullptr));
    ASSERT_NE(menu, nullptr);
    menu->parent = owner;
    Frame(GetBattleTaskMng());
    // Both directions are tried, because stepping past either end of a one-item list has to lead
    // back to index 0.
    for (int action : {kActionDown, kActionUp, kActionDown}) {
        Frame(GetBattleTaskMng(), Pressed(action));
        EXPECT_EQ(menu->cursor, 0);
    }
    Frame(GetBattleTaskMng(), Pressed(kActionCancel));
    // After the cancel the pointer serves only as a key for the lookup; it must not be
    // dereferenced any more.
    EXPECT_FALSE(GetBattleTaskMng().IsListed(menu));
}

TEST_F(SelectWindowsTest, TheAttackModesRememberTheWeaponAndOpenTheTargeting) {
    for (const bool combination : {false, true}) {
        SCOPED_TRACE(combination ? "mode 5" : "mode 0");
        TagDun* mine = Fighter(0, 5, 5);
        ArmSecond(mine);
        Computer(Fighter(4, 6, 5));
        KZT_UI_TaskMng& manager = GetMapTaskMng();
        // The window is opened without a parameter record, so the mode comes from the manager's
        // spareByte (0 attack, 1 combination) and the squad from the link. The byte must therefore
        // be set before OpenUITask.
        manager.spareByte = combination ? 1 : 0;
        KZT_TagCoordSet link;
        link.tag = mine;
        auto* select = dynamic_cast<KZT_UIT_BattleWeaponSelect*>(
            OpenUITask(manager, kBattleWeaponSelectTask, nullptr, &link));
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->record.mode, combination ? kWeaponSelectCombination : kWeaponSelectAttack);
        // The count is 2 in both modes, although the combination list shows no weapon. It
        // therefore does not tell how many rows can be chosen.
        EXPECT_EQ(select->slotCount, 2);
        Frame(manager);
        Frame(manager, Pressed(kActionDown));
        Frame(manager, Pressed(kActionOk));
        if (combination) {
            // The weapon list of the combination attack lists no weapon: Ok chooses nothing.
            EXPECT_EQ(Top<KZT_UIT_SelectMapTarget>(manager, kSelectMapTargetTask), nullptr);
            EXPECT_FALSE(select->IsSuspended());
            // The continue skips the cleanup at the end of the loop body, so it is repeated here.
            // Without it this round's windows would still be in the manager when the next one
            // opens.
            CloseAllUITasks();
            ResetUITasks();
            continue;
        }
        // The value handed on is the weapon's slot and not its row: Down moves from the first row
        // to the second, and the weapon listed there sits in slot 2.
        EXPECT_EQ(manager.spareWord, 2);
        auto* target = Top<KZT_UIT_SelectMapTarget>(manager, kSelectMapTargetTask);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->parent, select);
        EXPECT_EQ(target->Type(), static_cast<uint32_t>(kMapTargetAttack));
        EXPECT_EQ(select->targetBlock.weaponSlot, 2);
        EXPECT_TRUE(select->IsSuspended());
        EXPECT_EQ(Data().attacker.weaponIndex[0], 2) << "the targeting set the attacker's weapon";
        CloseAllUITasks();
        ResetUITasks();
    }
}

TEST_F(SelectWindowsTest, TheCounterModeSetsTheDefendersWeapon) {
    TagDun* enemy = Computer(Fighter(4, 5, 5));
    TagDun* mine = Fighter(0, 6, 5);
    ArmSecond(mine);
    KZT_UIT_BattlePrepare* owner = OpenComputerAttack(enemy, mine);
    ASSERT_NE(owner, nullptr);
    // Special1 opens the weapon list straight from the preparation window, without the action menu
    // between them. That is why the Ok below resumes the owner itself, whereas the next test
    // returns to the menu.
    Frame(GetBattleTaskMng(), Pressed(kActionSpecial1));
    auto* select = Top<KZT_UIT_BattleWeaponSelect>(GetBattleTaskMng(), kBattleWeaponSelectTask);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->record.mode, kWeaponSelectCounter);
    EXPECT_EQ(KZT_UIT_BattleWeaponSelect::ListStyle(select->record.mode), 5);
    EXPECT_TRUE(owner->IsSuspended());
    Frame(GetBattleTaskMng());
    Frame(GetBattleTaskMng(), Pressed(kActionDown));
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    EXPECT_FALSE(GetBattleTaskMng().IsListed(select));
    // One Ok commits two things: the response becomes an attack, and the defender's first weapon
    // index becomes slot 2, the second row of the list.
    EXPECT_EQ(Data().defender.action, kActionAttack);
    EXPECT_EQ(Data().defender.weaponIndex[0], 2);
    EXPECT_FALSE(owner->IsSuspended());
}

TEST_F(SelectWindowsTest, CancellingTheWeaponSelectionReturnsToTheActionMenu) {
    TagDun* enemy = Computer(Fighter(4, 5, 5));
    TagDun* mine = Fighter(0, 6, 5);
    KZT_UIT_BattlePrepare* owner = OpenComputerAttack(enemy, mine);
    ASSERT_NE(owner, nullptr);
    auto* menu = OpenResponseMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->record.definition, GetActionMenuDefinition(7));
    Frame(GetBattleTaskMng());
    // The cursor is set by hand because a menu starts on the item of the member's current
    // response, which this test does not want to depend on.
    menu->cursor = 0;  // "Counter"
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    auto* select = Top<KZT_UIT_BattleWeaponSelect>(GetBattleTaskMng(), kBattleWeaponSelectTask);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->parent, menu);
    EXPECT_TRUE(menu->IsSuspended());
    Frame(GetBattleTaskMng());
    // Cancel goes back one level only: the weapon list leaves the manager and its parent menu
    // takes input again, while the preparation window below stays blocked until the menu itself
    // ends.
    Frame(GetBattleTaskMng(), Pressed(kActionCancel));
    EXPECT_FALSE(GetBattleTaskMng().IsListed(select));
    EXPECT_TRUE(GetBattleTaskMng().IsListed(menu));
    EXPECT_FALSE(menu->IsSuspended()) << "back in the menu";
    EXPECT_NE(owner->stateFlags & kTaskInputOff, 0) << "the preparation window still waits for the menu";

    // A guard chosen in the menu ends it and returns to the button bar.
    Frame(GetBattleTaskMng());
    menu->cursor = 1;
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    EXPECT_FALSE(GetBattleTaskMng().IsListed(menu));
    EXPECT_EQ(Data().defender.action, kActionDefend);
    EXPECT_FALSE(owner->IsSuspended());
    // The menu was opened from the response button, yet the cursor does not stay there: a decided
    // response puts it back on the first button.
    EXPECT_EQ(owner->buttonCursor, 0);
}

// "Special1" on a support candidate opens the weapon selection for it: mode 2 for a squad of its own (no weapon
// committed), mode 3 for the attacker's own follow-up (its first attack's slot committed). "Ok" hands the chosen
// weapon back: the candidate's support weapon becomes slot 2 and the list takes input again on the same row.
TEST_F(SelectWindowsTest, TheSupportModesOkGivesTheCandidateTheChosenWeapon) {
    const std::vector<EffectCondition> always;
    const std::vector<EffectRecord> extraAttack = {ruletest::Effect(112, 1)};
    const std::vector<EffectClause> clauses = {ruletest::ClauseOf(always, extraAttack)};
    const AbilityEntry secondAttack = EntryOf(clauses);
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "the attacker's own follow-up" : "another squad's support");
        const int16_t x = own ? 10 : 5;  // each case's squads on cells of their own
        TagDun* mine = Fighter(0, x, 5);
        TagDun* enemy = Computer(Fighter(4, static_cast<int16_t>(x + 1), 5));
        TagDun* candidate = mine;
        if (own) {
            GivePilotAbility(mine->Unit(), secondAttack);
            // Effect results are cached, so the ability just given to the pilot could go unnoticed
            // if older results were kept.
            ClearEffectCaches();
        } else {
            candidate = Fighter(0, x, 6);
            candidate->State().stateFlags |= 0x8;  // an action left
            GiveSkill(candidate->Unit(), 0, 32);
            candidate->Unit()->pilot->data->supportAttackCount = 1;
        }
        // A weaker second weapon: the rules choose slot 0 for the candidate.
        WeaponRecord& second = Arm(candidate->Unit(), 2, {.power = 500, .maxRange = 3});
        // The lowered terrain ranks add to the low power of 500, so that slot 0 is the rules'
        // choice. The test needs that start: only then does slot 2 after the Ok prove that the
        // player's choice replaced it.
        for (uint8_t& rank : second.terrainRanks) rank = 1;
        KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
        ASSERT_NE(window, nullptr);
        // These are preconditions, not the subject of the test: exactly one candidate, the
        // expected squad, and slot 0 chosen. With anything else the row and slot numbers checked
        // below would mean nothing.
        ASSERT_EQ(GetSupportAttackerSlotCount(), 1);
        ASSERT_EQ(GetSupportAttacker(0).squad, candidate);
        ASSERT_EQ(GetSupportAttacker(0).slot, 0);
        for (int i = 0; i < 3; ++i) Frame(GetMapTaskMng(), Pressed(kActionDown));
        ASSERT_EQ(window->buttonCursor, 3) << "the support button";
        Frame(GetMapTaskMng(), Pressed(kActionOk));
        auto* list = Top<KZT_UIT_AssistSelect>(GetMapTaskMng(), kAssistSelectTask);
        ASSERT_NE(list, nullptr);
        // Row 0 stands for no candidate, so candidate n is on row n + 1. The single candidate 0 is
        // already selected, and the list opens on row 1.
        ASSERT_EQ(list->row, 1) << "on the selected candidate";
        Frame(GetMapTaskMng());
        Frame(GetMapTaskMng(), Pressed(kActionSpecial1));
        auto* select = Top<KZT_UIT_BattleWeaponSelect>(GetMapTaskMng(), kBattleWeaponSelectTask);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->record.mode, own ? kWeaponSelectSupportOwn : kWeaponSelectSupportOther);
        EXPECT_EQ(KZT_UIT_BattleWeaponSelect::ListStyle(select->record.mode), own ? 4 : 3);
        EXPECT_EQ(select->record.extra, own ? 0 : -1) << "the committed slot";
        EXPECT_EQ(GetStatusScreenState().chosen, candidate->Unit()) << "the battle weapon view shows the candidate";
        EXPECT_TRUE(list->IsSuspended());
        Frame(GetMapTaskMng());
        Frame(GetMapTaskMng(), Pressed(kActionDown));
        Frame(GetMapTaskMng(), Pressed(kActionOk));
        EXPECT_FALSE(GetMapTaskMng().IsListed(select));
        EXPECT_EQ(GetSupportAttacker(0).slot, 2);
        EXPECT_FALSE(list->IsSuspended()) << "back in the list";
        EXPECT_EQ(list->row, 1);
        // Both rounds share one fixture, so the windows and the squads' states are cleared by hand
        // before the second case builds its own scene.
        CloseAllUITasks();
        ResetUITasks();
        ResetStates();
    }
}

TEST_F(SelectWindowsTest, SupportRowsSixForTheAttackerFiveForTheDefender) {
    // The row count is the candidates plus one row for choosing none, capped at 6 for the attacker
    // and 5 for the defender: 0 gives 1, 5 gives 6, 9 would give 10 and is cut to 6; for the
    // defender 2 gives 3, and 5 would give 6 and is cut to 5.
    const struct {
        bool attacker;
        int32_t candidates;
        int32_t rows;
    } cases[] = {{true, 0, 1}, {true, 5, 6}, {true, 9, 6}, {false, 2, 3}, {false, 5, 5}};
    for (const auto& c : cases) EXPECT_EQ(AssistRowCount(c.attacker, c.candidates), c.rows);
    // The list is never opened in a manager. RowAt is tried on a bare object with just the side
    // and the row count set.
    KZT_UIT_AssistSelect list;
    list.attackerList = true;
    list.rowCount = 6;
    // Turns a row's top edge, in skin units from -1 to 1, into a design pixel 0.1 units below that
    // edge and so inside the row. For example -0.78 gives 0.32 x 540 = 172.8, and 0.44 gives 1.54
    // x 540 = 831.6.
    const auto pixelY = [](float top) { return (top + 0.1f + 1.0f) * 540.0f; };
    EXPECT_EQ(list.RowAt(960, pixelY(0.44f)), 5);
    EXPECT_EQ(list.RowAt(960, pixelY(-0.78f)), 0);
    EXPECT_EQ(list.RowAt(100, pixelY(-0.78f)), -1) << "left of the list";
    list.attackerList = false;
    list.rowCount = 5;
    EXPECT_EQ(list.RowAt(960, pixelY(0.38f)), 4);
    // 831.6 + 60 = 891.6 lies beyond the defender's fifth row, whose top is at 0.38. The result is
    // -1 and is not clamped to the last row.
    EXPECT_EQ(list.RowAt(960, pixelY(0.44f) + 60), -1);
}

TEST_F(SelectWindowsTest, TheDefendersSupportIsChosenInTheList) {
    const auto [enemy, mine, shield] = MakeDefenceScene();
    KZT_UIT_BattlePrepare* owner = OpenComputerAttack(enemy, mine);
    ASSERT_NE(owner, nullptr);
    // With no support defender selected the list opens on row 0, so the single Down below lands on
    // row 1, the first candidate.
    ASSERT_EQ(GetSelectedSupportDefender(), -1);
    Frame(GetBattleTaskMng(), Pressed(kActionDown));
    Frame(GetBattleTaskMng(), Pressed(kActionDown));
    Frame(GetBattleTaskMng(), Pressed(kActionDown));
    ASSERT_EQ(owner->buttonCursor, 3);
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    auto* list = Top<KZT_UIT_AssistSelect>(GetBattleTaskMng(), kAssistSelectTask);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->attackerList);
    // The guard is the only candidate: its row and the one for no support make two.
    EXPECT_EQ(list->rowCount, 2);
    Frame(GetBattleTaskMng());
    Frame(GetBattleTaskMng(), Pressed(kActionDown));
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    EXPECT_FALSE(GetBattleTaskMng().IsListed(list));
    EXPECT_EQ(GetSelectedSupportDefender(), 0);
    EXPECT_EQ(owner->buttonCursor, 0);
    EXPECT_EQ(owner->stateFlags & kTaskInputOff, 0);
}

// The pointer on the action menu and the support list: moving onto another row makes it the cursor with the cursor
// cue, staying on it or moving off the rows changes nothing, and a click decides the row under it. The menu's rows
// in design pixels: x 1300 is skin 1300 / 960 = 1.354 (the rows span 1.26 to 1.57); row i spans 0.52 + 0.09 i to
// 0.61 + 0.09 i of y / 540 - 1, so y 895 (0.657) is row 1, 940 (0.741) row 2 and 800 (0.481) above the rows. The
// defender's support row 1 (the first candidate) starts at -0.49: y (-0.49 + 0.1 + 1) x 540 = 329.4 is inside it.
TEST_F(SelectWindowsTest, ThePointerMovesTheCursorAndAClickDecidesTheRowUnderIt) {
    const auto [enemy, mine, shield] = MakeDefenceScene();
    KZT_UIT_BattlePrepare* owner = OpenComputerAttack(enemy, mine);
    ASSERT_NE(owner, nullptr);
    auto* menu = OpenResponseMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->record.definition, GetActionMenuDefinition(7));  // counter, guard, dodge
    Frame(GetBattleTaskMng());
    // Starting on row 0 makes the first move, to row 2, a real change, so its cue is expected.
    menu->cursor = 0;
    testsupport::InstallScriptedServices();  // the cues the windows play are noted
    using CueList = std::vector<std::pair<int, int>>;  // (bank, cue)
    CueList& cues = testsupport::Scripted().soundEffects;
    // The list is a reference into the scripted services, so clearing it here and after each move
    // leaves just the cues of the next frame to compare.
    cues.clear();
    MouseState& mouse = GetMouseState();
    mouse.posX = 1300;
    const struct {
        int32_t y;
        int32_t cursor;
        bool cue;
    } moves[] = {{940, 2, true}, {940, 2, false}, {800, 2, false}, {895, 1, true}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.y);
        mouse.posY = m.y;
        // Frame fills in and clears the key input only. The mouse fields stay under the test's
        // control and are set before the frame that should see them.
        mouse.moved = 1;
        Frame(GetBattleTaskMng());
        EXPECT_EQ(menu->cursor, m.cursor);
        const CueList expected = m.cue ? CueList{{0, dialoginput::kCueCursor}} : CueList{};
        EXPECT_EQ(cues, expected);
        cues.clear();
    }
    // The pointer now lies over row 2 while the cursor is on row 1. With the moved flag off, the
    // position alone must not change the cursor.
    mouse.moved = 0;
    mouse.posY = 940;
    Frame(GetBattleTaskMng());
    EXPECT_EQ(menu->cursor, 1) << "a pointer that stays still moves nothing";
    // The cursor is still on row 1, the guard, and the pointer on row 2, the dodge. An evade as
    // the result therefore shows that the click takes the row under the pointer and not the one
    // under the cursor.
    mouse.buttonsPressed = 1;
    Frame(GetBattleTaskMng());
    mouse.buttonsPressed = 0;
    EXPECT_FALSE(GetBattleTaskMng().IsListed(menu));
    EXPECT_EQ(Data().defender.action, kActionEvade) << "the click decided the dodge under it";

    for (int i = 0; i < 3; ++i) Frame(GetBattleTaskMng(), Pressed(kActionDown));
    ASSERT_EQ(owner->buttonCursor, 3);
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    auto* list = Top<KZT_UIT_AssistSelect>(GetBattleTaskMng(), kAssistSelectTask);
    ASSERT_NE(list, nullptr);
    Frame(GetBattleTaskMng());
    // Makes sure that the list is not already on the row about to be clicked; otherwise the click
    // could pass by merely confirming the cursor.
    ASSERT_NE(list->row, 1);
    mouse.posX = 960;
    mouse.posY = 329;
    mouse.buttonsPressed = 1;
    Frame(GetBattleTaskMng());
    mouse.buttonsPressed = 0;
    EXPECT_FALSE(GetBattleTaskMng().IsListed(list));
    EXPECT_EQ(GetSelectedSupportDefender(), 0);
}

TEST_F(SelectWindowsTest, TheFormationChoiceMakesAFormationBattle) {
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    // The targeting step normally sets the attacker and its weapon. The formation selection is
    // opened without it here, so both are set first; a result of 0 is required from each call.
    ASSERT_EQ(SetAttackerGlobal(mine, 0, 0), 0);
    ASSERT_EQ(SelectWeaponGlobal(0), 0);
    KZT_UIT_BattleFormationSelect* formation = OpenFormationSelect(mine, enemy);
    ASSERT_NE(formation, nullptr);
    Frame(GetMapTaskMng());
    EXPECT_EQ(formation->choice, 0);
    Frame(GetMapTaskMng(), Pressed(kActionDown));
    EXPECT_EQ(formation->choice, 1);
    Frame(GetMapTaskMng(), Pressed(kActionOk));
    auto* prepare = Top<KZT_UIT_BattlePrepare>(GetMapTaskMng(), kBattlePrepareTask);
    ASSERT_NE(prepare, nullptr);
    // The selection passes its choice on in the new window's parameters and stays suspended below
    // it as its parent.
    EXPECT_EQ(prepare->params.formationChoice, 1);
    EXPECT_EQ(prepare->parent, formation);
    EXPECT_TRUE(formation->IsSuspended());
    EXPECT_EQ(GetCurrentBattlePrepState().Kind(), kBattleKindFormation);
}

TEST_F(SelectWindowsTest, APlayerAttackRunsFromTheWeaponListThroughThePreparationAndTheSimplifiedDisplayBackToControl) {
    // The attack's rolls (a critical comes with a chance of at least 1 in 100) start from the game's first random
    // state, whatever the tests before this one drew.
    plat::os::GameRandom().Seed(1);
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    GiveSpirit(mine, preptest::kSpiritSureHit);
    // Maximum and current HP are set together, high enough for the defender to survive: 5000 less
    // a hit of 1000 leaves 4000.
    enemy->Unit()->robot->data->maxHp = enemy->Unit()->robot->data->hp = 5000;
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    camera.cursorCountdown = 0;
    // The map cursor is put on the enemy's cell, so the targeting has that squad selected without
    // any cursor movement.
    SetMapCursorCell(6, 5);
    SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
    KZT_UI_TaskMng& manager = GetMapTaskMng();
    KZT_TagCoordSet link;
    link.tag = mine;
    KZT_UITask* select = OpenUITask(manager, kBattleWeaponSelectTask, nullptr, &link);  // the unit command "Attack"
    ASSERT_NE(select, nullptr);
    select->parent = manager.FindTaskByKind(kFreeCursorTask);
    Frame(manager);
    Frame(manager, Pressed(kActionOk));
    auto* target = Top<KZT_UIT_SelectMapTarget>(manager, kSelectMapTargetTask);
    ASSERT_NE(target, nullptr);
    Frame(manager);  // its first frame is skipped
    Frame(manager);
    ASSERT_EQ(target->state, kMapTargetSelecting);
    ASSERT_EQ(target->selection.tag, enemy);
    Frame(manager, Pressed(kActionOk));
    auto* prepare = Top<KZT_UIT_BattlePrepare>(manager, kBattlePrepareTask);
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->parent, target);
    EXPECT_EQ(prepare->params.attacker, mine);
    EXPECT_EQ(prepare->params.target, enemy);
    EXPECT_EQ(prepare->params.easyDisplay, 1);
    EXPECT_TRUE(target->IsSuspended());
    Frame(manager);
    Frame(manager, Pressed(kActionStart));
    // The frame with Start counts as the first, so this loop runs kBattleStartFrames - 1 more. The
    // close-all result is expected from the frame after them.
    for (int i = 1; i < kBattleStartFrames; ++i) Frame(manager);
    EXPECT_EQ(Frame(manager), kTaskCloseAll);
    EXPECT_EQ(manager.GetTaskCount(), 0);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqEasyBattle);
    EXPECT_EQ(Data().attacker.tag, mine);
    EXPECT_EQ(Data().defender.tag, enemy);

    // The battle plays on the simplified display (which changes nothing), then the results are applied and the
    // player has control again.
    ASSERT_NE(GetEasyBattleState(), nullptr);
    const RobotData& hit = *enemy->Unit()->robot->data;
    // hit is a reference and follows the live HP, so the value before the battle has to be copied
    // now.
    const int32_t hpBefore = hit.hp;
    std::vector<int32_t> states = {GetMapSequenceState()};
    int32_t shownHp = -1;  // the defender's HP gauge at the end of its slide
    int frames = 0;
    // The frame limit keeps a sequence that never returns to player control from hanging the test;
    // the check after the loop then reports it.
    for (; frames < 3000 && states.back() != kMapSeqPlayerControl; ++frames) {
        if (const EasyBattleState* display = GetEasyBattleState();
            display != nullptr && display->record != nullptr && display->record->squad == enemy &&
            display->parts[0].gaugeStage == 2) {
            // This is overwritten on every frame that matches, so the last value shown remains. If
            // the gauge stage is never seen, -1 stays and the final comparison fails.
            shownHp = display->parts[0].program[0];
            EXPECT_EQ(hit.hp, hpBefore) << "the display shows, the results state applies";
        }
        // The result notices (the experience gained) close on "Ok".
        GetInputManager().triggered = states.back() == 19 && frames % 2 == 0 ? Pressed(kActionOk) : 0;
        // The sequence is stepped directly and not through Frame, so the input is set by hand
        // before it and cleared after it. Ok is sent on even frames only, which makes separate
        // presses with a gap between them.
        MapSequence();
        ClearInput();
        camera.Update();  // the map loop's last step
        // A state is noted only when it differs from the last one, so the list holds the
        // transitions and not the frames. A state entered and left within one MapSequence call
        // would not appear.
        if (GetMapSequenceState() != states.back()) states.push_back(GetMapSequenceState());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{kMapSeqEasyBattle, 15, 18, 19, 20, 21, 22, 23, 24, 6, kMapSeqPlayerControl}));
    EXPECT_EQ(GetEasyBattleState(), nullptr);
    // The HP lost must match the damage the battle calculation recorded for this robot, apart from
    // the fixed figure checked next.
    EXPECT_EQ(hpBefore - hit.hp, GetBattleCalc().GetDamageTaken(enemy->Unit()->robot));
    // A sure hit of the weapon's 1000 on a robot without armour; the display's HP gauge ended where the results put
    // the HP.
    EXPECT_EQ(hit.hp, 4000);
    EXPECT_EQ(shownHp, 4000);
    EXPECT_LT(frames, 3000);
}

}  // namespace
