// The list rows and the scenario text callbacks against skins whose probe program notes what each program row is
// handed: the data pointer and flags of every row, the row pitch, the parameter records of the talk windows.
#include "ui/providers/list_rows.h"

#include "contentkit/demo_master_data.h"
#include "contentkit/skin_source.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/records/group_record.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "support/skin_source_fixture.h"
#include "support/world_fixture.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/providers/list_window.h"
#include "encyclopedia/story/scenario_text_callbacks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The program lines of kRowSkin carry this same number as id=36, so the two have to change
// together, or the skin's rows no longer reach ProbeProgram.
constexpr int kProbeId = 36;

// Holds what one call of the probe program was handed. The data pointer is kept only for
// comparison, while pointed-to values are copied into the record. Values that were not handed over
// stay 0.
struct Probe {
    uint16_t parameter = 0;
    float y = 0;
    const void* data = nullptr;
    uint32_t flags = 0;
    std::array<int32_t, 4> record{};
};

// A skin program is a plain function without a context of its own, so its notes go into one list
// shared by the tests. It has to be emptied before a draw whose probes are counted.
std::vector<Probe>& Probes() {
    static std::vector<Probe> probes;
    return probes;
}

// Parameter 20: the key item a glyph program reads; parameters 10 and above: the data is a record of that many minus
// 10 int32 values.
constexpr uint16_t kKeyProbe = 20;
// Runs once for each program row drawn and decides from the row's parameter how much of the user
// data may be read. Parameters 0 to 9 read nothing through the pointer, which matters because some
// rows pass a packed number there instead of an address.
void ProbeProgram(KZT_Skin&, SkinRecord part, DrawParam* param) {
    Probe probe;
    probe.parameter = skinfmt::Read<uint16_t>(part, 10);
    probe.y = param->y;
    probe.data = param->userData;
    probe.flags = param->flags;
    // This test has to come before the one for 10 and above: 20 would otherwise pass as a record
    // of ten values and be read from the first user data.
    if (probe.parameter == kKeyProbe) {
        // The key item of the second user data: type, element offset, code, a.
        if (param->userData2 != nullptr) {
            const auto& key = *static_cast<const SkinKeyItem*>(param->userData2);
            probe.record = {key.type, key.elementOffset, key.code, key.a};
        }
    } else if (probe.parameter >= 10 && param->userData != nullptr) {
        const auto* values = static_cast<const int32_t*>(param->userData);
        // Parameter 12 copies two values and 14 copies four. The second bound keeps a larger
        // parameter from writing past the four-element record.
        for (int i = 0; i < probe.parameter - 10 && i < 4; ++i) probe.record[static_cast<std::size_t>(i)] = values[i];
    }
    // Probes are appended in drawing order, so the tests can take index i as the i-th row drawn.
    Probes().push_back(probe);
}

// Returns copies in drawing order, so a result taken before Probes().clear() stays usable after
// it.
std::vector<Probe> ProbesOf(uint16_t parameter) {
    std::vector<Probe> out;
    for (const Probe& probe : Probes()) {
        if (probe.parameter == parameter) out.push_back(probe);
    }
    return out;
}

// Unit rows: text 0 with 40-pixel lines, program rows 0 to 2 (parameters 0 to 2).
constexpr char kRowSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text NAME 0 0 font=0 spacing=0,40 "" "" "" ""
program P0 id=36 param=0
end
program P1 id=36 param=1
end
program P2 id=36 param=2
end
program Q2 id=36 param=12
end
program Q4 id=36 param=14
end
group ROWS
  sub 0 0 text NAME
  sub 0 0 program P0
  sub 0 0 program P1
  sub 0 0 program P2
end
group GAUGE
  sub 0 0 program Q4
  sub 0 0 program Q4
end
group MARKS
  sub 0 0 text NAME
  sub 0 0 program Q4
  sub 0 0 program Q4
end
group PAGE3
  sub 0 0 program P0
  sub 0 0 program Q4
end
named KZFK_TEST_PAGE3
  sub 0 0 group PAGE3 callback=2
end
group LABELS
  sub 0 0 program P2
end
group PANEL
  sub 0 0 program P0
  sub 0 0 program P1
end
group FRAME
  sub 0 0 program Q2
  sub 0 0 group LABELS
  sub 0.5 0.25 group PANEL
end
named KZFK_TEST_FRAME
  sub 0 0 group FRAME callback=1
end
group TARGET_PANE
  sub 0 0 program Q2
  sub 0 0 group LABELS
  sub 0 0 group LABELS
  sub 0.5 0.25 group PANEL
end
named KZFK_TEST_TARGET_PANE
  sub 0 0 group TARGET_PANE callback=1
end
program P3 id=36 param=3
end
group CASTER
  sub 0 0 program P3
end
group SPIRIT_PANE
  sub 0 0 program Q2
  sub 0 0 group LABELS
  sub 0 0 group LABELS
  sub 0.5 0.25 group PANEL
  sub 0.2 0.6 group CASTER
end
named KZFK_TEST_SPIRIT_PANE
  sub 0 0 group SPIRIT_PANE callback=1
end
named KZFK_TEST_ROWS
  sub 0 0 group ROWS callback=1
end
named KZFK_TEST_TALK
  sub 0 0 program Q2 callback=1
  sub 0 0 group GAUGE callback=2
  sub 0 0 group MARKS callback=3
end
program KEY id=36 param=20
end
group FOOTER
  sub 0 0 program KEY
end
named KZFK_TEST_FOOTER
  sub 0 0 group FOOTER callback=1
end
)";

// Each test draws a layout of kRowSkin through the callbacks under test and then reads the probes.
// SetUp puts the probe program and the skin in place. OpenOver or OpenOverSquads fills the window,
// and made[i] is the unit behind entry i.
class ListRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Program registrations outlive a test, so the earlier one is kept here and put back in
        // TearDown.
        saved_ = GetSkinProgram(kProbeId);
        RegisterSkinProgram(kProbeId, &ProbeProgram);
        Probes().clear();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kRowSkin, error)) << error;
    }
    void TearDown() override {
        // The window is closed while the fixture's lists and world still exist, since members are
        // destroyed only after TearDown.
        window.Close(0);
        RegisterSkinProgram(kProbeId, saved_);
        Probes().clear();
        InitSkinManager();
        GetSkinManager()->Unload();
    }
    // The number in a layout's callback=N is the index into the callbacks array. That is why the
    // arrays here start with nullptr: the layouts count from 1.
    void Draw(const char* layout, SkinCallbacks callbacks, void* data) {
        DrawParam param;
        InitDrawParam(param);
        param.userData = data;
        GetSystemSkin()->DrawPartByName(layout, &param, callbacks);
    }
    // All units are made from the same robot and pilot, so the tests tell them apart by address
    // alone. A failed ASSERT in here leaves only this helper, and the calling test carries on.
    void OpenOver(int count) {
        for (int i = 0; i < count; ++i) {
            vela::mt::Coordinator* unit =
                world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
            ASSERT_NE(unit, nullptr);
            ASSERT_TRUE(units.Append(unit));
            made.push_back(unit);
        }
        // The open parameters ask to keep the order, so entry i of the list stays made[i].
        ListOpenParams params{nullptr, 12, -1, &units, nullptr, 0, kListOpenKeepOrder};
        window.Open(&params, nullptr);
        // The list belongs to the fixture and not to the window, so the window is marked as
        // borrowing it. The flag is set anew after each Open.
        window.borrowFlags |= kListBorrowedLists;
    }

    // `count` squads of one demo unit each, on the map at (1, 1), appended to `tags`; then the window opens over them
    // as the squad target list.
    void OpenOverSquads(int count, TagListMng& tags) {
        for (int i = 0; i < count; ++i) {
            vela::mt::Coordinator* unit =
                world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
            ASSERT_NE(unit, nullptr);
            made.push_back(unit);
            // Each unit gets a squad of its own through the changing last argument (1, 2, 3 and so
            // on), so the first unit of squad i is made[i].
            rask::mt::TagDun* tag = world.PutInSquad(unit, 1, i + 1);
            ASSERT_NE(tag, nullptr);
            ASSERT_TRUE(tags.Append(tag));
            ASSERT_TRUE(ActivateUnitGroup(unit, ActivationRequest{1, 1, 0}));
        }
        // Here the tag list is handed over in place of the unit list: the fourth value is null,
        // the fifth is set and the sixth is 1, where OpenOver passes 0.
        ListOpenParams params{nullptr, 17, -1, nullptr, &tags, 1, kListOpenKeepOrder};
        window.Open(&params, nullptr);
        window.borrowFlags |= kListBorrowedLists;
    }

    // Members are destroyed in reverse order, so the window goes first and the world last. The
    // window and the lists never outlive the units they point to.
    testsupport::World world;
    CoordinatorListMng units;
    std::vector<vela::mt::Coordinator*> made;
    KZT_UIT_SF_ListWindow window;

private:
    SkinProgram saved_ = nullptr;
};

TEST_F(ListRowsTest, UnitRowsHandEachUnitToTheirElementsOneLinePitchApart) {
    OpenOver(3);
    static const SkinCallback rows[] = {nullptr, DrawUnitRows};
    Draw("KZFK_TEST_ROWS", rows, &window);
    const std::vector<Probe> first = ProbesOf(0);
    const std::vector<Probe> second = ProbesOf(1);
    // A short page draws only its three entries.
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    const float pitch = window.rowPitch;
    // The pitch comes from the line spacing of the text NAME: 40 pixels of a 1080-pixel design, on
    // a screen 2 units high, make about 0.0741.
    EXPECT_NEAR(pitch, 2.0f / 1080 * 40, 1e-5f);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i].data, made[i]);
        EXPECT_NE(first[i].flags & listrow::kUnitData, 0u);
        // The whole mask is compared, so every bit of kSecondCrew has to be set, whereas for
        // kUnitData one bit is enough.
        EXPECT_EQ(second[i].flags & listrow::kSecondCrew, listrow::kSecondCrew);
        // With a pitch of 0.0741 the three rows are expected at about 0, 0.0741 and 0.1481.
        EXPECT_NEAR(first[i].y, pitch * static_cast<float>(i), 1e-5f);
    }
    // A unit aboard no carrier draws no carrier element.
    EXPECT_TRUE(ProbesOf(2).empty());
}

// The map's squad target list shows each squad's first unit; a squad aboard a carrier shows the carrier's robot.
TEST_F(ListRowsTest, ATargetSquadAboardACarrierShowsTheCarrierInItsRow) {
    vela::mt::Coordinator* carrier = world.MakeUnit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(world.PutInSquad(carrier, 3, 0), nullptr);
    // The carrier is on the map at (10, 4), away from the squads at (1, 1). It is not in the tag
    // list, so it gets no row of its own.
    ASSERT_TRUE(ActivateUnitGroup(carrier, ActivationRequest{10, 4, 0}));
    TagListMng tags;
    OpenOverSquads(2, tags);
    // The second squad is the one put aboard, so its carrier element is expected one pitch down
    // and not at 0, where a row offset left out would go unnoticed.
    auto* aboard = static_cast<rask::mt::TagDun*>(tags.GetAt(1));
    ASSERT_TRUE(rask::mt::LinkTagToCarrier(aboard, carrier));
    static const SkinCallback rows[] = {nullptr, DrawTargetTagRows};
    Draw("KZFK_TEST_ROWS", rows, &window);
    const std::vector<Probe> zero = ProbesOf(0);
    ASSERT_EQ(zero.size(), 2u);
    // Squad rows hand over a number packed into the data pointer, not the address of a unit. It
    // can be compared with WordData but must not be followed.
    EXPECT_EQ(zero[0].data, skinprog::WordData(0));
    EXPECT_EQ(ProbesOf(1).size(), 2u);
    const std::vector<Probe> carried = ProbesOf(2);
    ASSERT_EQ(carried.size(), 1u) << "only the squad aboard shows a carrier";
    EXPECT_EQ(carried[0].data, skinprog::WordData(GetUnitRobotId(carrier)));
    EXPECT_NEAR(carried[0].y, window.rowPitch, 1e-5f);
    tags.Clear();
}

// A squad with no action left is dimmed while its leader belongs to the player's or a friendly side; an enemy's
// (side 4 and on) and a disabled squad are not.
TEST_F(ListRowsTest, SpentSquadsAreDimmedOnlyOnThePlayersAndFriendlySides) {
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    rask::mt::TagDun* tag = world.PutInSquad(unit, 1, 0);
    ASSERT_NE(tag, nullptr);
    RobotGroupRecord group{};
    // The unit now points to a record on this test's stack, so ClearGroupRecord has to run before
    // the test returns.
    unit->SetGroupRecord(&group);
    tag->State().stateFlags &= ~0x18u;  // no action left
    DrawParam param;
    InitDrawParam(param);
    // Sides 3 and 4 lie on either side of the limit, and 0 and 7 are further cases within each
    // range.
    for (auto [side, dimmed] : {std::pair{0, true}, {3, true}, {4, false}, {7, false}}) {
        group.side = static_cast<uint8_t>(side);
        EXPECT_EQ(DimListRowForTag(tag, &param, nullptr), dimmed) << "side " << side;
    }
    // Side 0 was dimmed in the loop above, so only the disabled bit set next can turn the answer
    // to false.
    group.side = 0;
    tag->State().aiBits |= 1u;  // disabled
    EXPECT_FALSE(DimListRowForTag(tag, &param, nullptr));
    unit->ClearGroupRecord();
}

TEST_F(ListRowsTest, TheSecondPageStartsAtItsFirstEntryAndTheListCursorIsLeftUnset) {
    OpenOver(11);
    // A page holds ten rows, so index 10 is the eleventh entry and stands alone on the second
    // page. One probe is therefore expected per element.
    window.cursor.SetIndex(10);
    static const SkinCallback rows[] = {nullptr, DrawUnitRows};
    Draw("KZFK_TEST_ROWS", rows, &window);
    const std::vector<Probe> first = ProbesOf(0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].data, made[10]);
    // Drawing finds its entries without leaving the list's own current position set, so code that
    // walks the list is not disturbed by a frame.
    EXPECT_EQ(units.Current(), nullptr);
}

TEST_F(ListRowsTest, AFrameShowsThePageAndThePanelOfTheEntryAtTheCursor) {
    OpenOver(11);
    window.cursor.SetIndex(10);
    static const SkinCallback frame[] = {nullptr, DrawKillListFrame};
    Draw("KZFK_TEST_FRAME", frame, &window);
    const std::vector<Probe> pages = ProbesOf(12);
    // The layout's parameter 12 row reads two values, the page shown and the page count. Eleven
    // entries at ten a page give 2 and 2.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].record[0], 2);  // page 2 of 2
    EXPECT_EQ(pages[0].record[1], 2);
    // The panel at its image's offset: both elements with the unit at the cursor.
    const std::vector<Probe> panel = ProbesOf(0);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].data, made[10]);
    // The group PANEL is placed at 0.5, 0.25 in the frame, and its elements take over that offset.
    EXPECT_NEAR(panel[0].y, 0.25f, 1e-5f);
    ASSERT_EQ(ProbesOf(1).size(), 1u);
    EXPECT_EQ(ProbesOf(1)[0].data, made[10]);
}

// The transfer's robot rows dim the robots without transfer candidates.
TEST_F(ListRowsTest, TransferRobotRowsDimRobotsWithoutCandidates) {
    OpenOver(2);
    // The bit is set on one robot and cleared on the other, so the outcome does not depend on the
    // status the demo data starts with.
    made[0]->robot->data->status |= 0x02;  // has transfer candidates
    made[1]->robot->data->status &= static_cast<uint8_t>(~0x02);
    static const SkinCallback rows[] = {nullptr, DrawTransferRobotRows};
    Draw("KZFK_TEST_ROWS", rows, &window);
    const std::vector<Probe> first = ProbesOf(0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].data, made[0]);
    EXPECT_EQ(first[0].flags & drawflag::kBrightness, 0u);
    EXPECT_EQ(first[1].data, made[1]);
    EXPECT_EQ(first[1].flags & drawflag::kBrightness, drawflag::kBrightness);
    EXPECT_GT(first[1].y, first[0].y);
    // A dimmed row keeps its other elements: both robots still hand over their second one.
    ASSERT_EQ(ProbesOf(1).size(), 2u);
}

// The equipment-change list's frame shows the unit at the cursor in its panel.
TEST_F(ListRowsTest, TheEquipmentListFrameShowsTheUnitAtTheCursor) {
    OpenOver(3);
    window.cursor.SetIndex(2);
    static const SkinCallback frame[] = {nullptr, DrawEquipListFrame};
    // This layout has two label groups before the panel, where KZFK_TEST_FRAME has one. The panel
    // is thus the fourth entry of the group and not the third.
    Draw("KZFK_TEST_TARGET_PANE", frame, &window);
    for (uint16_t element : {0, 1}) {
        const std::vector<Probe> panel = ProbesOf(element);
        ASSERT_EQ(panel.size(), 1u) << element;
        EXPECT_EQ(panel[0].data, made[2]);
        EXPECT_NEAR(panel[0].y, 0.25f, 1e-5f);
    }
}

// The squad target list's pane shows the first unit of the squad at the cursor.
TEST_F(ListRowsTest, TheSquadTargetPaneShowsTheFirstUnitOfTheSquadAtTheCursor) {
    TagListMng tags;
    OpenOverSquads(3, tags);
    window.cursor.SetIndex(2);
    static const SkinCallback pane[] = {nullptr, DrawTargetTagPane};
    Draw("KZFK_TEST_TARGET_PANE", pane, &window);
    const std::vector<Probe> pages = ProbesOf(12);
    ASSERT_EQ(pages.size(), 1u);
    // Three entries fit on one page, so the row reads page 1 of 1.
    EXPECT_EQ(pages[0].record[0], 1);
    EXPECT_EQ(pages[0].record[1], 1);
    for (uint16_t element : {0, 1}) {
        const std::vector<Probe> panel = ProbesOf(element);
        ASSERT_EQ(panel.size(), 1u) << element;
        EXPECT_EQ(panel[0].data, made[2]);
        EXPECT_NEAR(panel[0].y, 0.25f, 1e-5f);
    }
    tags.Clear();
}

// The spirit target list's frame shows the page and the squad at the cursor as the squad target list does, and in
// its fourth image the caster pane with the caster the list was opened for; another list window has no caster pane.
TEST_F(ListRowsTest, TheSpiritTargetFrameShowsTheCasterInItsFourthImage) {
    TagListMng tags;
    OpenOverSquads(3, tags);
    KZT_UIT_SPTargetList list;
    ListOpenParams params{nullptr, 13, -1, nullptr, &tags, 1, kListOpenKeepOrder};
    list.Open(&params, nullptr);
    list.borrowFlags |= kListBorrowedLists;
    list.cursor.SetIndex(1);
    // The caster is the third unit while the cursor is on the second squad, so a mix-up of the two
    // panes would show in the pointers.
    list.caster = made[2];
    list.spiritCode = 12;
    static const SkinCallback pane[] = {nullptr, DrawSpiritTargetPane};
    Draw("KZFK_TEST_SPIRIT_PANE", pane, &list);
    const std::vector<Probe> pages = ProbesOf(12);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].record[0], 1);
    EXPECT_EQ(pages[0].record[1], 1);
    ASSERT_EQ(ProbesOf(0).size(), 1u);
    EXPECT_EQ(ProbesOf(0)[0].data, made[1]) << "the squad at the cursor";
    const std::vector<Probe> caster = ProbesOf(3);
    ASSERT_EQ(caster.size(), 1u);
    EXPECT_EQ(caster[0].data, made[2]);
    EXPECT_NEAR(caster[0].y, 0.6f, 1e-5f);

    // The first draw's probes have to go, or the caster pane would still be found after the second
    // draw.
    Probes().clear();
    // The fixture's window was opened over the same squads but is not a KZT_UIT_SPTargetList. It
    // has no caster to show, and the rest of the frame is drawn as before.
    Draw("KZFK_TEST_SPIRIT_PANE", pane, &window);
    EXPECT_TRUE(ProbesOf(3).empty());
    EXPECT_EQ(ProbesOf(0).size(), 1u);
    // The list is closed before the tags it borrows are emptied and go out of scope.
    list.Close(0);
    tags.Clear();
}

TEST_F(ListRowsTest, TheMarkerColumnShowsThreeToFiveWithTheToggle) {
    OpenOver(1);
    SetUnitPilotVariant(made[0], 2);
    EXPECT_EQ(ListRowMarkerValue(made[0], &window), 2);  // the kill list has no marker toggle
    ListOpenParams params{nullptr, 2, -1, &units, nullptr, 0, kListOpenKeepOrder};
    // The same window is opened again with another list kind, over the same unit, so the marker
    // toggle is the difference between the two values.
    window.Open(&params, nullptr);
    window.borrowFlags |= kListBorrowedLists;
    ASSERT_TRUE(window.HasMarkerToggle());
    // With the toggle the column shows the variant plus 3: variant 2 gives 5, where the list
    // without it gave 2.
    EXPECT_EQ(ListRowMarkerValue(made[0], &window), 5);
}

TEST_F(ListRowsTest, AGreyedPilotShowsNoRanksOnThePilotPage) {
    OpenOver(2);
    // Both pilots get the same first rank, so a difference between the rows can come only from the
    // greyed state.
    for (vela::mt::Coordinator* unit : made) unit->pilot->data->terrainRanks[0] = 1;
    // The zeroed stat that makes a pilot greyed goes into a copy, so the demo pilot's own
    // definition keeps its values.
    PilotDefinition greyed = *made[1]->pilot->definition;
    greyed.baseStats[0] = 0;
    PilotDefinition* own = made[1]->pilot->definition;
    made[1]->pilot->definition = &greyed;
    // The layout names only callback=2, so DrawPilotPage3 runs and the label callback at index 1
    // just fills its place.
    static const SkinCallback page[] = {nullptr, DrawPageSortLabels, DrawPilotPage3};
    Draw("KZFK_TEST_PAGE3", page, &window);
    // The pointer is put back before the first ASSERT: a failing one returns at once and would
    // leave the pilot pointing to a local that is gone.
    made[1]->pilot->definition = own;
    const std::vector<Probe> zero = ProbesOf(0);
    const std::vector<Probe> ranks = ProbesOf(14);
    ASSERT_EQ(zero.size(), 2u);
    ASSERT_EQ(ranks.size(), 2u);
    EXPECT_EQ(zero[0].flags & listrow::kGreyed, 0u);
    EXPECT_EQ(zero[1].flags & listrow::kGreyed, listrow::kGreyed);
    EXPECT_EQ(ranks[0].record[0], 1);
    // The greyed pilot's stored rank of 1 is not shown: all four places read 5 instead.
    EXPECT_EQ(ranks[1].record, (std::array<int32_t, 4>{5, 5, 5, 5}));
}

TEST_F(ListRowsTest, PilotSelectRowsGiveTheDialogTheirPitch) {
    KZT_UIT_ListDialog dialog;
    PilotRingEntry entries[2];
    entries[0].pilotName = "first";
    entries[1].pilotName = "second";
    dialog.items[0] = &entries[0];
    dialog.items[2] = &entries[1];  // an empty entry between them takes no row
    dialog.itemFlags[2] = kListItemDisabled;
    // The count covers the places up to the last entry, including the empty one at index 1, so it
    // is 3 for two names.
    dialog.itemCount = 3;
    static const SkinCallback rows[] = {nullptr, DrawPilotSelectRows};
    // User data travels as void*, which loses the type. The cast to the base class comes first so
    // that the address handed over is that of the KZT_UIT_MultiLineSelectDlg part.
    Draw("KZFK_TEST_ROWS", rows, static_cast<KZT_UIT_MultiLineSelectDlg*>(&dialog));
    EXPECT_NEAR(dialog.rowPitch, 2.0f / 1080 * 40, 1e-5f);
}

TEST_F(ListRowsTest, TalkCallbacksHandTheirParameterRecords) {
    TalkWindowRecord record;
    record.firstValue = 3;
    record.promptFlagA = 7;
    record.promptFlagB = 9;
    Draw("KZFK_TEST_TALK", kTalkWindowCallbacks, &record);
    // The gauge: program row 0 with {1, 1, 48, 1}; the marks: {1, 1, 22, A} and {1, 1, 21, B}.
    const std::vector<Probe> records = ProbesOf(14);
    // The layout holds four rows with parameter 14, two in GAUGE and two in MARKS. The gauge uses
    // only its first, which leaves three.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].record, (std::array<int32_t, 4>{1, 1, 48, 1}));
    EXPECT_EQ(records[1].record, (std::array<int32_t, 4>{1, 1, 22, 7}));
    EXPECT_EQ(records[2].record, (std::array<int32_t, 4>{1, 1, 21, 9}));
    // The first callback's cell is a program row, not an image part: nothing drawn.
    EXPECT_TRUE(ProbesOf(12).empty());

    Probes().clear();
    Draw("KZFK_TEST_TALK", kTalkWindowCallbacks, nullptr);
    const std::vector<Probe> bare = ProbesOf(14);
    // A missing record does not suppress the elements: the same three are drawn, with 0 as their
    // last value.
    ASSERT_EQ(bare.size(), 3u);
    EXPECT_EQ(bare[0].record[3], 0);
    EXPECT_EQ(bare[1].record[3], 0);
    EXPECT_EQ(bare[2].record[3], 0);
}

TEST(ListSkinTest, TheDemoSkinHasEveryListLayoutAndColumnPage) {
    // The demo skin is read from the source tree, so the test fails and is not skipped when this
    // variable is unset.
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    contentkit::SkinBuilder builder;
    std::string error;
    ASSERT_TRUE(contentkit::ReadSkinSourceFile(std::string(source) + "/content/demo/skin/skin.txt", builder, error))
        << error;
    InitSkinManager();
    const std::vector<uint8_t> layout = builder.BuildLayout();
    const std::vector<uint8_t> style = builder.BuildStyle();
    ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                                 static_cast<uint32_t>(style.size())));
    const KZT_Skin* skin = GetSystemSkin();
    ASSERT_NE(skin, nullptr);
    // The sortie lists' layouts belong to the sortie preparation.
    for (int row = 0; row < kListDefinitionCount; ++row) {
        if (row == 9 || row == 10) continue;
        const ListDefinition* definition = ListDefinitions[row];
        EXPECT_NE(skin->FindByName(2, definition->layoutKey), nullptr) << definition->layoutKey;
        // Beyond its main layout, a list needs a layout for each of its column pages. A list
        // without pages passes on the main one alone.
        for (int page = 0; page < CountListColumnPages(definition); ++page) {
            EXPECT_NE(skin->FindByName(2, definition->columnPages[page].layoutKey), nullptr)
                << definition->columnPages[page].layoutKey;
        }
    }
    GetSkinManager()->Unload();
}

TEST(BacklogStateTest, TheTwoFlagsChooseTheArrowStates) {
    struct Case {
        bool a, b;
        int32_t first, second;
    };
    // The second state is 3 as soon as either flag is set and 1 otherwise. The first is 1 without
    // a, 3 with a alone and 2 with both.
    const Case cases[] = {{false, false, 1, 1}, {false, true, 1, 3}, {true, false, 3, 3}, {true, true, 2, 3}};
    for (const Case& c : cases) {
        int32_t state[2] = {};
        BacklogStatePair(c.a, c.b, state);
        EXPECT_EQ(state[0], c.first) << c.a << c.b;
        EXPECT_EQ(state[1], c.second) << c.a << c.b;
    }
}

// The footers hand their glyph's key item {1, 1, action, 1} to the glyph program through the second user data.
TEST_F(ListRowsTest, FootersHandTheirKeyItemToTheGlyphProgram) {
    OpenOver(1);
    struct Case {
        SkinCallback footer;
        int32_t action;
    };
    for (const Case& c : {Case{RunFooterElement, 25}, Case{RunLaunchFooter, 0}, Case{RunPartsFooter, 25}}) {
        const SkinCallback footer[] = {nullptr, c.footer};
        // Probes are emptied for each footer, so the count of one below applies to that footer
        // alone.
        Probes().clear();
        Draw("KZFK_TEST_FOOTER", footer, &window);
        const std::vector<Probe> keys = ProbesOf(kKeyProbe);
        ASSERT_EQ(keys.size(), 1u) << c.action;
        // The four values are the key item's type, element offset, code and a, in the order
        // ProbeProgram copies them. Only the code differs between the footers.
        EXPECT_EQ(keys[0].record, (std::array<int32_t, 4>{1, 1, c.action, 1}));
    }
}

}  // namespace
