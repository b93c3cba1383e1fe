// The runtime table of character names on screen: the setters' cursor rules, compaction, listed names, the name
// rectangle and its highlight.
#include "data/providers/character_name_runtime_info.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "contentkit/demo_master_data.h"
#include "data/master/id_cache.h"
#include "data/scenario/data_setup_by_lua.h"
#include "dialogue/name_replace.h"
#include "dialogue/widgets/widget_factory.h"
#include "support/world_fixture.h"

namespace {

using Table = CharacterNameRuntimeInfo;

// A message command whose person code names the demo's fixed pilot (or nobody), with a speaker line.
vela::mt::ScriptCommandRecord MessageCommand(const char* code, const char* line, int64_t flags = 0) {
    vela::mt::ScriptCommandRecord record;
    record.kind = 0;
    record.value3.number = flags;
    record.value4.text = code;
    record.textValues = 4u;  // value 4 holds a text
    record.text = line;
    return record;
}

class NameTableTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Table::DestroyInstance();
        CNameReplace::DestroyInstance();
        nox1::mt::CacheIdInfo::DestroyInstance();
        vela::mt::WidgetFactory::DestroyInstance();
    }
    static Table& Names() { return *Table::Instance(); }
};

TEST_F(NameTableTest, SettersMoveOnWhenTheirFieldIsSetAndStopAtTheEnd) {
    Names().StopCollecting();
    EXPECT_FALSE(Names().SetNamePosition(10, 20, 1));
    EXPECT_EQ(Names().Cursor(), 0);
    Names().StartCollecting();

    EXPECT_FALSE(Names().SetNamePosition(-10000, 5, 0));
    EXPECT_FALSE(Names().SetNamePosition(5, -10000, 0));
    EXPECT_TRUE(Names().SetNamePosition(-9999, 5, 0));
    EXPECT_FALSE(Names().SetNameMetrics(0.5f, 12, 12, 24, 1)) << "0.5 becomes 0";
    EXPECT_FALSE(Names().SetNameText(nullptr, 0));
    EXPECT_EQ(Names().CountUsedNames(), 1);

    // Two texts with advance 0: the second finds the text set and moves on.
    EXPECT_TRUE(Names().SetNameText("Rinka", 0));
    EXPECT_TRUE(Names().SetNameText("Tovo", 0));
    EXPECT_EQ(Names().Cursor(), 1);
    EXPECT_STREQ(Names().GetNameEntry(0)->Text(), "Rinka");
    EXPECT_STREQ(Names().GetNameEntry(1)->Text(), "Tovo");
    EXPECT_TRUE(Names().SetNameText("", 1)) << "accepted, not stored";
    EXPECT_EQ(Names().Cursor(), 3) << "past entry 1, whose text is set, then on";
    EXPECT_EQ(Names().CountUsedNames(), 2);

    Names().ResetNames();
    EXPECT_EQ(Names().CountUsedNames(), 0);
    for (int i = 0; i < Table::kEntryCount; ++i) ASSERT_TRUE(Names().SetNamePosition(i, 1, 1)) << i;
    EXPECT_FALSE(Names().SetNamePosition(1, 1, 1));
    EXPECT_FALSE(Names().SetNameText("x", 1));
    EXPECT_FALSE(Names().SetNameMetrics(1, 1, 1, 1, 0));
    EXPECT_EQ(Names().CountUsedNames(), 32);
}

TEST_F(NameTableTest, LongNamesAreCutAfterAWholeCharacter) {
    std::string name;
    while (name.size() < 300) name += "あ";  // 3 bytes each
    ASSERT_TRUE(Names().SetNameText(name.c_str(), 1));
    EXPECT_EQ(std::string(Names().GetNameEntry(0)->Text()), name.substr(0, 255)) << "85 whole characters";
    const std::string ascii(300, 'a');
    ASSERT_TRUE(Names().SetNameText(ascii.c_str(), 1));
    EXPECT_EQ(std::string(Names().GetNameEntry(1)->Text()), ascii.substr(0, 256));
}

TEST_F(NameTableTest, ListedNamesAndCompaction) {
    testsupport::World world;
    char fixed[] = "PL_FIXED";
    char nobody[] = "PL_NOBODY";
    const auto speaker = MessageCommand(fixed, "Rinka「Go」");
    const auto stranger = MessageCommand(nobody, "Someone「Hi」");
    const auto narration = MessageCommand(fixed, "Rinka「Go」", 0x200);  // lacks a speaker name
    // Entries: 0 speaker, 1 text only, 2 stranger, 3 speaker, 4 narration.
    ASSERT_TRUE(Names().SetNameCommand(&speaker, 1));
    ASSERT_TRUE(Names().SetNameText("Label", 1));
    ASSERT_TRUE(Names().SetNameCommand(&stranger, 1));
    ASSERT_TRUE(Names().SetNameCommand(&speaker, 1));
    ASSERT_TRUE(Names().SetNameCommand(&narration, 1));
    EXPECT_EQ(Names().CountUsedNames(), 5);
    EXPECT_EQ(Names().CountListedNames(), 2);
    EXPECT_EQ(Names().IndexOfNthListedName(0), 0);
    EXPECT_EQ(Names().IndexOfNthListedName(1), 3);
    EXPECT_EQ(Names().IndexOfNthListedName(2), -1);
    EXPECT_EQ(Names().GetNthListedName(1), Names().GetNameEntry(3));

    // The text-only entry goes; the others keep their order and the cursor stands after them.
    Names().CompactNames();
    EXPECT_EQ(Names().CountUsedNames(), 4);
    EXPECT_EQ(Names().GetNameEntry(0)->command, &speaker);
    EXPECT_EQ(Names().GetNameEntry(1)->command, &stranger);
    EXPECT_EQ(Names().GetNameEntry(3)->command, &narration);
    EXPECT_EQ(Names().Cursor(), 4);
    EXPECT_EQ(Names().IndexOfNthListedName(1), 2);
}

TEST_F(NameTableTest, CompactionKeepsEachTextWithItsEntry) {
    testsupport::World world;
    char fixed[] = "PL_FIXED";
    const auto speaker = MessageCommand(fixed, "Rinka「Go」");
    // 0: text only; 1: text and command. The commanded entry moves to the front with its own text.
    ASSERT_TRUE(Names().SetNameText("Plain", 1));
    ASSERT_TRUE(Names().SetNameText("Named", 0));
    ASSERT_TRUE(Names().SetNameCommand(&speaker, 1));
    Names().CompactNames();
    EXPECT_EQ(Names().CountUsedNames(), 1);
    EXPECT_STREQ(Names().GetNameEntry(0)->Text(), "Named");
    EXPECT_EQ(Names().Cursor(), 1);
}

TEST_F(NameTableTest, RectangleFromTheMeasurementOrTheCharacterCount) {
    // Nothing measures text here, so the width is the character count times the third metric.
    ASSERT_TRUE(Names().SetNameText("ABCDEFGHIJ", 0));
    ASSERT_TRUE(Names().SetNamePosition(100, 50, 0));
    std::array<float, 5> rect{};
    EXPECT_FALSE(Names().GetNameRect(*Names().GetNameEntry(0), rect)) << "no metrics yet";
    ASSERT_TRUE(Names().SetNameMetrics(12, 12, 12, 24, 1));
    ASSERT_TRUE(Names().GetNameRect(*Names().GetNameEntry(0), rect));
    EXPECT_EQ(rect, (std::array<float, 5>{100, 50, 220, 74, 1}));
    // Three characters of three bytes: 3 x 12.
    ASSERT_TRUE(Names().SetNameText("リンカ", 0));
    ASSERT_TRUE(Names().SetNamePosition(0, 0, 0));
    ASSERT_TRUE(Names().SetNameMetrics(12, 12, 12, 24, 1));
    ASSERT_TRUE(Names().GetNameRect(*Names().GetNameEntry(1), rect));
    EXPECT_FLOAT_EQ(rect[2], 36.0f);
    EXPECT_EQ(Table::CountCharacters(std::string(768, 'a').c_str()), 768);
    EXPECT_EQ(Table::CountCharacters(std::string(769, 'a').c_str()), 0);
}

TEST_F(NameTableTest, HighlightOnlyOverASpeakerWithAnEntry) {
    testsupport::World world;
    char fixed[] = "PL_FIXED";
    const auto speaker = MessageCommand(fixed, "Rinka「Go」");
    const auto narration = MessageCommand(fixed, "Rinka「Go」", 0x400);
    for (const auto* command : {&speaker, &narration}) {
        ASSERT_TRUE(Names().SetNameCommand(command, 0));
        ASSERT_TRUE(Names().SetNamePosition(10, 20, 0));
        ASSERT_TRUE(Names().SetNameMetrics(8, 8, 8, 16, 1));
    }
    // The highlight widget keeps its preset (colour 0x801AD5F3 at (102, 212)) until a draw recolours and moves it.
    const vela::mt::Widget& widget = *vela::mt::WidgetFactory::Instance()->GetNameHighlightWidget();
    const auto drawn = [&widget] {
        const vela::mt::Widget::Corner& from = widget.GetCorner(0);
        const vela::mt::Widget::Corner& to = widget.GetCorner(1);
        return std::array<float, 5>{static_cast<float>(from.colour == 0xE0195EFFu), from.position.x,
                                    from.position.y, to.position.x, to.position.y};
    };
    const std::array<float, 5> preset{0, 102, 212, 464, 230};
    Names().DrawNameHighlight(0);
    EXPECT_EQ(drawn(), preset) << "highlight off";
    Names().EnableHighlight();
    Names().DrawNameHighlight(1);
    Names().DrawNameHighlight(32);
    EXPECT_EQ(drawn(), preset) << "no speaker name; index past the table";
    Names().DrawNameHighlight(0);
    // In RGBA (255, 94, 25, 224); the speaker's name is the text before its bracket: five characters of width 8.
    EXPECT_EQ(drawn(), (std::array<float, 5>{1, 10, 20, 50, 36}));
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(Names().GetListedNameRect(0, x0, y0, x1, y1));
    EXPECT_FALSE(Names().GetListedNameRect(1, x0, y0, x1, y1)) << "not listed";
}

}  // namespace
