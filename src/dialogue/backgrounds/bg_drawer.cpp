/*
 * Shows a story background picture by moving a small state machine one step per update: request
 * the file, wait for the read, make the texture, then keep drawing it. The base drawer owns the
 * states and the shake offset, and the story-demo drawer fills in the loading steps and the actual
 * drawing. File and texture work goes through a picture source that can be replaced, with the file
 * fetcher as the default. One story-demo drawer exists at a time, created on first request.
 */
#include "dialogue/backgrounds/bg_drawer.h"

#include "data/master/data_from_file.h"
#include "dialogue/backgrounds/wrap_texture.h"
#include "draw2d/renderer2d.h"
#include "script/script_messages.h"

namespace {

constexpr int64_t kBackgroundCommand = 16;
constexpr int32_t kPictureWidth = 1920;
constexpr int32_t kPictureHeight = 1080;
constexpr int kBackgroundScreen = 2;  // 1280 x 720
constexpr int kBlackQuadFit = 2;

// The file fetcher's picture read and a wrapped texture.
class FetchedPictures final : public BackgroundPictures {
public:
    bool RequestPicture(int32_t id) override { return Fetcher()->RequestById(id, 1); }
    bool IsReadFinished() override {
        rask::mt::DataFromFile* fetcher = Fetcher();
        // The poll runs only while the fetcher is not already in its ready state.
        return fetcher->GetState() == rask::mt::DataFromFile::kReady || fetcher->PollRequested();
    }
    void CopyRead() override { Fetcher()->CopyLoadedData(); }
    const uint8_t* LoadedData() override { return Fetcher()->GetLoadedData(); }
    uint64_t LoadedSize() override { return Fetcher()->GetLoadedLength(); }
    bool MakeTexture(const uint8_t* data, uint64_t size) override {
        // The upload is attempted only after the image was accepted; either failure reports false.
        return texture_.SetImage(data, size, kPictureWidth, kPictureHeight) && texture_.Upload();
    }
    void DrawTexture(float x, float y, float width, float height, float depth) override {
        const float rectangle[] = {x, y, width, height, depth};
        texture_.Draw(rectangle);
    }
    void ReleaseTexture() override { texture_.Release(); }

private:
    static rask::mt::DataFromFile* Fetcher() { return rask::mt::DataFromFile::Instance(); }

    rask::mt::WrapTexture texture_;
};

// A borrowed pointer, not deleted here; while it is null the fetcher-backed pictures are used.
BackgroundPictures* g_pictures = nullptr;
MtA::SDemoBGDrawer* g_sdemoBackground = nullptr;

BackgroundPictures& CurrentPictures() {
    if (g_pictures != nullptr) return *g_pictures;
    static FetchedPictures fetched;
    return fetched;
}

}  // namespace

void SetBackgroundPictures(BackgroundPictures* pictures) { g_pictures = pictures; }

// ---- BGDrawer ------------------------------------------------------------------------------------------------------

void BGDrawer::ResetAnimation() { vib_.Picture().Clear(1); }
void BGDrawer::StopAnimation() { vib_.Picture().StopVibration(); }
void BGDrawer::StartAnimation(const EvSrcRecord& record) { vib_.Picture().Init(record); }

bool BGDrawer::IsValidPosition(const HandlerBlock& block) { return block.type == kBackgroundCommand; }

void BGDrawer::ResetScene() {
    IEventFuncBase::ResetScene();
    // Without this the next scene would draw the previous scene's picture while its own is
    // loading.
    drawnOnce_ = false;
}

// These defaults only reach the running state and stay there; a derived drawer has to move the
// state on.
void BGDrawer::StartLoad(const vela::mt::PersonDrawContext*, int32_t) { SetState(kStateRunning); }
int32_t BGDrawer::StepLoad(const vela::mt::PersonDrawContext*) { return 0; }
int32_t BGDrawer::StepMakeTexture(const vela::mt::PersonDrawContext*) { return 0; }

int32_t BGDrawer::UpdateAndDraw(const vela::mt::PersonDrawContext* context, const HandlerBlock& block) {
    const int64_t id = block.param2.number;
    // Negative ids become 0, so -5 asks for picture 0.
    const int32_t pictureId = id < 0 ? 0 : static_cast<int32_t>(id);
    switch (State()) {
        case kStateNew:
            StartLoad(context, pictureId);
            // Once a picture has been drawn, it keeps being drawn through the loading states so
            // the screen does not go empty.
            if (drawnOnce_) DrawBackground(context);
            break;
        case kStateRunning:
            StepLoad(context);
            if (drawnOnce_) DrawBackground(context);
            break;
        case kStateMakingTexture:
            // Only 1 moves on. Both 0 and -1 keep the state, so the step runs again on the next
            // update.
            if (StepMakeTexture(context) == 1) {
                DrawBackground(context);
                drawnOnce_ = true;
                SetState(kStateComplete);
            } else if (drawnOnce_) {
                DrawBackground(context);
            }
            break;
        case kStateComplete:
            DrawShown(context);
            break;
        // This update draws nothing; it only resets the state.
        case kStateFinished:
            ResetState();
            break;
        default:
            break;
    }
    return 1;
}

// A hidden background returns before the vibration step, so its shake does not advance. The offset
// stays zero unless the vibration is active and yields a step.
void BGDrawer::DrawBackground(const vela::mt::PersonDrawContext* context) {
    if ((Flags() & kShown) == 0) return;
    VibQuad offset{};
    CVibPicture& vibrator = vib_.Picture();
    if (vibrator.IsActive()) {
        vibrator.StepVibration();
        VibQuad shaken{};
        if (vibrator.VibrationStep(shaken, VibQuad{})) offset = shaken;
    }
    DrawPicture(context, offset);
}

// ---- the story-demo drawer ------------------------------------------------------------------------------------------

namespace MtA {

SDemoBGDrawer::~SDemoBGDrawer() {
    pictureData_ = nullptr;
    pictures_.ReleaseTexture();
}

void SDemoBGDrawer::StartLoad(const vela::mt::PersonDrawContext*, int32_t pictureId) {
    const bool accepted = pictureId >= 0 && pictures_.RequestPicture(pictureId);
    // A refused request goes straight to complete, skipping the read and texture steps.
    SetState(accepted ? kStateRunning : kStateComplete);
}

int32_t SDemoBGDrawer::StepLoad(const vela::mt::PersonDrawContext*) {
    if (!pictures_.IsReadFinished()) return 0;
    // The copy has to come before the state change, as the texture step reads the loaded data.
    pictures_.CopyRead();
    SetState(kStateMakingTexture);
    return 1;
}

// Works in two phases. The first successful call makes the texture and returns 0; later calls
// count the delay down. With a delay of 2, the next call returns 0 and the one after returns 1,
// with the fields reset for another picture.
int32_t SDemoBGDrawer::StepMakeTexture(const vela::mt::PersonDrawContext*) {
    if (textureMade_) {
        if (--delay_ > 0) return 0;
        SetState(kStateComplete);
        delay_ = kTextureDelay;
        textureMade_ = false;
        return 1;
    }
    pictureData_ = pictures_.LoadedData();
    const uint64_t size = pictures_.LoadedSize();
    if (pictureData_ == nullptr || size == 0 || !pictures_.MakeTexture(pictureData_, size)) return -1;
    textureMade_ = true;
    delay_ = kTextureDelay;
    return 0;
}

void SDemoBGDrawer::DrawPicture(const vela::mt::PersonDrawContext*, const VibQuad& offset) {
    float x = 0.0f;
    float y = 0.0f;
    // The cast drops fractions, so a shake of 0.6 by -0.9 counts as none, while 1.5 by 0.2 is used
    // unrounded. Only the first corner matters: the whole picture moves without changing shape.
    if (static_cast<int32_t>(offset[0].x) != 0 || static_cast<int32_t>(offset[0].y) != 0) {
        x = offset[0].x;
        y = offset[0].y;
    }
    constexpr float kDepth = 1.0f;
    SetDrawUntextured();
    // The opaque black quad goes down first, beneath the picture; without a buffer only this quad
    // is skipped.
    if (Quad2D* quad = GetPrimitiveBuffer(4)) {
        SetScreenFitMode(kBlackQuadFit);
        SetQuadRect(quad, x, y, drawWidth_, drawHeight_, kDepth);
        quad->SetColorF(0.0f, 0.0f, 0.0f, 1.0f);
        DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    }
    SetDrawTextured();
    const int savedScreen = GetVirtualScreenKind();
    SetVirtualScreen(kBackgroundScreen);
    pictures_.DrawTexture(x, y, drawWidth_, drawHeight_, kDepth);
    // Puts back the caller's virtual screen, so later drawing keeps its own coordinates.
    SetVirtualScreen(savedScreen);
    SignalStoryDemoBackground();
}

// The picture source is chosen at creation. A later SetBackgroundPictures affects this drawer only
// after it is destroyed and requested again.
IEventFuncBase* GetSDemoBGDrawer() {
    if (g_sdemoBackground == nullptr) g_sdemoBackground = new SDemoBGDrawer(CurrentPictures());
    return g_sdemoBackground;
}

// Unlike the getter above, this creates nothing and may return null.
IEventFuncBase* ExistingSDemoBGDrawer() { return g_sdemoBackground; }

void DestroySDemoBGDrawer() {
    delete g_sdemoBackground;
    // Clearing the pointer lets the next request build a new drawer and makes a second destroy
    // harmless.
    g_sdemoBackground = nullptr;
}

}  // namespace MtA
