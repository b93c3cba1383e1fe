// Stand-in: no scene templates exist; the start-up resolves the ability index and the release empties the
// effect caches, as the real ones will. The fades are the 2D layer's full-screen fade, as the real ones.
#include "intermission/topmenu/im_resources.h"

#include "base/standin_calls.h"
#include "draw2d/screen_fade.h"
#include "intermission/pictures/status_pictures.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"

// The ability index of the unit rules is resolved here, before any effect context is built.
int InitImResources() {
    BuildAbilityIndex();
    StartUpStatusPictures();
    return 0;
}

void ReleaseImResources() { ClearEffectCaches(); }
void BuildImBackgroundEffect() {}
void UpdateImResources() { UpdateStatusPictures(); }
void MarkImBackgroundForDraw() {}
void DrawIntermissionBgAt(int) {}
void ResetImSceneKit() {
    NoteStandInCall("ResetImSceneKit");
    TearDownStatusPictures();
}
void ResetImPerSequence() {
    NoteStandInCall("ResetImPerSequence");
    LoadFixedImages();
}

int StartFadeFromBlack(int frames) {
    return StartScreenFade(FadeColor{0, 0, 0, 1}, FadeColor{0, 0, 0, 0}, frames, 0.0f, 0);
}

int StartFadeToBlack(int frames) {
    return StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, frames, 0.0f, 1);
}

void LoadHintTexts(const char*) { NoteStandInCall("LoadHintTexts"); }

