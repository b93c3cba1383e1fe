/*
 * Builds and tears down the unit data model by running tables of named steps, with one global
 * pointer saying whether it exists. The first Instance call makes the manager and its director,
 * runs the build steps, stores the pointer and then runs the robot, pilot and weapon table steps.
 * DestroyGameManager runs the teardown table, in which the manager itself is deleted near the end,
 * so the next Instance call builds anew. The lookups at the bottom read the pointer without
 * building, and answer null while it is unset.
 */
#include "data/game_manager.h"
#include "data/units/container_of_coordinator.h"

#include <cstdio>

#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/saves/marshal_list_coord.h"
#include "data/providers/executor_each_vsync.h"
#include "data/providers/music_lib.h"
#include "data/lists/coordinator_finder.h"
#include "data/lists/list_iterators.h"
#include "data/lists/list_snapshot.h"
#include "data/master/data_from_file.h"
#include "data/master/id_cache.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/exchange/service_at_intermission.h"
#include "data/roster/regist_manager.h"
#include "data/roster/servicers.h"
#include "data/roster/wrap_dabrin.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/scenario/scenario_executor.h"
#include "data/scenario/sdemo_window_position.h"
#include "data/services/enemy_unit_list.h"
#include "data/providers/broadcaster.h"
#include "data/providers/character_name_runtime_info.h"
#include "encyclopedia/links/encyclopedic_executors.h"
#include "data/providers/fade_state.h"
#include "data/providers/indices_list.h"
#include "data/providers/wrap_face.h"
#include "data/providers/music_wrap.h"
#include "data/squads/tag_dun.h"
#include "draw2d/language_files.h"
#include "platform/os/log_sink.h"

namespace {

// Set only once the build steps have run, and null again from the teardown's "Director" step on.
// FindDirector, FindMainUnitList and Exists all go by it.
GameManager* g_gameManager = nullptr;
// Global rather than part of the manager, so it can be set before the first build and stays set
// through a teardown.
void (*g_stepObserver)(const char*) = nullptr;

// Runs the steps strictly in table order. The observer hears a name before its step runs, so the
// last name heard is the step in progress.
void RunSteps(std::span<const GameManagerStep> steps) {
    for (const GameManagerStep& step : steps) {
        if (g_stepObserver != nullptr) g_stepObserver(step.name);
        step.run();
    }
}

// The singletons made after the director, in this order.
constexpr GameManagerStep kBuildSteps[] = {
    {"Servicers", vela::mt::CreateSharedServicers},
    {"CacheIdInfo", [] { nox1::mt::CacheIdInfo::Instance(); }},
    {"ShapeChangeStateHolder", [] { vela::mt::ShapeChangeStateHolder::Instance(); }},
    {"PilotRelationInfo", [] { vela::mt::PilotRelationInfo::Instance(); }},
    {"Servicers", vela::mt::CreateSharedServicers},
    {"UnitListOnMap", [] { vela::mt::UnitListOnMap::Instance(); }},
    {"MarshalListCoord", [] { vela::mt::MarshalListCoord::Instance(); }},
    {"CoordinatorFinderFactory", [] { vela::mt::SetUpCoordinatorFinderFactory(); }},
    {"EnemyUnitList", [] { vela::mt::EnemyUnitList::Instance(); }},
    {"IteratorPolicyFactory", [] { vela::mt::IteratorPolicyFactory::Instance(); }},
    {"RegistManager", [] { vela::mt::RegistManager::Instance(); }},
    {"ServiceAtIntermission", [] { vela::mt::ServiceAtIntermission::Instance(); }},
    {"CopyListCoordElementFactory", [] { vela::mt::CopyListCoordElementFactory::Instance(); }},
    {"WrapDabrin", [] { vela::mt::WrapDabrin::Instance(); }},
    {"FillConstantRobotIdList", [] { vela::mt::FillConstantRobotIdList(); }},
};

// What the manager's rebuild runs after storing itself.
constexpr GameManagerStep kTableSteps[] = {
    {"BuildRobotTables", BuildRobotTables},
    {"BuildPilotTables", BuildPilotTables},
    {"BuildWeaponTables", BuildWeaponTables},
};

// Deletes the whole manager, whose destructor deletes the director. The teardown steps listed
// before this one can still reach the director through FindDirector; those after it get null. The
// singletons made by the build steps go before it, in the reverse of their build order, so the
// director, made first, outlives them.
void DeleteDirector() {
    if (g_gameManager == nullptr) return;
    delete g_gameManager;
    g_gameManager = nullptr;
}

// Two data-model singletons between the keyword builder and the squads' manager, and an encyclopedia singleton
// after the demo window positions, have no name yet and are not torn down here.
constexpr GameManagerStep kTeardownSteps[] = {
    {"MusicWrap", rask::mt::MusicWrap::DestroyInstance},
    {"ExecutorEachVSync", DestroyExecutorEachVSync},
    {"BroadCaster", rask::mt::BroadCaster::Release},
    {"DataSetupByLuaCsFile", vela::mt::DataSetupByLuaCsFile::DestroyInstance},
    {"FadeState", rask::mt::ReleaseFadeState},
    {"ControlEncyclopedicExe", ControlEncyclopedicExe::DestroyInstance},
    {"PilotEncyclopedicExe", PilotEncyclopedicExe::DestroyInstance},
    {"ScenarioExecutor", rask::mt::DestroyScenarioExecutor},
    {"WrapFace", rask::mt::WrapFace::DestroyInstance},
    {"CharacterNameRuntimeInfo", CharacterNameRuntimeInfo::DestroyInstance},
    {"IndicesListOfRuntimeMake", MtA::Ency::IndicesListOfRuntimeMake::DestroyInstance},
    {"DataFromFile", [] { rask::mt::DataFromFile::Destroy(); }},
    {"InterfaceMusicLib", InterfaceMusicLib::DestroyInstance},
    {"ElementChange", rask::mt::ElementChange::DestroyInstance},
    {"ResetRobotGroupRecords", ResetRobotGroupRecords},
    {"KeywordDataBuilder", vela::mt::KeywordDataBuilder::DestroyInstance},
    {"TagManagerDun", [] { rask::mt::TagManagerDun::DestroyInstance(); }},
    {"SDemoWindowPositionInfo", rask::mt::DestroySDemoWindowPositionInfo},
    {"WrapDabrin", [] { vela::mt::WrapDabrin::DestroyInstance(); }},
    {"CopyListCoordElementFactory", vela::mt::DestroyCopyListCoordElementFactory},
    {"ServiceAtIntermission", vela::mt::ServiceAtIntermission::DestroyInstance},
    {"RegistManager", [] { vela::mt::RegistManager::DestroyInstance(); }},
    {"IteratorPolicyFactory", vela::mt::DestroyIteratorPolicyFactory},
    {"EnemyUnitList", vela::mt::EnemyUnitList::DestroyInstance},
    {"CoordinatorFinderFactory", vela::mt::DestroyCoordinatorFinderFactory},
    {"MarshalListCoord", vela::mt::DestroyMarshalListCoord},
    {"UnitListOnMap", [] { vela::mt::UnitListOnMap::DestroyInstance(); }},
    {"Servicers", vela::mt::DestroySharedServicers},
    {"PilotRelationInfo", [] { vela::mt::PilotRelationInfo::DestroyInstance(); }},
    {"ShapeChangeStateHolder", [] { vela::mt::ShapeChangeStateHolder::DestroyInstance(); }},
    {"CacheIdInfo", nox1::mt::CacheIdInfo::DestroyInstance},
    {"Director", DeleteDirector},
    {"DataOfRuntimeBuild", [] { rask::mt::DataOfRuntimeBuild::Destroy(); }},
    {"ResourceManager", [] { vela::mt::rpw::ResourceManager::DestroyInstance(); }},
};

}  // namespace

GameManager& GameManager::Instance() {
    if (g_gameManager != nullptr) return *g_gameManager;
    // Reported by hand because the director is made here and not by a table step; an observer
    // therefore hears "Director" before the first build step.
    if (g_stepObserver != nullptr) g_stepObserver("Director");
    auto* manager = new GameManager();
    manager->director_ = new vela::mt::DirectorOfCoordinator();
    // The pointer is still null during these steps: FindDirector answers null, and a step that
    // called Instance would start a second build. A step added to this table must not depend on
    // the manager.
    RunSteps(kBuildSteps);
    // Stored before the table steps, so that those can reach the manager and its director through
    // Instance or FindDirector.
    g_gameManager = manager;
    RunSteps(kTableSteps);
    return *g_gameManager;
}

bool GameManager::Exists() { return g_gameManager != nullptr; }

// The manager owns the director; deleting a null one does nothing.
GameManager::~GameManager() { delete director_; }

bool GameManager::AddUnit(const vela::mt::UnitRequest& request) {
    // Without a director the call stops at the null test and nothing is added.
    return director_ != nullptr && director_->AddUnitFromSpec(request, nullptr, false);
}

// The namespace qualifier is needed: inside this class the bare name finds this method, which
// would then call itself without end.
CoordinatorListMng& GameManager::GetUnitListOnMap() { return vela::mt::GetUnitListOnMap(); }

bool GameManager::PurgeEmptyUnits() { return director_ != nullptr && director_->PurgeEmptyUnits(); }

void DestroyGameManager() {
    // Without a manager no step runs at all, so a singleton from the table that was made on its
    // own stays alive. This also makes a second call in a row do nothing.
    if (g_gameManager == nullptr) return;
    // The manager is gone before this returns: its "Director" step clears the pointer, and the
    // runtime data and resource manager steps follow without it.
    RunSteps(kTeardownSteps);
}

// The view covers only the build table, not the director made before it or the three table steps
// run after it. The array is static, so the span stays valid.
std::span<const GameManagerStep> GetGameManagerBuildSteps() { return kBuildSteps; }
std::span<const GameManagerStep> GetGameManagerTeardownSteps() { return kTeardownSteps; }
void SetGameManagerStepObserver(void (*observer)(const char* name)) { g_stepObserver = observer; }

namespace vela::mt {
// Unlike Instance, this never starts a build, so it can be called before the first build or after
// a teardown; callers must handle null.
DirectorOfCoordinator* FindDirector() { return g_gameManager != nullptr ? g_gameManager->GetDirector() : nullptr; }

// Null when the manager, its director or the director's container is absent; each link is tested
// before the next is followed.
CoordinatorListMng* FindMainUnitList() {
    DirectorOfCoordinator* director = FindDirector();
    ContainerOfCoordinator* container = director != nullptr ? director->GetContainer() : nullptr;
    return container != nullptr ? container->GetLists() : nullptr;
}
}  // namespace vela::mt

// The same key the encyclopedia packs are looked up by.
bool GetEncyclopediaLanguageType(int32_t& out) { return GetZukanLanguageKey(out); }
