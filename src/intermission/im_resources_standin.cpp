// Stand-in: no scene kit or text tables exist. The fades are the 2D layer's full-screen fade, as the real ones.
#include "intermission/im_resources.h"

#include "app/flow/standin_calls.h"
#include "draw2d/screen_fade.h"

int InitImResources() { return 0; }
void BuildImBackgroundEffect() {}
void UpdateImResources() {}
void MarkImBackgroundForDraw() {}
void DrawIntermissionBgAt(int) {}
void ResetImSceneKit() { NoteStandInCall("ResetImSceneKit"); }
void ResetImPerSequence() { NoteStandInCall("ResetImPerSequence"); }

int StartFadeFromBlack(int frames) {
    return StartScreenFade(FadeColor{0, 0, 0, 1}, FadeColor{0, 0, 0, 0}, frames, 0.0f, 0);
}

int StartFadeToBlack(int frames) {
    return StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, frames, 0.0f, 1);
}

void LoadHintTexts(const char*) { NoteStandInCall("LoadHintTexts"); }

int LoadLanguageTextTable(int, int) {
    NoteStandInCall("LoadLanguageTextTable");
    return -1;
}
