// The squad world of the save-block targets: the demo's master data in a scratch data folder, the game manager
// over it, the roster squads, and two demo units in the main unit list (the first robot with its pilot, the fixed
// robot with the fixed pilot), so that saved records can name units to place.
#pragma once
#include "base/exe_paths.h"
#include "base/memory.h"
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_save_blocks.h"
#include "data/units/container_of_coordinator.h"
#include "support/fuzz_support.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace fuzzsquads {

// The units of the world, made once together with it.
inline const std::array<vela::mt::Coordinator*, 2>& Units() {
    static std::array<vela::mt::Coordinator*, 2> units{};
    static bool made = false;
    if (made) return units;
    made = true;
    fuzzsupport::SilenceDiagnostics();
    contentkit::DemoOptions options;
    options.outputDir = fuzzsupport::ScratchFolder();
    std::string error;
    if (!contentkit::WriteDemoMasterData(options, error)) std::abort();
    setenv("DUN_DATA_DIR", fuzzsupport::ScratchFolder().c_str(), 1);
    GetExeDirectory();
    InitAllocationRegistry();
    InitFileSystem();
    GetSystemProgress().language = 0;
    vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
    const int32_t ids[2][2] = {{contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId},
                               {contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId}};
    for (size_t i = 0; i < units.size(); ++i) {
        vela::mt::UnitRequest request;
        request.robotId = ids[i][0];
        request.pilotId = ids[i][1];
        units[i] = director->CreateUnitFromSpec(request, true);
        if (units[i] != nullptr) director->GetContainer()->GetLists()->Append(units[i]);
    }
    return units;
}

// Fresh squads for the next input: a new tag manager with only the roster squads, no unit in any squad.
inline void FreshSquads() {
    Units();
    rask::mt::ResetGlobalTagListsKeepingNodes();
    rask::mt::TagManagerDun::DestroyInstance();
    for (vela::mt::Coordinator* unit : Units()) {
        if (unit != nullptr) unit->owner = nullptr;
    }
    rask::mt::BuildPlayerTags();
}

// The input cut or padded with zeros to a block of N bytes.
template <size_t N>
std::unique_ptr<std::array<uint8_t, N>> BlockOf(const uint8_t* data, size_t size) {
    auto block = std::make_unique<std::array<uint8_t, N>>();
    block->fill(0);
    std::memcpy(block->data(), data, std::min(size, N));
    return block;
}

}  // namespace fuzzsquads
