#include "contentkit/demo_save_slots.h"

#include "contentkit/save_file_writer.h"
#include "contentkit/scenario_table_writer.h"
#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "save/images/save_images.h"

#include <cstring>

namespace contentkit {

namespace {

// The live progress as one of the demo's saves holds it.
void SetDemoProgress(GameProgress& g, const char* stage, int32_t money) {
    g = GameProgress{};
    std::strncpy(g.currentScenario, stage, sizeof g.currentScenario - 1);
    g.money = money;
    g.stageTurn = 1;
    g.totalTurn = 1;
    g.gameMode = 2;
    // Both stored name records whole (a load takes a record without a birthday for an older save's), the first
    // protagonist's selected.
    g.protagonistKey = 0;
    for (ProtagonistNameRecord& record : g.protagonists) {
        record.birthdayDay = 1;
        record.birthdayMonth = 4;
    }
    std::strncpy(g.protagonists[0].name, kDemoSaveNickname, sizeof g.protagonists[0].name - 1);
    std::strncpy(g.protagonists[1].name, "Jace", sizeof g.protagonists[1].name - 1);
    g.playTimeTicks = int64_t{kDemoSavePlayMinutes * 60 + kDemoSavePlaySeconds} * plat::os::kTicksPerSecond;
}

bool WriteSlot(const DemoOptions& options, const char* folder, uint8_t kind, std::string& error) {
    const std::string dir = options.outputDir + "/" + folder;
    if (!plat::os::MakeDirectories(dir)) {
        error = "cannot create the save slot folder " + dir;
        return false;
    }
    return WriteSaveSlot(dir, kind, error);
}

}  // namespace

bool WriteDemoSaveSlot(const DemoOptions& options, std::string& error) {
    // What the slot descriptions look up (the protagonist's name by the scenario's kind) comes from the set's own
    // scenario table, not from a data folder the tool does not have.
    SetScenarioTableFromImage(BuildScenarioTable(DemoScenarioTable()));
    GameProgress& live = GetGameProgress();
    const GameProgress saved = live;
    SetDemoProgress(live, kDemoMapSaveStage, kDemoMapSaveMoney);
    const bool written = WriteSlot(options, kDemoMapSaveFolder, kSaveKindMap, error);
    live = saved;
    ResetScenarioTable();
    return written;
}

}  // namespace contentkit
