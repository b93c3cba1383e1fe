/*
 * Tears down the story and data layers for a soft reset and rebuilds the data model, which works
 * only after the teardown has destroyed the old game manager.
 */
#include "app/flow/game_layers.h"

#include "ai/ai_facade.h"
#include "data/game_manager.h"
#include "data/master/data_from_file.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/tag_lists.h"
#include "dialogue/encyclopedia_calls.h"
#include "data/providers/script_engines.h"
#include "dialogue/state/run_state.h"
#include "data/providers/music_lib.h"
#include "data/providers/music_wrap.h"

void ShutDownGameLayers() {
    rask::mt::DataFromFile::Destroy();
    InterfaceMusicLib::Instance();
    rask::mt::MusicWrap::Instance();
    InterfaceMusicLib::DestroyInstance();
    ShutDownMessageLayer();
    AiShutdown();
    ency_calls::ResetEncyclopediaDirector();
    ClearRememberedAutoSpeed();
    DestroyGameManager();
}

void MakeGameDataModel() {
    // An existing manager keeps its squads, so calling again changes nothing.
    if (GameManager::Exists()) return;
    GameManager::Instance();
    // The lists are reset before the player's squads are built into them.
    rask::mt::ResetGlobalTagListsKeepingNodes();
    rask::mt::TagManagerDun::DestroyInstance();
    BuildPlayerTagsForward();
}
