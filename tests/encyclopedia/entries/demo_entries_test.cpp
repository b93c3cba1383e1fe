// The demo's stored dictionary entries, loaded by encyclopedia index through the packed file, unscrambled and read
// as the description pages read them.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "data/master/data_from_file.h"
#include "dialogue/files/message_files.h"
#include "dialogue/files/zukan_scramble.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/entries/zukan_entry.h"
#include "rules/protagonist_names.h"
#include "support/data_folder.h"
#include "support/master_data_fixture.h"

namespace {

// Reads stored dictionary entries the long way: a request by id or index, a pumped load,
// unscrambling, then the reader that fills an entry struct. The fixture writes the packs and sets
// the progress and names that the readers consult, so both must be in place before an entry is
// read. This id has its top bit set and is therefore negative as an int32_t, yet it is a valid id.
constexpr int32_t kFirstHeroA = static_cast<int32_t>(0xC8E0001Au);  // stored names record 0

class DemoEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from default progress, so that only the values set below can shape the texts.
        Reset();
        GetSystemProgress().language = 0;  // the Japanese packs: a full name has no separator
        contentkit::DemoOptions options;
        options.outputDir = folder.Dir().Path();
        std::string error;
        ASSERT_TRUE(contentkit::WriteDemoEncyclopediaPacks(options, error)) << error;
        testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
        ProtagonistNameRecord& names = GetGameProgress().protagonists[0];
        names.flag = 1;  // surname first
        // The parts land in different places: "Ace" becomes the nickname, while "Stone" and "Rin"
        // are joined into the full name "StoneRin".
        std::strcpy(names.name, "Ace");
        std::strcpy(names.secondText, "Stone");
        std::strcpy(names.thirdText, "Rin");
        GetGameProgress().protagonistVariant = 1;  // the first protagonist chosen
        // Comes last, once the record and the chosen variant hold their values.
        ApplyProtagonistNames();
    }
    void TearDown() override { Reset(); }
    // Runs before and after each test, so neither loaded packs nor the cleared flag set below
    // reach another test.
    static void Reset() {
        ReleaseZukanEntry();
        MtA::PackedFile::DestroyInstance();
        rask::mt::DataFromFile::Destroy();
        testsupport::ResetMasterData();
        GetSystemProgress() = SystemProgress{};
        GetGameProgress() = GameProgress{};
    }
    // The loaded entry, unscrambled.
    static std::vector<uint8_t> Load(bool requested) {
        // A refused request is noted, but the helper goes on: it returns a value, and the ASSERT
        // macros work only in functions returning void.
        EXPECT_TRUE(requested);
        // The bound keeps a load that never ends from hanging the test; the null check below then
        // yields an empty entry.
        for (int i = 0; i < 5000 && !IsZukanEntryLoaded(); ++i) PumpFileLoadOnce();
        const LoadedBuffer loaded = GetLoadedZukanEntry();
        if (loaded.pointer == nullptr) return {};
        const auto* bytes = static_cast<const uint8_t*>(loaded.pointer);
        // Copied before the release, because the loaded buffer must not be read after it. The
        // unscrambling works on the copy.
        std::vector<uint8_t> entry(bytes, bytes + loaded.size);
        ReleaseZukanEntry();
        EXPECT_NE(DescrambleZkanEntry(entry), 0u);
        return entry;
    }
    testsupport::DataFolder folder;
};

TEST_F(DemoEntriesTest, CharacterRobotAndWorkEntriesReadByIndex) {
    CharacterEntry hero;
    ASSERT_TRUE(ReadCharacterEntry(hero, Load(RequestCharacterZukanEntry(kFirstHeroA)), kFirstHeroA));
    EXPECT_STREQ(hero.fullName.c_str(), "StoneRin") << "the runtime-name key shows the chosen names";
    EXPECT_STREQ(hero.nickname.c_str(), "Ace");
    EXPECT_STREQ(hero.reading.c_str(), "きゃらくたあ");
    // Looks are packed four bits each, lowest first: 0x21 holds looks 1 and 2, then two zeros.
    EXPECT_EQ(hero.looks, 0x21);
    // In these packs the voices follow the entry number n as n and 1000 + n, with -1 for the two
    // unused slots.
    EXPECT_EQ(hero.voices, (std::array<int32_t, 4>{3, 1003, -1, -1})) << "entry 3: the fourth character";
    EXPECT_STREQ(hero.description.c_str(), "Character 3 before the clear.");

    CharacterEntry first;
    ASSERT_TRUE(ReadCharacterEntry(first, Load(RequestCharacterZukanEntry(contentkit::kDemoFirstPilotId)),
                                   contentkit::kDemoFirstPilotId));
    // This name is the stored text as it stands, space included; the chosen names do not touch it.
    EXPECT_STREQ(first.fullName.c_str(), "Ren Aoba");

    RobotEntry robot;
    ASSERT_TRUE(ReadRobotEntry(robot, Load(RequestRobotZukanEntry(contentkit::kDemoFirstRobotId)),
                               contentkit::kDemoFirstRobotId));
    EXPECT_STREQ(robot.robotName.c_str(), "Vanguard");
    EXPECT_EQ(robot.facing, 0) << "LorR 0";

    // Must be set before the read, because the reader picks the text by it. In a game not yet
    // cleared the description stops after "met them."
    GetSystemProgress().playthroughData[0] = 1;  // cleared: the marker continues the before-clear text
    WorkEntry work;
    ASSERT_TRUE(ReadWorkEntry(work, Load(RequestWorkZukanEntry(2))));
    EXPECT_STREQ(work.description.c_str(),
                 "One summer of raids along the coast, and the pilots who met them. Raider Season goes on after the "
                 "clear.");
}

}  // namespace
