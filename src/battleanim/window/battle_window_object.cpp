/*
 * Runs the battle window for each frame: it slides the window node into place, plays the window,
 * cut-in and banner animations, and adds the face panel and button icons to the sprite layer. The
 * current quote is passed on as pointers in the speaker caption, which the screen text pass draws
 * later. SetUp has to come first because Update reads the owner, its input and its flags without
 * checking them. RunLoad is then polled until it returns true, Start attaches the window
 * animation, and End detaches the animations and resets the load.
 */
#include "battleanim/window/battle_window_object.h"

#include "battleanim/resources/anim_resources.h"
#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/window/battle_quotes.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battleanim/playback/playback_flags.h"
#include "battle/providers/playback_input.h"
#include "battleanim/drawing/sprite_layer.h"

namespace {

constexpr uint8_t kWindowSequence = 1;
constexpr uint8_t kBannerSequence = 3;
constexpr int32_t kBannerRowHeight = 48;
constexpr int16_t kWindowZ = 22;
constexpr uint32_t kWindowSpriteFlags = 0x1002000;
constexpr uint8_t kIconTexture = 15;
constexpr uint8_t kFrameTexture = 4;
constexpr uint8_t kMaskTexture = 5;
constexpr uint8_t kFrameBlend = 161;
constexpr uint8_t kMaskBlend = 168;
constexpr uint16_t kIconTexels = 80;
constexpr uint16_t kIconRowTexels = 40;
constexpr int kPortraitListLimit = 20;
constexpr uint8_t kWeaponCutIn = 1;
constexpr const char* kEmptyText = "";

// Corners are in layout units and texels in the texture. The blend number goes in the first of
// bytes4 and the texture number in the last.
void SetUpWindowSprite(LibGpu::Sprite& sprite, std::array<int16_t, 4> corners, std::array<uint16_t, 4> texels,
                       uint8_t texture, uint8_t blend) {
    sprite.SetDepth(kWindowZ);
    sprite.rectB = corners;
    sprite.rectA = texels;
    sprite.bytes4 = {blend, 0, 0, texture};
    sprite.flags2 = kWindowSpriteFlags;
    sprite.colour2 = {255, 255, 255, 255};
    sprite.colour3 = {255, 255, 255, 255};
    sprite.textureSet = kResourceCommon;
}

}  // namespace

namespace Telmar {

// Stacks the icons 20 units apart, each with its own 40-texel row. Icon 1 covers y 137 to 157 and
// texel rows 40 to 80.
ButtonSprite::ButtonSprite(int n) {
    const auto row = static_cast<int16_t>(20 * n);
    const auto texelRow = static_cast<uint16_t>(kIconRowTexels * n);
    SetUpWindowSprite(*this, {282, static_cast<int16_t>(117 + row), 322, static_cast<int16_t>(137 + row)},
                      {0, texelRow, kIconTexels, static_cast<uint16_t>(texelRow + kIconRowTexels)}, kIconTexture, 1);
}

// The lit picture lies beside the unlit one, so lighting moves the texel columns from 0..80 to
// 80..160.
void ButtonSprite::Light(bool lit) {
    rectA[0] = lit ? kIconTexels : 0;
    rectA[2] = static_cast<uint16_t>(rectA[0] + kIconTexels);
}

// Frame and mask share one 64 x 76 rectangle, and the portrait starts just inside it. Image -1
// leaves the portrait empty until Update fills in a speaker.
FacePanel::FacePanel() {
    SetUpWindowSprite(frame, {-294, 104, -230, 180}, {0, 0, 128, 152}, kFrameTexture, kFrameBlend);
    SetUpWindowSprite(mask, {-294, 104, -230, 180}, {0, 0, 128, 152}, kMaskTexture, kMaskBlend);
    portrait.x = -292;
    portrait.y = 107;
    portrait.z = kWindowZ;
    portrait.size = 60.0f;
    portrait.imageId = -1;
    portrait.imageParameter = -1;
}

// Needs the panel's owner node, which Update sets right before calling Draw.
void FacePanel::DrawShown() {
    SpriteLayer& layer = GetSpriteLayer();
    frame.colour3[3] = 255;
    layer.AddSprite(*owner, frame);
    mask.colour3[3] = 255;
    layer.AddSprite(*owner, mask);
    if (portraitState != PortraitState::None) layer.AddFace(*owner, portrait);
}

void ObjWindow::SetUp(void* world) {
    state = 0;
    kind = LibObj::ObjKind::Window;
    data = nullptr;
    owner = static_cast<ObjWorld*>(world);
    // A missing world or input counts as language 0 here.
    const BattlePlaybackInput* input = owner != nullptr ? owner->input : nullptr;
    const uint32_t language = input != nullptr ? input->language : 0;
    // Languages 1 and 2 use proportional glyph spacing in the captions, the others fixed cells.
    SetCaptionTextMetrics(20, 24, language == 1 || language == 2 ? 1 : 0);
    ClearSpeakerCaption();
    for (int n = 0; n < kButtonIcons; ++n) icons[static_cast<std::size_t>(n)] = ButtonSprite(n);
    skipCountdown = 0;
    facePanel = FacePanel();
    loading = 0;
}

// Call repeatedly until it returns true. The language matters only on the call that starts the
// load, and a call after completion starts a new load, since the marker is back at 0.
bool ObjWindow::RunLoad(int language) {
    if (loading == 0) {
        StartCommonLoad(common, language);
        loading = 1;
    }
    if (PollCommonLoad(common)) return false;
    loading = 0;
    return true;
}

// Restarts the slide from its beginning and passes this window as the animation's start data.
void ObjWindow::Start(void* world) {
    data = world;
    slide = kWindowSlideStart;
    windowLayer.identity[5] = kResourceCommon;
    StartLayerAnimation(windowLayer, {0, 0, kResourceCommon, 0, kWindowSequence, 1, 0, 0}, this, 0);
}

void ObjWindow::End() {
    EndLayerAnimation(windowLayer);
    EndLayerAnimation(bannerLayer);
    data = nullptr;
    ResetCommonLoad(common);
    loading = 0;
}

// Null pointers make the screen text pass skip both name and quote.
void ObjWindow::ClearSpeakerCaption() {
    SpeakerCaption& caption = GetSpeakerCaption();
    caption.name = nullptr;
    caption.quote = nullptr;
}

void ObjWindow::StartCutInBanner(void* startData, int variant) {
    bannerLayer.identity[5] = kResourceCommon;
    StartLayerAnimation(bannerLayer, {0, 0, kResourceCommon, 0, kBannerSequence, 0, 0, 0}, startData, 0);
    // The variant selects a 48-pixel row of the banner sheet: variant 2 gives an offset of 96.
    if (owner != nullptr) owner->sheetRowOffset = variant * kBannerRowHeight;
}

void ObjWindow::ShowFacePanel() { facePanel.drawStep = &FacePanel::DrawShown; }

void ObjWindow::HideFacePanel() { facePanel.drawStep = &FacePanel::DrawNothing; }

// A cut-in from source 1 leaves the panel as it is; UpdateCutIn makes the same test before showing
// the panel again, so the two must stay in step.
void ObjWindow::HideFacePanelForCutIn() {
    if (owner != nullptr && owner->scene.cutInSource == kWeaponCutIn) return;
    HideFacePanel();
}

// The view's length is dropped, so table texts must be null-terminated. An empty view may hold a
// null pointer, so a constant is returned in its place.
const char* ObjWindow::Text(int table, uint32_t i) const {
    const std::string_view text = WindowText(common.tables[static_cast<std::size_t>(table)], i);
    return text.empty() ? kEmptyText : text.data();
}

void ObjWindow::Update() {
    const auto& options = owner->input->options;

    node = GetBtlSystem().defaultNodes.depth256;
    node.t[1] = slide;
    // Lowered after use, so the first frame shows the full start offset. The window rests exactly
    // at 0 only if the start is a whole number of steps.
    if (slide > 0.0f) slide -= kWindowSlideStep;
    ComposeNode(node, parentNode);
    // The window animation plays under the window node: it slides in with the window.
    windowLayer.node = node;

    if (windowLayer.child != nullptr && options[kOptWindowAnimation] != 0) windowLayer.child->Update();
    // Runs before the face panel is drawn, so a panel restored by a finished cut-in shows in the
    // same frame.
    UpdateCutIn();

    const QuoteWindowState& quote = GetQuoteWindowState();
    if (options[kOptFacePanel] != 0) {
        // An index of -1 becomes 255 and fails the limit test below, so the panel keeps the
        // previous portrait.
        const uint8_t p = static_cast<uint8_t>(quote.portraitIndex & 0xFF);
        const PortraitList& portraits = GetPortraitList();
        if (p < kPortraitListLimit && facePanel.portraitState == PortraitState::Speaker) {
            facePanel.portrait.imageId = portraits.entries[p].id;
            facePanel.portrait.imageParameter = portraits.entries[p].variant;
        }
        facePanel.owner = &node;
        facePanel.Draw();
    }

    SpeakerCaption& caption = GetSpeakerCaption();
    caption.name = quote.speakerName;
    caption.quote = quote.text.data();
    caption.nameInBytes = quote.speakerFlag == 0 ? 1 : 0;
    caption.secondFlag = quote.visible == 0 ? 1 : 0;
    caption.enableA = options[kOptSpeaker];

    if (options[kOptCaptions] != 0) UpdateBannerLayer(node);
    if (options[kOptButtonIcons] != 0) UpdateIcons();
}

// The layer belongs to the world, but it is played and cleared here. Status 0 means the animation
// is still running.
void ObjWindow::UpdateCutIn() {
    AnmLayer& cutIn = owner->scene.cutInLayer;
    if (cutIn.child == nullptr) return;
    auto* animation = static_cast<ObjAnm*>(cutIn.child);
    animation->Update();
    if (animation->status == 0) return;
    if (owner->scene.cutInSource != kWeaponCutIn) ShowFacePanel();
    animation->End();
    cutIn.child = nullptr;
}

void ObjWindow::UpdateBannerLayer(const TransformNode& parent) {
    if (bannerLayer.child == nullptr) return;
    // Copied before the update so that the banner moves with the sliding window.
    bannerLayer.node = parent;
    auto* animation = static_cast<ObjAnm*>(bannerLayer.child);
    animation->Update();
    if (animation->status == 0) return;
    animation->End();
    bannerLayer.child = nullptr;
}

void ObjWindow::UpdateIcons() {
    const PlaybackFlags& flags = *owner->flags;
    bool skipLit = false;
    if (flags.IsSet(kFlagSkipAct)) {
        skipLit = true;
        // Reloaded while the flag is set, so the icon stays lit for kSkipIconFrames more frames
        // after it clears and a short press remains visible.
        skipCountdown = kSkipIconFrames;
    } else if (skipCountdown > 0) {
        skipLit = true;
        --skipCountdown;
    }
    icons[0].Light(skipLit);
    icons[1].Light(IsFastForwardActive(flags));
    SpriteLayer& layer = GetSpriteLayer();
    for (ButtonSprite& icon : icons) layer.AddSprite(node, icon);
}

}  // namespace Telmar
