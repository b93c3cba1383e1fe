// The BGM assignment slots over the demo master data and the demo BGM table.
//
// Demo data (contentkit/demo_master_data.h): robot n of the table has default BGM n and theme n for n 1..40,
// theme n - 20 for n 41..61 (shared with robot n - 20), theme 160 for robot 62, n - 20 for robots 63 and 64 and none
// for robot 0 and robot 65 (the raiders', a copy of robot 0 whose weapon set names robot 0's three weapon rows).
// Weapon k of the table (139 weapons) has default BGM (k + 40) % 131 and BGM number 601 and 602 for k 1 and 2 (robot
// 0's), 730 for the last, 1 + (k - 3) % 60 for the others. BGM table: rows 1..11 name their alternates 69..73 and
// 88..93.
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_settings.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "music/library/user_music_library.h"

#include "app/flow/game_language.h"
#include "contentkit/demo_master_data.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "support/bgm_table_fixture.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

namespace {

namespace ck = contentkit;

BgmSettingsRecord SlotRecord(const char* file, const char* title) {
    BgmSettingsRecord record{};
    std::strncpy(record.path, file, sizeof record.path - 1);
    std::strncpy(record.tag, title, sizeof record.tag - 1);
    return record;
}

int32_t SlotId(int32_t slot) { return GetBgmAssignmentSlot(slot); }
const char* SlotFile(int32_t slot) { return GetBgmAssignmentSlots().files[slot]; }
const char* SlotTag(int32_t slot) { return GetBgmAssignmentSlots().tags[slot]; }

class BgmSlotsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { set_ = new ck::MasterDataSet(ck::BuildDemoMasterData("EN")); }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }

    void SetUp() override {
        testsupport::LoadMasterDataInMemory(*set_);
        ASSERT_TRUE(testsupport::UseDemoBgmTable());
        GetPlatformInfo().contentVariant = 0;
        ResetBgmSettings();
        RobotDefinition* end = nullptr;
        ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetRobotTable(robots_, end));
        ASSERT_EQ(end - robots_, 66);
        WeaponSet* sets = nullptr;
        WeaponSet* setsEnd = nullptr;
        ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetWeaponOneTable(sets, setsEnd));
        int weapons = 0;
        for (WeaponSet* s = sets; s != setsEnd; ++s) weapons += s->count;
        ASSERT_EQ(weapons, 139 + 3);  // robot 65's set counts robot 0's rows again
    }
    void TearDown() override {
        GetPlatformInfo().contentVariant = 0;
        testsupport::ResetMasterData();
        ClearBgmTable();
        ResetBgmSettings();
    }

    // Robot n of the master table, and the reference to it the slot operations take.
    const RobotDefinition* Robot(int n) const { return robots_ + n; }
    const RobotDefinition* const* Ref(int n) {
        ref_ = Robot(n);
        return &ref_;
    }
    // Weapon i of robot n's list.
    const WeaponRecord* Weapon(int n, int i) const { return &FindWeaponOneRecord(Robot(n)->robotId)->entries[i].record; }

    static ck::MasterDataSet* set_;
    RobotDefinition* robots_ = nullptr;
    const RobotDefinition* ref_ = nullptr;
};

ck::MasterDataSet* BgmSlotsTest::set_ = nullptr;

TEST_F(BgmSlotsTest, TheResetState) {
    EXPECT_EQ(SlotId(0), 123);
    EXPECT_EQ(SlotId(1), 103);
    for (int n = 0; n < kReplacementCount; ++n) EXPECT_EQ(SlotId(kFirstReplacementSlot + n), n) << n;
    for (int slot = 0; slot < kBgmAssignmentSlotCount; ++slot) {
        EXPECT_EQ(SlotFile(slot)[0], '\0') << slot;
        EXPECT_EQ(SlotTag(slot)[0], '\0') << slot;
    }
    const struct {
        int32_t slot;
        int32_t id;
    } cases[] = {
        {2, 1},      // theme 1: robot 1
        {21, 20},    // theme 20: robot 20
        {22, 41},    // theme 21: robots 21 and 41, the later wins
        {41, 60},    // theme 40: robots 40 and 60
        {42, 61},    // theme 41: robot 61 alone
        {43, 0},     // theme 42: nobody's
        {44, 63},    // theme 43: robot 63
        {161, 62},   // theme 160: robot 62
        {162, 32},   // weapon number 1: weapons 3, 63 and 123, the last wins: 163 % 131
        {221, 31},   // number 60: weapons 62 and 122: 162 % 131
        {222, 0},    // number 61: nobody's
        {762, 0},    // 601: weapon 1 of robot 0, which has no theme
        {763, 0},    // 602
        {891, 47},   // 730: weapon 138: 178 % 131
        {500, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SlotId(c.slot), c.id) << c.slot;
    EXPECT_EQ(GetRobotThemeSlot(Robot(0)), -1);
    EXPECT_EQ(GetRobotThemeBgmId(Robot(0)), -1);
    // A robot object plays its theme slot's id.
    RobotObject object{robots_ + 15, nullptr, nullptr};
    EXPECT_EQ(GetRobotAssignedBgm(&object), 15);
    object.definition = robots_;
    EXPECT_EQ(GetRobotAssignedBgm(&object), -1) << "no theme";
    object.definition = nullptr;
    EXPECT_EQ(GetRobotAssignedBgm(&object), -1);
    EXPECT_EQ(GetRobotAssignedBgm(nullptr), -1);
    EXPECT_EQ(GetCurrentBgmSlot(), -1);
    EXPECT_FALSE(HasCurrentBgmFile());
}

// Files, tags and the current file through the kind-based operations.
TEST_F(BgmSlotsTest, FilesTravelWithTheirTagTextsAndBecomeCurrent) {
    const BgmSettingsRecord song = SlotRecord("song.ogg", "Song title");
    ASSERT_TRUE(SetReplacementFromRecord(12, &song));
    EXPECT_EQ(GetCurrentBgmSlot(), kFirstReplacementSlot + 12);
    EXPECT_STREQ(GetReplacementTagText(12), "Song title");
    EXPECT_EQ(SlotId(kFirstReplacementSlot + 12), 12) << "the id stays";

    // From the replacement slot to global slot 1: its tag comes along, slot 1 becomes current, its id stays.
    const char* source = GetReplacementFile(12);
    ASSERT_STREQ(source, "song.ogg");
    ASSERT_TRUE(CopySlotFile(kSlotKindGlobal1, source, nullptr, 0));
    EXPECT_STREQ(GetSlotFile(kSlotKindGlobal1, nullptr, false, 0), "song.ogg");
    EXPECT_STREQ(GetSlotTagText(kSlotKindGlobal1, nullptr), "Song title");
    EXPECT_EQ(GetCurrentBgmSlot(), 1);
    EXPECT_EQ(GetCurrentBgmFile(), SlotFile(1));
    EXPECT_EQ(GetGlobalSlot1BgmId(), 103);

    // To a robot's theme (robot 5: theme 5, slot 6) and to a weapon (robot 3's weapon 0: weapon 6, number 4,
    // slot 165); a copy onto the slot itself changes nothing.
    ASSERT_TRUE(CopySlotFile(3, SlotFile(1), Ref(5), 0));
    EXPECT_STREQ(SlotTag(6), "Song title");
    ASSERT_TRUE(CopyWeaponSlotFile(Weapon(3, 0), SlotFile(6)));
    EXPECT_STREQ(GetWeaponSlotFile(Weapon(3, 0), false), "song.ogg");
    EXPECT_STREQ(SlotTag(165), "Song title");
    ASSERT_TRUE(CopySlotFile(kSlotKindNumber, SlotFile(165), nullptr, 165));
    EXPECT_STREQ(SlotFile(165), "song.ogg");
    EXPECT_STREQ(SlotTag(165), "Song title");

    // A text from outside the slots comes without a tag; an empty one is refused.
    ASSERT_TRUE(CopySlotFile(kSlotKindGlobal0, "loose.mp3", nullptr, 0));
    EXPECT_STREQ(SlotFile(0), "loose.mp3");
    EXPECT_STREQ(SlotTag(0), "");
    EXPECT_FALSE(CopySlotFile(kSlotKindGlobal0, "", nullptr, 0));
    EXPECT_FALSE(CopySlotFile(kSlotKindGlobal0, nullptr, nullptr, 0));
    EXPECT_STREQ(SlotFile(0), "loose.mp3");

    // Every write empties the whole entry first: a shorter name leaves nothing of the longer one behind.
    const BgmSettingsRecord shorter = SlotRecord("a.ogg", "A");
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindNumber, &shorter, nullptr, 0));
    EXPECT_EQ(std::memcmp(SlotFile(0), "a.ogg\0\0\0\0\0", 10), 0);
    EXPECT_EQ(std::memcmp(SlotTag(0), "A\0\0", 3), 0);

    // Clearing takes the file and the tag.
    EXPECT_TRUE(ClearSlotFile(kSlotKindGlobal1, nullptr));
    EXPECT_EQ(GetSlotFile(kSlotKindGlobal1, nullptr, false, 0), nullptr);
    EXPECT_STREQ(SlotTag(1), "");
    EXPECT_FALSE(ClearSlotFile(kSlotKindNumber, nullptr)) << "kind 5 names no slot here";
    EXPECT_TRUE(ClearWeaponSlotFile(Weapon(3, 0)));
    EXPECT_EQ(GetWeaponSlotTagText(Weapon(3, 0))[0], '\0');
}

TEST_F(BgmSlotsTest, RecordsThatCannotBeSlotFilesAreRefused) {
    BgmSettingsRecord unterminated{};
    std::memset(unterminated.path, 'x', sizeof unterminated.path);
    EXPECT_FALSE(SetSlotFromRecord(kSlotKindGlobal0, &unterminated, nullptr, 0));
    const BgmSettingsRecord empty = SlotRecord("", "Title");
    EXPECT_FALSE(SetReplacementFromRecord(3, &empty));
    EXPECT_FALSE(SetSlotFromRecord(kSlotKindGlobal0, nullptr, nullptr, 0));
    EXPECT_EQ(SlotFile(0)[0], '\0');
    // A title of 512 bytes without terminator keeps its last byte for one.
    BgmSettingsRecord longTitle = SlotRecord("t.ogg", "");
    std::memset(longTitle.tag, 't', sizeof longTitle.tag);
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindGlobal0, &longTitle, nullptr, 0));
    EXPECT_EQ(std::strlen(SlotTag(0)), 511u);
}

TEST_F(BgmSlotsTest, ClearBgmReplacementTouchesOnlyItsOwnSlot) {
    const BgmSettingsRecord song = SlotRecord("song.ogg", "Song");
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindNumber, &song, nullptr, 5));
    ASSERT_TRUE(SetReplacementFromRecord(5, &song));
    ClearBgmReplacement(5, 40);
    EXPECT_EQ(SlotFile(897)[0], '\0');
    EXPECT_EQ(SlotId(897), 40);
    EXPECT_STREQ(SlotFile(5), "song.ogg") << "robot theme slot 5 keeps its file";
    EXPECT_FALSE(HasCurrentBgmFile());

    // Replacement numbers outside 0..169 have no slot; nothing is written and reads give none.
    const int32_t last = SlotId(1061);
    ClearBgmReplacement(170, 7);
    ClearBgmReplacement(-1, 7);
    EXPECT_EQ(SlotId(1061), last);
    EXPECT_EQ(GetReplacementBgmId(170), -1);
    EXPECT_EQ(GetReplacementFile(-1), nullptr);
    EXPECT_FALSE(SetReplacementFromRecord(170, &song));
    EXPECT_EQ(GetReplacementTagText(130), SlotTag(1022));
    EXPECT_EQ(GetReplacementTagText(131), nullptr);
    const char* file = "x";
    int32_t id = 0;
    ResolveBgmAssignment(200, &file, &id);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(id, 200);

    ResetBgmReplacements();
    EXPECT_EQ(SlotId(897), 5);
    EXPECT_EQ(GetReplacementFile(5), nullptr);
}

// Theme numbers 0 and above 1060 and weapon numbers 0 and above 900 have no slot: reads give none, writes nothing.
TEST_F(BgmSlotsTest, NumbersWithoutASlot) {
    RobotDefinition robot{};
    const RobotDefinition* ref = &robot;
    const BgmSettingsRecord song = SlotRecord("song.ogg", "Song");
    const struct {
        int16_t theme;
        int32_t slot;
    } themes[] = {{0, -1}, {1061, -1}, {-3, -1}, {1060, 1061}, {1, 2}};
    for (const auto& c : themes) {
        SCOPED_TRACE(c.theme);
        ResetBgmSettings();
        robot.bgmNumber = c.theme;
        EXPECT_EQ(GetRobotThemeSlot(&robot), c.slot);
        EXPECT_EQ(GetRobotThemeSlot(&ref), c.slot);
        SetRobotThemeBgmId(&ref, 77);
        EXPECT_EQ(GetRobotThemeBgmId(&robot), c.slot < 0 ? -1 : 77);
        EXPECT_EQ(SetSlotFromRecord(3, &song, &ref, 0), c.slot >= 0);
        EXPECT_EQ(CopySlotFile(4, "song.ogg", &ref, 0), c.slot >= 0);
        EXPECT_EQ(GetSlotFile(2, &ref, true, 0) != nullptr, c.slot >= 0);
        EXPECT_EQ(GetSlotTagText(3, &ref) != nullptr, c.slot >= 0);
        // Global slot 1 (theme 0's number + 1) is left alone.
        EXPECT_EQ(SlotId(1), 103);
        EXPECT_EQ(SlotFile(1)[0], '\0');
    }
    const RobotDefinition* none = nullptr;
    EXPECT_EQ(GetSlotFile(3, &none, false, 0), nullptr);
    EXPECT_EQ(GetSlotFile(3, nullptr, false, 0), nullptr);
    EXPECT_FALSE(ClearSlotFile(2, nullptr));
    EXPECT_EQ(GetRobotThemeBgmId(static_cast<const RobotDefinition*>(nullptr)), -1);

    WeaponRecord weapon{};
    const struct {
        int16_t number;
        int32_t slot;
    } numbers[] = {{0, -1}, {901, -1}, {-5, -1}, {900, 1061}, {730, 891}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.number);
        ResetBgmSettings();
        weapon.bgmNumber = c.number;
        const int32_t before = SlotId(1061);
        EXPECT_EQ(GetWeaponBgmSlot(&weapon), c.slot);
        SetWeaponBgmId(&weapon, 77);
        EXPECT_EQ(GetWeaponBgmId(&weapon), c.slot < 0 ? -1 : 77);
        if (c.slot < 0) {
            EXPECT_EQ(SlotId(1061), before);
        }
        EXPECT_EQ(SetWeaponSlotFromRecord(&weapon, &song), c.slot >= 0);
        EXPECT_EQ(GetWeaponSlotFile(&weapon, false) != nullptr, c.slot >= 0);
        EXPECT_EQ(CopyWeaponSlotFile(&weapon, "song.ogg"), c.slot >= 0);
        EXPECT_EQ(ClearWeaponSlotFile(&weapon), c.slot >= 0);
        EXPECT_EQ(GetWeaponSlotTagText(&weapon) != nullptr, c.slot >= 0);
    }
    weapon.defaultBgm = 200;
    EXPECT_EQ(GetWeaponDefaultBgmId(&weapon), 200);
    EXPECT_EQ(GetWeaponDefaultBgmId(nullptr), -1);

    // Explicit slot numbers outside 0..1061.
    for (int32_t slot : {-1, 1062, 5000}) {
        EXPECT_FALSE(SetSlotFromRecord(kSlotKindNumber, &song, nullptr, slot)) << slot;
        EXPECT_EQ(GetSlotFile(kSlotKindNumber, nullptr, true, slot), nullptr) << slot;
        EXPECT_EQ(SelectSlotFile(slot), nullptr) << slot;
        EXPECT_EQ(GetBgmAssignmentSlot(slot), -1) << slot;
    }
}

TEST_F(BgmSlotsTest, SelectingAnEmptySlotLeavesNoCurrentFile) {
    const BgmSettingsRecord song = SlotRecord("song.ogg", "Song");
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindNumber, &song, nullptr, 300));
    ClearCurrentBgmFile();
    EXPECT_STREQ(SelectSlotFile(300), "song.ogg");
    EXPECT_EQ(GetCurrentBgmSlot(), 300);
    EXPECT_EQ(SelectSlotFile(301), nullptr);
    EXPECT_FALSE(HasCurrentBgmFile());
    EXPECT_EQ(GetCurrentBgmSlot(), -1);
    EXPECT_EQ(GetCurrentBgmFile(), nullptr);

    // A getter without the select flag leaves the current file as it is; with it, it clears it first.
    EXPECT_STREQ(SelectSlotFile(300), "song.ogg");
    EXPECT_EQ(GetSlotFile(kSlotKindGlobal0, nullptr, false, 0), nullptr);
    EXPECT_EQ(GetCurrentBgmSlot(), 300);
    EXPECT_EQ(GetSlotFile(kSlotKindGlobal0, nullptr, true, 0), nullptr);
    EXPECT_EQ(GetCurrentBgmSlot(), -1);
    EXPECT_STREQ(GetSlotFile(kSlotKindNumber, nullptr, true, 300), "song.ogg");
    EXPECT_EQ(GetCurrentBgmSlot(), 300);
    ClearCurrentBgmFile();
    EXPECT_FALSE(HasCurrentBgmFile());
}

TEST_F(BgmSlotsTest, GlobalSlots) {
    SetGlobalSlot0BgmId(131);
    SetGlobalSlot1BgmId(-2);
    EXPECT_EQ(GetGlobalSlot0BgmId(), 131);
    EXPECT_EQ(GetGlobalSlot1BgmId(), -2) << "ids are signed";
    const BgmSettingsRecord song = SlotRecord("song.ogg", "Song");
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindGlobal0, &song, nullptr, 0));
    ResetGlobalSlots();
    EXPECT_EQ(GetGlobalSlot0BgmId(), 123);
    EXPECT_EQ(GetGlobalSlot1BgmId(), 103);
    EXPECT_EQ(GetSlotFile(kSlotKindGlobal0, nullptr, false, 0), nullptr);
}

TEST_F(BgmSlotsTest, DefaultsSkipThemelessRobotsAndKeepTags) {
    // Robot 0 has no theme: its weapons (numbers 601 and 602) are left as they are.
    SetWeaponBgmId(Weapon(0, 1), 99);
    const BgmSettingsRecord song = SlotRecord("song.ogg", "Song");
    ASSERT_TRUE(SetSlotFromRecord(2, &song, Ref(7), 0));  // theme 7, slot 8
    SetRobotThemeBgmId(Ref(7), 120);
    ApplyDefaultRobotBgm();
    EXPECT_EQ(SlotId(762), 99);
    EXPECT_EQ(SlotId(8), 7);
    EXPECT_EQ(SlotFile(8)[0], '\0');
    EXPECT_STREQ(SlotTag(8), "Song") << "the tag text stays";
}

// With content variant 1 the defaults are remapped to alternates: robot 2 (theme 2, slot 3) plays 70 in place of 2;
// robot 12's default has no alternate; the fixed reassignments follow (robot 11, 0x03000802, weapons 7 and 8: 6).
TEST_F(BgmSlotsTest, ContentVariant1RemapsTheDefaults) {
    GetPlatformInfo().contentVariant = 1;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ApplyDefaultRobotBgm();
        EXPECT_EQ(SlotId(2), 69);
        EXPECT_EQ(SlotId(3), 70);
        EXPECT_EQ(SlotId(12), 93);
        EXPECT_EQ(SlotId(13), 12);
        ASSERT_EQ(Robot(11)->robotId, ck::kDemoBgm6RobotId);
        EXPECT_EQ(GetWeaponBgmId(Weapon(11, 7)), 6);
        EXPECT_EQ(GetWeaponBgmId(Weapon(11, 8)), 6);
        EXPECT_EQ(GetRobotThemeBgmId(FindRobotMasterRecord(0x15D00017)), 57);
    }
    GetPlatformInfo().contentVariant = 0;
    ApplyDefaultRobotBgm();
    EXPECT_EQ(SlotId(3), 2);
    EXPECT_EQ(SlotId(12), 11);
}

TEST_F(BgmSlotsTest, SameTextComparesBytes) {
    EXPECT_TRUE(SameText("song.ogg", "song.ogg"));
    EXPECT_FALSE(SameText("song.ogg", "Song.ogg"));
    EXPECT_FALSE(SameText("song", "song.ogg"));
    EXPECT_TRUE(SameText(nullptr, nullptr));
    EXPECT_FALSE(SameText("", nullptr));
}

TEST_F(BgmSlotsTest, ResetBgmSettingsEmptiesTheLibrary) {
    BgmSettings& library = GetBgmSettings();
    library.records[3] = SlotRecord("song.ogg", "Song");
    library.values[kUserMusicRecordCountValue] = 4;
    ResetBgmSettings();
    EXPECT_EQ(library.values[kUserMusicRecordCountValue], 0u);
    EXPECT_EQ(library.records[3].path[0], '\0');
    EXPECT_EQ(UserMusicVolume(library.records[3]), 5);
    EXPECT_EQ(FindUserMusicRecord("song.ogg"), nullptr);
}

}  // namespace
