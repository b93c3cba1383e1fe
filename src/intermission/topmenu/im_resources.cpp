// The hooks of the intermission resources and the full-screen fades.
#include "data/providers/im_resources.h"

#include "draw2d/screen_fade.h"
#include "intermission/pictures/status_pictures.h"
#include "rules/providers/im_flags.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/opening_events.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"

// The ability index of the unit rules is resolved here, before any effect context is built.
int InitImResources() {
    LoadLanguageTextTable(-1, 0);
    BuildAbilityIndex();
    ClearAllImFlags();
    StartUpStatusPictures();
    ImTopScene::Init();
    return 0;
}

void ReleaseImResources() { ClearEffectCaches(); }

void ImFrameServices() {
    UpdateStatusPictures();
    ImTopScene::PollStageChunk();
    EffectBackdrop::Pump();
}

void ImSoftResetHook() {
    ResetOpeningEvents();
    ImTopScene::Init();
    TearDownStatusPictures();
    EffectBackdrop::Reset();
}

void ImSoftResetReload() {
    LoadFixedImages();
}

int StartFadeFromBlack(int frames) {
    return StartScreenFade(FadeColor{0, 0, 0, 1}, FadeColor{0, 0, 0, 0}, frames, 1.0f, 0);
}

int StartFadeToBlack(int frames) {
    return StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, frames, 1.0f, 0);
}
