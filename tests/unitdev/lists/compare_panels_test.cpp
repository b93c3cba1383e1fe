// The before-and-after panels through a painter that records every sub-part drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw2d/skin/draw_param.h"
#include "unitdev/lists/compare_panels.h"

namespace {

// Checks what the compare panels draw by handing their draw functions a painter that writes a list
// instead of the screen. Each painter call becomes one record with its kind, sub-part number,
// value or text, style and the row offset in force. The tests build a record with two equal sides,
// change a few fields, draw it and look up the calls, so the sub-part numbers and the draw order
// are part of what is checked. The last test calls the pane functions themselves, without a skin
// part.
struct PaintCall {
    std::string what;  // "value", "ranks", "number", "systext", "text", "image"
    int n = 0;
    // For ranks this holds all four, one byte each with ranks[0] lowest; calls that carry only
    // text or an image leave it at 0.
    int32_t value = 0;
    std::string text;
    uint8_t mask = 0;
    PanelStyle style;
    float offset = 0;
};

// Calls pile up for the painter's whole life, so a test that draws twice takes a fresh painter for
// the second draw.
class RecordingPainter final : public ComparePainter {
public:
    void Value(int n, int32_t value, const PanelStyle& style) override { Add("value", n, value, "", 0, style); }
    // Ranks {2, 1, 4, 5} become 0x05040102, which lets a test compare all four at once.
    void Ranks(int n, const RankElementData& data, const PanelStyle& style) override {
        Add("ranks", n, data.ranks[0] | data.ranks[1] << 8 | data.ranks[2] << 16 | data.ranks[3] << 24, "", data.mask,
            style);
    }
    // The zero style is kept in the name, so Of("number", n) does not find numbers drawn with it;
    // they are listed as "number0".
    void Number(int n, int32_t value, bool zeroStyle, const PanelStyle& style) override {
        Add(zeroStyle ? "number0" : "number", n, value, "", 0, style);
    }
    void SysText(int n, const char* key, const PanelStyle& style) override { Add("systext", n, 0, key, 0, style); }
    void Text(int n, const char* text, const PanelStyle& style) override { Add("text", n, 0, text, 0, style); }
    void Image(int n, const PanelStyle& style) override { Add("image", n, 0, "", 0, style); }
    // Only remembered and stamped on the calls that follow, so moving a row adds nothing to the
    // call count.
    void SetRowOffset(float designPixels) override { offset_ = designPixels; }

    std::vector<PaintCall> calls;
    // Returns copies in draw order; tests rely on that order where one sub-part is drawn several
    // times.
    std::vector<PaintCall> Of(const std::string& what, int n) const {
        std::vector<PaintCall> out;
        for (const PaintCall& call : calls)
            if (call.what == what && call.n == n) out.push_back(call);
        return out;
    }

private:
    void Add(const char* what, int n, int32_t value, const std::string& text, uint8_t mask, const PanelStyle& style) {
        calls.push_back({what, n, value, text, mask, style, offset_});
    }
    float offset_ = 0;
};

constexpr PanelStyle kPlainStyle{};
// The 96 is the one difference from the plain style.
constexpr PanelStyle kDimStyle{0, 0, 96, 0};

// The sides differ only in their selection, 0 against 1, so the old and new values are both drawn
// and a difference appears only where a test makes one.
UnitCompareRecord TwoSides() {
    UnitCompareRecord record;
    record.before = {0, {3, 2}, {120, 100, 50, 40, 7}, {2, 1, 4, 5}};
    record.after = {1, {3, 2}, {120, 100, 50, 40, 7}, {2, 1, 4, 5}};
    return record;
}

TEST(UnitCompareTest, EqualSelectionsDrawOnlyTheNewValuesDimmed) {
    UnitCompareRecord record = TwoSides();
    // With equal selections the old side is left out: 16 calls remain, namely two groups, five
    // numbers, one set of ranks and eight others.
    record.after.selection = 0;
    record.after.values[0] = 99;
    RecordingPainter painter;
    DrawUnitCompare(record, painter);
    ASSERT_EQ(painter.calls.size(), 2u + 5u + 1u + 8u);
    for (const PaintCall& call : painter.calls) EXPECT_EQ(call.style, kDimStyle) << call.what << " " << call.n;
    EXPECT_TRUE(painter.Of("number", 0).empty());  // no old values
    // New values sit five places after the old ones, so values[0] is drawn as number 5. The 99
    // tells it apart from the old 120.
    EXPECT_EQ(painter.Of("number", 5).at(0).value, 99);
    EXPECT_EQ(painter.Of("value", 3).size(), 1u);
    EXPECT_EQ(painter.Of("ranks", 5).size(), 1u);
    EXPECT_EQ(painter.Of("image", 7).size(), 1u);
}

TEST(UnitCompareTest, NumbersAreColouredByDirection) {
    struct Case {
        int32_t before, after;
        PanelStyle style;
    };
    const Case cases[] = {
        {120, 110, {1, 0x400000, 0, 0}},  // worse
        {110, 120, {4, 0x400400, 0, 0}},  // better
        {120, 120, kPlainStyle},
    };
    for (const Case& c : cases) {
        UnitCompareRecord record = TwoSides();
        record.before.values[2] = c.before;
        record.after.values[2] = c.after;
        RecordingPainter painter;
        DrawUnitCompare(record, painter);
        ASSERT_EQ(painter.Of("number", 2).size(), 1u);
        EXPECT_EQ(painter.Of("number", 2)[0].value, c.before);
        EXPECT_EQ(painter.Of("number", 2)[0].style, kPlainStyle);
        // values[2] is drawn as number 2 for the old side and 2 + 5 = 7 for the new. Only the new
        // number takes a colour; the old stays plain in all three cases.
        const auto drawn = painter.Of("number", 7);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].value, c.after);
        EXPECT_EQ(drawn[0].style, c.style) << c.before << " -> " << c.after;
    }
}

TEST(UnitCompareTest, GroupsAreDrawnTwiceWithTheOverlayFlagsAndColoured) {
    UnitCompareRecord record = TwoSides();
    record.after.groups[0] = 2;  // lower
    record.after.groups[1] = 4;  // higher
    RecordingPainter painter;
    DrawUnitCompare(record, painter);
    EXPECT_EQ(painter.Of("value", 0).at(0).value, 3);
    EXPECT_EQ(painter.Of("value", 1).at(0).value, 2);
    // New groups sit three places after the old ones. Group 0 falls from 3 to 2 and gets colour 1,
    // group 1 rises from 2 to 4 and gets colour 4; the two passes differ only in the flag
    // 0x10000000 or 0x20000000.
    const auto first = painter.Of("value", 3);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].style, (PanelStyle{1, 0x10000400, 0, 0}));
    EXPECT_EQ(first[1].style, (PanelStyle{1, 0x20000400, 0, 0}));
    const auto second = painter.Of("value", 4);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].style, (PanelStyle{4, 0x10000400, 0, 0}));
    EXPECT_EQ(second[1].value, 4);
}

TEST(UnitCompareTest, TerrainRanksAreMaskedIntoUnchangedBetterAndWorse) {
    UnitCompareRecord record = TwoSides();
    // air 2 -> 1 better, ground unchanged, water 4 -> 5 (none) worse, space 5 -> 0 better.
    const uint8_t after[4] = {1, 1, 5, 0};
    for (int i = 0; i < 4; ++i) record.after.ranks[i] = after[i];
    RecordingPainter painter;
    DrawUnitCompare(record, painter);
    const auto old = painter.Of("ranks", 2);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].value, 0x05040102);
    const auto drawn = painter.Of("ranks", 5);
    // Two overlay passes come first, then one pass each for unchanged, better and worse. Bit i of
    // the mask stands for ranks[i], so 0x2, 0x9 and 0x4 together cover the four ranks once. A
    // lower rank number is better.
    ASSERT_EQ(drawn.size(), 5u);
    for (const PaintCall& call : drawn) EXPECT_EQ(call.value, 0x00050101);
    EXPECT_EQ(drawn[0].style.flags, 0x10000000u);
    EXPECT_EQ(drawn[1].style.flags, 0x20000000u);
    EXPECT_EQ(drawn[2].mask, 0x2);  // unchanged: ground
    EXPECT_EQ(drawn[2].style, kPlainStyle);
    EXPECT_EQ(drawn[3].mask, 0x9);  // better: air and space
    EXPECT_EQ(drawn[3].style.colour, 4);
    EXPECT_EQ(drawn[4].mask, 0x4);  // worse: water
    EXPECT_EQ(drawn[4].style.colour, 1);
    EXPECT_EQ(painter.Of("image", 0).size(), 1u);
}

// Rows 0 to 5 are stats with three further values, rows 6 to 9 terrain ranks with one. Old and new
// are equal throughout, so a row has no change to colour until a test alters it.
PilotStatCompareRecord PilotRecord() {
    PilotStatCompareRecord record;
    for (int i = 0; i < 6; ++i) record.rows[i] = {100 + i, 100 + i, {1, 2, 3}};
    for (int i = 6; i < 10; ++i) record.rows[i] = {2, 2, {7, 0, 0}};
    return record;
}

TEST(PilotStatCompareTest, StatRowsDrawOldNewAndFurtherValuesDimmingAllButTheSelectedRow) {
    PilotStatCompareRecord record = PilotRecord();
    record.selectedRow = 3;
    record.rows[3].newValue = 110;
    record.rows[4].newValue = 90;  // lower is drawn plain
    RecordingPainter painter;
    DrawPilotStatCompare(record, painter);
    EXPECT_EQ(painter.Of("value", 0).at(0).style, kDimStyle);  // label element of row 0, not the selected row
    EXPECT_EQ(painter.Of("value", 3).at(0).style, kPlainStyle);
    EXPECT_EQ(painter.Of("number", 3).at(0).value, 103);
    // Row r draws its old value as number r, the new one as r + 6 and the further three as r + 12,
    // r + 18 and r + 24; for row 3 that is 3, 9, 15, 21 and 27.
    EXPECT_EQ(painter.Of("number", 9).at(0).value, 110);
    EXPECT_EQ(painter.Of("number", 9).at(0).style, (PanelStyle{4, 0x400, 0, 0}));
    EXPECT_EQ(painter.Of("number", 10).at(0).style, kDimStyle);  // row 4: 104 -> 90, not selected
    EXPECT_EQ(painter.Of("number", 15).at(0).value, 1);     // row 3's three further values
    EXPECT_EQ(painter.Of("number", 21).at(0).value, 2);
    EXPECT_EQ(painter.Of("number", 27).at(0).value, 3);
    EXPECT_TRUE(painter.Of("systext", 0).empty());

    // Locking stops the dimming of unselected rows, although row 3 is still the selected one.
    record.locked = 1;
    RecordingPainter locked;
    DrawPilotStatCompare(record, locked);
    for (const PaintCall& call : locked.calls) EXPECT_EQ(call.style.alpha, 0) << call.what << " " << call.n;
}

TEST(PilotStatCompareTest, KindFourShowsTheTwoLabelsWithTheSecondGreyed) {
    PilotStatCompareRecord record = PilotRecord();
    record.kind4 = 1;
    // Locked, so no row is dimmed for being unselected; the dim second label can then only come
    // from kind4.
    record.locked = 1;
    RecordingPainter painter;
    DrawPilotStatCompare(record, painter);
    ASSERT_EQ(painter.Of("systext", 0).size(), 1u);
    EXPECT_EQ(painter.Of("systext", 0)[0].text, kKind4LabelKeys[0]);
    EXPECT_EQ(painter.Of("systext", 0)[0].style, kPlainStyle);
    EXPECT_EQ(painter.Of("systext", 1)[0].text, kKind4LabelKeys[1]);
    EXPECT_EQ(painter.Of("systext", 1)[0].style, kDimStyle);
    // The two labels take the place of the label elements of rows 0 and 1; row 2 keeps its own.
    EXPECT_TRUE(painter.Of("value", 0).empty());
    EXPECT_TRUE(painter.Of("value", 1).empty());
    EXPECT_EQ(painter.Of("value", 2).size(), 1u);
}

TEST(PilotStatCompareTest, TerrainRowsDrawRankLettersAndColourABetterRank) {
    struct Case {
        int row;
        int32_t before, after;
        const char* oldKey;
        const char* newKey;
        uint8_t colour;
    };
    // Ranks 0 to 5 map to S, A, B, C, D and the bar. Going from 5 to 3 counts as better and gets
    // colour 4, while 0 to 4 is worse and stays uncoloured, unlike in the unit panel.
    const Case cases[] = {
        {6, 2, 1, "BTKW_B", "BTKW_A", 4},
        {7, 0, 4, "BTKW_S", "BTKW_D", 0},
        {8, 5, 3, "BTKW_BAR_2", "BTKW_C", 4},
        {9, 3, 3, "BTKW_C", "BTKW_C", 0},
    };
    for (const Case& c : cases) {
        PilotStatCompareRecord record = PilotRecord();
        record.locked = 1;
        record.rows[c.row] = {c.before, c.after, {40 + c.row, 0, 0}};
        RecordingPainter painter;
        DrawPilotStatCompare(record, painter);
        // The old letter is drawn four places before the new one: row 6 uses systext 2 and 6, with
        // its further value in number 30.
        EXPECT_EQ(painter.Of("systext", c.row - 4).at(0).text, c.oldKey);
        // Taken as a copy, because Of returns a temporary list that is gone after this line.
        const PaintCall drawn = painter.Of("systext", c.row).at(0);
        EXPECT_EQ(drawn.text, c.newKey);
        EXPECT_EQ(drawn.style.colour, c.colour) << "row " << c.row;
        EXPECT_EQ(painter.Of("number", c.row + 24).at(0).value, 40 + c.row);
        EXPECT_EQ(painter.Of("value", c.row).size(), 1u);
    }
}

TEST(SkillListCompareTest, StopsAtTheFirstMissingNameAndStepsByTheEntryPitch) {
    SkillListCompareRecord record;
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) record.entries[i] = {names[i], 1};
    // Entry 5 keeps its default, without a name. Drawing ends there, so this entry must not
    // appear, and the five before it give ten calls, a name and a number each.
    record.entries[6] = {"after the gap", 1};
    record.threshold = 9;
    RecordingPainter painter;
    DrawSkillListCompare(record, painter);
    ASSERT_EQ(painter.calls.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(painter.calls[2 * i].text, names[i]);
        // The offset grows by 38 for each entry, so the fifth name is drawn at 152.
        EXPECT_EQ(painter.calls[2 * i].offset, 38.0f * static_cast<float>(i));
        EXPECT_EQ(painter.calls[2 * i + 1].what, "number0");
    }
}

TEST(SkillListCompareTest, FadesEmptyAndUnselectedEntriesAndColoursValuesOverTheThreshold) {
    SkillListCompareRecord record;
    record.entries[0] = {"zero", 0};
    record.entries[1] = {"selected", 5};
    record.entries[2] = {"other", 12};
    record.threshold = 10;
    record.selected = 1;
    const PanelStyle faded{0, 0, 96, 128};
    struct Case {
        int32_t mode;
        uint8_t locked;
        PanelStyle name[3];
    };
    // A value of 0 fades its entry in all three cases. Mode 1 also fades entries other than the
    // selected one, unless the record is locked; mode 0 ignores the selection.
    const Case cases[] = {
        {0, 0, {faded, kPlainStyle, kPlainStyle}},
        {1, 0, {faded, kPlainStyle, faded}},
        {1, 1, {faded, kPlainStyle, kPlainStyle}},
    };
    for (const Case& c : cases) {
        record.mode = c.mode;
        record.locked = c.locked;
        RecordingPainter painter;
        DrawSkillListCompare(record, painter);
        ASSERT_EQ(painter.calls.size(), 6u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(painter.calls[2 * i].style, c.name[i]) << c.mode << c.locked << i;
        // 12 is over the threshold of 10, so its number gets colour 1 and flag 0x400 on top of the
        // name's style; a faded entry keeps its fade.
        PanelStyle over = c.name[2];
        over.colour = 1;
        over.flags |= 0x400;
        // Each entry gives a name and then a number, so call 5 is the number of entry 2 and call 3
        // that of entry 1.
        EXPECT_EQ(painter.calls[5].style, over);
        EXPECT_EQ(painter.calls[3].style, c.name[1]);  // 5 is not over 10
    }
}

TEST(ComparePanesTest, APaneWithoutRecordDrawsNothingAndLeavesTheParametersAlone) {
    DrawParam param;
    InitDrawParam(param);
    // A value set by hand, so that a pane writing to y would show up in the check at the end.
    param.y = 0.25f;
    UnitComparePane(nullptr, &param);
    PilotStatComparePane(nullptr, &param);
    SkillListCompareRecord record;
    record.entries[0] = {"a", 1};
    // Here a record is present and only the skin part is missing; the two panes before it ran
    // without a record.
    param.userData = &record;
    SkillListComparePane(nullptr, &param);  // no skin part: nothing drawn
    EXPECT_EQ(param.y, 0.25f);
    EXPECT_EQ(param.userData, &record);
}

}  // namespace
