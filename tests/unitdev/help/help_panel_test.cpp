// The weapon list's help panel: Help, Ok and Cancel in each state, the data page's rows and pages, the song layout;
// the linked units of a unit.
#include "unitdev/weapons/weapon_list_units.h"

#include "app/input/input_actions.h"
#include "data/game_manager.h"
#include "data/director/director_of_coordinator.h"
#include "data/units/container_of_coordinator.h"
#include "data/onmap/map_grid.h"
#include "support/world_fixture.h"
#include "unitdev/help/help_shared.h"

#include <gmock/gmock.h>

#include <deque>

namespace weaponlisttest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class HelpPanelTest : public WeaponListFixture {
protected:
    // Brings the panel to a state by the same calls a player's input would make: close, then Help
    // for the data page, then Ok for the key help. The marker is reset and the cues read away
    // afterwards, so a test sees only what its own action causes.
    void SetState(int32_t state) {
        CloseHelpPanel();
        if (state >= kHelpPanelDataPage) ToggleHelpPanel(kWeaponDataHelp);
        // The key names no real key help, yet the panel still enters the key help state.
        if (state == kHelpPanelKeyHelp) HelpPanelOk("NO_SUCH_KEY_HELP");
        GetHelpPanelState().closedThisFrame = 0;
        Cues();
    }
    // One data-page frame with the actions pressed.
    void PageFrame(std::initializer_list<int> bits) {
        // All the actions are pressed before the single draw, so they fall into the same frame.
        // The draw call itself handles the input, which is cleared afterwards so that it can't act
        // again in the next frame.
        for (int bit : bits) Press(bit);
        DrawHelpDataPage();
        ClearInput();
        EndSoundFrame();
    }
};

TEST_F(HelpPanelTest, HelpOkAndCancelInEachState) {
    enum Action { kHelp, kOk, kCancel };
    struct Case {
        int32_t from;
        Action action;
        int32_t result;
        int32_t to;
        std::vector<int> cues;
        int32_t marker;
    };
    // Cue 18 goes with a step forward, 7 with a step back or a close, and a closed panel stays
    // silent on Ok and Cancel. Help and Cancel both lead from the key help to the data page, but
    // Help returns 1 and leaves the marker at 0, while Cancel returns 0 and sets it to 1.
    const Case cases[] = {
        {kHelpPanelClosed, kHelp, 1, kHelpPanelDataPage, {18}, 0},
        {kHelpPanelDataPage, kHelp, 0, kHelpPanelClosed, {7}, 0},
        {kHelpPanelKeyHelp, kHelp, 1, kHelpPanelDataPage, {7}, 0},
        {kHelpPanelClosed, kOk, 1, kHelpPanelClosed, {}, 0},
        {kHelpPanelDataPage, kOk, 0, kHelpPanelKeyHelp, {18}, 0},
        {kHelpPanelKeyHelp, kOk, 0, kHelpPanelClosed, {7}, 0},
        {kHelpPanelClosed, kCancel, -1, kHelpPanelClosed, {}, 0},
        {kHelpPanelDataPage, kCancel, 0, kHelpPanelClosed, {7}, 0},
        {kHelpPanelKeyHelp, kCancel, 0, kHelpPanelDataPage, {7}, 1},
    };
    for (const Case& c : cases) {
        // Each case sets up its own start state, so the order of the table doesn't matter.
        SetState(c.from);
        int32_t result = 0;
        switch (c.action) {
            case kHelp: result = ToggleHelpPanel(kWeaponDataHelp); break;
            case kOk: result = HelpPanelOk("NO_SUCH_KEY_HELP"); break;
            case kCancel: result = HelpPanelCancel(); break;
        }
        const std::string label = std::to_string(c.from) + " action " + std::to_string(c.action);
        EXPECT_EQ(result, c.result) << label;
        EXPECT_EQ(GetHelpPanelState().state, c.to) << label;
        EXPECT_EQ(Cues(), c.cues) << label;
        EXPECT_EQ(GetHelpPanelState().closedThisFrame, c.marker) << label;
    }
}

TEST_F(HelpPanelTest, OpeningStartsAFreshRecord) {
    SetState(kHelpPanelDataPage);
    GetHelpPanelRecord().page = 1;
    GetHelpPanelRecord().row = 4;
    // Closing leaves the record as it is; the toggle that opens the panel is what resets page and
    // row.
    SetState(kHelpPanelClosed);
    EXPECT_EQ(GetHelpPanelRecord().row, 4) << "kept until the next opening";
    ToggleHelpPanel(kWeaponDataHelp);
    EXPECT_EQ(GetHelpPanelRecord().helpKind, kWeaponDataHelp);
    EXPECT_EQ(GetHelpPanelRecord().page, 0);
    EXPECT_EQ(GetHelpPanelRecord().row, 0);
}

TEST_F(HelpPanelTest, RowsWrapAndPagesTurnOnlyInFramesWithoutARowMove) {
    WeaponListPanel::Open(UnitWithWeapons(2), kWeaponListView, 0, nullptr, -1, 0);
    SetState(kHelpPanelDataPage);
    // A reference to the panel's live record: it shows what each frame changed, and writing
    // helpKind through it below changes the panel itself.
    HelpPanelRecord& r = GetHelpPanelRecord();
    PageFrame({kActionUp});
    EXPECT_EQ(r.row, 5) << "to row 5 whatever rows are filled";
    PageFrame({kActionDown});
    EXPECT_EQ(r.row, 0);
    EXPECT_THAT(Cues(), ElementsAre(5, 5));

    // Down and Right share a frame. The row goes from 0 to 1 and the Right is dropped, not kept
    // for the next frame.
    PageFrame({kActionDown, kActionRight});
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(r.page, 0) << "the row moved in this frame";
    // There are two pages and turning wraps: Left from page 0 gives page 1, and Right from page 1
    // gives page 0.
    PageFrame({kActionLeft});
    EXPECT_EQ(r.page, 1);
    PageFrame({kActionRight});
    EXPECT_EQ(r.page, 0);
    // One cue for the row move and one for each page turn; the dropped Right made no sound.
    EXPECT_THAT(Cues(), ElementsAre(5, 5, 5));

    // Another help kind: no input taken.
    r.helpKind = 2;
    PageFrame({kActionDown});
    EXPECT_EQ(r.row, 1);
    EXPECT_THAT(Cues(), IsEmpty());
}

TEST_F(HelpPanelTest, ASingingPilotGetsTheSongLayout) {
    vela::mt::Coordinator* unit = UnitWithWeapons(1);
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    SetState(kHelpPanelDataPage);
    DrawHelpDataPage();
    EXPECT_EQ(GetHelpPanelRecord().songFlag, 0);
    // The kind changes while the panel is open. The song flag follows at the next draw, so the
    // panel needn't be reopened.
    unit->pilot->definition->kind = kSongPilotKind;
    EXPECT_EQ(IsSongPilot(unit), 1);
    DrawHelpDataPage();
    EXPECT_EQ(GetHelpPanelRecord().songFlag, 1);
    unit->pilot = nullptr;
    EXPECT_EQ(IsSongPilot(unit), 0);
    EXPECT_EQ(IsSongPilot(nullptr), 0);
}

TEST(LinkedUnitList, TheUnitFirstThenEachLinkedUnitOnce) {
    testsupport::World world;
    ResetMapCellGrid(10, 10);
    // The pilot ids are above the largest int32_t, hence the casts from unsigned literals.
    vela::mt::Coordinator* first = world.MakeUnit(0x15500114, static_cast<int32_t>(0x9b900311u));
    vela::mt::Coordinator* second = world.MakeUnit(0x15500214, static_cast<int32_t>(0x9ba00112u));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    std::array<vela::mt::Coordinator*, kLinkedUnitListSize> out{};

    // Not yet in the director's list: no relations, only the unit itself.
    EXPECT_EQ(CollectLinkedUnits(first, out), 0);
    EXPECT_THAT(out, ElementsAre(first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));

    // The relation lookup reports the second unit by three link kinds: it is listed once.
    vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
    ASSERT_TRUE(container->PlaceInList1(first));
    ASSERT_TRUE(container->PlaceInList1(second));
    EXPECT_EQ(CollectLinkedUnits(first, out), 1);
    EXPECT_THAT(out, ElementsAre(first, second, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(CollectLinkedUnits(nullptr, out), 0);
}

// The list from the rules' entries, built by hand: the unit first, each linked unit once in the entries' order, and
// no more than six after the unit however many are linked.
TEST(LinkedUnitList, StopsAtSixLinkedUnits) {
    std::deque<vela::mt::Coordinator> units(10);
    vela::mt::Coordinator* unit = &units[0];
    struct Case {
        int32_t distinct;  // linked units 1..distinct, unit 1 reported twice and the unit itself once before them
        int32_t listed;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {5, 5}, {6, 6}, {7, 6}, {9, 6}};
    for (const Case& c : cases) {
        std::vector<LinkedUnitEntry> entries;
        // For distinct = 7 the entries are unit 1, the unit itself, a null and units 1 to 7. The
        // repeat, the unit and the null are skipped, units 1 to 6 are listed and unit 7 no longer
        // fits.
        if (c.distinct > 0) entries.push_back({&units[1], nullptr, kLinkCombined});
        entries.push_back({unit, nullptr, 1});
        entries.push_back({nullptr, nullptr, 1});
        for (int32_t i = 1; i <= c.distinct; ++i) entries.push_back({&units[static_cast<size_t>(i)], nullptr, 2});
        std::array<vela::mt::Coordinator*, kLinkedUnitListSize> out{};
        // Filled with a non-null pointer so that slots after the last linked unit must be set to
        // null by the call, not merely left alone.
        out.fill(unit);
        EXPECT_EQ(ListLinkedUnits(unit, entries, out), c.listed) << c.distinct;
        std::array<vela::mt::Coordinator*, kLinkedUnitListSize> expected{};
        // The unit takes slot 0, so the loop runs up to and including the listed count: 6 linked
        // units fill slots 0 to 6, the whole array.
        for (int32_t i = 0; i <= c.listed; ++i) expected[static_cast<size_t>(i)] = &units[static_cast<size_t>(i)];
        EXPECT_EQ(out, expected) << c.distinct;
    }
    std::array<vela::mt::Coordinator*, kLinkedUnitListSize> out{};
    // A valid entry is passed on purpose: without a unit even that one must not be listed.
    const LinkedUnitEntry one[] = {{&units[1], nullptr, 1}};
    EXPECT_EQ(ListLinkedUnits(nullptr, one, out), 0) << "no unit, no list";
    EXPECT_THAT(out, testing::Each(nullptr));
}

}  // namespace
}  // namespace weaponlisttest
