/*
 * Tests the checks run around add-on content: granting and withdrawing the FirstBenefits units and
 * parts, the message about them, and the announcement of new bonus scenarios. The first fixture
 * calls the grant functions directly against a small scenario table and compares the unit entries
 * that a recording model has logged. The second builds on it with a content folder, prepares a
 * request and calls the runner repeatedly, since its work is spread over several calls. A benefit
 * flag, mirrored in game flag 0, links the two: once it is 1, a new run does not grant again.
 */
#include "script/addons/content_checks.h"
#include "script/addons/content_scan.h"
#include "script/addons/first_benefits.h"
#include "script/addons/playable_notice.h"

#include "app/addons/addon_manager.h"
#include "app/boot/system_message.h"
#include "app/progress/game_progress.h"
#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "contentkit/archive_writer.h"
#include "contentkit/bonus_record_writer.h"
#include "data/providers/bonus_records.h"
#include "script/bonus/bonus_slots.h"
#include "rules/parts/parts_stock.h"
#include "script/entry/unit_entry_executor.h"
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "support/world_fixture.h"
#include "rules/roster/unit_lists.h"
#include "support/addon_fixture.h"
#include "support/data_folder.h"
#include "support/fresh_progress.h"
#include "support/recording_entry_model.h"
#include "support/scenario_table_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pair 1 is robot A with pilot A, pair 2 robot B with pilot B. The digit ending a robot's name is
// the alternative: the robots change with it, the pilots do not.
constexpr int32_t kRobotA0 = 0x31C0001A;
constexpr int32_t kRobotA1 = 0x31C0011A;
constexpr int32_t kRobotB0 = 0x31D0001A;
constexpr int32_t kRobotB1 = 0x31D0011A;
// Bit 31 is set, so the id is negative as an int32_t; an absent id must therefore be recognised by
// comparing with -1, not by its sign.
constexpr int32_t kPilotA = static_cast<int32_t>(0xC970001Au);
constexpr int32_t kPilotB = static_cast<int32_t>(0xC980001Au);

contentkit::ScenarioTableEntry Numbered(const char* id, int place, int number) {
    contentkit::ScenarioTableEntry e = testsupport::ScenarioEntry(id, 0, place);
    e.number = number;
    return e;
}

struct Performed {
    int32_t kind, robotId, pilotId, second;
    bool operator==(const Performed&) const = default;
};

class FirstBenefitsTest : public testing::Test {
protected:
    void SetUp() override {
        // The ids are chosen around the grant's limits: "003" lies before "004a", where grants
        // begin, "011" is a scenario whose pairs leave again, and "320" lies past "230", where
        // alternative 1 takes over.
        testsupport::SetScenarioTable({Numbered("003", 1, 3), Numbered("004a", 2, 4), Numbered("011", 3, 11),
                                       Numbered("057", 4, 57), Numbered("230", 5, 230), Numbered("320", 6, 320)});
        SetUnitEntryModel(&model_);
        SetBenefitFlag(0);
    }
    void TearDown() override {
        // The model is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed.
        SetUnitEntryModel(nullptr);
        SetBenefitFlag(0);
    }
    void SetCurrent(const char* id) {
        // Clearing the whole field supplies the terminator, which the copy below leaves out, and
        // removes the tail of a longer id set before. The id must be shorter than the field.
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
        std::memcpy(GetGameProgress().currentScenario, id, std::strlen(id));
    }
    // Each performed entry: its kind (from the operation code), robot, pilot and second id (robot, else pilot).
    std::vector<Performed> Entries() const {
        std::vector<Performed> out;
        for (const UnitEntryRecord& r : model_.performed) {
            // One column serves both second ids; the robot's wins if both are set.
            out.push_back({r.kind, r.robotId, r.pilotId, r.secondRobotId != -1 ? r.secondRobotId : r.secondPilotId});
        }
        return out;
    }

    testsupport::FreshProgressRecords progress_;
    testsupport::RecordingEntryModel model_;
};

// The lists are compared in order: for a new pair the robot joins, then the pilot, then the ride
// change puts them together, and a leave, where there is one, comes last.
TEST_F(FirstBenefitsTest, TheScenarioChoosesTheAlternativeAndItsPlacements) {
    struct Case {
        const char* id;
        std::vector<Performed> entries;
        std::vector<int32_t> squadSlots;
    };
    const std::vector<Case> cases = {
        // Below "004a": nothing at all.
        {"003", {}, {}},
        // At "057", past the number of "230", still alternative 0.
        {"057",
         {{kEntryNew, kRobotA0, -1, -1}, {kEntryNew, -1, kPilotA, -1}, {kEntryRideChange, kRobotA0, kPilotA, -1},
          {kEntryNew, kRobotB0, -1, -1}, {kEntryNew, -1, kPilotB, -1}, {kEntryRideChange, kRobotB0, kPilotB, -1}},
         {}},
        // A leave-after-grant scenario: the pair leaves again.
        {"011",
         {{kEntryNew, kRobotA0, -1, -1}, {kEntryNew, -1, kPilotA, -1}, {kEntryRideChange, kRobotA0, kPilotA, -1},
          {kEntryLeave, kRobotA0, kPilotA, -1}, {kEntryNew, kRobotB0, -1, -1}, {kEntryNew, -1, kPilotB, -1},
          {kEntryRideChange, kRobotB0, kPilotB, -1}, {kEntryLeave, kRobotB0, kPilotB, -1}},
         {}},
        // Past "230": alternative 1, and "320" places pair 2 into squad slot 24.
        {"320",
         {{kEntryNew, kRobotA1, -1, -1}, {kEntryNew, -1, kPilotA, -1}, {kEntryRideChange, kRobotA1, kPilotA, -1},
          {kEntryNew, kRobotB1, -1, -1}, {kEntryNew, -1, kPilotB, -1}, {kEntryRideChange, kRobotB1, kPilotB, -1}},
         {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // One model serves all the cases, so its logs are emptied here; otherwise the entries of
        // the previous case would be counted again.
        model_.performed.clear();
        model_.squadEdits.clear();
        SetCurrent(c.id);
        GrantFirstBenefits(c.id);
        EXPECT_EQ(Entries(), c.entries);
        std::vector<int32_t> slots;
        // Squad placements are logged apart from the other entries. The loop checks each against
        // pair 2 of alternative 1, and the slot list compared below makes sure that it ran at all
        // for "320".
        for (const UnitEntryRecord& r : model_.squadEdits) {
            slots.push_back(r.slotIndex);
            EXPECT_EQ(r.kind, kEntryTeamEdit);
            EXPECT_EQ(r.operationCode, kEntryOpTeamEdit);
            EXPECT_EQ(r.options, kEntryOptionDefault);
            EXPECT_EQ(r.teamValue, 0);
            EXPECT_EQ(r.robotId, kRobotB1);
            EXPECT_EQ(r.pilotId, kPilotB);
        }
        EXPECT_EQ(slots, c.squadSlots);
    }
}

// A pair already in the game: its robot of the other alternative rejoins when the container list holds it and is
// raised to the chosen alternative's robot; its pilot rejoins. Held only by the second list, the robot is raised
// without rejoining and the pilot is left alone; a pair that did not rejoin is not recorded.
TEST_F(FirstBenefitsTest, APresentPairRejoinsAndIsRaisedToTheChosenAlternative) {
    // The roster's lists are the director's: a world makes one; the unit itself is made by hand with its ids.
    testsupport::World world;
    RobotDefinition robotDefinition{};
    // The unit holds alternative 1's robot while "057" chooses alternative 0, so the raise goes
    // from A1 to A0.
    robotDefinition.robotId = kRobotA1;
    RobotObject robot{&robotDefinition, nullptr, nullptr};
    PilotDefinition pilotDefinition{};
    pilotDefinition.pilotId = kPilotA;
    PilotObject pilot{&pilotDefinition, nullptr};
    vela::mt::Coordinator made;
    made.robot = &robot;
    made.pilot = &pilot;
    vela::mt::Coordinator* unit = &made;
    struct Case {
        bool inContainer;
        std::vector<Performed> pairOne;
        int32_t pairsRecorded;
    };
    const Case cases[] = {
        {true,
         {{kEntryRejoin, kRobotA1, -1, -1}, {kEntryVersionUp, kRobotA1, -1, kRobotA0}, {kEntryRejoin, -1, kPilotA, -1},
          {kEntryRideChange, kRobotA0, kPilotA, -1}},
         2},
        {false, {{kEntryVersionUp, kRobotA1, -1, kRobotA0}, {kEntryRideChange, kRobotA0, kPilotA, -1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inContainer ? "in the container list" : "in the second list only");
        ASSERT_TRUE(GetSecondUnitList().Append(unit));
        if (c.inContainer) {
            ASSERT_TRUE(GetMainUnitList().Append(unit));
        }
        model_.performed.clear();
        SetCurrent("057");
        GrantFirstBenefits("057");
        std::vector<Performed> expected = c.pairOne;
        // Pair 2 is not in the game: new entries of alternative 0.
        for (const Performed& p : std::vector<Performed>{{kEntryNew, kRobotB0, -1, -1}, {kEntryNew, -1, kPilotB, -1},
                                                        {kEntryRideChange, kRobotB0, kPilotB, -1}}) {
            expected.push_back(p);
        }
        EXPECT_EQ(Entries(), expected);
        // A rejoined pair and a new pair are recorded, giving 2; a pair that was merely raised is
        // not, which leaves only pair 2.
        EXPECT_EQ(GetBenefitGrantRecord().pairCount, c.pairsRecorded);
        // The next case needs empty lists, and the unit lives on the stack while the world,
        // declared first, is destroyed after it.
        GetSecondUnitList().Clear();
        GetMainUnitList().Clear();
    }
}

TEST_F(FirstBenefitsTest, ANewPilotCarriesTheScenarioNumberAndPartsAreGivenOnce) {
    SetCurrent("057");
    GrantFirstBenefits("057");
    ASSERT_GE(model_.performed.size(), 2u);
    EXPECT_EQ(model_.performed[1].values[2], 57);
    EXPECT_EQ(model_.performed[1].values[3], 57);
    EXPECT_EQ(GetTemporaryPartCount(70), 1);
    EXPECT_EQ(GetTemporaryPartCount(71), 1);
    EXPECT_TRUE(GetBenefitGrantRecord().partsGranted);
    EXPECT_EQ(GetBenefitGrantRecord().pairCount, 2);

    // The second counter is 1 already: not added again.
    GrantFirstBenefits("057");
    EXPECT_EQ(GetTemporaryPartCount(70), 1);
    EXPECT_FALSE(GetBenefitGrantRecord().partsGranted);
}

TEST_F(FirstBenefitsTest, ForbiddingFlagsStopTheGrantWhole) {
    for (int flag : {kBenefitForbidFlagA, kBenefitForbidFlagB}) {
        SCOPED_TRACE(flag);
        // Each flag gets fresh progress; with the first flag left set, the second would pass
        // without being tested.
        GetGameProgress() = GameProgress{};
        GameFlagSet(flag);
        model_.performed.clear();
        GrantFirstBenefits("057");
        EXPECT_TRUE(model_.performed.empty());
        EXPECT_EQ(GetTemporaryPartCount(70), 0);
        EXPECT_FALSE(IsBenefitGrantAllowed());
    }
}

TEST_F(FirstBenefitsTest, TheMessageTellsWhatWasGranted) {
    char message[kBenefitMessageSize];
    std::memset(message, 'x', sizeof message);
    // A grant that gives nothing still yields a message, in one line; it serves as the reference
    // that the second message must differ from.
    GrantFirstBenefits("003");  // nothing granted
    ASSERT_TRUE(BuildBenefitMessage(message, sizeof message));
    const std::string confirm = message;
    EXPECT_EQ(std::strchr(message, '\n'), nullptr) << confirm;

    SetCurrent("057");
    GrantFirstBenefits("057");
    ASSERT_TRUE(BuildBenefitMessage(message, sizeof message));
    const std::string units = message;
    EXPECT_NE(units, confirm);
    // Two unit lines, each indented by two ideographic spaces, the parts after a blank line joined by a slash.
    int indents = 0;
    // Searching on from at + 1 counts each place where two ideographic spaces follow each other;
    // the three expected are the two unit lines and the parts line.
    for (std::size_t at = units.find("\u3000\u3000"); at != std::string::npos;
         at = units.find("\u3000\u3000", at + 1)) {
        ++indents;
    }
    EXPECT_EQ(indents, 3) << units;
    EXPECT_NE(units.find("\uFF08 "), std::string::npos);
    EXPECT_NE(units.find("\uFF0F"), std::string::npos);
    EXPECT_NE(units.find("\n\n"), std::string::npos);

    // A small buffer is cut, never overrun.
    char small[8];
    // The fill leaves no zero byte, so a length below 8 can only come from a terminator the
    // builder wrote.
    std::memset(small, 'x', sizeof small);
    BuildBenefitMessage(small, sizeof small);
    EXPECT_LT(std::strlen(small), sizeof small);
}

TEST_F(FirstBenefitsTest, TheBenefitFlagIsMirroredInGameFlagZero) {
    SetBenefitFlag(1);
    EXPECT_EQ(GameFlagGet(0), 1);
    GameFlagClear(0);
    SyncBenefitFlagToGameFlag();  // new progress takes the flag over
    EXPECT_EQ(GameFlagGet(0), 1);
    // A value of 2 leaves the game flag off, unlike 1, so it does not survive the way through the
    // mirror: a load then gives 0.
    SetBenefitFlag(2);
    EXPECT_EQ(GameFlagGet(0), 0);
    GameFlagSet(0);
    LoadBenefitFlagFromGameFlag();
    EXPECT_EQ(GetBenefitFlag(), 1);
    GameFlagClear(0);
    LoadBenefitFlagFromGameFlag();
    EXPECT_EQ(GetBenefitFlag(), 0);
}

TEST_F(FirstBenefitsTest, TakingTheBenefitsBackRemovesPartsAndForbidsAGrant) {
    AddPartStockBoth(70, 1);
    // Two of part 71 against one of part 70 show that a single part of each is taken and not the
    // whole stock: 2 - 1 = 1.
    AddPartStockBoth(71, 2);
    EXPECT_TRUE(EraseBenefitUnits());  // no unit of the pairs is held: no entry
    EXPECT_TRUE(model_.performed.empty());
    EXPECT_TRUE(RemoveBenefitParts());
    EXPECT_EQ(GetTemporaryPartCount(70), 0);
    EXPECT_EQ(GetTemporaryPartCount(71), 1);
    EXPECT_EQ(GameFlagGet(kBenefitForbidFlagA), 1);
    EXPECT_EQ(GameFlagGet(kBenefitPartsRemovedFlag), 1);
    EXPECT_FALSE(IsBenefitGrantAllowed());
}

// The runner over a content folder with a "FirstBenefits" pack that also holds a bonus stage's package.
class ContentChecksTest : public FirstBenefitsTest {
protected:
    void SetUp() override {
        FirstBenefitsTest::SetUp();
        SystemMessageRequest::ResetCurrent();
    }
    void TearDown() override {
        DestroyAddonManager();
        FirstBenefitsTest::TearDown();
    }
    // The archive is written in both cases; withStage decides only whether the index lists the
    // pack. Without it the file exists but no descriptor leads to it.
    void InstallContent(bool withStage) {
        contentkit::ArchiveWriter archive;
        archive.Add("data", std::vector<uint8_t>(16, 1));
        std::string error;
        ASSERT_TRUE(archive.WriteFile(folder_.Dir() / "DATA/DLC/fb.cpk", error)) << error;
        char key[kStagePackageKeySize];
        MakeStagePackageKey("300", key);
        std::vector<std::vector<uint8_t>> entries;
        if (withStage) {
            // One descriptor provides both the FirstBenefits pack and the package of stage 300,
            // whose key is made above.
            entries.push_back(
                testsupport::AddonDescriptorBytes({"FirstBenefits", {{"stage", key, "DLC\\fb.cpk"}}}));
        }
        testsupport::WriteAddonIndex(folder_.Dir(), "JP", entries);
        InitContentScan();
    }
    // Runs until done (or a limit); the results of the calls.
    std::vector<int> Run(int limit = 20) {
        std::vector<int> results;
        // The limit keeps a check that never finishes from hanging the test; the last result is
        // then still kChecksRunning and the caller's comparison fails.
        for (int i = 0; i < limit; ++i) {
            results.push_back(RunContentChecks());
            if (results.back() != kChecksRunning) break;
        }
        return results;
    }

    testsupport::DataFolder folder_;
};

TEST_F(ContentChecksTest, NoFlagsFinishInTwoCallsWithoutTheScan) {
    // The rescan is requested only to see that it is still pending at the end, which shows that no
    // scan was run.
    RequestContentRescan();
    PrepareContentChecks("xxx", 0);
    EXPECT_EQ(Run(), (std::vector<int>{kChecksRunning, kChecksDone}));
    EXPECT_TRUE(IsContentRescanPending());
}

TEST_F(ContentChecksTest, FlagsWithNothingToDoAreDroppedWhenPrepared) {
    // These two values leave the intermission entry checks nothing to do, so just the stage
    // package bit remains in the request.
    SetBenefitFlag(1);
    GetGameProgress().playthroughCount = 1;
    PrepareContentChecks("300", kIntermissionEntryChecks | kCheckStagePackage);
    EXPECT_EQ(GetContentCheckRequest().requested, kCheckStagePackage);  // 300 is a bonus stage
    PrepareContentChecks("011", kCheckStagePackage | 0x100);
    EXPECT_EQ(GetContentCheckRequest().requested, 0u);  // not a bonus stage; bits above the low 8 dropped
    // rfind with position 0 tests the prefix: the key starts with the scenario id and an @, and it
    // is made even though the check itself was dropped.
    EXPECT_EQ(std::string(GetContentCheckRequest().stagePackageKey).rfind("011@", 0), 0u);
}

TEST_F(ContentChecksTest, AStagePackageNotFoundStopsTheChecksOnEveryCall) {
    InstallContent(false);
    PrepareContentChecks("300", kCheckStagePackage);
    const std::vector<int> results = Run();
    EXPECT_EQ(results.back(), kChecksStagePackageMissing);
    // The result stays: a further call reports the missing package again and neither starts over
    // nor ends as done.
    EXPECT_EQ(RunContentChecks(), kChecksStagePackageMissing);
    EXPECT_FALSE(IsContentRescanPending());
}

TEST_F(ContentChecksTest, TheFirstBenefitsAreGrantedOnceTheScanFindsThePackage) {
    InstallContent(true);
    SetCurrent("057");
    PrepareContentChecks("057", kIntermissionEntryChecks | kCheckStagePackage);
    const std::vector<int> results = Run();
    EXPECT_EQ(results.back(), kChecksDone);
    EXPECT_EQ(GetBenefitFlag(), 1);
    EXPECT_EQ(GameFlagGet(0), 1);
    EXPECT_EQ(GetTemporaryPartCount(70), 1);
    EXPECT_FALSE(model_.performed.empty());
    EXPECT_EQ(SystemMessageRequest::Current().kind, 3);  // the grant's message was posted
    EXPECT_NE(SystemMessageRequest::Current().text[0], '\0');

    // Done once: a second entry does not grant again.
    model_.performed.clear();
    // The first run left the benefit flag at 1, so this run grants nothing and takes just the two
    // calls of an empty request.
    PrepareContentChecks("057", kIntermissionEntryChecks);
    EXPECT_EQ(Run(), (std::vector<int>{kChecksRunning, kChecksDone}));
    EXPECT_TRUE(model_.performed.empty());
}

TEST_F(ContentChecksTest, AForbiddenGrantOnlySetsTheBenefitFlag) {
    InstallContent(true);
    // With the pack present and a forbidding flag set, the benefit flag still becomes 1, although
    // no unit entries, parts or message follow.
    GameFlagSet(kBenefitForbidFlagB);
    SetCurrent("057");
    PrepareContentChecks("057", kIntermissionEntryChecks);
    EXPECT_EQ(Run().back(), kChecksDone);
    EXPECT_EQ(GetBenefitFlag(), 1);
    EXPECT_TRUE(model_.performed.empty());
    EXPECT_EQ(GetTemporaryPartCount(70), 0);
    EXPECT_EQ(SystemMessageRequest::Current().text[0], '\0');
}

TEST_F(ContentChecksTest, WithoutTheFirstBenefitsPackageNothingIsGranted) {
    InstallContent(false);
    SetCurrent("057");
    PrepareContentChecks("057", kIntermissionEntryChecks);
    EXPECT_EQ(Run().back(), kChecksDone);
    EXPECT_EQ(GetBenefitFlag(), 0);
    EXPECT_TRUE(model_.performed.empty());
}

TEST_F(ContentChecksTest, FiveNewBonusScenariosAreAnnouncedThreeAtATime) {
    // "057" is story number 57: five records of that number, one cleared already, one of another number.
    std::vector<contentkit::BonusRecordEntry> records;
    // Of the seven, "306" drops out by its number 58 and "303" by being cleared, which leaves
    // five: one notice of three titles and one of two.
    for (const char* id : {"300", "301", "302", "303", "304", "305", "306"}) {
        contentkit::BonusRecordEntry r;
        r.id = id;
        r.storyNumber = std::strcmp(id, "306") == 0 ? 58 : 57;
        r.title = std::string("T") + id;
        records.push_back(r);
    }
    const std::vector<uint8_t> file = contentkit::BuildBonusRecordFile(records);
    // The records are set from a buffer this test owns, so they are reset at the end, before the
    // buffer is freed.
    auto bytes = std::make_unique<uint8_t[]>(file.size());
    std::memcpy(bytes.get(), file.data(), file.size());
    ASSERT_TRUE(SetBonusScenarioRecordsFromFile({bytes.get(), file.size()}));
    InitBonusSlots();
    FindBonusSlot("303")->flags = kBonusSlotCleared;
    GetSoundManager().Shutdown();
    GetInputManager().enabled = 1;
    GetInputManager().triggered = 0;

    PrepareContentChecks("057", kCheckAnnounce);
    ASSERT_EQ(GetContentCheckRequest().requested, kCheckAnnounce);
    std::vector<std::vector<std::string>> notices;
    int result = kChecksRunning;
    for (int i = 0; i < 30 && result == kChecksRunning; ++i) {
        // The state is read before the call so that a notice is noted once, on the call that opens
        // it, and Ok is pressed only on a later call, when it was already open.
        const bool wasOpen = GetPlayableNotice().open;
        GetInputManager().triggered = wasOpen ? 1u : 0u;  // Ok closes an open notice
        result = RunContentChecks();
        if (!wasOpen && GetPlayableNotice().open) {
            std::vector<std::string> titles;
            for (int t = 0; t < GetPlayableNotice().count; ++t) titles.emplace_back(GetPlayableNotice().titles[t]);
            notices.push_back(titles);
        }
    }
    GetInputManager().triggered = 0;
    EXPECT_EQ(result, kChecksDone);
    EXPECT_EQ(notices, (std::vector<std::vector<std::string>>{{"T300", "T301", "T302"}, {"T304", "T305"}}));
    for (const char* id : {"300", "301", "302", "304", "305"}) {
        EXPECT_EQ(FindBonusSlot(id)->flags, kBonusSlotAnnounced) << id;
    }
    EXPECT_EQ(FindBonusSlot("306")->flags, 0);
    ResetBonusScenarioRecords();
}

}  // namespace
