// The battle BGM choice over hand-made units: the fixed assignment list, the forced BGM, the priority rule and the
// side rule, what the choice hands to the event layer's request; the list of offered BGMs and a unit's unlocks.
#include "app/progress/battle_bgm.h"

#include "app/progress/game_progress.h"
#include "app/settings/map_services.h"
#include "battle/prep/battle_prep.h"
#include "contentkit/bgm_table_writer.h"
#include "data/coordinator.h"
#include "data/records/data_model_state.h"
#include "data/records/group_record.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_settings.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "script/script_music.h"
#include "support/bgm_sound_fixture.h"
#include "support/bgm_table_fixture.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vela::mt::Coordinator;

// Both literals lie above the int32_t maximum, so they are written unsigned and cast to the signed
// type that pilotId and the assignment rows use. The rows compare against these same constants.
constexpr int32_t kPilotA = static_cast<int32_t>(0x80A0001Au);
constexpr int32_t kPilotD = static_cast<int32_t>(0x80B0001Au);

// A unit with a pilot, a robot with a theme number and five weapon slots (slot k has BGM number 10 + k), and a group
// record with the BGM priority.
struct BgmUnit {
    Coordinator unit{};
    RobotDefinition definition{};
    RobotData data{};
    WeaponTable table{};
    std::array<WeaponRecord, 5> weapons{};
    RobotObject robot{};
    PilotDefinition pilotDefinition{};
    PilotObject pilot{};
    RobotGroupRecord group{};
    rask::mt::TagDun squad;

    // Wires the unit by address: the table points into weapons, the robot at definition, data and
    // table, and the unit at robot, pilot and group. A test can therefore change a definition,
    // weapon or priority after construction and the unit sees it without being rebuilt.
    BgmUnit(int32_t pilotId, uint8_t priority, int16_t theme) {
        definition.bgmNumber = theme;
        for (std::size_t k = 0; k < weapons.size(); ++k) {
            weapons[k].basePower = 1000;
            // Theme 1 gives weapon numbers 10 to 14 and theme 2 gives 30 to 34, so two units built
            // with these themes never share a weapon slot and their BGM ids can be set
            // independently.
            weapons[k].bgmNumber = static_cast<int16_t>(10 + k + (theme == 2 ? 20 : 0));
            table.weapons[k] = &weapons[k];
        }
        robot = RobotObject{&definition, &data, &table};
        unit.robot = &robot;
        pilotDefinition.pilotId = pilotId;
        pilot = PilotObject{&pilotDefinition, nullptr};
        unit.pilot = &pilot;
        group.bgmPriority = priority;
        unit.SetGroupRecord(&group);
    }
    // A copy's pointers would still lead to the members of the original unit, so copying is ruled
    // out.
    BgmUnit(const BgmUnit&) = delete;
    BgmUnit& operator=(const BgmUnit&) = delete;
    ~BgmUnit() { squad.Clear(); }

    // Returns the address of the robot's definition pointer, not the definition itself, because
    // that is what the theme slot functions take. The result points into this object and is valid
    // only while it lives.
    const RobotDefinition* const* Theme() const { return robot.definition != nullptr ? &robot.definition : nullptr; }
    // The constructor sets no owner, so the side rule finds no side 2 until a test calls this. The
    // squad belongs to this object and is cleared in the destructor.
    void OnSide(uint8_t side) {
        squad.State().side = side;
        unit.owner = &squad;
    }
};

// Uses one name for both path and tag. The record starts zeroed and at most size - 1 bytes are
// copied, so a name that is too long is cut but stays terminated.
BgmSettingsRecord FileRecord(const char* name) {
    BgmSettingsRecord record{};
    std::strncpy(record.path, name, sizeof record.path - 1);
    std::strncpy(record.tag, name, sizeof record.tag - 1);
    return record;
}

class BattleBgmTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the slot ids are set further down, since a reset afterwards would put
        // the default ids back.
        ResetBgmSettings();
        GetGameProgress().options[1] = 0;  // 660
        GetGameProgress().options[2] = 0;  // 661
        GetGameProgress().options[13] = 0;  // 672
        GetScriptMusicState() = {};
        GetSystemProgress() = SystemProgress{};
        GetDataModelState().gameStateFlags = 0;
        GetBattlePrepState().Reset(kBattlePrepAllParts);
        // Theme slots: A's robot theme 1 holds 20, D's theme 2 holds 30; weapon slot values 40 + k for A's and
        // 50 + k for D's.
        SetRobotThemeBgmId(a.Theme(), 20);
        SetRobotThemeBgmId(d.Theme(), 30);
        // Each slot gets its own id so that a result names its source: 43 can only be A's weapon
        // 3, 52 only D's weapon 2, and 20 or 30 one of the two themes.
        for (int k = 0; k < 5; ++k) {
            SetWeaponBgmId(&a.weapons[static_cast<std::size_t>(k)], 40 + k);
            SetWeaponBgmId(&d.weapons[static_cast<std::size_t>(k)], 50 + k);
        }
    }
    // The state touched here is global and outlives the test. The battle preparation in particular
    // may hold pointers to a.unit and d.unit, which are destroyed with the fixture right after
    // this.
    void TearDown() override {
        ResetBgmSettings();
        GetScriptMusicState() = {};
        GetSystemProgress() = SystemProgress{};
        GetBattlePrepState().Reset(kBattlePrepAllParts);
        testsupport::ResetMasterData();
        ClearBgmTable();
    }

    // Passes a test's own rows instead of the shipped list, which is used when the last argument
    // is left out. A weapon index of -1 means that the unit uses no weapon.
    static int32_t Find(const std::vector<BattleBgmAssignment>& rows, const BgmUnit& attacker, int32_t aw,
                        const BgmUnit& other, int32_t ow) {
        return FindAssignedBattleBgm(&attacker.unit, aw, &other.unit, ow, rows);
    }

    // Both start with priority 1. It must not be 0 here, because a pilot row then gives the robot
    // theme instead of the row's own BGM.
    BgmUnit a{kPilotA, 1, 1};
    BgmUnit d{kPilotD, 1, 2};
};

TEST_F(BattleBgmTest, TheShippedListGivesTheFamilyBgm75) {
    const uint32_t pilots[26] = {
        0xC940001A, 0xC940011A, 0xC940021A, 0xC940031A, 0xC940041A, 0xC940051A, 0xC940061A, 0xC940071A, 0xC940081A,
        0xC940091A, 0xC9400A1A, 0xC9400B1A, 0xC9400C1A, 0xC9400D1A, 0xC9400E1A, 0xC9400F1A, 0xC940101A, 0xC940111A,
        0xC940121A, 0xC940131A, 0xC940141A, 0xC940151A, 0xC940161A, 0xC940171A, 0xC940181A, 0xC940331A,
    };
    const std::span<const BattleBgmAssignment> rows = GetBattleBgmAssignments();
    // Stops the test before the indexing below could run past the span. The 27 rows are 26 pilots
    // and the end row of kind -1.
    ASSERT_EQ(rows.size(), 27u);
    for (std::size_t k = 0; k < 26; ++k) {
        EXPECT_EQ(rows[k].kind, 0) << k;
        EXPECT_EQ(static_cast<uint32_t>(rows[k].pilotId), pilots[k]) << k;
        EXPECT_EQ(rows[k].weaponIndex, -1) << k;
        EXPECT_EQ(rows[k].bgmId, 75) << k;
    }
    EXPECT_EQ(rows[26].kind, -1);

    EXPECT_EQ(FindAssignedBattleBgm(&a.unit, -1, &d.unit, -1), -1) << "pilots not on the list";
    // Changing the definition is enough, as the pilot object points to it. The attacker is still
    // not on the list, so a result of 75 can only come from the defender's pilot.
    d.pilotDefinition.pilotId = static_cast<int32_t>(0xC940331Au);
    EXPECT_EQ(FindAssignedBattleBgm(&a.unit, -1, &d.unit, 2), 75) << "the defender's row, any weapon";
}

TEST_F(BattleBgmTest, TheForcedBgmWinsUnlessOption661IsSet) {
    // The fields are kind, pilot id, weapon index and BGM id, and a row of kind -1 ends the list.
    // The kind 3 row stands first, so 61 appears only when that row has been passed over.
    const std::vector<BattleBgmAssignment> rows = {{3, kPilotA, -1, 60}, {0, kPilotA, -1, 61}, {-1, 0, 0, 0}};
    GetScriptMusicState().highPriorityBattleBgm = 77;
    EXPECT_EQ(Find(rows, a, -1, d, -1), 77);
    // The option switches off two things at once: the forced 77 and the kind 3 row with 60. The
    // search then goes on to the kind 0 row and returns 61.
    GetGameProgress().options[2] = 1;
    EXPECT_EQ(Find(rows, a, -1, d, -1), 61) << "forced BGM ignored, the robot row skipped";
    GetGameProgress().options[2] = 0;
    GetScriptMusicState().highPriorityBattleBgm = -1;
    EXPECT_EQ(Find(rows, a, -1, d, -1), 60) << "no forced BGM: the robot row";
    // Taking the robot away affects the kind 0 row as well, although that row matches by pilot, so
    // the result is -1 and not 61.
    a.unit.robot = nullptr;
    EXPECT_EQ(Find(rows, a, -1, d, -1), -1) << "neither row applies to a unit without robot";
}

TEST_F(BattleBgmTest, PilotRowsWithAndWithoutWeapon) {
    // With rows for weapon 3 and then for no particular weapon, the attacker's weapon decides.
    // Weapon 4 fails the first row and takes 71 from the second; weapon 3 matches and gives its
    // slot's 40 + 3 = 43, not the row's 70; -1 stops at the weapon row, so the 71 behind it is
    // never reached. The index 0x10003 has 3 in its low 16 bits and matches weapon 3.
    const struct {
        std::vector<BattleBgmAssignment> rows;
        int32_t attackerWeapon;
        int32_t expected;
        const char* what;
    } cases[] = {
        {{{0, kPilotA, 3, 70}, {0, kPilotA, -1, 71}, {-1, 0, 0, 0}}, 4, 71, "weapon 3 row skipped for weapon 4"},
        {{{0, kPilotA, 3, 70}, {0, kPilotA, -1, 71}, {-1, 0, 0, 0}}, -1, -1, "no weapon in use ends the search"},
        {{{0, kPilotA, 3, 70}, {0, kPilotA, -1, 71}, {-1, 0, 0, 0}}, 3, 43, "the weapon's own slot value"},
        {{{0, kPilotA, 0x10003, 70}, {-1, 0, 0, 0}}, 3, 43, "weapon indexes compared as 16-bit values"},
        {{{1, kPilotA, 3, 70}, {0, kPilotA, -1, 71}, {-1, 0, 0, 0}}, 3, 71, "kind 1 has no weapon rows"},
        {{{0, kPilotD, -1, 72}, {-1, 0, 0, 0}}, 3, 72, "a row of the defender's pilot"},
        {{{0, kPilotA, -1, 71}, {0, kPilotA, -1, 73}, {-1, 0, 0, 0}}, -1, 71, "the first row decides"},
        {{{-1, 0, 0, 0}, {0, kPilotA, -1, 71}}, -1, -1, "nothing after the end row"},
    };
    // The defender uses weapon 2 throughout, which no row names, so a weapon match can come only
    // from the attacker.
    for (const auto& c : cases) EXPECT_EQ(Find(c.rows, a, c.attackerWeapon, d, 2), c.expected) << c.what;
}

TEST_F(BattleBgmTest, APilotRowWithoutPriorityPlaysTheRobotThemeAndTakesItsFile) {
    const std::vector<BattleBgmAssignment> rows = {{0, kPilotA, -1, 71}, {-1, 0, 0, 0}};
    const BgmSettingsRecord song = FileRecord("theme.ogg");
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindRobot, &song, a.Theme(), -1));
    // Setting a slot from a record also makes its file the current one. Without this clear, the
    // checks below would pass even if the search handed on nothing.
    ClearCurrentBgmFile();
    // Priority 0 turns the row's 71 into the attacker's robot theme, 20.
    a.group.bgmPriority = 0;
    EXPECT_EQ(Find(rows, a, -1, d, -1), 20);
    ASSERT_TRUE(HasCurrentBgmFile());
    EXPECT_STREQ(GetCurrentBgmFile(), "theme.ogg");
    EXPECT_EQ(GetCurrentBgmSlot(), 2) << "theme 1 is slot 2";

    // A weapon row hands on the weapon's file the same way.
    const std::vector<BattleBgmAssignment> weaponRows = {{0, kPilotA, 4, 70}, {-1, 0, 0, 0}};
    const BgmSettingsRecord shot = FileRecord("shot.ogg");
    ASSERT_TRUE(SetWeaponSlotFromRecord(&a.weapons[4], &shot));
    ClearCurrentBgmFile();
    // The priority is still 0 here, yet the weapon row gives the weapon's own 40 + 4 = 44:
    // priority 0 redirects only rows without a weapon.
    EXPECT_EQ(Find(weaponRows, a, 4, d, -1), 44);
    EXPECT_STREQ(GetCurrentBgmFile(), "shot.ogg");
    // Weapon 4 has BGM number 10 + 4 = 14, and weapon slots start 161 above the number, which
    // makes slot 175. A robot theme is offset by 1 instead, hence slot 2 for theme 1.
    EXPECT_EQ(GetCurrentBgmSlot(), 14 + 161);
}

TEST_F(BattleBgmTest, TheSideRuleByOption672) {
    // The kind 2 row names no pilot and carries no BGM of its own. It stands before the pilot row,
    // so 71 shows that it was passed over, and other ids show that it decided.
    const std::vector<BattleBgmAssignment> rows = {{2, 0, 0, 0}, {0, kPilotA, -1, 71}, {-1, 0, 0, 0}};
    EXPECT_EQ(Find(rows, a, -1, d, -1), 71) << "not side 2: the rule is skipped";
    a.OnSide(2);
    GetGameProgress().defaultBattleBgm = 99;
    const BgmSettingsRecord song = FileRecord("side.ogg");
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindGlobal0, &song, nullptr, -1));
    ClearCurrentBgmFile();
    EXPECT_EQ(Find(rows, a, -1, d, -1), 99) << "mode 0: the default battle BGM";
    EXPECT_EQ(GetCurrentBgmSlot(), 0) << "and global slot 0's file";

    GetGameProgress().options[13] = 1;
    SetGlobalSlot1BgmId(64);
    EXPECT_EQ(Find(rows, a, -1, d, -1), 64) << "mode 1: the player side's BGM";

    // 5 stands for a value other than 0 and 1. The two priorities are then compared and the
    // smaller one wins, so D with 1 beats A with 3.
    GetGameProgress().options[13] = 5;
    a.group.bgmPriority = 3;
    d.group.bgmPriority = 1;
    EXPECT_EQ(Find(rows, a, -1, d, 2), 52) << "other modes: the defender's weapon, its priority is smaller";
    EXPECT_EQ(Find(rows, a, -1, d, -1), 30) << "its robot theme without a weapon";
    // Now 3 against 3. The attacker wins a tie and uses weapon 1, giving 40 + 1 = 41 and not the
    // defender's 52.
    d.group.bgmPriority = 3;
    EXPECT_EQ(Find(rows, a, 1, d, 2), 41) << "a tie: the attacker";
}

// Tests the whole request instead of the list search: units go in through the battle preparation,
// and the result is read from the sound cues that were queued. Setup and teardown are inherited,
// so the slot ids 20, 30, 40 + k and 50 + k hold here too.
class RequestBattleBgmTest : public BattleBgmTest {
protected:
    // The attacker and defender as the battle preparation holds them.
    void Prepare(BgmUnit* attacker, int32_t aw, BgmUnit* defender, int32_t dw) {
        // Fills only the first place on each side. The preparation keeps pointers to the units, so
        // priorities changed after this call still count in the next request.
        BattlePrepData& prep = GetBattlePrepState().Data();
        prep.attacker.units[0] = attacker != nullptr ? &attacker->unit : nullptr;
        prep.attacker.weaponIndex[0] = aw;
        prep.defender.units[0] = defender != nullptr ? &defender->unit : nullptr;
        prep.defender.weaponIndex[0] = dw;
    }
    static int32_t Played() {
        // The newest cue is last, so this reads the latest request's result, or -1 if nothing was
        // queued. Where a test compares several requests in turn, neighbouring expected ids
        // differ, so an old cue can't pass for a new one.
        const std::vector<int32_t> cues = testsupport::BgmOnCues::QueuedCues();
        return cues.empty() ? -1 : cues.back();
    }
    testsupport::BgmOnCues sound_{kBgmRowCount};
};

TEST_F(RequestBattleBgmTest, PrioritiesDecideWithOption660) {
    // With the option set, a priority of 0 takes part in the comparison like any other value. In
    // the last case 0 beats 5, and the attacker, having no weapon, plays its theme 20.
    GetGameProgress().options[1] = 1;
    const struct {
        uint8_t attackerPriority, defenderPriority;
        int32_t aw, dw;
        int32_t expected;
        const char* what;
    } cases[] = {
        {2, 1, -1, -1, 30, "the defender's robot theme"},
        {2, 1, 1, 3, 53, "the defender's weapon"},
        {1, 1, 1, 3, 41, "a tie: the attacker's weapon"},
        {0, 5, -1, 3, 20, "0 is the smallest value"},
    };
    for (const auto& c : cases) {
        a.group.bgmPriority = c.attackerPriority;
        d.group.bgmPriority = c.defenderPriority;
        Prepare(&a, c.aw, &d, c.dw);
        RequestBattleBgm();
        EXPECT_EQ(Played(), c.expected) << c.what;
    }
}

TEST_F(RequestBattleBgmTest, WithoutAssignmentSlotsTheRecordsDefaultBytesPlay) {
    GetGameProgress().options[1] = 1;
    // Number 0 leads to no slot, so the 20 set for theme 1 in the setup no longer applies and the
    // definition's own default byte is used. The weapon below works the same way.
    a.definition.bgmNumber = 0;  // no theme slot
    a.definition.defaultBgm = 17;
    a.weapons[2].bgmNumber = 0;  // no weapon slot
    a.weapons[2].defaultBgm = 18;
    Prepare(&a, -1, &d, -1);
    // 1 against 2 makes the attacker the chosen unit, so its defaults are the ones under test.
    a.group.bgmPriority = 1;
    d.group.bgmPriority = 2;
    RequestBattleBgm();
    EXPECT_EQ(Played(), 17);
    Prepare(&a, 2, &d, -1);
    RequestBattleBgm();
    EXPECT_EQ(Played(), 18);
}

TEST_F(RequestBattleBgmTest, ThePlayerSideTheStageAndTheLoneAttacker) {
    // Option 660 clear and one priority 0: the player side's BGM, global slot 1 (103 after a reset).
    a.group.bgmPriority = 0;
    Prepare(&a, 1, &d, 3);
    RequestBattleBgm();
    EXPECT_EQ(Played(), 103);
    // Both priorities set: the priority rule even without the option.
    a.group.bgmPriority = 4;
    d.group.bgmPriority = 2;
    RequestBattleBgm();
    EXPECT_EQ(Played(), 53);
    // No defender: the attacker against itself.
    Prepare(&a, 1, nullptr, 3);
    RequestBattleBgm();
    EXPECT_EQ(Played(), 41);
    // Units' own BGM refused: the stage's BGM.
    GetScriptMusicState().stageMapBgm = 12;
    // The same units stay prepared, so only this flag bit turns the result from 41 to the stage's
    // 12.
    GetDataModelState().gameStateFlags = 1u << 14;
    RequestBattleBgm();
    EXPECT_EQ(Played(), 12);
}

TEST_F(RequestBattleBgmTest, TheChosenUserFileIsHandedOnAndAStaleOneCleared) {
    const BgmSettingsRecord song = FileRecord("stale.ogg");
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindGlobal0, &song, nullptr, -1));
    // Confirms the starting point: the slot call alone has made the file current, so the later
    // check that it is gone really shows the request clearing it.
    ASSERT_TRUE(HasCurrentBgmFile());
    GetGameProgress().options[1] = 1;
    Prepare(&a, -1, &d, -1);
    RequestBattleBgm();
    EXPECT_EQ(Played(), 20);
    EXPECT_FALSE(HasCurrentBgmFile()) << "the attacker's theme has no file";

    const BgmSettingsRecord theme = FileRecord("mine.ogg");
    ASSERT_TRUE(SetSlotFromRecord(kSlotKindRobot, &theme, a.Theme(), -1));
    RequestBattleBgm();
    EXPECT_EQ(GetCurrentBgmSlot(), 2) << "the theme's slot goes with the request";
    const std::vector<testsupport::QueuedBgmPlay> plays = testsupport::QueuedBgmPlays();
    // Needed before back(), which is undefined on an empty vector.
    ASSERT_FALSE(plays.empty());
    EXPECT_NE(plays.back().path.find("mine.ogg"), std::string::npos) << "the player's file plays: " << plays.back().path;
}

class CollectBgmIdsTest : public testing::Test {
protected:
    void SetUp() override { GetSystemProgress() = SystemProgress{}; }
    void TearDown() override {
        GetSystemProgress() = SystemProgress{};
        ClearBgmTable();
    }
    // The demo table with every row never listed but the given ones (kind byte, kind-2 flag).
    static void UseRows(std::initializer_list<std::array<int, 3>> rows) {
        // Starting from the demo table keeps its row count and other fields. Each row is then set
        // to kind 0, so a listed id must come from the given rows, whose first number is the row
        // index.
        std::vector<contentkit::BgmTableSourceRow> table = contentkit::DemoBgmTable();
        for (contentkit::BgmTableSourceRow& row : table) {
            row.kind = 0x00;
            row.kind2 = 0;
        }
        for (const std::array<int, 3>& r : rows) {
            table[static_cast<std::size_t>(r[0])].kind = static_cast<uint8_t>(r[1]);
            table[static_cast<std::size_t>(r[0])].kind2 = static_cast<uint8_t>(r[2]);
        }
        // An ASSERT returns from the function it stands in, which is why this helper returns void.
        ASSERT_TRUE(testsupport::UseBgmTable(table));
    }
    static std::vector<int> Collect(int32_t kind, std::size_t capacity = kBgmListCapacity) {
        // The 0x77 filler differs from the end mark 0xFF, so finding 0xFF at position n shows that
        // the call wrote it. The mark takes one byte, so a capacity of 3 holds two ids, and the
        // capacity must be at least 1.
        std::vector<uint8_t> out(capacity, 0x77);
        const int32_t n = CollectBgmIds(out, kind);
        std::vector<int> ids(out.begin(), out.begin() + n);
        EXPECT_EQ(out[static_cast<std::size_t>(n)], 0xFF);
        return ids;
    }
};

TEST_F(CollectBgmIdsTest, KindsCategoriesAndUnlockRules) {
    // Row 69 is an alternate row (of row 1): never offered while the content variant is 0.
    UseRows({{0, 0x12, 0}, {1, 0x11, 1}, {2, 0x11, 0}, {3, 0x13, 0}, {4, 0x02, 1}, {5, 0x10, 1}, {6, 0x01, 1},
             {69, 0x12, 1}, {130, 0x12, 0}});
    // Rows 1, 2 and 6 have low digit 1, which needs an unlock. Row 2 is left locked and so appears
    // in none of the lists.
    UnlockBgm(1);
    UnlockBgm(6);
    // The expected lists follow from the kind byte. Low digit 2 is offered freely, 1 after an
    // unlock, 3 with the switch on, 0 never. Kind 0 also asks for high digit 1, which drops rows 4
    // and 6; kind 1 does not. Kind 2 asks for the kind-2 flag instead, leaving 1, 4 and 6. Kind 7
    // gives the same list as kind 0.
    const struct {
        int32_t kind;
        bool unlockSwitch;
        std::vector<int> expected;
    } cases[] = {
        {0, false, {0, 1, 130}},      {0, true, {0, 1, 3, 130}},       {1, false, {0, 1, 4, 6, 130}},
        {1, true, {0, 1, 3, 4, 6, 130}}, {2, false, {1, 4, 6}},         {7, false, {0, 1, 130}},
    };
    for (const auto& c : cases) {
        GetSystemProgress().bgmUnlockSwitch = c.unlockSwitch ? 1 : 0;
        EXPECT_EQ(Collect(c.kind), c.expected) << c.kind << " " << c.unlockSwitch;
    }
}

TEST_F(CollectBgmIdsTest, AnEmptyListAndAShortBuffer) {
    UseRows({});
    std::vector<uint8_t> out(4, 0x77);
    EXPECT_EQ(CollectBgmIds(out, 0), 0);
    // The bytes after the end mark keep their filler: the call does not pad the rest of the
    // buffer.
    EXPECT_EQ(out, (std::vector<uint8_t>{0xFF, 0x77, 0x77, 0x77}));

    UseRows({{0, 0x12, 0}, {7, 0x12, 0}, {9, 0x12, 0}});
    EXPECT_EQ(Collect(0, 3), (std::vector<int>{0, 7})) << "two ids and the end mark";
    // An empty buffer has no room even for the end mark, so the call must return 0 without
    // writing.
    std::vector<uint8_t> none;
    EXPECT_EQ(CollectBgmIds(none, 0), 0);
}

TEST_F(BattleBgmTest, AUnitUnlocksItsRobotsBgmWhenItsEntryIsFoundAndItsWeaponsUpTo130) {
    // Must equal the key of the encyclopedia entry loaded further down, as the robot's BGM 12 is
    // unlocked through that match.
    a.definition.robotId = 0x0990001A;
    a.definition.defaultBgm = 12;
    // 130 and 131 sit on either side of the limit: 130 is unlocked, 131 and the 255 below are not.
    // BGM 5 is within the range but is held back by its weapon's base power of 0.
    a.weapons[0].defaultBgm = 130;
    a.weapons[1].defaultBgm = 131;
    a.weapons[2].defaultBgm = 5;
    a.weapons[2].basePower = 0;  // no usable weapon
    a.weapons[3].defaultBgm = 7;
    a.weapons[4].defaultBgm = 255;
    // Scans the full byte range, so an id unlocked by mistake shows up in the comparison as well
    // as a missing one.
    const auto unlocked = [] {
        std::vector<int> ids;
        for (int id = 0; id < 256; ++id) {
            if (IsBgmUnlocked(id) != 0) ids.push_back(id);
        }
        return ids;
    };
    UnlockUnitBgms(&a.unit);
    EXPECT_EQ(unlocked(), (std::vector<int>{7, 130})) << "no entry: weapons only";
    // The robot gets encyclopedia entry 3, as the encyclopedia file gives it.
    testsupport::LoadEncyclopediaIndexes({{static_cast<int32_t>(0xC940001Au), 0}}, {{0x0990001A, 3}});
    // The second call adds 12 and leaves 7 and 130 as they were, so unlocking a unit again is
    // harmless to earlier unlocks.
    UnlockUnitBgms(&a.unit);
    EXPECT_EQ(unlocked(), (std::vector<int>{7, 12, 130}));
    // A null unit has to be accepted; the test would crash here otherwise.
    UnlockUnitBgms(nullptr);
}

}  // namespace
