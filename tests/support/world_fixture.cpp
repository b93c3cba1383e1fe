/*
 * Clears process-wide state, writes the demo master data into the fixture's own folder and starts
 * a game manager; the destructor clears that state again. Units come from the director of this
 * manager, and squads take units already made. Because the state is global, a second world alive
 * at the same time would reset what the first one uses.
 */
#include "support/world_fixture.h"

#include "app/progress/game_progress.h"
#include "contentkit/demo.h"
#include "contentkit/demo_master_data.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/records/data_model_state.h"
#include "data/spirit_info_helper.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

World::World() {
    DestroyGameManager();
    // Cases without a game manager may have left entries in the shape-change holder that only its teardown clears.
    vela::mt::ShapeChangeStateHolder::DestroyInstance();
    ResetMasterData();
    ResetDataModelState();
    rask::mt::ResetGlobalTagListsKeepingNodes();
    GetSystemProgress().language = 0;
    contentkit::DemoOptions options;
    options.outputDir = folder_.Dir().Path();
    std::string error;
    contentkit::WriteDemoMasterData(options, error);
    // The first call makes the manager, after the resets and with the master data already written.
    GameManager::Instance();
}

World::~World() {
    // The spirit table's helper points into this world's master data and lives in its registered allocations.
    KZT_SpiritInfoHelper::DestroyInstance();
    rask::mt::ResetGlobalTagListsKeepingNodes();
    DestroyGameManager();
    ResetMasterData();
    ResetDataModelState();
}

vela::mt::Coordinator* World::MakeUnit(int32_t robotId, int32_t pilotId) {
    vela::mt::UnitRequest request;
    request.robotId = robotId;
    request.pilotId = pilotId;
    return GameManager::Instance().GetDirector()->CreateUnitFromSpec(request, true);
}

vela::mt::Coordinator* World::RegisterRosterUnit(int32_t robotId, int32_t pilotId, uint16_t crewFlags) {
    vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
    vela::mt::Coordinator* unit = nullptr;
    // Success needs both a true result and a unit, as the steps below use the pointer.
    if (!director->AddUnitFromSpec({0, robotId, pilotId}, &unit, true) || unit == nullptr) {
        ADD_FAILURE() << "the director does not make the unit";
        return nullptr;
    }
    // The steps run in this order and stop at the first that fails; the unit added to the director
    // above is not taken back. Of the results of AttachGroupRecord only kGroupAttachPoolFull
    // counts as a failure.
    if (!director->GetContainer()->PlaceInList1(unit) ||
        !vela::mt::PilotRelationInfo::Instance()->ApplyRequest({robotId, pilotId, 0, crewFlags},
                                                               &director->GetCoordinatorList()) ||
        vela::mt::AttachGroupRecord(unit) == kGroupAttachPoolFull) {
        ADD_FAILURE() << "the unit is not registered";
        return nullptr;
    }
    return unit;
}

rask::mt::TagDun* World::PutInSquad(vela::mt::Coordinator* unit, int32_t kind, int32_t number) {
    rask::mt::TagDun* tag = rask::mt::FindOrCreateTag(kind, number);
    // Unlike RegisterRosterUnit, this reports no test failure; the caller has to check for null.
    if (tag == nullptr) return nullptr;
    // The unit joins before the tag is registered in play, so a new tag is not registered empty.
    tag->AddUnit(unit);
    rask::mt::RegisterTagInPlay(tag);
    return tag;
}

}  // namespace testsupport
