#include "data/game_manager.h"

#include <cstdio>

#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/saves/marshal_list_coord.h"
#include "encyclopedia/executor_each_vsync.h"
#include "music/music_lib.h"
#include "data/lists/coordinator_finder.h"
#include "data/lists/list_iterators.h"
#include "data/lists/list_snapshot.h"
#include "data/master/data_from_file.h"
#include "data/master/id_cache.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/roster/regist_manager.h"
#include "data/squads/tag_dun.h"
#include "ui/core/language_files.h"

namespace {

GameManager* g_gameManager = nullptr;
void (*g_stepObserver)(const char*) = nullptr;

void RunSteps(std::span<const GameManagerStep> steps) {
    for (const GameManagerStep& step : steps) {
        if (g_stepObserver != nullptr) g_stepObserver(step.name);
        step.run();
    }
}

// The singletons made after the director, in this order.
constexpr GameManagerStep kBuildSteps[] = {
    {"CacheIdInfo", [] { nox1::mt::CacheIdInfo::Instance(); }},
    {"ShapeChangeStateHolder", [] { vela::mt::ShapeChangeStateHolder::Instance(); }},
    {"PilotRelationInfo", [] { vela::mt::PilotRelationInfo::Instance(); }},
    {"UnitListOnMap", [] { vela::mt::UnitListOnMap::Instance(); }},
    {"MarshalListCoord", [] { vela::mt::MarshalListCoord::Instance(); }},
    {"CoordinatorFinderFactory", [] { vela::mt::SetUpCoordinatorFinderFactory(); }},
    {"IteratorPolicyFactory", [] { vela::mt::IteratorPolicyFactory::Instance(); }},
    {"RegistManager", [] { vela::mt::RegistManager::Instance(); }},
    {"CopyListCoordElementFactory", [] { vela::mt::CopyListCoordElementFactory::Instance(); }},
    {"FillConstantRobotIdList", [] { vela::mt::FillConstantRobotIdList(); }},
};

// What the manager's rebuild runs after storing itself.
constexpr GameManagerStep kTableSteps[] = {
    {"BuildRobotTables", BuildRobotTables},
    {"BuildPilotTables", BuildPilotTables},
    {"BuildWeaponTables", BuildWeaponTables},
};

void DeleteDirector() {
    if (g_gameManager == nullptr) return;
    delete g_gameManager;
    g_gameManager = nullptr;
}

constexpr GameManagerStep kTeardownSteps[] = {
    {"ExecutorEachVSync", DestroyExecutorEachVSync},
    {"DataFromFile", [] { rask::mt::DataFromFile::Destroy(); }},
    {"InterfaceMusicLib", InterfaceMusicLib::DestroyInstance},
    {"ResetRobotGroupRecords", ResetRobotGroupRecords},
    {"TagManagerDun", [] { rask::mt::TagManagerDun::DestroyInstance(); }},
    {"CopyListCoordElementFactory", vela::mt::DestroyCopyListCoordElementFactory},
    {"RegistManager", [] { vela::mt::RegistManager::DestroyInstance(); }},
    {"IteratorPolicyFactory", vela::mt::DestroyIteratorPolicyFactory},
    {"CoordinatorFinderFactory", vela::mt::DestroyCoordinatorFinderFactory},
    {"MarshalListCoord", vela::mt::DestroyMarshalListCoord},
    {"UnitListOnMap", [] { vela::mt::UnitListOnMap::DestroyInstance(); }},
    {"PilotRelationInfo", [] { vela::mt::PilotRelationInfo::DestroyInstance(); }},
    {"ShapeChangeStateHolder", [] { vela::mt::ShapeChangeStateHolder::DestroyInstance(); }},
    {"Director", DeleteDirector},
    {"DataOfRuntimeBuild", [] { rask::mt::DataOfRuntimeBuild::Destroy(); }},
    {"ResourceManager", [] { vela::mt::rpw::ResourceManager::DestroyInstance(); }},
};

constexpr int32_t kEncyclopediaLanguageTypes[5] = {1, 2, 3, 5, 6};

}  // namespace

GameManager& GameManager::Instance() {
    if (g_gameManager != nullptr) return *g_gameManager;
    if (g_stepObserver != nullptr) g_stepObserver("Director");
    auto* manager = new GameManager();
    manager->director_ = new vela::mt::DirectorOfCoordinator();
    RunSteps(kBuildSteps);
    g_gameManager = manager;
    RunSteps(kTableSteps);
    return *g_gameManager;
}

bool GameManager::Exists() { return g_gameManager != nullptr; }

GameManager::~GameManager() { delete director_; }

bool GameManager::AddUnit(const vela::mt::UnitRequest& spec) {
    return director_ != nullptr && director_->AddUnitFromSpec(spec, nullptr, false);
}

CoordinatorListMng& GameManager::GetUnitListOnMap() { return vela::mt::GetUnitListOnMap(); }

bool GameManager::PurgeEmptyUnits() { return director_ != nullptr && director_->PurgeEmptyUnits(); }

void DestroyGameManager() {
    if (g_gameManager == nullptr) return;
    RunSteps(kTeardownSteps);
}

std::span<const GameManagerStep> GetGameManagerBuildSteps() { return kBuildSteps; }
std::span<const GameManagerStep> GetGameManagerTeardownSteps() { return kTeardownSteps; }
void SetGameManagerStepObserver(void (*observer)(const char* name)) { g_stepObserver = observer; }

namespace vela::mt {
DirectorOfCoordinator* FindDirector() { return g_gameManager != nullptr ? g_gameManager->GetDirector() : nullptr; }
}  // namespace vela::mt

bool GetEncyclopediaLanguageType(int32_t& out) {
    out = 10;
    const int language = GetLanguage();
    if (language < 0 || language >= 5) {
        std::printf("\n<ERROR> : zukan.language_type(%d) が、期待したデータでは無い\n", language);
        return false;
    }
    out = kEncyclopediaLanguageTypes[language];
    return true;
}
