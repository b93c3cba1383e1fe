// The parts scene's panes on the recording context, read back through a fake glyph atlas: the after-values coloured
// higher or lower than before (a part put in, a part taken out), the remove entry first in its own colour with the
// free and owned counts of each kind, and the holder list's page line.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/skin_source.h"
#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/robot_values.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "support/world_fixture.h"
#include "unitdev/scenes/parts_panes.h"
#include "unitdev/scenes/parts_scene.h"

namespace partspanestest {
namespace {

using vela::mt::Coordinator;

const std::u32string kCodes = U"0123456789/~x";
// Glyph colours as the passes leave them (vertex packing ABGR, channels scaled to FE, a number's palette colour
// multiplied by its record's FFFF00FF): the plain numbers, the lower (E04040FF), higher (40C0FFFF) and remove
// (80FF80FF) colours, and plain white text.
constexpr uint32_t kPlain = 0xFE00FEFEu;
constexpr uint32_t kLower = 0xFE003FDFu;
constexpr uint32_t kHigher = 0xFE00BF3Fu;
constexpr uint32_t kRemove = 0xFE7FFE7Fu;
constexpr uint32_t kWhite = 0xFEFEFEFEu;

constexpr int32_t kHpPart = 21;     // +500 maximum HP (class 1)
constexpr int32_t kPlainPart = 20;  // class 0

// KyoP_B: 3 the slots and values (texts 0..3, numbers 0..15 in a row), 5 the list page (text 0, numbers 0 and 1).
// Dasshu_B: 4 the page line.
constexpr const char* kSkin = R"(
design 1920 1080
color 0 FFFFFFFF
color 1 E04040FF
color 2 40C0FFFF
color 7 80FF80FF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 outline=0 spacing=0,40 "" "" "" ""
number NUM 0 0 font=0 digits=6 color=FFFF00FF
group VALUES
  sub 0 -0.9 text LINE
  sub 0 -0.8 text LINE
  sub 0 -0.7 text LINE
  sub 0.5 -0.7 text LINE
  sub 0 -0.5 number NUM
  sub 0 -0.4 number NUM
  sub 0 -0.3 number NUM
  sub 0 -0.2 number NUM
  sub 0 -0.1 number NUM
  sub 0 0 number NUM
  sub 0 0.1 number NUM
  sub 0 0.2 number NUM
  sub 0.5 -0.5 number NUM
  sub 0.5 -0.4 number NUM
  sub 0.5 -0.3 number NUM
  sub 0.5 -0.2 number NUM
  sub 0.5 -0.1 number NUM
  sub 0.5 0 number NUM
  sub 0.5 0.1 number NUM
  sub 0.5 0.2 number NUM
end
group LIST
  sub 0 0 text LINE
  sub 0.3 0 number NUM
  sub 0.5 0 number NUM
end
group PAGE
  sub 0 0 number NUM
  sub 0.1 0 text LINE
  sub 0.2 0 number NUM
end
named KZFK_Jikko_KyoP_B
  sub 0 0 group VALUES callback=3
  sub 0 0 group LIST callback=5
end
named KZFK_Jikko_KyoP_Dasshu_B
  sub 0 0 group PAGE callback=4
end
)";

class PartsPanesTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kSkin, "test", builder, error)) << error;
        ASSERT_NE(skintest::Bind(builder), nullptr);
        world.emplace();
        const std::array<contentkit::TextBlockEntry, 3> texts{
            {{"Com_Remove", {"x"}, {}}, {"Com_Bar11", {"~"}, {}}, {"Com_Slash", {"/"}, {}}}};
        testsupport::SetSceneTexts(texts);

        GetGameProgress() = GameProgress{};
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        for (size_t i : {size_t{3}, size_t{5}}) {
            const contentkit::DemoRosterUnit& member = contentkit::kDemoRoster[i];
            Coordinator* unit = world->RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags);
            ASSERT_NE(unit, nullptr);
            unit->robot->definition->basePartSlots = 2;
            unit->robot->data->robotAbility = 0;
            for (PartSlot& slot : unit->robot->data->parts) slot = PartSlot{};
            unit->robot->definition->flags |= uint64_t{1} << 36;
            unit->pilot->definition->flags |= 0x80000;
            unit->GetGroupRecord()->flagsWord |= 1u << 20;
            units.push_back(unit);
        }
        ResetPartsScene();
        GetSoundManager().Shutdown();
        Press(-1);
    }
    void TearDown() override {
        ResetPartsScene();
        for (Coordinator* unit : units) {
            unit->robot->definition->flags &= ~(uint64_t{1} << 36);
            unit->pilot->definition->flags &= ~uint64_t{0x80000};
        }
        GetSoundManager().Shutdown();
        Press(-1);
        GetGameProgress() = GameProgress{};
        skintest::Unbind();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    static void Press(int action) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.held = 0;
        input.triggered = action >= 0 ? uint64_t{1} << action : 0;
        input.repeated = input.triggered;
    }
    static void Frame(int action) {
        Press(action);
        StepPartsScene();
        Press(-1);
    }
    static bool SelectKind(int32_t kind) {
        PartsSceneState& s = GetPartsSceneState();
        for (int32_t i = 0; i < s.partListShown; ++i) {
            if (s.partList[static_cast<size_t>(i)] != kind) continue;
            s.listPage = i / kPartsListRowsPerPage;
            s.listRow = i % kPartsListRowsPerPage;
            return true;
        }
        return false;
    }
    // The glyphs of one drawing of the scene, by colour.
    std::map<uint32_t, std::u32string> Draw() {
        recorder.Clear();
        DrawPartsScene();
        std::map<uint32_t, std::u32string> out;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, kCodes)) out[g.color] += g.code;
        return out;
    }

    testsupport::RecordingGraphicsContext2D recorder;
    std::optional<testsupport::World> world;
    std::vector<Coordinator*> units;
};

std::u32string Wide(int32_t value) {
    const std::string text = std::to_string(value);
    return std::u32string(text.begin(), text.end());
}

TEST_F(PartsPanesTest, AfterValuesAreColouredHigherForAPartPutInAndLowerForOneTakenOut) {
    AddPartStock(kHpPart, 1);
    InitPartsUnitList();
    Coordinator* unit = units[0];
    SetupPartsScene(-1, 0, unit);
    const int32_t hp = GetMaxHp(unit);
    // Mode 0: the preview is the baseline, nothing coloured.
    std::map<uint32_t, std::u32string> drawn = Draw();
    EXPECT_TRUE(drawn[kHigher].empty());
    EXPECT_TRUE(drawn[kLower].empty());

    Frame(kActionOk);  // slot 0, the part list
    ASSERT_TRUE(SelectKind(kHpPart));
    Frame(-1);  // the preview of the row
    drawn = Draw();
    EXPECT_EQ(drawn[kHigher], Wide(hp + 500)) << "only maximum HP changes";
    EXPECT_TRUE(drawn[kLower].empty());
    EXPECT_NE(drawn[kPlain].find(Wide(hp)), std::u32string::npos) << "the value before stays plain";

    Frame(kActionOk);  // equipped, back to the slots
    ASSERT_EQ(GetMaxHp(unit), hp + 500);
    Frame(kActionOk);
    ASSERT_TRUE(SelectKind(0));
    Frame(-1);
    drawn = Draw();
    EXPECT_EQ(drawn[kLower], Wide(hp));
    EXPECT_TRUE(drawn[kHigher].empty());
}

TEST_F(PartsPanesTest, TheListPageShowsTheRemoveEntryFirstAndEachKindsFreeAndOwnedCounts) {
    AddPartStock(kPlainPart, 2);
    AddPartStock(kHpPart, 1);
    InitPartsUnitList();
    SetupPartsScene(-1, 0, units[1]);
    Frame(kActionOk);  // slot 0, the part list
    ASSERT_TRUE(SelectKind(kHpPart));
    Frame(kActionOk);  // the only copy equipped: none free
    ASSERT_EQ(GetFreePartCount(kHpPart), 0);
    Frame(kActionOk);
    std::map<uint32_t, std::u32string> drawn = Draw();
    EXPECT_EQ(drawn[kRemove], U"xx") << "the remove entry, drawn in its colour (two passes)";
    // Tab 0 by class: the plain part (class 0, 2 free of 2), then the HP part (class 1, none free: that count is
    // dimmed, not plain; 1 owned). The values pane's plain numbers come first.
    const std::u32string& plain = drawn[kPlain];
    ASSERT_GE(plain.size(), 3u);
    EXPECT_EQ(plain.substr(plain.size() - 3), U"221");
}

TEST_F(PartsPanesTest, TheHolderPageLineCountsPagesFromOne) {
    AddPartStock(kHpPart, 1);
    InitPartsUnitList();
    SetupPartsScene(-1, 0, units[1]);
    Frame(kActionOk);
    ASSERT_TRUE(SelectKind(kHpPart));
    Frame(kActionOk);
    // The second unit asks for the part the first one holds.
    SetupPartsScene(-1, 0, units[0]);
    Frame(kActionOk);
    ASSERT_TRUE(SelectKind(kHpPart));
    Frame(kActionOk);
    ASSERT_EQ(GetPartsSceneState().mode, kPartsModeHolders);
    std::map<uint32_t, std::u32string> drawn = Draw();
    EXPECT_EQ(drawn[kPlain], U"11");
    EXPECT_NE(drawn[kWhite].find(U'/'), std::u32string::npos);
}

TEST(PartsCompareColourTest, LowerHigherOrPlain) {
    EXPECT_EQ(PartsCompareColour(10, 9), kPartsLowerColour);
    EXPECT_EQ(PartsCompareColour(10, 11), kPartsHigherColour);
    EXPECT_EQ(PartsCompareColour(10, 10), 0);
}

}  // namespace
}  // namespace partspanestest
