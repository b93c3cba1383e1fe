/*
 * Runs one full-screen plate at a time as a state machine held in g_plate, with at most one state
 * change per UpdateScenarioTitlePlate call. StartScenarioTitlePlate fills the record; later calls
 * start the effect, load the plate's textures, copy the digits and character image into them,
 * request the music and then let the animation run until it ends or fades. The effect is given the
 * address of g_plateSet for its images, so that group has to stay loaded while the effect uses it.
 */
#include "map/overlays/branch_plate.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/files/file_loader.h"
#include "draw2d/providers/boot_logo.h"
#include "app/progress/language_index.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "draw2d/texture_group.h"
#include "graphics/core/texture.h"
#include "ui/providers/bgm_requests.h"
#include "platform/gpu/texture.h"

namespace {

namespace gfx = sce::SampleUtil::Graphics;

enum : int32_t {
    kPlateLoad = 1,
    kPlateWriteImages = 2,
    kPlateCopyCharacter = 3,
    kPlateRequestMusic = 4,
    kPlateStartEffect = 5,
    kPlatePlaying = 6,
    kPlateFading = 7,
    kPlateEnding = 8,
};

constexpr int32_t kEnglish = 1;
constexpr int32_t kEnglishEffectOffset = 6;
// Effect ids by kind; kind 0 below 10 takes the first.
constexpr int32_t kPlateEffectIds[kBranchPlateKinds + 1] = {269, 270, 271, 272, 273, 274};
// Texture sets by case (0 kind 0 below 10, 1 kind 0 from 10, kind + 1 for kinds 1..4).
constexpr int32_t kPlateTextureSets[kBranchPlateKinds + 1] = {120, 120, 120, 123, 121, 122};
constexpr int32_t kPlateCharacterTextures[kBranchPlateKinds] = {6, 6, 5, 3, 4};
constexpr int32_t kCharacterImageBase = 7;
constexpr int32_t kDigitTextureBase = 7;
constexpr int32_t kUnitsTexture = 4;
constexpr int32_t kTensTexture = 5;

constexpr int32_t kPlateEffectGroup = 0;  // the map loop's screen group
constexpr int32_t kPlateWaitFrames = 3;
constexpr int32_t kPlateLastFrame = 650;
constexpr int32_t kKind3SkipFrame = 460;
constexpr int32_t kSkipFrame = 240;
constexpr int32_t kFadeFrames = 60;
constexpr int32_t kKindSkipsToLate = 3;
constexpr uint32_t kPixelBytes = 4;

std::optional<BranchPlate> g_plate;
TextureGroup g_plateSet;
TextureGroup g_characterImage;

// Index into the two six-entry tables. Kind 0 takes two entries, split at number 10, so the other
// kinds move up by one: kind 0 with 7 gives 0, kind 0 with 12 gives 1, and kind 4 gives 5, the
// last entry.
int32_t PlateCase(int32_t kind, int32_t number) { return kind == 0 ? (number < 10 ? 0 : 1) : kind + 1; }

// Null for a group without textures or an index outside it. PlateImageStorage passes the null on,
// so an absent texture ends as a refused copy.
gfx::Texture* GroupTexture(const TextureGroup& group, int32_t n) {
    if (group.textures == nullptr || n < 0 || n >= group.count) return nullptr;
    return group.textures[n];
}

// The texture's storage when it is a 768 x 512 RGBA8 single-sampled picture; null otherwise.
gfx::Impl::Texture2dBufferImpl* PlateImageStorage(gfx::Texture* texture) {
    auto* impl = dynamic_cast<gfx::Impl::TextureImpl*>(texture);
    gfx::Impl::Texture2dBufferImpl* storage = impl != nullptr ? impl->GetStorage() : nullptr;
    const plat::gpu::Texture* gpu = storage != nullptr ? storage->GetGpuTexture() : nullptr;
    if (gpu == nullptr) return nullptr;
    const plat::gpu::TextureDesc& desc = gpu->Desc();
    const bool rgba8 =
        desc.format == plat::gpu::Format::R8G8B8A8_UNORM || desc.format == plat::gpu::Format::R8G8B8A8_TYPELESS;
    if (!rgba8 || desc.width != kBranchPlateImageWidth || desc.height != kBranchPlateImageHeight ||
        desc.sampleCount != 1) {
        return nullptr;
    }
    return storage;
}

// A failed copy is only reported; the plate carries on without that picture.
void CopyIntoPlate(gfx::Texture* from, int32_t plateTexture) {
    if (!CopyPlateImage(from, GroupTexture(g_plateSet, plateTexture))) {
        std::fprintf(stderr, "branch plate: image not copied into plate texture %d (each must be %ux%u RGBA8)\n",
                     plateTexture, kBranchPlateImageWidth, kBranchPlateImageHeight);
    }
}

// Goes from transparent to opaque black. Music and effect keep running until
// UpdateScenarioTitlePlate finds the fade finished.
void StartEnding() {
    StartScreenFade(FadeColor{0.0f, 0.0f, 0.0f, 0.0f}, FadeColor{0.0f, 0.0f, 0.0f, 1.0f}, kFadeFrames, 0.0f, 1);
    g_plate->state = kPlateFading;
}

// Playing: "Ok" skips ahead (kind 3 to frame 460; the others to 240, or ends once past it); frame 650 ends.
void StepPlaying(BranchPlate& p) {
    // Tested before the frame is read: an effect that has already gone leaves nothing to fade, so
    // the plate goes straight to its ending state.
    if (IsEffectSlotInUse(p.slot) == 0) {
        p.state = kPlateEnding;
        return;
    }
    const int frame = GetEffectFrame(p.slot);
    if (frame >= kPlateLastFrame) {
        StartEnding();
        return;
    }
    if (!GetInputManager().IsTriggered(kActionOk)) return;
    // For kind 3 a press at frame 460 or later does nothing and the plate runs on to 650. For the
    // others a press at frame 100 jumps to 240, and one at 240 or later starts the fade.
    if (p.kind == kKindSkipsToLate) {
        if (frame < kKind3SkipFrame) SetEffectFrame(p.slot, kKind3SkipFrame);
    } else if (frame < kSkipFrame) {
        SetEffectFrame(p.slot, kSkipFrame);
    } else {
        StartEnding();
    }
}

}  // namespace

// Kind 0 with number 12 gives 270, or 276 in English. The table is indexed unchecked, so kind must
// already be in 0..4.
int32_t BranchPlateEffectId(int32_t kind, int32_t number, int32_t language) {
    const int32_t id = kPlateEffectIds[PlateCase(kind, number)];
    return language == kEnglish ? id + kEnglishEffectOffset : id;
}

int32_t BranchPlateTextureSet(int32_t kind, int32_t number) { return kPlateTextureSets[PlateCase(kind, number)]; }

int32_t BranchPlateCharacterTexture(int32_t kind) { return kPlateCharacterTextures[kind]; }

bool CopyPlateImage(gfx::Texture* from, gfx::Texture* to) {
    gfx::Impl::Texture2dBufferImpl* source = PlateImageStorage(from);
    gfx::Impl::Texture2dBufferImpl* target = PlateImageStorage(to);
    // A texture cannot be its own target: it would be read while mapped for writing.
    if (source == nullptr || target == nullptr || source == target) return false;
    constexpr uint32_t kRowBytes = kBranchPlateImageWidth * kPixelBytes;
    uint32_t pitch = 0;
    void* out = target->MapForWrite(pitch);
    if (out == nullptr) return false;
    // Rows land `pitch` bytes apart in the target's memory; the pitch is never below a row of the picture.
    const bool copied = pitch >= kRowBytes && source->GetGpuTexture()->ReadPixels(0, out, pitch) == plat::gpu::kOk;
    // Runs whether or not the read succeeded, so the target is not left mapped.
    target->UnmapTexture();
    return copied;
}

void StartScenarioTitlePlate(int32_t picture, int32_t /*unused*/, int32_t number, int32_t plateKind) {
    // Checked first because kind indexes the tables and number picks the digit textures. A refused
    // call returns before the free below, so a plate already running carries on.
    if (plateKind < 0 || plateKind >= kBranchPlateKinds || number < 0 || number >= kBranchPlateNumbers) {
        std::fprintf(stderr, "branch plate: kind %d with number %d refused (kinds 0..%d, numbers 0..%d)\n", plateKind,
                     number, kBranchPlateKinds - 1, kBranchPlateNumbers - 1);
        return;
    }
    FreeBranchPlate();
    // The fresh record has slot -1, which tells FreeBranchPlate that no effect has been started
    // yet.
    BranchPlate& p = g_plate.emplace();
    p.state = kPlateLoad;
    p.number = number;
    p.character = picture;
    p.kind = plateKind;
    p.effectId = BranchPlateEffectId(plateKind, number, GetLanguageIndex());
}

// Number 47 copies texture 14 (7 + 7) into texture 4 and texture 11 (7 + 4) into texture 5. Below
// 10 texture 5 is left alone.
void DrawBranchPlateNumber() {
    if (!g_plate || g_plate->kind != 0) return;
    const int32_t number = g_plate->number;
    CopyIntoPlate(GroupTexture(g_plateSet, kDigitTextureBase + number % 10), kUnitsTexture);
    if (number >= 10) CopyIntoPlate(GroupTexture(g_plateSet, kDigitTextureBase + number / 10), kTensTexture);
}

int32_t UpdateScenarioTitlePlate() {
    if (!g_plate) return 0;
    BranchPlate& p = *g_plate;
    switch (p.state) {
    case kPlateLoad: {
        if (IsFileLoadBusy() != 0) return 1;
        const int slot = StartEffect(p.effectId, 1, 0.0f, 0.0f, 0.0f, 0, kPlateEffectGroup, 0, -1, 0, nullptr, 1.0f,
                                     255, 255, 255, 255);
        if (slot < 0) return 1;  // the loader is busy: again next frame
        p.slot = slot;
        // Requested only once the effect has a slot, so the retry above does not request the set
        // again each frame.
        LoadLanguageTexture(BranchPlateTextureSet(p.kind, p.number), &g_plateSet);
        p.wait = kPlateWaitFrames;
        p.state = kPlateWriteImages;
        return 1;
    }
    case kPlateWriteImages:
        // The wait drops only in calls that find the effect loader idle, since the first true test
        // ends the condition. From 3 it goes to 2, then 1, and the third such call continues.
        if (GetEffectPackageLoaderState() != kEffectLoaderIdle || --p.wait > 0) return 1;
        SetEffectImageSet(p.slot, &g_plateSet);
        DrawBranchPlateNumber();
        LoadLanguageTexture(p.character + kCharacterImageBase, &g_characterImage);
        p.state = kPlateCopyCharacter;
        return 1;
    case kPlateCopyCharacter:
        // The character image requested in the previous state has to be loaded before it is
        // copied.
        if (IsFileLoadBusy() != 0) return 1;
        CopyIntoPlate(GroupTexture(g_characterImage, 0), BranchPlateCharacterTexture(p.kind));
        ReleaseTextureGroup(&g_characterImage);
        p.state = kPlateRequestMusic;
        return 1;
    case kPlateRequestMusic:
        PlayBgmById(kBranchPlateBgm, 1, 0);
        p.state = kPlateStartEffect;
        return 1;
    case kPlateStartEffect:
        // Waits until no BGM request is pending, so music and animation are set going in the same
        // call.
        if (GetSoundManager().CountPendingInRing(kSoundRingBgm) != 0) return 1;
        GetSoundManager().ResumeBgm();
        SetEffectFrameStep(p.slot, 1);
        ClearEffectFinishFlag(p.slot);
        p.state = kPlatePlaying;
        return 1;
    case kPlatePlaying: StepPlaying(p); return 1;
    case kPlateFading:
        // Music and effect are cut only after the fade has finished.
        if (GetScreenFadeState() == kScreenFadeRunning) return 1;
        GetSoundManager().StopBgm(0);
        StopEffectSlot(p.slot, 0);
        p.state = kPlateEnding;
        return 1;
    // The fade is lifted only once the slot is free, so the plate does not show again.
    // FreeBranchPlate destroys the record p refers to, so p must not be used after it.
    default:
        if (IsEffectSlotInUse(p.slot) != 0) return 1;
        StopScreenFade();
        FreeBranchPlate();
        return 0;
    }
}

const BranchPlate* GetBranchPlate() { return g_plate ? &*g_plate : nullptr; }

// Stops the effect before releasing the textures it was given. It can be called in any state, and
// without a running plate it only releases the groups.
void FreeBranchPlate() {
    if (g_plate && g_plate->slot >= 0 && IsEffectSlotInUse(g_plate->slot) != 0) StopEffectSlot(g_plate->slot, 0);
    ReleaseTextureGroup(&g_characterImage);
    ReleaseTextureGroup(&g_plateSet);
    g_plate.reset();
}
