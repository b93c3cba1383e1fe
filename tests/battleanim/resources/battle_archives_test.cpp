// The battle archives of the demo set through the loader chains: language folders, banks, what each load
// registers, the background tables, quote records and window texts.
#include "battleanim/resources/battle_archives.h"

#include <gtest/gtest.h>

#include "support/battle_descriptors_fixture.h"

#include <string>
#include <vector>

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/playback/battle_world.h"
#include "battleanim/scene/default_nodes.h"
#include "battleanim/scene/robot_object.h"
#include "battle/providers/playback_input.h"
#include "battleanim/drawing/sprite_layer.h"
#include "battleanim/drawing/texture_banks.h"
#include "contentkit/battle_archive_content.h"
#include "contentkit/pack_entry_table_writer.h"
#include "support/log_capture.h"
#include "battleanim/demo_battle_fixture.h"

namespace {

// The language index selects one of five folders and the textures flag puts _PC before the
// extension, so index 2 with textures gives KR0 and CMN00_PC.cpk. Indices outside 0 to 4, here 5
// and -1, are refused through the return value.
TEST(BattleArchivePathTest, TheLanguageIndexPicksTheFolder) {
    struct Case {
        int language;
        bool textures;
        const char* path;  // null: no folder
    };
    const Case cases[] = {
        {0, false, "DATA\\BTLC\\JP0\\CMN00.cpk"}, {1, false, "DATA\\BTLC\\EN0\\CMN00.cpk"},
        {2, true, "DATA\\BTLC\\KR0\\CMN00_PC.cpk"}, {3, false, "DATA\\BTLC\\CN0\\CMN00.cpk"},
        {4, true, "DATA\\BTLC\\CN1\\CMN00_PC.cpk"}, {5, false, nullptr}, {-1, false, nullptr},
    };
    for (const Case& c : cases) {
        char out[64];
        const bool ok = FormatLanguageArchivePath(out, c.language, kCommonArchiveName, c.textures);
        EXPECT_EQ(ok, c.path != nullptr) << c.language;
        if (ok && c.path != nullptr) {
            EXPECT_STREQ(out, c.path);
        }
    }
    // Eight bytes cannot hold the path, so the call has to fail instead of handing back a path cut
    // short.
    char small[8];
    EXPECT_FALSE(FormatLanguageArchivePath(small, 0, kCommonArchiveName, false));
}

// A record of the given version with 2 groups, 3 candidates, 1 condition, 1 override and a line table.
std::vector<uint8_t> QuoteRecord(uint8_t version, uint16_t candidates = 3) {
    std::vector<uint8_t> r = {version, 2, 1, 1, static_cast<uint8_t>(candidates), static_cast<uint8_t>(candidates >> 8),
                              1, 0};
    r.resize(8 + 8 + 24 + 8 + 4 + 12, 0x5A);
    return r;
}

// Table positions follow from the counts in the header: 8 for the groups, 8 + 8 = 16 for the
// candidates, 16 + 24 = 40 for the conditions, 48 for the override and 52 for the lines. What is
// left, 64 - 52 = 12, is the size of the lines.
TEST(QuoteRecordTest, Version4BindsItsTablesInOrderAndAnythingElseBindsEmpty) {
    std::vector<uint8_t> record = QuoteRecord(4);
    QuoteSet quotes;
    BindQuoteRecord(record, quotes);
    EXPECT_EQ(quotes.groups, record.data() + 8);
    EXPECT_EQ(quotes.candidates, record.data() + 16);
    EXPECT_EQ(quotes.conditions, record.data() + 40);
    EXPECT_EQ(quotes.overrides, record.data() + 48);
    EXPECT_EQ(quotes.lines, record.data() + 52);
    EXPECT_EQ(quotes.lineBytes, 12u);
    EXPECT_EQ(quotes.candidateCount, 3);

    // The loop works on copies because binding a refused record writes to it: the seven header
    // bytes after the version are zeroed in place. The quote set still holds the good record's
    // tables on the first pass, so null pointers show that a refusal clears old bindings. 200
    // candidates would need 200 x 8 = 1600 bytes in a record of 64.
    for (std::vector<uint8_t> bad : {QuoteRecord(3), QuoteRecord(4, 200)}) {  // an old version; tables too long
        BindQuoteRecord(bad, quotes);
        EXPECT_EQ(quotes.groups, nullptr);
        EXPECT_EQ(quotes.candidates, nullptr);
        EXPECT_EQ(quotes.lines, nullptr);
        EXPECT_EQ(quotes.candidateCount, 0);
        EXPECT_EQ(std::vector<uint8_t>(bad.begin() + 1, bad.begin() + 8), std::vector<uint8_t>(7, 0));
    }
}

TEST(WindowTextTest, LookupsStayInsideTheTable) {
    // A four-byte count of 2, then the offsets 0 and 3, then the text from byte 12 on. Offsets
    // count from the start of the text: 0 gives ab, and 3 gives cd, which meets the end of the
    // data before a zero byte.
    const std::vector<uint8_t> bytes = {2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0, 'c', 'd'};
    const WindowTextTable table = ReadWindowTextTable(bytes);
    EXPECT_EQ(WindowText(table, 0), "ab");
    EXPECT_EQ(WindowText(table, 1), "");  // runs off the end without its terminator
    EXPECT_EQ(WindowText(table, 2), "");  // past the count
    const std::vector<uint8_t> overlong = {9, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadWindowTextTable(overlong).count, 0u);
}

// A part's place is the sum of the sizes before it. After the first 4 bytes, the 2 x 3 grid has
// its header at 4 and its cells at 40, which take 6 x 8 = 48 bytes; the 1 x 3 grid then has its
// header at 88 and its cells at 124, ending at 148.
TEST(BackgroundTableTest, PartsAreFoundByTheirSizesAndAShortBlockGivesNone) {
    std::vector<uint8_t> block = {0, 2, 0, 0};
    for (uint8_t w : {2, 1}) {
        std::vector<uint8_t> header(36, 0);
        header[20] = 16;  // cell width
        header[22] = 8;   // cell height
        header[24] = w;
        header[25] = 3;
        block.insert(block.end(), header.begin(), header.end());
        block.resize(block.size() + 8u * w * 3, 0);
    }
    BackgroundTable table;
    ASSERT_TRUE(ParseBackgroundTable(block, table));
    EXPECT_EQ(table.partCount, 2);
    EXPECT_EQ(table.headers[0], block.data() + 4);
    EXPECT_EQ(table.cells[0], block.data() + 40);
    EXPECT_EQ(table.headers[1], block.data() + 40 + 48);
    EXPECT_EQ(table.cells[1], block.data() + 40 + 48 + 36);
    // One byte less leaves the last grid incomplete. The whole block is then refused, the intact
    // first part included, and the filled table is emptied.
    block.pop_back();
    EXPECT_FALSE(ParseBackgroundTable(block, table));
    EXPECT_EQ(table.data, nullptr);
}

TEST(BackgroundTableTest, LayerCountsPastTheViewAndEmptyCellGridsAreRefused) {
    // A block of `layers` layers of one 16 x 8 cell each, with one header byte changed.
    const auto make = [](int layers, int at, uint8_t value) {
        std::vector<uint8_t> block = {0, static_cast<uint8_t>(layers), 0, 0};
        for (int i = 0; i < layers; ++i) {
            std::vector<uint8_t> header(36, 0);
            header[20] = 16;
            header[22] = 8;
            header[24] = 1;
            header[25] = 1;
            if (i == 0 && at >= 0) header[static_cast<size_t>(at)] = value;
            block.insert(block.end(), header.begin(), header.end());
            block.resize(block.size() + 8, 0);
        }
        return block;
    };
    BackgroundTable table;
    // The block is a temporary that is gone after this statement, and a parsed table points into
    // its block, so just the part count is looked at afterwards.
    EXPECT_TRUE(ParseBackgroundTable(make(64, -1, 0), table));
    EXPECT_EQ(table.partCount, 64);
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    const Case refused[] = {
        {"65 layers", make(65, -1, 0)},
        {"cell width 0", make(1, 20, 0)},
        {"cell height 0", make(1, 22, 0)},
        {"no columns", make(1, 24, 0)},
        {"no rows", make(1, 25, 0)},
        {"cells past the block", make(1, 25, 2)},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(ParseBackgroundTable(c.block, table)) << c.what;
        EXPECT_EQ(table.data, nullptr) << c.what;
    }
}

// A battle's world with the demo set's battle archives in the data folder.
class DemoBattleArchivesTest : public battleanimtest::DemoBattleDataTest {
protected:
    // A fatal failure in the base SetUp returns from that function alone, so it is checked before
    // going on. The animation from the base is then released and built anew, with the action count
    // in the scene before CreateBattleAnimation runs.
    void SetUp() override {
        DemoBattleDataTest::SetUp();
        if (HasFatalFailure()) return;
        ReleaseBattleAnimation();
        BuildBattleScene()->options[kOptActionCount] = 1;
        CreateBattleAnimation();
        ASSERT_NE(GetBattleWorld(), nullptr);
    }
    void TearDown() override {
        ReleaseBattleAnimation();
        Draw2DTest::TearDown();
    }

    // Runs one loader step and one file pump a frame. True means that the loader has no more
    // steps, which is also the outcome for a damaged entry, so callers check the registered
    // resources too. The limit of 500 frames turns a load that never ends into a failure.
    static bool Run(BattleArchiveLoader& loader) {
        for (int frame = 0; frame < 500; ++frame) {
            if (!RunLoaderStep(loader)) return true;
            PumpFileLoadOnce();
        }
        return false;
    }
    static const AnimResource* Find(int kind, int index) {
        return FindAnimResource(GetSpriteLayer().resources, kind, index);
    }
};

TEST_F(DemoBattleArchivesTest, EachLoadFillsItsBankAndRegistersItsKinds) {
    BattleArchiveLoader weapon;
    // Entry 0 is loaded for index 1. The unequal numbers show that the resources are filed under
    // the index and not the entry: index 0 must stay empty.
    StartWeaponLoad(weapon, 0, 1);
    ASSERT_TRUE(Run(weapon));
    EXPECT_EQ(GetTextureBank(kWeaponBank)->count, 1);
    for (int kind = 2; kind <= 6; ++kind) {
        ASSERT_NE(Find(kind, 1), nullptr) << kind;
        EXPECT_EQ(Find(kind, 1)->textureSet, kWeaponBank);
        EXPECT_EQ(Find(kind, 0), nullptr);
    }
    EXPECT_GE(Find(2, 1)->SequenceCount(), 24);

    BattleArchiveLoader cutIn;
    StartCutInLoad(cutIn, false, 0);
    ASSERT_TRUE(Run(cutIn));
    EXPECT_TRUE(IsCutInUnmirrored(cutIn));
    for (int index = 0; index < 3; ++index) EXPECT_EQ(Find(kResourceCutIn, index)->textureSet, kCutInBank);

    BattleArchiveLoader explosion;
    StartExplosionLoad(explosion, 1, 2, 3);
    ASSERT_TRUE(Run(explosion));
    EXPECT_EQ(Find(kResourceExplosion, 2)->textureSet, RobotBank(1, 2));
    EXPECT_EQ(GetTextureBank(5)->count, 1);

    for (int team = 0; team < 2; ++team) {
        EXPECT_FALSE(BothBackgroundsReady());
        // Team 0 takes entry 1 and team 1 takes entry 0, so the part counts 2 and 1 below would
        // come out swapped if team and entry were mixed up. One finished background is not enough
        // for readiness.
        StartBackgroundLoad(GetBattleWorld()->teams[static_cast<std::size_t>(team)].background, team, 1 - team);
        ASSERT_TRUE(Run(GetBattleWorld()->teams[static_cast<std::size_t>(team)].background));
        EXPECT_EQ(GetTextureBank(BackgroundBank(team))->count, 1);
    }
    EXPECT_TRUE(BothBackgroundsReady());
    EXPECT_EQ(GetBattleWorld()->teams[0].backgroundTable.partCount, 2);  // entry 1
    EXPECT_EQ(GetBattleWorld()->teams[1].backgroundTable.partCount, 1);  // entry 0
}

TEST_F(DemoBattleArchivesTest, TwoBarrierTargetsShareTheCutInBankAndTheSecondBringsNoTextures) {
    BattleArchiveLoader cutIn;
    StartCutInLoad(cutIn, false, 1);
    ASSERT_TRUE(Run(cutIn));
    EXPECT_FALSE(IsCutInUnmirrored(cutIn));
    // Remembered for the comparison after the barrier loads: an unchanged pointer shows that the
    // bank was not filled anew.
    const PendingTextureGroup* groups = GetTextureBank(kCutInBank)->groups;

    BattleArchiveLoader first;
    BattleArchiveLoader second;
    SetUpBarrierLoader(first, 1, 0, 3);  // row 1: base 4, offset by the weapon's 3
    SetUpSecondFormLoader(second, 2);
    StartBarrierLoad(first, 0);
    StartBarrierLoad(second, 1);
    EXPECT_EQ(first.entry, 7);
    EXPECT_EQ(second.entry, 0);
    ASSERT_TRUE(Run(first));
    ASSERT_TRUE(Run(second));
    EXPECT_EQ(Find(kResourceBarrier, 0)->textureSet, 7);
    EXPECT_EQ(Find(kResourceSecondForm, 2)->textureSet, kCutInBank);
    EXPECT_EQ(GetTextureBank(kCutInBank)->groups, groups);  // the cut-in's textures, nothing new
    EXPECT_EQ(GetTextureBank(kCutInBank)->count, 1);
}

TEST_F(DemoBattleArchivesTest, TheCommonArchiveOfTheLanguageGivesItsSetAndTexts) {
    CommonArchiveLoad load;
    StartCommonLoad(load, 3);
    bool done = false;
    for (int frame = 0; frame < 500 && !done; ++frame) {
        done = !PollCommonLoad(load);
        PumpFileLoadOnce();
    }
    ASSERT_TRUE(done);
    for (int index = 0; index < 3; ++index) EXPECT_NE(Find(kResourceCommon, index), nullptr);
    // One texture group: the window's and the HUD's sprites name their pictures 0 to 18 of group 0.
    ASSERT_EQ(GetTextureBank(kCommonBank)->count, 1);
    EXPECT_EQ(GetTextureBank(kCommonBank)->groups[0].count, 19);
    EXPECT_EQ(WindowText(load.tables[0], 1), "Skill CN0 1");
    EXPECT_EQ(WindowText(load.tables[5], 3), "Quote CN0 3");
    // The pilots' lines follow the numbered texts, three a quote set: 4 to 15.
    EXPECT_EQ(WindowText(load.tables[5], 4), "Through them. Now!");
    EXPECT_EQ(WindowText(load.tables[5], 16), "");
    ResetCommonLoad(load);

    // Language 7 has no folder. The load is over at the first poll, so a caller's polling loop
    // ends at once.
    CommonArchiveLoad none;
    StartCommonLoad(none, 7);
    EXPECT_FALSE(PollCommonLoad(none));
}

TEST_F(DemoBattleArchivesTest, ADamagedWeaponEntryIsNamedWithItsCause) {
    // Entries whose bytes were cut or flipped: the battle goes on without them, and each is named once.
    struct Case {
        std::vector<uint8_t> package;
        const char* why;
    };
    // The first entry is 12 bytes long while its first word says 16. The second is a proper table,
    // but eight bytes of 9 stand where an animation set belongs. The third holds its header and
    // none of the sub-entries that the header names.
    const std::vector<Case> cases = {
        {{16, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}, "its table of sub-entries leaves the entry"},
        {contentkit::WritePackEntryTable({{1, 0}, {9, 9, 9, 9, 9, 9, 9, 9}}),
         "an animation set of it does not hold together"},
        {contentkit::WritePackEntryTable({{3, 2}}), "its header names more sub-entries than it holds"},
    };
    contentkit::ArchiveWriter weapons;
    for (std::size_t i = 0; i < cases.size(); ++i) weapons.Add("wp" + std::to_string(i), cases[i].package);
    std::string error;
    ASSERT_TRUE(weapons.WriteFile(data_.Path() + "/DATA/BTLC/WP00.cpk", error)) << error;
    testsupport::DataFolder::RestartFileLayer();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        testsupport::CaptureLog();
        BattleArchiveLoader weapon;
        StartWeaponLoad(weapon, static_cast<int32_t>(i), 1);
        // The loader comes to its end even though the entry is unusable; the damage shows as a
        // missing resource and a log line, not as a load that hangs.
        ASSERT_TRUE(Run(weapon));
        EXPECT_EQ(Find(kResourceWeapon, 1), nullptr) << i;
        const std::string log = testsupport::TakeCapturedErrorLog();
        EXPECT_NE(log.find("WP00.cpk"), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("/") + std::to_string(i) + ": " + cases[i].why), std::string::npos) << log;
        ResetLoader(weapon);
    }
}

TEST_F(DemoBattleArchivesTest, ATeamLoadsItsQuoteSetOnlyWhenItChanges) {
    TeamQuotes& team = GetBattleWorld()->teams[0].quotes;
    StartTeamQuoteLoad(team, 2);
    for (int frame = 0; frame < 500 && PollTeamQuoteLoad(team); ++frame) PumpFileLoadOnce();
    EXPECT_EQ(team.loadedSet, 2);
    ASSERT_NE(team.quotes.candidates, nullptr);
    EXPECT_EQ(team.quotes.groupCount, 33);
    EXPECT_EQ(team.quotes.candidateCount, 3);  // its pilot's attack, hit and unhurt lines
    ASSERT_NE(team.quotes.lines, nullptr);
    EXPECT_EQ(team.quotes.lines[2], 2);  // set 2's line is spoken by set 2
    const uint8_t* data = team.quotes.data;
    // The set asked for is the loaded one, so the first poll already reports nothing to wait for,
    // without a file pump in between.
    StartTeamQuoteLoad(team, 2);
    EXPECT_FALSE(PollTeamQuoteLoad(team));
    EXPECT_EQ(team.quotes.data, data);  // not loaded again
}

// A demo robot loaded from its archive pair stands and then walks across the screen, drawn through the sprite layer.
TEST_F(DemoBattleArchivesTest, ADemoRobotStandsAndWalksOnTheScreen) {
    Telmar::ObjRobot& robot = *Telmar::FindBattleRobot(0, 0);
    // The robot is given the address of this number, so it has to outlive the load loop and cannot
    // be a temporary.
    const int16_t model = 0;  // red, home at 240 (header byte 7 = 30)
    robot.Start(GetBattleWorld());
    robot.packageEntry = &model;
    robot.startOnLoad = 1;
    robot.state = Telmar::kRobotStartLoad;
    for (int frame = 0; frame < 500 && robot.state != Telmar::kRobotIdle; ++frame) {
        robot.Update();
        PumpFileLoadOnce();
    }
    ASSERT_EQ(robot.state, Telmar::kRobotIdle);
    ASSERT_NE(robot.Animation(), nullptr);
    EXPECT_EQ(robot.Animation()->sequenceNumber, 1);

    DefaultNodes defaults;
    BuildDefaultNodes(defaults);
    TransformNode stage = defaults.root;  // the design space, scale 3 about the screen centre
    ComposeNode(stage, nullptr);
    robot.stageNode = &stage;
    // One frame drawn into a cleared target; the pixels at design (x, 40), the robot's middle height.
    auto drawFrame = [&] {
        // Order matters: colour, depth and the sprite list are cleared first, then the robot's
        // update puts its sprites into the layer, and DrawAll draws them with the depth remap
        // switched on just around it. The update also moves the robot on by one frame.
        SetRenderTarget2D(0);
        ClearRenderTarget2D(0, 0, 0, 255);
        draw2d::ClearDepthStencil(0.0f, 0);
        GetSpriteLayer().Clear();
        Telmar::UpdateRobotFrame(robot);
        SetDepthRemap2D(true);
        GetSpriteLayer().DrawAll();
        SetDepthRemap2D(false);
    };
    // Design x to a pixel of the 64-wide target: (960 + 3x) / 30; design y 40 is row 22.
    const auto at = [](int x) { return draw2dtest::TargetPixel(0, (960 + 3 * x) / 30, 22); };

    drawFrame();  // standing at 240, its quad 80 wide around x + 2
    // 242 falls in column (960 + 726) / 30 = 56 and -194 in column (960 - 582) / 30 = 12. High red
    // with low green tells the red robot from a white quad.
    EXPECT_GT(at(242)[0], 200);
    EXPECT_LT(at(242)[1], 40);
    EXPECT_LT(at(-194)[0], 40);

    // Copying the base and changing x alone makes the walk horizontal. The target is in place
    // before the move is set up, and the state changes last.
    robot.target = robot.base;
    robot.target.x = -200;
    Telmar::SetRobotMove(robot, false, false, false, false, false);
    robot.state = Telmar::kRobotMoving;
    std::vector<int> sequences;
    for (int frame = 0; frame < 200 && robot.state == Telmar::kRobotMoving; ++frame) {
        Telmar::UpdateRobotFrame(robot);
        // A number is noted when it differs from the last one, so the list gives the order of the
        // sequences however many frames each takes.
        if (sequences.empty() || sequences.back() != robot.Animation()->sequenceNumber)
            sequences.push_back(robot.Animation()->sequenceNumber);
    }
    EXPECT_EQ(sequences, (std::vector<int>{2, 3}));  // walking against its facing, then braking
    drawFrame();  // arrived at -200, sequence 3 shifts the quad by 6
    // The two columns have traded places: -200 + 6 = -194 is red now, and the robot's old place is
    // dark.
    EXPECT_GT(at(-194)[0], 200);
    EXPECT_LT(at(242)[0], 40);
}

}  // namespace
