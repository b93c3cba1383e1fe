// Every byte of the five save files, written from one game on the demo world: the demo roster registered as a game
// registers it, three of its units in the player's squads, a progress record as the demo's first map leaves it. Each
// file is compared whole by its digest, so a byte that moves, a field written at another width or a checksum summed
// over another range fails here even where no test reads that byte. A change to a file's layout made on purpose
// records the file's new digest, printed by the failure.
#include "app/flow/main_sequence.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/progress/play_time.h"
#include "platform/os/clock.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/save_file_writer.h"
#include "data/records/data_model_state.h"
#include "data/resources/resource_tables.h"
#include "map/map_phase_context.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "save/images/event_save_records.h"
#include "save/stage/stage_backup.h"
#include "save/stage/stage_state.h"
#include "map/providers/enemy_pieces.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// FNV-1a over 64 bits.
uint64_t Digest(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string Hex(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
    return text;
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveImageDigestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWrittenState();
        world_.emplace();
        for (const contentkit::DemoRosterUnit& member : contentkit::kDemoRoster) {
            units_.push_back(world_->RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags));
            ASSERT_NE(units_.back(), nullptr);
        }
        // The triple's first form, the pair of set 1 and the crew's robot in squads 1 to 3.
        ASSERT_NE(world_->PutInSquad(units_[0], 1, 1), nullptr);
        ASSERT_NE(world_->PutInSquad(units_[3], 1, 2), nullptr);
        ASSERT_NE(world_->PutInSquad(units_[9], 1, 3), nullptr);

        SystemProgress& settings = GetSystemProgress();
        settings.fourthLevel = 10;
        settings.seLevel = 7;
        settings.voiceLevel = 6;
        GameProgress& g = GetGameProgress();
        std::strncpy(g.currentScenario, "002a", sizeof g.currentScenario - 1);
        g.money = 500;
        g.stageTurn = 3;
        g.totalTurn = 3;
        g.gameMode = 2;
        g.protagonistKey = 0;
        const char* const names[2] = {"Sora", "Jace"};
        for (int i = 0; i < 2; ++i) {
            ProtagonistNameRecord& record = g.protagonists[i];
            record.flag = 1;
            std::strncpy(record.name, names[i], sizeof record.name - 1);
            record.birthdayDay = static_cast<uint8_t>(1 + 9 * i);
            record.birthdayMonth = static_cast<uint8_t>(4 + i);
            record.profile = static_cast<uint8_t>(i);
        }
        g.playTimeTicks = int64_t{12 * 60 + 34} * plat::os::kTicksPerSecond;
    }
    void TearDown() override {
        units_.clear();
        world_.reset();
        ResetWrittenState();
    }

    // What the writers read, as a process that has played nothing holds it.
    static void ResetWrittenState() {
        GetSystemProgress() = SystemProgress{};
        GetGameProgress() = GameProgress{};
        ResetPlayTimeClock();  // the clock stands: the play time stored is the progress record's
        ResetResourceTables();
        ResetDataModelState();
        GetStageState().Clear();
        std::memset(&GetStageBackupArea(), 0, sizeof(StageBackupArea));
        std::memset(GetMapStateRecord().data(), 0, kMapStateRecordSize);
        std::memset(GetPlaythroughTable().data(), 0, kPlaythroughTableSize);
        FreeEnemyPieces();
        // The map state the system file keeps: the main and map sequences' states, the camera and the cursor.
        ResetMainSequence();
        ResetMapPhaseContext();
        GetInputManager() = InputManager{};
        ResetBgmSettings();
        ResetGlobalSlots();
        SetBgmDataKeptValue(0);
    }

    std::optional<testsupport::World> world_;
    std::vector<vela::mt::Coordinator*> units_;
};

TEST_F(SaveImageDigestTest, EachFileOfBothSlotKindsAndTheRootIsWrittenByteForByteAsRecorded) {
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(contentkit::WriteSaveSlot(dir / "map", kSaveKindMap, error)) << error;
    ASSERT_TRUE(contentkit::WriteSaveSlot(dir / "stage", kSaveKindStage, error)) << error;
    ASSERT_TRUE(contentkit::WriteSaveRoot(dir / "root", error)) << error;
    struct File {
        const char* path;
        std::size_t size;
        uint64_t digest;
    };
    const File files[] = {
        {"map/SYSTEM.BIN", kSystemImageSize, 0x271ca194ca297b7dull},
        {"map/DESC.BIN", kDescImageSize, 0x0d694c8b80764455ull},
        {"stage/STAGE.BIN", kStageImageSize, 0xb2de0ee08d43aa2aull},
        {"stage/SYSTEM.BIN", kSystemImageSize, 0x4f9091ac996ca87dull},
        {"stage/DESC.BIN", kDescImageSize, 0x3c5337245d3d58a3ull},
        {"root/KEYS.BIN", kKeysImageSize, 0x967580e67bdde1dcull},
        {"root/BGMDATA.BIN", kBgmDataImageSize, 0x02bb7104e3e8ab07ull},
    };
    for (const File& file : files) {
        SCOPED_TRACE(file.path);
        const std::vector<uint8_t> bytes = ReadWhole(dir / file.path);
        EXPECT_EQ(bytes.size(), file.size);
        EXPECT_EQ(Hex(Digest(bytes)), Hex(file.digest));
    }
}

}  // namespace
