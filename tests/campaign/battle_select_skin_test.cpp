// The battle preparation's small windows drawn on the demo skin, in English over an ASCII atlas, and read back from
// the recording 2D context: the action menus of both sides (their items one pitch apart, the highlight bar on the
// cursor's item, the weapon's power only while the cursor is on the first item), the support lists (a row per
// candidate at its row top with the values of that candidate, the attacker's own follow-up net of what its first
// attack spends) and the formation selection (the cursor moved down by the layout's line pitch).
#include "battle/prep/prepare_window_fixture.h"

#include "battle/prep/battle_select_windows.h"
#include "data/window_queries.h"
#include "dialogue/text/demo_skin.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/glib.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "rules/tables/skill_tables.h"
#include "support/demo_draw_fixture.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using preptest::Pressed;
using rask::mt::TagDun;

// The demo skin's marks as the recorder sees them (the colour's bytes reversed, alpha left out): the action menu's
// highlight bar and the formation selection's cursor.
constexpr uint32_t kMenuBar = 0x905C2Cu;       // 2C5C90E0
constexpr uint32_t kFormationBar = 0x8A6A2Au;  // 2A6A8AE0
// The action menu's items: 17 pixels of the 1920-wide design, the first row's top at 0.5.
constexpr float kItemPitch = 17.0f * 2.0f / 1920.0f;
constexpr float kFirstItemTop = 0.5f;

struct Box {
    float left, top, right, bottom;
    bool Holds(const texttest::DrawnGlyph& g) const {
        return g.x >= left && g.right <= right && g.y >= top && g.bottom <= bottom;
    }
};
// The action menu's box and the support lists' area in the demo skin.
constexpr Box kMenuBox{0.24f, 0.47f, 0.6f, 0.665f};
constexpr Box kListBox{-0.88f, -0.9f, 0.93f, 0.7f};

// The prepare window's world drawn through the 2D layer: the layer as the 2D tests set it up (its shader set kept
// when the world swaps in an empty one), the demo skin in its English column, the ASCII atlas and the demo's English
// system texts.
class BattleSelectSkinTest : public preptest::PrepareWindowWorld {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    static void TearDownTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(draw2dtest::UseDrawingContext(data_, error)) << error;
        draw2dtest::StartDrawingLayer(draw2dtest::Draw2DTest::kWidth, draw2dtest::Draw2DTest::kHeight, 1);
        ShaderSet* shaders = GetGLib()->shaders;
        PrepareWindowWorld::SetUp();
        GetGLib()->shaders = shaders;
        texttest::LoadFakeAtlas(testsupport::PrintableAsciiCodes());
        ResetTextStyle();
        GetTextStyle().Reset();
        ASSERT_TRUE(messagetexttest::UseDemoSkin(error)) << error;
        GetSystemSkin()->textColumn = 1;
        testsupport::SetSystemTexts(testsupport::DemoMainTexts("EN"));
    }
    void TearDown() override {
        GetMainSysTextDictionary().Clear(true);
        PrepareWindowWorld::TearDown();
        ResetTextStyle();
        GetTextStyle().Reset();
        draw2dtest::EndDrawingLayer(saved_);
    }

    // Frames of a manager until windows have slid in, then one more frame with the actions pressed, recorded.
    void Settle(KZT_UI_TaskMng& manager) {
        for (int i = 0; i < 40; ++i) Frame(manager);
    }
    void Step(KZT_UI_TaskMng& manager, uint64_t pressed = 0) {
        recorder_.Clear();
        Frame(manager, pressed);
        draw2d::FlushDraws();
    }
    // The glyphs drawn inside the box, one string a text line (glyphs of one top edge), from the top down.
    std::vector<std::string> LinesIn(const Box& box) const {
        std::vector<std::string> out;
        for (const auto& [key, line] : Lines(box)) out.push_back(line.text);
        return out;
    }
    // The top edge of the line inside the box that holds `text`; NaN when none does.
    float TopOf(const Box& box, const std::string& text) const {
        for (const auto& [key, line] : Lines(box)) {
            if (line.text.find(text) != std::string::npos) return line.top;
        }
        return std::nanf("");
    }
    testsupport::FillBounds Fill(uint32_t colour) const { return testsupport::FillBoundsOf(recorder_, colour); }

    // A computer squad's attack on the player's, which counters with its weapon in slot 0: the defence window.
    KZT_UIT_BattlePrepare* OpenCounteringDefence() {
        TagDun* enemy = Computer(Fighter(4, 5, 5));
        TagDun* mine = Fighter(0, 6, 5);
        KZT_UIT_BattlePrepare* owner = OpenComputerAttack(enemy, mine);
        EXPECT_EQ(SetDefenderResponseGlobal(mine->Unit(), kActionAttack, 0), 0);
        return owner;
    }
    // An action menu of the definition for the window's member, opened on the window's manager.
    static KZT_UIT_BP_ActionMenu* OpenMenu(KZT_UIT_BattlePrepare* owner, KZT_UI_TaskMng& manager, int32_t id,
                                          int32_t side) {
        ActionMenuOpenRecord record;
        record.definition = GetActionMenuDefinition(id);
        record.owner = owner;
        record.side = side;
        auto* menu = dynamic_cast<KZT_UIT_BP_ActionMenu*>(OpenUITask(manager, kActionMenuTask, &record, nullptr));
        if (menu != nullptr) menu->parent = owner;
        return menu;
    }

    // The support selection over the window, as its support button opens it, drawn once it has slid in; the text
    // lines of the list area.
    std::vector<std::string> OpenSupportList(KZT_UIT_BattlePrepare* owner, KZT_UI_TaskMng& manager) {
        KZT_UITask* list = OpenUITask(manager, kAssistSelectTask, owner, nullptr);
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return {};
        list->parent = owner;
        owner->AddStateFlags(kTaskSuspended);
        Settle(manager);
        Step(manager);
        return LinesIn(kListBox);
    }

    testsupport::RecordingGraphicsContext2D recorder_;

private:
    struct Line {
        float top = 0;
        std::string text;
    };
    // The glyphs inside the box by top edge (top down), each line's glyphs from left to right.
    std::map<int, Line> Lines(const Box& box) const {
        std::map<int, std::vector<texttest::DrawnGlyph>> glyphs;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder_, testsupport::PrintableAsciiCodes())) {
            if (box.Holds(g)) glyphs[static_cast<int>(std::lround(g.y * 2000.0f))].push_back(g);
        }
        std::map<int, Line> lines;
        for (auto& [key, row] : glyphs) {
            std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            Line& line = lines[key];
            line.top = row.front().y;
            for (const texttest::DrawnGlyph& g : row) line.text += static_cast<char>(g.code);
        }
        return lines;
    }

    testsupport::DataFolder data_;
    draw2dtest::SavedClientOptions saved_;
};

// Every menu id draws its items from the top of its layout, one pitch apart, and under them the power of the
// member's weapon (1000) and the unit's armour and mobility (0 for the test robot).
TEST_F(BattleSelectSkinTest, EachActionMenuDrawsItsItemsOnePitchApartAndTheMembersNumbers) {
    KZT_UIT_BattlePrepare* owner = OpenCounteringDefence();
    ASSERT_NE(owner, nullptr);
    const struct {
        int32_t id;
        std::vector<std::string> items;
    } menus[] = {
        {1, {"Guard", "Dodge"}},
        {2, {"Attack"}},
        {3, {"Support", "No support"}},
        {4, {"Support", "Guard", "Dodge"}},
        {5, {"Choose weapon", "Stay out"}},
        {6, {"Choose weapon", "Guard", "Dodge"}},
        {7, {"Counter", "Guard", "Dodge"}},
        {8, {"Support", "Guard", "Dodge"}},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.id);
        KZT_UIT_BP_ActionMenu* menu = OpenMenu(owner, GetBattleTaskMng(), m.id, 1);
        ASSERT_NE(menu, nullptr);
        Settle(GetBattleTaskMng());
        Step(GetBattleTaskMng());
        std::vector<std::string> expected = m.items;
        for (const char* line : {"Power1000", "Armor0", "Mobility0"}) expected.push_back(line);
        EXPECT_EQ(LinesIn(kMenuBox), expected);
        for (size_t i = 0; i < m.items.size(); ++i) {
            EXPECT_NEAR(TopOf(kMenuBox, m.items[i]), kFirstItemTop + kItemPitch * static_cast<float>(i), 0.004f)
                << m.items[i];
        }
        Frame(GetBattleTaskMng(), Pressed(kActionCancel));
        ASSERT_FALSE(GetBattleTaskMng().IsListed(menu));
    }
}

// The highlight bar stands on the cursor's item and moves one pitch with it; off the first item the weapon's power
// is hidden.
TEST_F(BattleSelectSkinTest, TheHighlightFollowsTheCursorAndThePowerShowsOnlyOnTheFirstItem) {
    KZT_UIT_BattlePrepare* owner = OpenCounteringDefence();
    ASSERT_NE(owner, nullptr);
    KZT_UIT_BP_ActionMenu* menu = OpenMenu(owner, GetBattleTaskMng(), 7, 1);
    ASSERT_NE(menu, nullptr);
    Settle(GetBattleTaskMng());
    Step(GetBattleTaskMng());
    const testsupport::FillBounds first = Fill(kMenuBar);
    ASSERT_GT(first.draws, 0);
    EXPECT_NEAR(first.minY, 0.498f, 0.003f);
    Step(GetBattleTaskMng(), Pressed(kActionDown));
    ASSERT_EQ(menu->cursor, 1);
    Step(GetBattleTaskMng());
    EXPECT_NEAR(Fill(kMenuBar).minY - first.minY, kItemPitch, 0.002f);
    const std::vector<std::string> lines = LinesIn(kMenuBox);
    EXPECT_EQ(lines, (std::vector<std::string>{"Counter", "Guard", "Dodge", "Power", "Armor0", "Mobility0"}));
}

// The attacker's list: the no-support row, then one row a candidate at its row top. Another squad's helper shows
// its own shots and EN and its support-attack pair (2 left, level 1); the attacker's own follow-up with the same
// weapon shows one shot and the first attack's EN less (5 - 1 shots, 100 - 20 EN) and its pilot's pair (3 left, no
// support-attack skill: level 0), but no pair when its pilot has skill key 1.
TEST_F(BattleSelectSkinTest, TheAttackersSupportRowsShowEachCandidatesValues) {
    for (const bool skillOne : {false, true}) {
        SCOPED_TRACE(skillOne ? "pilot with skill key 1" : "pilot without skill key 1");
        const int16_t x = skillOne ? 10 : 5;  // each case's squads on cells of their own
        TagDun* mine = Fighter(0, x, 5);
        TagDun* enemy = Computer(Fighter(4, static_cast<int16_t>(x + 1), 5));
        TagDun* helper = Fighter(0, x, 6);
        for (TagDun* tag : {mine, helper}) {
            WeaponRecord& weapon = Arm(tag->Unit(), 0, {.power = 1200, .maxRange = 3, .ammo = 5, .enCost = 20});
            for (uint8_t& rank : weapon.terrainRanks) rank = 1;
        }
        GiveSkill(helper->Unit(), 0, 32);
        helper->Unit()->pilot->data->supportAttackCount = 2;
        helper->State().stateFlags |= 0x8;  // an action left
        if (skillOne) GiveSkill(mine->Unit(), 0, 1);
        mine->Unit()->pilot->data->supportAttackCount = 3;
        // The attacker's pilot ability grants a second attack (effect 112): its own follow-up.
        const std::vector<EffectCondition> always;
        const std::vector<EffectRecord> extraAttack = {ruletest::Effect(112, 1)};
        const std::vector<EffectClause> clauses = {ruletest::ClauseOf(always, extraAttack)};
        const AbilityEntry entry = EntryOf(clauses);
        GivePilotAbility(mine->Unit(), entry);
        ClearEffectCaches();
        KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
        ASSERT_NE(window, nullptr);
        // The rules list the helper from another squad, then the attacker's own follow-up.
        ASSERT_EQ(GetSupportAttackerSlotCount(), 2);
        ASSERT_EQ(GetSupportAttacker(0).squad, helper);
        ASSERT_EQ(GetSupportAttackerOrigin(1), 1);
        ASSERT_EQ(GetSupportAttacker(1).slot, 0) << "the follow-up uses the first attack's weapon again";
        const std::vector<std::string> lines = OpenSupportList(window, GetMapTaskMng());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "Unit / weaponSupportHitAmmoEN costENPower");
        EXPECT_NEAR(TopOf(kListBox, "No support"), -0.78f + 0.075f, 0.004f);
        const float helperTop = -0.53f;
        const float ownTop = -0.29f;
        EXPECT_NEAR(TopOf(kListBox, "Sup21"), helperTop + 0.045f, 0.004f) << "2 attacks left, level 1";
        if (skillOne) {
            EXPECT_TRUE(std::isnan(TopOf(kListBox, "Sup30"))) << "no pair on the own follow-up's row";
        } else {
            EXPECT_NEAR(TopOf(kListBox, "Sup30"), ownTop + 0.045f, 0.004f);
        }
        // The second line of each row: ammunition label, shots, EN cost, EN, power.
        EXPECT_NEAR(TopOf(kListBox, "Ammo5201001200"), helperTop + 0.12f, 0.004f);
        EXPECT_NEAR(TopOf(kListBox, "Ammo420801200"), ownTop + 0.12f, 0.004f);
        CloseAllUITasks();
        ResetUITasks();
        ResetStates();
    }
}

// The defender's list: each candidate row at its row top with the pilot's support-defence pair (1 left, its skill's
// level) and the three defence marks.
TEST_F(BattleSelectSkinTest, TheDefendersSupportRowShowsThePilotsSupportDefencePair) {
    const auto [enemy, mine, shield] = MakeDefenceScene();
    KZT_UIT_BattlePrepare* owner = OpenComputerAttack(enemy, mine);
    ASSERT_NE(owner, nullptr);
    ASSERT_GT(GetSupportDefenderCandidateCount(), 0);
    const std::vector<std::string> lines = OpenSupportList(owner, GetBattleTaskMng());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "UnitSupportDefenceArmor");
    const std::string pair = "Def1" + std::to_string(GetUnitPilotSkill36(shield->Unit()));
    EXPECT_NEAR(TopOf(kListBox, pair), -0.49f + 0.09f, 0.004f) << pair;
}

// The preparation window's side pane shows the EN cost the rules compute (base 20, +5 from the pilot's ability on
// slot 0: 25), a hundred times that for a robot of definition kind 4.
TEST_F(BattleSelectSkinTest, TheSidePaneShowsTheEnCostOfTheRules) {
    const std::vector<EffectCondition> always;
    const std::vector<EffectRecord> dearer = {ruletest::Effect(67, 5, 0, 1 << 0)};  // EN cost +5, weapon slot 0
    const std::vector<EffectClause> clauses = {ruletest::ClauseOf(always, dearer)};
    const AbilityEntry entry = EntryOf(clauses);
    const Box leftPane{-0.92f, -0.32f, -0.32f, 0.24f};
    for (const auto& [kind, shown] : {std::pair{0, "EN25Hit"}, std::pair{4, "EN2500Hit"}}) {
        SCOPED_TRACE(kind);
        const int16_t x = kind == 0 ? 5 : 10;  // each case's squads on cells of their own
        TagDun* mine = Fighter(0, x, 5);
        TagDun* enemy = Computer(Fighter(4, static_cast<int16_t>(x + 1), 5));
        mine->Unit()->robot->weapons->weapons[0]->baseEnCost = 20;
        mine->Unit()->robot->definition->kindCode = static_cast<uint8_t>(kind);
        GivePilotAbility(mine->Unit(), entry);
        ClearEffectCaches();
        ASSERT_NE(OpenPlayerAttack(mine, enemy), nullptr);
        Settle(GetMapTaskMng());
        Step(GetMapTaskMng());
        EXPECT_FALSE(std::isnan(TopOf(leftPane, shown))) << testing::PrintToString(LinesIn(leftPane));
        CloseAllUITasks();
        ResetUITasks();
        ResetStates();
    }
}

// The formation selection draws both choices and moves its cursor down by the first choice's line pitch (60 design
// pixels of 1080).
TEST_F(BattleSelectSkinTest, TheFormationCursorStepsByTheLayoutsLinePitch) {
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    ASSERT_EQ(SetAttackerGlobal(mine, 0, 0), 0);
    KZT_UIT_BattleFormationSelect* formation = OpenFormationSelect(mine, enemy);
    ASSERT_NE(formation, nullptr);
    EXPECT_NEAR(formation->rowPitch, 60.0f * 2.0f / 1080.0f, 1e-5f);
    Settle(GetMapTaskMng());
    Step(GetMapTaskMng());
    const Box box{-0.35f, -0.22f, 0.35f, 0.12f};
    EXPECT_EQ(LinesIn(box), (std::vector<std::string>{"Battle type", "Normal battle", "Formation battle"}));
    const testsupport::FillBounds first = Fill(kFormationBar);
    ASSERT_GT(first.draws, 0);
    Step(GetMapTaskMng(), Pressed(kActionDown));
    ASSERT_EQ(formation->choice, 1);
    Step(GetMapTaskMng());
    EXPECT_NEAR(Fill(kFormationBar).minY - first.minY, formation->rowPitch, 0.002f);
    EXPECT_NEAR(TopOf(box, "Formation battle") - TopOf(box, "Normal battle"), formation->rowPitch, 0.004f);
}

}  // namespace
