// The game's world on the demo content set: start-up's pieces for the map made in order, taken down in reverse.
#include "support/demo_game_world.h"

#include "app/progress/game_progress.h"
#include "app/settings/display_loaders.h"
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "app/sound/sound_manager.h"
#include "data/game_manager.h"
#include "data/spirit_info_helper.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/frame2d.h"
#include "draw2d/glib.h"
#include "draw2d/state2d.h"
#include "encyclopedia/entries/seen_bits.h"
#include "map/map_phase_context.h"
#include "map/map_resources.h"
#include "map/spirits/map_list_cache.h"
#include "map/view/map_view.h"
#include "ui/providers/bgm_requests.h"
#include "data/providers/bgm_table.h"
#include "data/event_manager.h"
#include "rules/providers/persuasion.h"
#include "data/providers/preloaded_scripts.h"
#include "script/script_map_view.h"
#include "app/files/stage_package.h"
#include "support/master_data_fixture.h"
#include "support/scripted_services.h"
#include "support/map_language_images.h"
#include "ui/task_manager.h"

#include <algorithm>

namespace testsupport {

bool DemoGameWorld::Start(const std::string& folder, int32_t clientWidth, int32_t clientHeight, std::string& error) {
    // The view's hidden flag and the 2D layer's bar flags outlive a view: they are given back as found.
    savedHidden_ = mapview::IsMapViewHidden();
    savedBarFlags_ = GetAspectBarFlags();
    savedWidth_ = GetGameOptions().clientWidth;
    savedHeight_ = GetGameOptions().clientHeight;
    started_ = true;
    ResetMainSequenceWorld();
    // The keyword seen bits outlive start-up's values of the system record (only a load writes them): a world
    // starts with none seen, as the program does.
    std::ranges::fill(seen_bits::KeywordBits(), uint8_t{0});
    data_.emplace(folder);
    draw2dtest::gfx::Impl::GraphicsContextImpl* context = draw2dtest::DrawingContext();
    if (context == nullptr) {
        error = "no drawing context";
        return false;
    }
    SetGraphicsContextOverride(context);
    GameOptions& options = GetGameOptions();
    options.clientWidth = clientWidth;
    options.clientHeight = clientHeight;
    // An earlier test may have made the 2D library without a context or with other shader data: it is made anew on
    // this context, with the demo's shaders, as start-up makes it.
    DestroyGLibInstance();
    KZT_GLib& glib = CreateGLibInstance();
    glib.ReleaseOffScreenTargets();
    glib.CreateOffScreenTargets();
    if (CreateDisplayModelLoader(*context) != 0) {
        error = "no model loader";
        return false;
    }
    gridBlock_ = AllocMapViewBuffer();
    ResetMapPhaseContext();
    ResetScriptMapViewState();
    // As in the game's lockstep runs, the sound follows the frames, not the machine's clock: a playback's end, a fade
    // or a stopped BGM that a screen waits for comes on the same frame in every run.
    InitSoundMixedPerUpdate();
    LoadBgmBank();
    LoadBgmTable();
    ResetBgmSettings();
    PreloadLuaChunks();
    // Start-up makes the data model (and with it the master data) before the title: a stage's tables that name
    // pilots by key, read when its map starts, find them.
    GameManager::Instance();
    // Start-up then fills the protagonists' name records with the master data's defaults and selects the first.
    InitProtagonistRecords();
    SelectProtagonist(1, nullptr);
    return true;
}

DemoGameWorld::~DemoGameWorld() {
    if (!started_) return;
    CloseAllUITasks();
    // A map window's last frame leaves its request to show the map view for the next map loop frame, which is not
    // the next test's to see.
    ResetEffectScreenFlag();
    ShutdownSound();
    ClearBgmTable();
    mapview::ReleaseMapView();
    // The map view's first creation loaded the status-icon sheets (and a mark drawn, the mark group): they go with
    // the world rather than outlive it into the next test.
    ReleaseMapLanguageImages();
    mapview::GetMapViewObjects().hidden = savedHidden_;
    SetAspectBarFlags(savedBarFlags_);
    FreeMapViewBuffer(gridBlock_);
    ReleaseDisplayLoaders();
    ResetState2D();
    GetGameOptions().clientWidth = savedWidth_;
    GetGameOptions().clientHeight = savedHeight_;
    SetGraphicsContextOverride(nullptr);
    DestroyEventManager();
    DestroyStagePackages();
    ReleasePreloadedChunks();
    ResetScriptMapViewState();
    SetPersuadeEntries({});
    ResetMapPhaseContext();
    ResetMainSequenceWorld();
    // The stage's entries made the data model and the roster squads: both go, and the unit slots are as the next
    // test's stage start (which takes a repeat point over them) expects.
    ReleaseDataModel();
    // The spirit windows' list cache and spirit table helper live in registered blocks, which the data folder's
    // registry frees.
    ReleaseMapListCache();
    KZT_SpiritInfoHelper::DestroyInstance();
    data_.reset();
}

void DemoGameWorld::Frame() {
    CreateGLibInstance().BeginFrame();
    RunFrame();
    EndFrame2DScaled();
}

}  // namespace testsupport
