// The character page's portrait over the dialogue layer's story-demo person.
#include "encyclopedia/pictures/encyclopedia_pictures.h"

#include "data/heap_singleton.h"
#include "data/providers/story_window_layouts.h"

namespace MtA::Ency {

namespace {

// The person flag that the person set's swap carries over with the lit and visibility flags; a loaded portrait
// starts without it.
constexpr int32_t kCarriedFlag20 = 0x20;

}  // namespace

void GetCharacterPortraitPlacement(MtA::IntRect& out) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (GetCharacterPageBounds(x, y, width, height) == nullptr) {
        out = {};
        return;
    }
    out.x = static_cast<int16_t>(x);
    out.y = static_cast<int16_t>(y);
    out.width = static_cast<int16_t>(width);
    out.height = static_cast<int16_t>(height);
}

PilotPicture::PilotPicture() { UsePortraitAction(); }

PilotPicture* PilotPicture::Instance() { return HeapSingleton<PilotPicture>::Get(); }

void PilotPicture::DestroyInstance() { HeapSingleton<PilotPicture>::Destroy(); }

bool PilotPicture::StartPortrait(int32_t pilotId, int32_t look) {
    if (!BeginPortrait(pilotId, look)) return false;
    ready = 0;
    return true;
}

int32_t PilotPicture::OnPictureReady() {
    SetFlag(kCarriedFlag20, false);
    SetFaceDraw(FaceDraw::kPlainBust);
    SelectNormalPreset();
    SetFlag(kActiveSpeaker, true);
    ready = 1;
    return kStepNextFrame;
}

MtA::FaceRectQuery PilotPicture::GetLayoutFunction() const { return &GetCharacterPortraitPlacement; }

int32_t PilotPicture::Draw() {
    static const vela::mt::PersonDrawContext kPortraitContext{};
    return Draw(&kPortraitContext);
}

}  // namespace MtA::Ency
