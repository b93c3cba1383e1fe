// The background drawer of story scenes: it loads a full-screen picture by id, makes it into a texture and draws it
// behind the scene, shaken by its picture vibrator. States: 0 start a load, 2 loading, 3 making the texture, 4
// shown, 5 reset. While a new picture loads the previous one (if any was shown since the scene reset) stays.
#pragma once
#include <cstdint>

#include "dialogue/engine/event_func.h"
#include "dialogue/screen/vibration.h"

// The picture vibrator of a background.
class CVib {
public:
    CVibPicture& Picture() { return picture_; }

private:
    CVibPicture picture_;
};

class BGDrawer : public IEventFuncBase {
public:
    static constexpr int32_t kStateMakingTexture = 3;

    void ResetAnimation() override;
    void StopAnimation() override;
    void StartAnimation(const EvSrcRecord& record) override;
    // The tint comes from the colour filter.
    void SetFilterKey(uint32_t) override {}
    // The state machine; always 1.
    int32_t UpdateAndDraw(const vela::mt::PersonDrawContext* context, const HandlerBlock& block) override;
    // Background commands (16) only.
    bool IsValidPosition(const HandlerBlock& block) override;
    void ResetScene() override;

    virtual void StartLoad(const vela::mt::PersonDrawContext* context, int32_t pictureId);
    virtual int32_t StepLoad(const vela::mt::PersonDrawContext* context);
    // 1 once the texture counts as shown.
    virtual int32_t StepMakeTexture(const vela::mt::PersonDrawContext* context);
    virtual void DrawShown(const vela::mt::PersonDrawContext* context) { DrawBackground(context); }
    virtual void ResetState() { SetState(kStateNew); }
    virtual void DrawPicture(const vela::mt::PersonDrawContext*, const VibQuad&) {}

    // Only while flag bit 0 is set: the picture at this frame's vibration offset.
    void DrawBackground(const vela::mt::PersonDrawContext* context);
    bool DrawnOnce() const { return drawnOnce_; }
    CVibPicture& Vibrator() { return vib_.Picture(); }

private:
    bool drawnOnce_ = false;
    CVib vib_;
};

// Where the story-demo drawer gets its pictures: the file fetcher's read ("ID%05d.DDS" of the image package) and the
// texture made from it.
class BackgroundPictures {
public:
    virtual ~BackgroundPictures() = default;
    // True when the fetcher accepted the read.
    virtual bool RequestPicture(int32_t id) = 0;
    virtual bool IsReadFinished() = 0;
    // The fetcher copies the read into its own buffer.
    virtual void CopyRead() = 0;
    virtual const uint8_t* LoadedData() = 0;
    virtual uint64_t LoadedSize() = 0;
    // The texture takes the data as a 1920x1080 picture; true when it is ready.
    virtual bool MakeTexture(const uint8_t* data, uint64_t size) = 0;
    virtual void DrawTexture(float x, float y, float width, float height, float depth) = 0;
    virtual void ReleaseTexture() = 0;
};

// The pictures the story-demo drawer made next uses (null: the file fetcher's and a wrapped texture).
void SetBackgroundPictures(BackgroundPictures* pictures);

namespace MtA {

class SDemoBGDrawer final : public BGDrawer {
public:
    static constexpr int32_t kTextureDelay = 5;

    explicit SDemoBGDrawer(BackgroundPictures& pictures) : pictures_(pictures) {}
    ~SDemoBGDrawer() override;

    // Accepted: loading; refused (or a negative id): shown, the previous picture stays.
    void StartLoad(const vela::mt::PersonDrawContext* context, int32_t pictureId) override;
    // 0 while the read runs; then the read is copied, state 3, 1.
    int32_t StepLoad(const vela::mt::PersonDrawContext* context) override;
    // A made texture waits five frames (0), then state 4 (1); a texture made now 0; no data or no texture -1.
    int32_t StepMakeTexture(const vela::mt::PersonDrawContext* context) override;
    // A black 1280x720 quad, then the texture over it on the 1280x720 screen, at the offset's first corner.
    void DrawPicture(const vela::mt::PersonDrawContext* context, const VibQuad& offset) override;

private:
    BackgroundPictures& pictures_;
    float drawWidth_ = 1280.0f;
    float drawHeight_ = 720.0f;
    bool textureMade_ = false;
    int32_t delay_ = kTextureDelay;
    const uint8_t* pictureData_ = nullptr;
};

}  // namespace MtA
