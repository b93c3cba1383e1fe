// What the BGM windows show for an assignment target: title, group caption, custom, layout and alternate flags and
// the replaced colour, for each source and each kind of stored value; the stored-value operations they share.
#include "music/slots/bgm_display.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_settings.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "data/providers/unit_bgm_title.h"

#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "contentkit/bgm_table_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/text_block_writer.h"
#include "data/coordinator.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "draw2d/skin/draw_param.h"
#include "data/providers/sys_text.h"
#include "support/bgm_table_fixture.h"
#include "support/master_data_fixture.h"
#include "support/scene_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace ck = contentkit;

// The record starts zeroed and each copy stops one byte short of its array, so an overlong text is
// cut but still ends in a zero.
BgmSettingsRecord TaggedFile(const char* name, const char* title) {
    BgmSettingsRecord record{};
    std::strncpy(record.path, name, sizeof record.path - 1);
    std::strncpy(record.tag, title, sizeof record.tag - 1);
    return record;
}

// A unit whose robot has theme number 4 (slot 5) and runtime record, and a weapon with BGM number 9 (slot 170).
struct ThemedUnit {
    vela::mt::Coordinator unit{};
    RobotDefinition definition{};
    RobotData data{};
    RobotObject robot{};
    WeaponRecord weapon{};
    // Links the robot to the members of this same object, and the unit to that robot.
    ThemedUnit() {
        definition.bgmNumber = 4;
        robot = RobotObject{&definition, &data, nullptr};
        unit.robot = &robot;
        weapon.bgmNumber = 9;
    }
    // A copy would keep pointers into the object it was copied from, so copying is forbidden.
    ThemedUnit(const ThemedUnit&) = delete;
    ThemedUnit& operator=(const ThemedUnit&) = delete;
    // The robot slot functions take the address of the robot's definition pointer, not the
    // definition itself. The result is valid only while this object lives.
    const RobotDefinition* const* Theme() const { return &robot.definition; }
};

class BgmDisplayTest : public testing::Test {
protected:
    static void SetUpTestSuite() { set_ = new ck::MasterDataSet(ck::BuildDemoMasterData("EN")); }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }

    void SetUp() override {
        testsupport::LoadMasterDataInMemory(*set_);  // the group table: "Group 0" .. "Group 26"
        std::vector<ck::BgmTableSourceRow> table = ck::DemoBgmTable();
        const auto name = [&](int id, const std::string& text, int16_t group) {
            // Only the second name differs, by its "(en)". The language set to 1 below selects it,
            // so an expected title with "(en)" also proves that the right name column was read.
            table[static_cast<std::size_t>(id)].names = {text, text + " (en)", text, text, text};
            table[static_cast<std::size_t>(id)].group = group;
        };
        name(0, "Zero", 4);
        name(7, "Seven", 5);
        name(20, "Twenty", 6);  // mark 1: title layout 1
        name(69, "Alternate", 7);  // the alternate row of row 1
        name(130, "Last", 26);
        ASSERT_TRUE(testsupport::UseBgmTable(table));
        GetSystemProgress().language = 1;
        // Starts from variant 0, under which default values are not mapped to alternate rows. The
        // variant is global, so TearDown sets it back as well.
        GetPlatformInfo().contentVariant = 0;
        const std::vector<ck::TextBlockEntry> texts = {
            {"BTKW_BSTL_RANDOM_GROUP", {"Random in group"}, {}},
            {"BTKW_BSTL_RANDOM_ALL", {"Random"}, {}},
            {"BTKW_RBS_ITEM_MAINTHEME", {"Main theme"}, {}},
            {"BTKW_BSTL_UNKNOWN_TITLE", {"Unknown"}, {}},
            {"BTKW_CUSTOMBGM_GROUPNAME", {"Your music"}, {}},
            {"BTKW_BSTL_RANDOM_ALL_GROUPNAME", {"All groups"}, {}},
        };
        testsupport::SetSystemTexts(texts);
        ResetBgmSettings();
    }
    void TearDown() override {
        GetMainSysTextDictionary().Clear(true);
        GetSystemProgress() = SystemProgress{};
        GetPlatformInfo().contentVariant = 0;
        testsupport::ResetMasterData();
        ClearBgmTable();
        ResetBgmSettings();
    }

    static ck::MasterDataSet* set_;
    ThemedUnit u;
};
ck::MasterDataSet* BgmDisplayTest::set_ = nullptr;

// One target of each source: how its value and its file are stored, and how the texts are asked for.
struct Target {
    // The source number that the caption and file queries take. It is not the slot kind used for
    // storing, and SourceToSlotKind translates between them.
    int32_t source;
    const char* what;
    std::function<void(int32_t)> store;
    std::function<void(const BgmSettingsRecord&)> storeFile;
    // Takes the out-pointers for the custom flag, the title layout and the alternate flag, in that
    // order.
    std::function<const char*(uint8_t*, int32_t*, uint8_t*)> title;
    std::function<const char*()> caption;
};

TEST_F(BgmDisplayTest, EveryKindOfValueForEverySource) {
    // The BGM whose replacement the last target sets. HasCustomBgmFile receives it for every
    // source, which shows that the other sources are not misled by it.
    constexpr int32_t kPreset = 7;
    // The title call has no source argument, so the target follows from what is passed: a preset
    // means its replacement, a weapon its own value, a unit alone its theme, and none of these a
    // global slot chosen by the flag.
    const std::vector<Target> targets = {
        {1, "global slot 1", [](int32_t v) { SetGlobalSlot1BgmId(v); },
         [](const BgmSettingsRecord& r) { SetSlotFromRecord(kSlotKindGlobal1, &r, nullptr, -1); },
         [](uint8_t* c, int32_t* l, uint8_t* a) { return GetBgmDisplayText(nullptr, c, 0, l, nullptr, -1, a); },
         [] { return GetBgmGroupCaption(1, nullptr, nullptr, -1); }},
        {2, "global slot 0", [](int32_t v) { SetGlobalSlot0BgmId(v); },
         [](const BgmSettingsRecord& r) { SetSlotFromRecord(kSlotKindGlobal0, &r, nullptr, -1); },
         [](uint8_t* c, int32_t* l, uint8_t* a) { return GetBgmDisplayText(nullptr, c, 1, l, nullptr, -1, a); },
         [] { return GetBgmGroupCaption(2, nullptr, nullptr, -1); }},
        {0, "robot theme", [&](int32_t v) { SetRobotThemeBgmId(u.Theme(), v); },
         [&](const BgmSettingsRecord& r) { SetSlotFromRecord(kSlotKindRobot, &r, u.Theme(), -1); },
         [&](uint8_t* c, int32_t* l, uint8_t* a) { return GetBgmDisplayText(&u.unit, c, 0, l, nullptr, -1, a); },
         [&] { return GetBgmGroupCaption(0, &u.unit, nullptr, -1); }},
        {3, "weapon", [&](int32_t v) { SetWeaponBgmId(&u.weapon, v); },
         [&](const BgmSettingsRecord& r) { SetWeaponSlotFromRecord(&u.weapon, &r); },
         [&](uint8_t* c, int32_t* l, uint8_t* a) { return GetBgmDisplayText(&u.unit, c, 0, l, &u.weapon, -1, a); },
         [&] { return GetBgmGroupCaption(3, &u.unit, &u.weapon, -1); }},
        {4, "replacement of BGM 7", [](int32_t v) { ClearBgmReplacement(kPreset, v); },
         [](const BgmSettingsRecord& r) { SetReplacementFromRecord(kPreset, &r); },
         [](uint8_t* c, int32_t* l, uint8_t* a) { return GetBgmDisplayText(nullptr, c, 0, l, nullptr, kPreset, a); },
         [] { return GetBgmGroupCaption(4, nullptr, nullptr, kPreset); }},
    };
    // Values up to 130 are table rows and 131 is random over everything. Above that, the value
    // less 132 is a group, so 135 is group 3. 172 gives group 40, and as the table ends at 26, the
    // caption is that of group 0. -2 stands for the main theme.
    const struct {
        int32_t value;
        bool file;
        const char* title;
        const char* caption;
        int32_t layout;
        uint8_t alternate;
    } cases[] = {
        {20, true, "Song title", "Your music", 0, 0},   // the file wins over the stored value
        {131, false, "Random", "All groups", 0, 0},
        {135, false, "Random in group", "Group 3", 0, 0},
        {172, false, "Random in group", "Group 0", 0, 0},  // group 40 lies beyond the table
        {-2, false, "Main theme", "Group 26", 9, 0},       // layout untouched; the caption of the default row 130
        {-1, false, "Zero (en)", "Group 4", 0, 0},         // read as 0
        {7, false, "Seven (en)", "Group 5", 0, 0},
        {20, false, "Twenty (en)", "Group 6", 1, 0},
        {69, false, "Alternate (en)", "Group 7", 0, 1},
    };
    for (const Target& t : targets) {
        for (const auto& c : cases) {
            // Without the reset, the file of the first case would go on hiding the values of all
            // later ones.
            ResetBgmSettings();
            // The value is stored first and the file after it, so the first case shows a file
            // winning over an id that is really there.
            t.store(c.value);
            if (c.file) t.storeFile(TaggedFile("song.ogg", "Song title"));
            // 9 is none of the expected flag values, so an output that was not written is noticed.
            // For the main theme the layout is expected to stay at 9.
            uint8_t custom = 9, alternate = 9;
            int32_t layout = 9;
            EXPECT_STREQ(t.title(&custom, &layout, &alternate), c.title) << t.what << " " << c.value;
            EXPECT_STREQ(t.caption(), c.caption) << t.what << " " << c.value;
            EXPECT_EQ(custom, c.file ? 1 : 0) << t.what << " " << c.value;
            EXPECT_EQ(layout, c.layout) << t.what << " " << c.value;
            EXPECT_EQ(alternate, c.alternate) << t.what << " " << c.value;
            EXPECT_EQ(HasCustomBgmFile(t.source, &u.unit, &u.weapon, kPreset), c.file) << t.what << " " << c.value;
        }
    }
    // The out-pointers may be left out.
    SetGlobalSlot1BgmId(7);
    EXPECT_STREQ(GetBgmDisplayText(nullptr, nullptr, 0, nullptr, nullptr, -1, nullptr), "Seven (en)");
}

TEST_F(BgmDisplayTest, CaptionsWithoutAGroupTableAndTheUnitTitle) {
    SetRobotThemeBgmId(u.Theme(), 7);
    EXPECT_STREQ(GetUnitBgmTitle(&u.unit), "Seven (en)");
    SetGlobalSlot1BgmId(0);
    EXPECT_STREQ(GetUnitBgmTitle(nullptr), "Zero (en)") << "no unit: global slot 1";
    // From here on the group table is empty, so group captions become null, not an empty string.
    testsupport::ResetMasterData();
    EXPECT_EQ(GetBgmGroupCaption(0, &u.unit, nullptr, -1), nullptr);
    EXPECT_EQ(GetBgmGroupName(0), nullptr);
    // The caption for 131 comes from the system texts and needs no group, so it survives the loss
    // of the table.
    SetRobotThemeBgmId(u.Theme(), 131);
    EXPECT_STREQ(GetBgmGroupCaption(0, &u.unit, nullptr, -1), "All groups") << "even with an empty table";
}

TEST_F(BgmDisplayTest, SourceThreeWithoutAWeaponReadsTheUnitsTheme) {
    const BgmSettingsRecord song = TaggedFile("theme.ogg", "Theme");
    // The file goes into the robot's slot only. Source 3 with a weapon looks at the weapon's own
    // slot, which is empty, and therefore answers false.
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindRobot, &song, u.Theme(), -1));
    EXPECT_TRUE(HasCustomBgmFile(3, &u.unit, nullptr, -1));
    EXPECT_FALSE(HasCustomBgmFile(3, &u.unit, &u.weapon, -1));
    EXPECT_FALSE(HasCustomBgmFile(9, &u.unit, nullptr, -1)) << "no such source";
}

TEST_F(BgmDisplayTest, ReplacementStatesAndTheReplacedColour) {
    const BgmSettingsRecord song = TaggedFile("other.ogg", "Other");
    // Despite its name, this call leaves BGM 9 replaced by BGM 12: it clears a file and stores the
    // given value. The row for 9 below expects state 1 for that.
    ClearBgmReplacement(9, 12);
    ASSERT_TRUE(SetReplacementFromRecord(11, &song));
    ClearBgmReplacement(130, 3);
    // State 0 is not replaced, 1 replaced by another BGM and 2 replaced by a user file. With the
    // custom flag set, BGM 9 keeps state 1 but is not coloured. Values that are no table row, such
    // as -2, 131 and 140, have state 0.
    const struct {
        int32_t value;
        bool custom;
        int32_t state;
        bool coloured;
    } cases[] = {
        {8, false, 0, false},  {9, false, 1, true},    {11, false, 2, true},  {9, true, 1, false},
        {130, false, 1, true}, {-2, false, 0, false},  {-1, false, 0, false}, {131, false, 0, false},
        {140, false, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPresetReplacementState(c.value), c.state) << c.value;
        DrawParam param;
        InitDrawParam(param);
        // Starts from an index other than the replaced colour's 5, so the check can see that an
        // uncoloured case leaves it alone.
        param.paletteIndex = 2;
        EXPECT_EQ(ApplyReplacedMarkColour(c.custom, c.value, &param), c.coloured) << c.value;
        EXPECT_EQ((param.flags & drawflag::kPaletteOverride) != 0, c.coloured) << c.value;
        EXPECT_EQ(param.paletteIndex, c.coloured ? 5 : 2) << c.value;
    }
    // BGM 9 is replaced and would be coloured, so the false answer comes from the missing draw
    // parameters.
    EXPECT_FALSE(ApplyReplacedMarkColour(false, 9, nullptr));
}

TEST_F(BgmDisplayTest, DefaultsFollowTheContentVariant) {
    u.definition.defaultBgm = 1;  // row 1's alternate is 69
    u.weapon.defaultBgm = 1;
    EXPECT_EQ(GetUnitDefaultThemeValue(&u.unit), 1);
    EXPECT_EQ(WeaponBgm::GetDefaultValue(&u.weapon), 1);
    // With variant 1 the same stored default, 1, is mapped to its alternate row, 69. The mapping
    // happens when the default is asked for, and the definition keeps its 1.
    GetPlatformInfo().contentVariant = 1;
    EXPECT_EQ(GetUnitDefaultThemeValue(&u.unit), 69);
    EXPECT_EQ(WeaponBgm::GetDefaultValue(&u.weapon), 69);
    EXPECT_EQ(MapBgmToVariant(69), 69) << "an alternate has no alternate";
    EXPECT_EQ(MapBgmToVariant(40), 40);
    // A negative value is passed through and not used as a row number.
    EXPECT_EQ(MapBgmToVariant(-1), -1);
    EXPECT_EQ(WeaponBgm::GetDefaultValue(nullptr), -1);
    EXPECT_EQ(GetUnitDefaultThemeValue(nullptr), -1);

    // The variant is still 1 here, so the default that gets stored is 69 and not the definition's
    // 1.
    SetUnitThemeValue(&u.unit, -1);
    EXPECT_EQ(GetRobotAssignedBgm(&u.robot), 69) << "-1 stores the default";
    SetUnitThemeValue(&u.unit, 44);
    EXPECT_EQ(GetRobotAssignedBgm(&u.robot), 44);
    // Both setters must leave the earlier 44 in place, which is why they are given a different
    // value, 50.
    u.robot.data = nullptr;
    SetUnitThemeValue(&u.unit, 50);
    SetRobotThemeValue(&u.robot, 50);
    EXPECT_EQ(GetRobotAssignedBgm(&u.robot), 44) << "no runtime record: nothing stored";
}

TEST_F(BgmDisplayTest, ThemesAbove1060HaveNoSlotAndWeaponValuesEmptyTheFile) {
    // 1061 is the first number past the limit. The 30 is then dropped without any error, and
    // reading gives -1.
    u.definition.bgmNumber = 1061;
    SetUnitThemeValue(&u.unit, 30);
    EXPECT_EQ(GetRobotAssignedBgm(&u.robot), -1);

    const BgmSettingsRecord song = TaggedFile("shot.ogg", "Shot");
    ASSERT_TRUE(SetWeaponSlotFromRecord(&u.weapon, &song));
    // The file is assigned before the value, so the checks below show that storing a value removes
    // it. Afterwards the file query gives null, while the tag text is an empty string.
    WeaponBgm::SetValue(&u.weapon, 33);
    EXPECT_EQ(GetSettingsObjectBgm(&u.weapon), 33);
    EXPECT_EQ(GetWeaponSlotFile(&u.weapon, false), nullptr);
    EXPECT_STREQ(GetWeaponSlotTagText(&u.weapon), "");
}

TEST(BgmDisplayTexts, CopyTextBounded) {
    const std::string long300(300, 'x');
    // Capacity counts the closing zero, so 300 characters are cut to 255.
    char buffer[256];
    CopyTextBounded(buffer, long300.c_str(), sizeof buffer);
    EXPECT_EQ(std::strlen(buffer), 255u);
    // Capacity 4 leaves room for three bytes. In the last case "ab" takes two, and the next
    // character needs two more, so it is dropped whole. A null source gives an empty string.
    const struct {
        const char* source;
        std::size_t capacity;
        const char* expected;
    } cases[] = {
        {"abc", 4, "abc"}, {"abcd", 4, "abc"}, {"abc", 1, ""}, {nullptr, 4, ""},
        {"ab\xC3\xA9", 4, "ab"},  // a character is never cut in two
    };
    for (const auto& c : cases) {
        char out[8];
        // The filler makes sure that a missing closing zero shows up and is not hidden by a zero
        // that was already in the buffer.
        std::memset(out, '#', sizeof out);
        CopyTextBounded(out, c.source, c.capacity);
        EXPECT_STREQ(out, c.expected) << c.capacity;
    }
    char untouched = '#';
    // With capacity 0 there is no room even for the closing zero, so nothing may be written.
    CopyTextBounded(&untouched, "abc", 0);
    EXPECT_EQ(untouched, '#');
}

TEST(BgmDisplayTexts, SameUserMusicFileAndTheKoreanFont) {
    const BgmSettingsRecord record = TaggedFile("a.ogg", "A");
    // Two nulls mean "no file" on both sides and count as the same, while one null against a file
    // is a difference. Names are compared with case.
    EXPECT_TRUE(IsSameUserMusicFile(nullptr, nullptr));
    EXPECT_FALSE(IsSameUserMusicFile(&record, nullptr));
    EXPECT_FALSE(IsSameUserMusicFile(nullptr, "a.ogg"));
    EXPECT_TRUE(IsSameUserMusicFile(&record, "a.ogg"));
    EXPECT_FALSE(IsSameUserMusicFile(&record, "A.ogg"));
    // This test has no fixture to restore the global progress, so it keeps a copy and puts it back
    // itself.
    const SystemProgress kept = GetSystemProgress();
    const struct {
        uint8_t language;
        bool korean;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        GetSystemProgress().language = c.language;
        EXPECT_EQ(IsKoreanFontActive(), c.korean) << int{c.language};
    }
    GetSystemProgress() = kept;
}

TEST(BgmDisplayTexts, SourcesToSlotKinds) {
    // The index is the source. Sources 0 to 2 map in reverse order to kinds 2, 1 and 0, and 3 to 5
    // keep their number.
    const int32_t expected[] = {2, 1, 0, 3, 4, 5};
    for (int32_t source = 0; source < 6; ++source) EXPECT_EQ(SourceToSlotKind(source), expected[source]);
    // Numbers just outside the range on either side give -1, so a caller must check for it before
    // using the kind.
    EXPECT_EQ(SourceToSlotKind(-1), -1);
    EXPECT_EQ(SourceToSlotKind(6), -1);
}

}  // namespace
