// Scene windows and pane drawing over a small skin: what the pane callbacks and the draw programs are handed.
#include "intermission/scenekit/pane_draw_context.h"
#include "intermission/scenekit/scene_window_set.h"

#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "intermission/scenekit/notice_dialogs.h"
#include "rules/providers/text_table.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/general_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using skintest::SkinBuilder;

// What a pane or a draw program was handed.
struct Seen {
    // The fields are copied during the call, because the parameter block is changed and restored
    // between draws. userData is kept as a raw pointer value; several tests read it back as an
    // integer.
    uint16_t alpha = 0;
    float x = 0, y = 0;
    uint32_t flags = 0;
    void* userData = nullptr;
};
// The callbacks are plain function pointers without a context argument, so they can only report
// through globals. SetUp clears these for each test.
std::vector<Seen> g_panes;
std::vector<Seen> g_programs;
int32_t g_callbackResult = 0;
int32_t g_callbackRuns = 0;

void RecordPane(SkinRecord, DrawParam* p) { g_panes.push_back({p->alpha, p->x, p->y, p->flags, p->userData}); }
void RecordProgram(KZT_Skin&, SkinRecord, DrawParam* p) {
    g_programs.push_back({p->alpha, p->x, p->y, p->flags, p->userData});
}
// Returning a settable value lets a test tell the callback's own result, passed through by Draw,
// from the 0 of an animating frame.
int32_t CountedCallback() {
    ++g_callbackRuns;
    return g_callbackResult;
}

// Slot 0 stays empty because the window's pane sub-part names callback 1.
const SkinCallback kRecordingPanes[] = {nullptr, RecordPane};

class SceneWindowTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        g_panes.clear();
        g_programs.clear();
        g_callbackRuns = 0;
        g_callbackResult = 7;
        // Looks down from the highest program number for a free one, so no registered program is
        // replaced. The loop also stops at 0 without checking it, which is why the assertion
        // follows.
        for (programId = kSkinProgramCount - 1; programId > 0 && GetSkinProgram(programId) != nullptr; --programId) {
        }
        ASSERT_EQ(GetSkinProgram(programId), nullptr);
        RegisterSkinProgram(programId, RecordProgram);
        // "WINDOW": one pane sub-part (callback 1) over a part group holding a program element.
        SkinBuilder b = skintest::BasicBuilder();
        // The skin is built from the inside out, since each call returns the index that the
        // enclosing record stores: program and number, their sub-parts, the group, the pane
        // sub-part and finally the named part.
        const uint16_t program = b.ProgramPart(b.Elements({}), static_cast<uint16_t>(programId), 0);
        const uint16_t element = b.SubPart(0, 0, skinfmt::kTableProgramPart, program);
        b.colors[2] = 0xff0000ffu;
        b.colors[4] = 0xff00ff00u;
        contentkit::SkinNumberParams number;
        number.digits = 3;
        number.palette = 2;
        // The half-transparent alpha 0x80 lets the number test tell this record from its opaque
        // copy.
        number.color = 0x80ffffffu;
        const uint16_t numberSub = b.SubPart(0.1f, 0, skinfmt::kTableNumber, b.Number(number));
        const uint16_t group = b.PartGroup(b.Elements({{16, element}, {16, numberSub}}));
        paneSubPart = b.SubPart(0.25f, 0.5f, skinfmt::kTablePartGroup, group, 1);
        b.NamedPart(b.Elements({{16, paneSubPart}}), -1);
        b.Name(2, "WINDOW", 0);
        skin = skintest::Bind(b);
        ASSERT_NE(skin, nullptr);
        texttest::LoadFakeAtlas(U"0123456789+-");
        // PaneYPixels needs the design height, so it is read once the skin is bound.
        skin->GetScreenSize(designWidth, designHeight);
        // Row 0 has a window and a callback. Row 1 has a callback only, for the case where nothing
        // is drawn.
        rows[0] = SceneWindowDef{"WINDOW", kRecordingPanes, CountedCallback};
        rows[1] = SceneWindowDef{nullptr, nullptr, CountedCallback};
        set.Init(rows, 2, -1);
    }
    void TearDown() override {
        // The program table outlives the fixture, so the slot is freed here; otherwise the search
        // in the next SetUp would find one slot fewer.
        RegisterSkinProgram(programId, nullptr);
        skintest::Unbind();
        DestroyFontManager();
        TextTable::Clear();
        ResetGeneralDialogs();
        Draw2DTest::TearDown();
    }
    // The window's y offset a pane saw (past its sub-part's own 0.5), in design pixels.
    float PaneYPixels(std::size_t i) const {
        // A y offset of 2 spans the whole design height, hence the half. Rounding only removes
        // float error, since the window moves by whole pixels.
        return std::round((g_panes[i].y - 0.5f) * static_cast<float>(designHeight) / 2);
    }

    int programId = 0;
    uint16_t paneSubPart = 0;
    KZT_Skin* skin = nullptr;
    int32_t designWidth = 0, designHeight = 0;
    SceneWindowDef rows[2];
    SceneWindowSet set;
    testsupport::RecordingGraphicsContext2D recorder;
};

// c falls by 1/6 a frame. In the first, c = 5/6 gives alpha 256 - 213.3 = 42 and y = 30 * 25 / 36
// = 20. The sixth reaches c = 0 and ends the animation before the callback is considered, so that
// same Draw already returns 7.
TEST_F(SceneWindowTest, PopInSixFramesThenTheCallbackRuns) {
    set.Open(0);
    set.StartPopIn(0, 30);
    // alpha 256 - 256 c, y = 30 c^2 truncated, c = 5/6 .. 0.
    const uint16_t alphas[6] = {42, 85, 128, 170, 213, 256};
    const float ys[6] = {20, 13, 7, 3, 0, 0};
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(set.Draw(), frame < 5 ? 0 : 7);
        ASSERT_EQ(g_panes.size(), static_cast<std::size_t>(frame + 1));
        EXPECT_EQ(g_panes.back().alpha, alphas[frame]);
        EXPECT_EQ(PaneYPixels(g_panes.size() - 1), ys[frame]);
        EXPECT_NE(g_panes.back().flags & drawflag::kAlpha, 0u);
    }
    EXPECT_EQ(g_callbackRuns, 1) << "no callback while the shown row animates";
    EXPECT_TRUE(set.IsShown(0));
}

// The fade starts one step down, at 256 * 5 / 6 = 213. Unlike the pop-in, the sixth frame still
// returns 0: it hides the row, and the callback has to wait for the next Draw.
TEST_F(SceneWindowTest, PopOutHidesTheRowOnItsLastFrame) {
    set.Open(0);
    set.StartPopOut(0, 30);
    for (int frame = 0; frame < 6; ++frame) EXPECT_EQ(set.Draw(), 0) << frame;
    EXPECT_EQ(g_panes.size(), 5u) << "the frame at alpha 0 draws nothing";
    EXPECT_EQ(g_panes[0].alpha, 213);
    EXPECT_EQ(PaneYPixels(4), 29) << "30 - 30 / 36, truncated";
    EXPECT_FALSE(set.IsShown(0));
    EXPECT_EQ(g_callbackRuns, 0);
    EXPECT_EQ(set.Draw(), 7) << "the current row's callback runs once nothing animates";
}

TEST_F(SceneWindowTest, CallbackOnlyRowAndDrawOne) {
    // Row 0 is shown but at rest, so it does not hold back the callback of row 1.
    set.Show(0);
    set.SetCurrent(1);
    g_callbackResult = 9;
    EXPECT_EQ(set.Draw(), 9);
    set.StartPopIn(0, 30);
    EXPECT_EQ(set.Draw(), 0) << "a shown row animating holds the callback";
    set.ClearCurrent();
    // DrawOne works on the row it is given, without a current one. A row number outside the set,
    // on either side, returns 0.
    EXPECT_EQ(set.DrawOne(-1), 0);
    EXPECT_EQ(set.DrawOne(2), 0);
    const std::size_t drawn = g_panes.size();
    EXPECT_EQ(set.DrawOne(0), 1);
    EXPECT_EQ(g_panes.size(), drawn + 1);
    // Draw used the first of the six pop-in frames and DrawOne the second, so these four calls use
    // up the rest.
    for (int i = 0; i < 4; ++i) set.DrawOne(0);
    EXPECT_EQ(set.DrawOne(0), 0) << "done at 256";
    set.HideAll();
    EXPECT_EQ(set.Draw(), 0) << "no current row";
    set.ShowOnly(0);
    EXPECT_TRUE(set.IsCurrent(0));

    SkinCallback table[6] = {RecordPane, nullptr, nullptr, nullptr, nullptr, RecordPane};
    // Of the first five slots, the leading two become null, even where a callback stood, and the
    // others get the no-op pane. Slot 5 lies past the count and keeps its callback.
    FillPaneTable(table, 5, 2);
    EXPECT_EQ(table[0], nullptr);
    EXPECT_EQ(table[1], nullptr);
    EXPECT_EQ(table[2], NoOpPane);
    EXPECT_EQ(table[4], NoOpPane);
    EXPECT_EQ(table[5], RecordPane);
}

// The pane context on the window's pane sub-part, as a pane callback builds it.
class PaneContextTest : public SceneWindowTest {
protected:
    SkinRecord PaneSubPart() const { return skin->GetPart(skinfmt::kTableSubPart, paneSubPart); }
    const Seen& LastProgram() const { return g_programs.back(); }
};

// Each helper changes the shared parameter block for one draw and puts it back, so the checks look
// both at what the program received and at what param holds afterwards.
TEST_F(PaneContextTest, ElementsGetTheirDataAndTheParamIsRestored) {
    DrawParam param;
    InitDrawParam(param);
    param.flags = 0x1;
    param.alpha = 100;
    {
        // The inner scope is needed: leaving it destroys the context, and the checks after the
        // brace depend on the restore that this triggers.
        PaneDrawContext ctx;
        ctx.BeginWithOffset(PaneSubPart(), &param);
        EXPECT_FLOAT_EQ(param.x, 0.25f);
        ctx.DrawElementWithValue(33, 0, 0);
        EXPECT_EQ(skinprog::UserWord(&param), 0) << "user data put back";
        ASSERT_EQ(g_programs.size(), 1u);
        EXPECT_EQ(reinterpret_cast<intptr_t>(LastProgram().userData), 33);

        // The cast picks the pilot overload, which a bare nullptr would not name. A missing pilot
        // is still drawn, under the placeholder id and with its own alpha, while the caller's
        // flags 0x1 and alpha 100 survive.
        ctx.DrawIdElement(static_cast<const PilotObject*>(nullptr), 0, 0);
        EXPECT_EQ(reinterpret_cast<intptr_t>(LastProgram().userData), kPlaceholderPilotId);
        EXPECT_EQ(LastProgram().flags & 0x20000100u, 0x20000100u) << "the placeholder is transparent";
        EXPECT_EQ(LastProgram().alpha, 256);
        EXPECT_EQ(param.flags, 0x1u);
        EXPECT_EQ(param.alpha, 100);
        PilotDefinition definition{};
        // With its top bit set the id is negative as an int32_t. The check below shows that it
        // keeps its sign on the way through the pointer-sized user data.
        definition.pilotId = static_cast<int32_t>(0x80200003u);
        const PilotObject pilot{&definition, nullptr};
        ctx.DrawIdElement(&pilot, 0, 0);
        EXPECT_EQ(reinterpret_cast<intptr_t>(LastProgram().userData), definition.pilotId);
        EXPECT_EQ(LastProgram().alpha, 255);
        EXPECT_EQ(LastProgram().flags & 0x20000000u, 0u);

        ctx.DrawElementOrNone(-1, 0, 0);
        EXPECT_NE(LastProgram().flags & drawflag::kDashes, 0u);
        EXPECT_EQ(param.flags, 0x1u);
        // The first byte goes lowest: 0x12 + 0x34 * 256 = 0x3412.
        ctx.DrawElementWithBytes(0x12, 0x34, 0, 0);
        EXPECT_EQ(reinterpret_cast<intptr_t>(LastProgram().userData), 0x3412);

        ctx.BeginDim();
        EXPECT_EQ(param.flags & 0xe0u, 0xe0u);
        EXPECT_EQ(param.brightness, 128);
        ctx.EndDim();
        EXPECT_EQ(param.flags & 0xe0u, 0u);
        ctx.BeginTextOverride(6);
        EXPECT_EQ(param.flags & 0x400400u, 0x400400u);
        EXPECT_EQ(param.paletteIndex, 6);
        // A flag set while the override is active must survive its end. EndTextOverride therefore
        // removes its own bits, leaving 0x1 | 0x8 = 0x9, and does not write back the flags saved
        // earlier.
        param.flags |= 0x8;
        ctx.EndTextOverride();
        EXPECT_EQ(param.flags, 0x9u);
        EXPECT_EQ(param.paletteIndex, 0);
        EXPECT_EQ(param.colorOperation, 1) << "the saved value";
        // This dimming is left open on purpose, so that the end of the scope has to bring
        // brightness back from 128 to 256.
        ctx.BeginDim();
    }
    EXPECT_FLOAT_EQ(param.x, 0.0f) << "End restores everything";
    EXPECT_EQ(param.flags, 0x1u);
    EXPECT_EQ(param.brightness, 256);
}

// A pane of the program element records the four bytes or ints it was handed.
std::vector<uint8_t> g_bytes;
// Here the user data points at four bytes, not at a number in disguise. They are copied inside the
// call, so the pointer need not stay valid after it.
void RecordBytes(KZT_Skin&, SkinRecord, DrawParam* p) {
    const auto* bytes = static_cast<const uint8_t*>(p->userData);
    g_bytes.assign(bytes, bytes + 4);
}

// Each of the four marks is 2 for a filled slot, 1 for an empty one and 0 for none. Counts above
// four are cut off, so 6 slots with 5 filled give four marks of 2.
TEST_F(PaneContextTest, SlotMarksAndTerrainRanks) {
    RegisterSkinProgram(programId, RecordBytes);
    DrawParam param;
    PaneDrawContext ctx(PaneSubPart(), &param);
    struct Marks {
        int32_t count, filled;
        std::vector<uint8_t> expected;
    };
    for (const Marks& m : {Marks{4, 1, {2, 1, 1, 1}}, Marks{2, 2, {2, 2, 0, 0}}, Marks{6, 5, {2, 2, 2, 2}},
                           Marks{0, 0, {0, 0, 0, 0}}, Marks{3, 0, {1, 1, 1, 0}}}) {
        ctx.DrawSlotMarks(m.count, m.filled, 0, 0);
        EXPECT_EQ(g_bytes, m.expected) << m.count << " " << m.filled;
    }
    ctx.DrawUnitTerrainRanks(nullptr, 0, 0);
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{5, 5, 5, 5}));

    // Pilot ranks {0, 1, 4, 5} and robot ranks {1, 1, 2, 4}: (a + b + 1) / 2 each gives {1, 1, 3, 5}.
    PilotData pilotData{};
    RobotData robotData{};
    const uint8_t pilotRanks[4] = {0, 1, 4, 5};
    const uint8_t robotRanks[4] = {1, 1, 2, 4};
    std::copy_n(pilotRanks, 4, pilotData.terrainRanks);
    std::copy_n(robotRanks, 4, robotData.terrainRanks);
    PilotObject pilot{nullptr, &pilotData};
    RobotObject robot{nullptr, &robotData, nullptr};
    vela::mt::Coordinator unit;
    // The unit only points at the local pilot and robot, so either side can be taken away later.
    // Adding 1 rounds halves up: the third pair, 4 and 2, gives 7 / 2 = 3.
    unit.pilot = &pilot;
    unit.robot = &robot;
    ctx.DrawUnitTerrainRanks(&unit, 0, 0);
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{1, 1, 3, 5}));
    // The single-sided calls pass the ranks on without averaging.
    ctx.DrawPilotTerrainRanks(&unit, &pilot, 0, 0);
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0, 1, 4, 5}));
    ctx.DrawRobotTerrainRanks(&unit, &robot, 0, 0);
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{1, 1, 2, 4}));
    unit.pilot = nullptr;  // a missing side counts 5: (5 + robot + 1) / 2
    ctx.DrawUnitTerrainRanks(&unit, 0, 0);
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{3, 3, 4, 5}));
    // A null pilot gives all fives even though the unit still has a robot; the other side is not
    // used as a substitute.
    ctx.DrawPilotTerrainRanks(&unit, nullptr, 0, 0);
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{5, 5, 5, 5}));
    ctx.DrawRobotTerrainRanks(&unit, nullptr, 0, 0);
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{5, 5, 5, 5}));
}

// The sign is an argument of its own, so the colour follows it and not the value, which is 12
// throughout. The cases for -1 and 0 expect the same colour, and only the outline tells them
// apart.
TEST_F(PaneContextTest, SignedNumbersTakeTheirColour) {
    DrawParam param;
    PaneDrawContext ctx(PaneSubPart(), &param);
    struct Case {
        int sign;
        uint32_t palette;
        uint8_t outline;
    };
    // Below 0 palette colour 1, above it 4, both outlined in the record's copy; at 0 the record's own colour 2.
    for (const Case& c : {Case{-1, 0xff0000ffu, 1}, Case{1, 0xff00ff00u, 1}, Case{0, 0xff0000ffu, 0}}) {
        SCOPED_TRACE(c.sign);
        // Cleared before each draw, so a colour left by the previous case cannot satisfy the
        // check.
        GetTextStyleState().paletteColor = 0;
        ctx.DrawNumberSigned(12, c.sign, 0);
        EXPECT_EQ(GetTextStyleState().paletteColor, c.palette);
        EXPECT_EQ(GetTextStyleState().outline, c.outline);
        EXPECT_EQ(param.flags, 0u) << "the border override is put back";
    }
    // A colour number other than 0 draws from a recoloured copy, whose alpha is forced to 0xff.
    // Colour 0 uses the record as it stands, with its alpha of 0x80.
    ctx.DrawNumberColoured(12, 4, 0);
    EXPECT_EQ(GetTextStyleState().baseColor >> 24, 0xffu) << "the copy is opaque";
    ctx.DrawNumberColoured(12, 0, 0);
    EXPECT_EQ(GetTextStyleState().baseColor >> 24, 0x80u) << "the plain record keeps its alpha";
}

// The count is shown only for a pilot whose data has a status other than 0 here. Status 0, missing
// data and a missing pilot all end in the same dashes.
TEST_F(PaneContextTest, KillsAndGaugesAndTheirAbsence) {
    DrawParam param;
    PaneDrawContext ctx(PaneSubPart(), &param);
    PilotData data{};
    data.killCount = 23;
    data.status = 1;  // joined the player's forces
    const PilotObject pilot{nullptr, &data};
    ctx.DrawPilotKills(&pilot, 0, 0);
    EXPECT_EQ(reinterpret_cast<intptr_t>(LastProgram().userData), 23);
    EXPECT_EQ(LastProgram().flags & drawflag::kDashes, 0u);
    data.status = 0;  // a pilot no unit of the player's took in keeps no kill record of its own
    ctx.DrawPilotKills(&pilot, 0, 0);
    EXPECT_NE(LastProgram().flags & drawflag::kDashes, 0u);
    const PilotObject empty{nullptr, nullptr};
    ctx.DrawPilotKills(&empty, 0, 0);
    EXPECT_NE(LastProgram().flags & drawflag::kDashes, 0u) << "no pilot data: the none style";
    ctx.DrawPilotKills(nullptr, 0, 0);
    EXPECT_NE(LastProgram().flags & drawflag::kDashes, 0u);
    EXPECT_EQ(param.flags, 0u);
    const std::size_t drawn = g_programs.size();
    vela::mt::Coordinator bare;
    ctx.DrawUnitGauges(nullptr, 0, 0);
    ctx.DrawUnitGauges(&bare, 0, 0);
    EXPECT_EQ(g_programs.size(), drawn) << "nothing without a unit or a robot";
    // This draw shows that the recorder still counts, so the unchanged size above really means
    // that nothing was drawn.
    ctx.DrawElementWithPair(4, 9, 0, 0);
    EXPECT_EQ(g_programs.size(), drawn + 1);
}

TEST_F(PaneContextTest, ANoticeTakesFourLinesOfAKey) {
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{
        {"Five", {"one", "two", "three", "four", "five"}, {}}});
    // The absent key has to come first, while no dialog has text yet; after a successful opening
    // the line count could no longer show that nothing was opened.
    OpenNoticeDialogByKey(kDialogReport, "Absent");
    EXPECT_EQ(GetGeneralDialogText().lineCount, 0) << "nothing opens for an absent key";
    OpenNoticeDialogByKey(kDialogReport, "Five");
    const DialogTextBlock& text = GetGeneralDialogText();
    ASSERT_EQ(text.lineCount, 4);
    EXPECT_STREQ(text.lines[0], "one");
    EXPECT_STREQ(text.lines[3], "four");
    // Plain text goes in without a key lookup and replaces the four earlier lines, so the count
    // falls to 1.
    OpenNoticeDialog(kDialogReport, "alone");
    EXPECT_EQ(GetGeneralDialogText().lineCount, 1);
    EXPECT_STREQ(GetGeneralDialogText().lines[0], "alone");
}

}  // namespace
