// The battle preparation window's drawing, seen through a probe skin: every picture the window can choose is a group
// holding one probe program whose parameter names it, so a frame's draws read back as a list of names. Shows the
// side-colour background row, the state icons, the battle counter and extra-action marks of the shown side, the
// button under the cursor, the side panes' marks and weapon kind icon and a defender's response icon, the support
// defender's pane with its value pair, the support list's rows (dimmed unless chosen, at their row tops, defence
// marks), and the formation selection's cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/prep/prepare_window_fixture.h"
#include "battle/prep/battle_select_windows.h"
#include "draw2d/skin/skin_programs.h"
#include "map/map_phase_context.h"

namespace {

using preptest::Pressed;
using rask::mt::TagDun;

struct ProbeDraw {
    int32_t name = 0;
    uint16_t alpha = 256;
    float y = 0;
    std::vector<int32_t> values;  // the value pair a program was handed (the support panes' value programs)
};
std::vector<ProbeDraw> g_draws;

constexpr int kProbeProgram = 36;
constexpr int kPairProbeProgram = 35;

void Probe(KZT_Skin&, SkinRecord part, DrawParam* param) {
    g_draws.push_back({skinfmt::Read<uint16_t>(part, 10), param->alpha, param->y, {}});
}
void PairProbe(KZT_Skin&, SkinRecord part, DrawParam* param) {
    const auto* pair = static_cast<const int32_t*>(param->userData);
    g_draws.push_back({skinfmt::Read<uint16_t>(part, 10), param->alpha, param->y, {pair[0], pair[1]}});
}

// Names: background rows 100 + n; left state icons 200 + n, right 210 + n; counter images 300 + n; marks 400 + i;
// buttons 500 + 10 x position + image; side marks 600 + image (left) / 610 + image (right); weapon kind icons 620 +
// kind; response icons 630 + image; support origin marks 700 + image; value pairs 800 (attacker's) and 810.
std::string ProbeSkin() {
    std::string s = "design 1920 1080\n";
    auto program = [&](const std::string& name, int id, int value) {
        s += "program " + name + " id=" + std::to_string(id) + " param=" + std::to_string(value) + "\nend\n";
    };
    // A run of n consecutive groups (images 0 .. n - 1 of the first), each holding probe `base + i`.
    auto images = [&](const std::string& name, int base, int n) {
        for (int i = 0; i < n; ++i) program("P_" + name + std::to_string(i), kProbeProgram, base + i);
        for (int i = 0; i < n; ++i) {
            s += "group " + name + std::to_string(i) + "\n  sub 0 0 program P_" + name + std::to_string(i) + "\nend\n";
        }
    };
    for (int i = 0; i < 16; ++i) {
        program("P_BACK" + std::to_string(i), kProbeProgram, 100 + i);
        s += "named " + std::string(i == 0 ? "KZFK_BattlePrep_Back_Color" : "BACK_ROW_" + std::to_string(i)) +
             "\n  sub 0 0 program P_BACK" + std::to_string(i) + "\nend\n";
    }
    images("LSTATE", 200, 4);
    images("RSTATE", 210, 4);
    images("COUNT", 300, 11);
    images("MARK", 400, 4);
    s += "group MARKS\n";
    for (int i = 0; i < 4; ++i) s += "  sub 0 0 group MARK" + std::to_string(i) + "\n";
    s += "end\ngroup COUNTER\n  sub 0 0 group COUNT0\nend\n";
    std::string buttons = "group BUTTONS\n";
    for (int p = 0; p < 5; ++p) {
        const std::string b = "BTN" + std::to_string(p) + "_";
        images(b, 500 + 10 * p, 4);
        s += "group BTN" + std::to_string(p) + "\n  quad -0.1 -0.05 0.1 0.05 fill=FFFFFFFF\n";
        for (int i = 0; i < 4; ++i) s += "  sub 0 0 group " + b + std::to_string(i) + "\n";
        s += "end\n";
        buttons += "  sub 0.5 " + std::to_string(-0.4 + 0.2 * p) + " group BTN" + std::to_string(p) + "\n";
    }
    s += buttons + "end\n";
    s += "group BAR\n  sub 0 0 group LSTATE0\n  sub 0 0 group BUTTONS\n  sub 0 0 group BUTTONS\n"
         "  sub 0 0 group COUNTER\n  sub 0 0 group MARKS\n  sub 0 0 group RSTATE0\nend\n";
    images("LMARK", 600, 2);
    images("RMARK", 610, 2);
    images("KIND", 620, 4);
    images("RESP", 630, 3);
    for (const char* side : {"L", "R"}) {
        s += std::string("group SIDE_") + side + "\n  sub 0 0 group " + side + "MARK0\n  sub 0 0 group KIND0\n"
             "  sub 0 0 group RESP0\nend\n";
    }
    images("ORIGIN", 700, 2);
    program("P_PAIR_A", kPairProbeProgram, 800);
    program("P_PAIR_D", kPairProbeProgram, 810);
    program("P_UNIT", kProbeProgram, 899);
    s += "group SUPPORT_A\n  sub 0 0 group ORIGIN0\n  sub 0 0 program P_UNIT\n  sub 0 0 program P_PAIR_A\nend\n";
    s += "group SUPPORT_D\n  sub 0 0 program P_UNIT\n  sub 0 0 program P_PAIR_D\nend\n";
    s += "group SUPPORTS\n  sub 0 0 group SUPPORT_A\n  sub 0 0 group SUPPORT_D\nend\n";
    s += "group NOTHING\nend\n";
    // The formation selection: a frame (900) and the cursor (901) in callback 1.
    program("P_FRAME", kProbeProgram, 900);
    program("P_CURSOR", kProbeProgram, 901);
    s += "group FORM_CURSOR_IMAGE\n  sub 0 0 program P_CURSOR\nend\n";
    s += "group FORM_CURSOR\n  sub 0 0.1 group FORM_CURSOR_IMAGE\nend\n";
    // The defender's support list: the no-support row (950) and the candidate row with three defence marks (960 +
    // mark).
    program("P_NOSUPPORT", kProbeProgram, 950);
    s += "group NOSUPPORT\n  sub 0 0 program P_NOSUPPORT\nend\n";
    for (int i = 0; i < 3; ++i) {
        program("P_DEFMARK" + std::to_string(i), kProbeProgram, 960 + i);
        s += "group DEFMARK" + std::to_string(i) + "\n  sub 0 0 program P_DEFMARK" + std::to_string(i) + "\nend\n";
    }
    s += "group DEFROW\n  sub 0 0 group DEFMARK0\n  sub 0 0 group DEFMARK1\n  sub 0 0 group DEFMARK2\nend\n";
    s += "group ASSIST_ROWS\n  sub 0 0 group NOSUPPORT\n  sub 0 0 group DEFROW\nend\n";
    s += "named KZFK_DL_Select_Senjun_Engo_HAN\n  sub 0 0 group ASSIST_ROWS callback=1\nend\n";
    s += "named KZFK_DL_Select_Attack\n  sub 0 0 program P_FRAME\n  sub 0 0 group FORM_CURSOR callback=1\nend\n";
    s += "named KZFK_BattlePrep_Main_ExV\n  sub 0 0 group NOTHING\n  sub 0 0 group BAR callback=1\n"
         "  sub 0 0 group SIDE_L callback=2\n  sub 0 0 group SIDE_R callback=3\n"
         "  sub 0 0 group SUPPORTS callback=4\nend\n";
    return s;
}

class PrepareDrawTest : public preptest::PrepareWindowWorld {
protected:
    void SetUp() override {
        PrepareWindowWorld::SetUp();
        savedProbe_ = GetSkinProgram(kProbeProgram);
        savedPair_ = GetSkinProgram(kPairProbeProgram);
        RegisterSkinProgram(kProbeProgram, &Probe);
        RegisterSkinProgram(kPairProbeProgram, &PairProbe);
        ASSERT_NE(BindSkin(ProbeSkin()), nullptr);
        g_draws.clear();
    }
    void TearDown() override {
        RegisterSkinProgram(kProbeProgram, savedProbe_);
        RegisterSkinProgram(kPairProbeProgram, savedPair_);
        PrepareWindowWorld::TearDown();
    }
    // The names one frame of the manager drew, in order.
    static std::vector<int32_t> DrawnBy(KZT_UI_TaskMng& manager, uint64_t pressed = 0) {
        g_draws.clear();
        Frame(manager, pressed);
        std::vector<int32_t> names;
        for (const ProbeDraw& d : g_draws) names.push_back(d.name);
        return names;
    }
    static bool Has(const std::vector<int32_t>& names, int32_t name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static const ProbeDraw* Find(int32_t name) {
        for (const ProbeDraw& d : g_draws) {
            if (d.name == name) return &d;
        }
        return nullptr;
    }
    SkinProgram savedProbe_ = nullptr;
    SkinProgram savedPair_ = nullptr;
};

TEST_F(PrepareDrawTest, TheHeaderShowsStateIconsTheShownSidesCounterAndMarksAndTheCursorButton) {
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    mine->State().tensionGauge = 7;
    mine->State().exActionFlags = 0x5;  // extra actions 0 and 2 used
    enemy->State().tensionGauge = 12;   // more than the counter shows
    enemy->State().exActionFlags = 0x8;
    enemy->State().layer = 1;  // in the air over land
    KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
    ASSERT_NE(window, nullptr);
    std::vector<int32_t> drawn = DrawnBy(GetMapTaskMng());
    // The player (side group 0) on the left, the enemy (side 4: group 2) on the right: row 4 x 0 + 2.
    EXPECT_TRUE(Has(drawn, 102));
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](int32_t n) { return n >= 100 && n < 116; }), 1);
    EXPECT_TRUE(Has(drawn, 200)) << "the attacker stands on land";
    EXPECT_TRUE(Has(drawn, 211)) << "the defender flies";
    // The player attacks without swap: side 0 is shown, the attacker's counter and marks.
    EXPECT_TRUE(Has(drawn, 307));
    EXPECT_TRUE(Has(drawn, 400));
    EXPECT_FALSE(Has(drawn, 401));
    EXPECT_TRUE(Has(drawn, 402));
    EXPECT_FALSE(Has(drawn, 403));
    // Buttons: the start button under the cursor shows image 1; the response button image 2 while attacking, dimmed.
    EXPECT_TRUE(Has(drawn, 501));
    EXPECT_TRUE(Has(drawn, 510));
    EXPECT_TRUE(Has(drawn, 542));
    ASSERT_NE(Find(542), nullptr);
    EXPECT_EQ(Find(542)->alpha, 128);
    ASSERT_NE(Find(510), nullptr);
    EXPECT_NE(Find(510)->alpha, 128) << "the spirit button is enabled";

    // The player defends without swap: display side 1, which the state gives the attacking enemy (the pair ranks
    // the player's squad first); a computer squad keeps no counter and no extra actions.
    CloseAllUITasks();
    GetMapTaskMng().Reset();
    KZT_UIT_BattlePrepare* defence = OpenComputerAttack(enemy, mine);
    ASSERT_NE(defence, nullptr);
    drawn = DrawnBy(GetBattleTaskMng());
    EXPECT_TRUE(Has(drawn, 300));
    EXPECT_FALSE(Has(drawn, 307));
    EXPECT_FALSE(Has(drawn, 403));
    EXPECT_TRUE(Has(drawn, 108)) << "the enemy (group 2) on the left, the player (0) on the right";
    EXPECT_TRUE(Has(drawn, 201));
    EXPECT_TRUE(Has(drawn, 210));
}

TEST_F(PrepareDrawTest, TheStateIconFollowsTheSquadsCellAndActionByte) {
    TagDun* squad = Fighter(0, 5, 5);
    EXPECT_EQ(BattlePrepareStateIcon(nullptr), 1);
    EXPECT_EQ(BattlePrepareStateIcon(squad), 0);
    squad->State().layer = 2;
    EXPECT_EQ(BattlePrepareStateIcon(squad), 1);
}

TEST_F(PrepareDrawTest, SidePanesMarkTheAttackerAndShowAnUnarmedDefendersResponse) {
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5, false));
    KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
    ASSERT_NE(window, nullptr);
    const int32_t kind = mine->Unit()->GetWeaponTable()->weapons[0]->weaponKind;
    ASSERT_LT(kind, 4);
    const int32_t action = Data().defender.action;
    ASSERT_GE(action, kActionDefend) << "an unarmed defender guards, dodges or stays out";
    const std::vector<int32_t> drawn = DrawnBy(GetMapTaskMng());
    EXPECT_TRUE(Has(drawn, 600)) << "the attacker's mark on the left";
    EXPECT_FALSE(Has(drawn, 611)) << "no partner weapon on the right";
    EXPECT_TRUE(Has(drawn, 620 + kind));
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](int32_t n) { return n >= 620 && n < 624; }), 1)
        << "only the armed side shows a weapon kind";
    EXPECT_TRUE(Has(drawn, 630 + action - 1));
}

TEST_F(PrepareDrawTest, TheFormationCursorMovesDownOneRowPitchPerChoiceAndTheFrameStays) {
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    KZT_UIT_BattleFormationSelect* formation = OpenFormationSelect(mine, enemy);
    ASSERT_NE(formation, nullptr);
    formation->rowPitch = 0.25f;
    Frame(GetMapTaskMng());
    DrawnBy(GetMapTaskMng());
    ASSERT_NE(Find(900), nullptr);
    ASSERT_NE(Find(901), nullptr);
    const float frameY = Find(900)->y;
    EXPECT_NEAR(Find(901)->y, frameY + 0.1f, 1e-5f);
    DrawnBy(GetMapTaskMng(), Pressed(kActionDown));
    ASSERT_EQ(formation->choice, 1);
    ASSERT_NE(Find(901), nullptr);
    EXPECT_NEAR(Find(900)->y, frameY, 1e-5f);
    EXPECT_NEAR(Find(901)->y, frameY + 0.1f + 0.25f, 1e-5f);
}

TEST_F(PrepareDrawTest, TheSupportDefendersPaneShowsWhileOneIsSelected) {
    const auto [enemy, mine, shield] = MakeDefenceScene();
    KZT_UIT_BattlePrepare* window = OpenComputerAttack(enemy, mine);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Has(DrawnBy(GetBattleTaskMng()), 810)) << "none selected yet";
    PickTheGuardInTheList();
    ASSERT_EQ(GetSelectedSupportDefender(), 0);
    std::vector<int32_t> drawn = DrawnBy(GetBattleTaskMng());
    EXPECT_FALSE(Has(drawn, 800)) << "no support attacker";
    ASSERT_TRUE(Has(drawn, 810));
    EXPECT_EQ(Find(810)->values.front(), 1) << "the guard's one support defence left";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 899), 1) << "the pane's unit";
    drawn = DrawnBy(GetBattleTaskMng(), Pressed(kActionSupport));
    EXPECT_FALSE(Has(drawn, 810)) << "support switched off";
}

TEST_F(PrepareDrawTest, TheDefendersSupportListDimsEveryRowButTheChosenOne) {
    const auto [enemy, mine, shield] = MakeDefenceScene();
    KZT_UIT_BattlePrepare* owner = OpenComputerAttack(enemy, mine);
    ASSERT_NE(owner, nullptr);
    owner->buttonCursor = 3;
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    ASSERT_NE(GetBattleTaskMng().FindTaskByKind(kAssistSelectTask), nullptr);
    DrawnBy(GetBattleTaskMng());
    ASSERT_NE(Find(950), nullptr);
    EXPECT_NE(Find(950)->alpha, 128) << "no support chosen: row 0 is the selected one";
    ASSERT_NE(Find(960), nullptr);
    EXPECT_EQ(Find(960)->alpha, 128) << "the candidate row is not selected";
    const float rowZero = Find(950)->y;

    Frame(GetBattleTaskMng(), Pressed(kActionDown));  // the list draws before it reads the input
    DrawnBy(GetBattleTaskMng());
    ASSERT_NE(Find(950), nullptr);
    EXPECT_EQ(Find(950)->alpha, 128);
    const int32_t kind = GetSupportDefenderCandidate(0).outcome;
    for (int32_t mark = 0; mark < 3; ++mark) {
        ASSERT_NE(Find(960 + mark), nullptr) << mark;
        EXPECT_EQ(Find(960 + mark)->alpha == 128, mark >= kind) << mark;
    }
    // The defender list's rows stand at -0.49 (row 0) and -0.2 (the first candidate).
    EXPECT_NEAR(Find(960)->y - rowZero, -0.2f - -0.49f, 1e-5f);
}

}  // namespace
