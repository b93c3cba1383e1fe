/*
 * Holds one global record of what the battle lays over its sprites and draws it at frame end.
 * BeginBattleScreenFrame empties the face, icon and label entries, so writers must fill them again
 * before EndBattleScreenFrame, while the speaker caption, fade, cell sizes and portrait list stay
 * until changed. Caption sets feed the labels: Add and Start set up a run, Step moves its timers,
 * WriteLabels copies the visible texts into the label entries and Update plays the plates. Strings
 * are kept as pointers, so their owners must keep them alive until drawn.
 */
#include "battleanim/window/battle_screen_text.h"

#include <span>
#include <string>

#include "app/settings/display_modes.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/window/battle_pictures.h"
#include "battleanim/resources/battle_pool_services.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/scene/sprite_adjusters.h"
#include "data/master/master_lookups.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/text_style.h"
#include "map/map_icons.h"
#include "map/pieces/map_icon_draw.h"
#include "ui/ui_tasks.h"

namespace {

constexpr int kIconSlots = 2;
constexpr int kDepthAlwaysWithWrites = 6;
constexpr float kTextDepth = 1.0f;
// Works out to 0.984375, just in front of or behind the labels' 1.0 depending on the depth
// direction, and shared by name and quote.
constexpr float kSpeakerDepth = 508.0f / 256.0f - 1.0f;
// The face size in pixels is divided by this to give the picture scale: a size of 180 draws at
// 0.75.
constexpr float kFaceWidthPixels = 240.0f;
constexpr uint32_t kFacePictureFlags = 0x20020;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int32_t kLabelColourOperation = 2;
constexpr uint16_t kNameX = 240;
constexpr uint16_t kNameY = 582;
constexpr uint16_t kQuoteX = 248;
constexpr uint16_t kQuoteY = 624;
// A fade weaker than one 8-bit colour step is not worth a full-screen quad.
constexpr float kMinimumFade = 1.0f / 256.0f;
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
constexpr int kPortraitRequestSize = 32;
constexpr uint8_t kPlateSequenceBase = 6;
constexpr int32_t kPlateSpacing = 20;

struct LanguageCells {
    CellSize name;
    CellSize quote;
};
// By language index: Japanese, English, Korean and the two Chinese.
constexpr std::array<LanguageCells, 5> kLanguageCells{{
    {{28, 28}, {32, 32}},
    {{26, 28}, {28, 32}},
    {{28, 28}, {32, 32}},
    {{28, 28}, {32, 32}},
    {{28, 28}, {32, 32}},
}};

struct ScreenTextState {
    std::array<UnitIconSlot, kIconSlots> icons{};
    FacePlacement face;
    SpeakerCaption speaker;
    std::array<CaptionLabel, kCaptionLabels> labels{};
    CellSize quoteCell{32, 32};
    CellSize nameCell{28, 28};
    CellSize captionCell{20, 24};
    uint8_t captionSpacing = 0;
    std::array<float, 3> fadeColour{};
    float fadeLevel = 0.0f;
    uint8_t captionSide = 0;
    std::array<uint8_t, kCaptionLabels> captionBytes{};
    uint8_t captionByteCount = 0;
    // Selects the byte GetCurrentCaptionByte returns; CaptionSet::Update points it at each plate
    // in turn.
    uint8_t captionByteIndex = 0;
    PortraitList portraits;
};

ScreenTextState g_text;

// Draws the filled slots, each icon standing on its slot position by its bottom centre. A negative
// unit id marks an empty slot, and a number without a robot definition is skipped.
void DrawUnitIcons() {
    for (int side = 0; side < kIconSlots; ++side) {
        const UnitIconSlot& slot = g_text.icons[static_cast<std::size_t>(side)];
        if (slot.unitId < 0) continue;
        // The slot names the unit by its robot number, which every form of the robot shares (as the battle model
        // does): the icon is the first form's. Side 1 draws the icon's frame 1, its mirrored column.
        const RobotDefinition* robot = FindRobotByNumber(slot.unitId, 0);
        if (robot == nullptr) continue;
        DrawUnitMapIcon(robot->robotId, static_cast<float>(slot.x), static_cast<float>(slot.y), kTextDepth, side,
                        kIconAlignBottomCentre, kMapIconNaturalHeight * slot.scale, 0, 0, kOpaqueWhite);
    }
}

// The label's cell width is also its glyph width, so the text appears to unfold as WriteLabels
// passes wider cells from frame to frame.
void DrawCaptionLabels() {
    for (CaptionLabel& label : g_text.labels) {
        if (label.text == nullptr) continue;
        label.cursor.Set(static_cast<uint16_t>(label.x), static_cast<uint16_t>(label.y),
                         static_cast<uint16_t>(label.cellWidth), static_cast<uint16_t>(label.cellHeight), kTextDepth);
        // ApplySize starts by resetting the shared text style, so the colour and its operation are
        // set after it.
        label.cursor.ApplySize();
        SetTextColor(kOpaqueWhite);
        SetTextColorOperation(kLabelColourOperation);
        label.cursor.PrintCentred(label.text, false);
    }
}

void DrawFace() {
    const FacePlacement& face = g_text.face;
    if (face.imageId < 0) return;
    DrawBattleFacePicture(face.imageId, face.imageParameter, kFacePictureFlags, face.x, face.y,
                          face.size / kFaceWidthPixels);
    SetVirtualScreen(2);
}

// The shader, depth and outline settings are made before the null check, so they change even when
// there is nothing to print. An empty quote still shows the name, but without the brackets.
void DrawSpeaker() {
    const SpeakerCaption& speaker = g_text.speaker;
    ResetShadersIfChanged(1, 0);
    SetDrawTextured();
    SetDepthMode2D(0, kDepthAlwaysWithWrites, 1);
    SetTextOutline(1);
    if (speaker.name == nullptr || speaker.quote == nullptr) return;
    TextCursor cursor;
    cursor.Set(kNameX, kNameY, g_text.nameCell.width, g_text.nameCell.height, kSpeakerDepth);
    cursor.ApplySize();
    // The byte flag only decides how far the column moves, and the next Set puts the column back
    // to 0, so the quote's position does not depend on it.
    cursor.Print(speaker.name, speaker.nameInBytes != 0);
    if (speaker.quote[0] == '\0') return;
    cursor.Set(kQuoteX, kQuoteY, g_text.quoteCell.width, g_text.quoteCell.height, kSpeakerDepth);
    cursor.ApplySize();
    // The three calls share one pen: each continues where the last text ended, so the closing
    // bracket follows the quote even after line breaks.
    cursor.Flow("「");
    cursor.Flow(speaker.quote);
    cursor.Flow("」");
}

void DrawFade() {
    // The negated comparison also rejects a level that is not a number.
    if (!(g_text.fadeLevel >= kMinimumFade)) return;
    SetDepthMode2D(0, kDepthAlwaysWithWrites, 1);
    SetDrawUntextured();
    Quad2D* quad = GetPrimitiveBuffer(4);
    // Without a quad from the buffer the fade is left out for this frame.
    if (quad == nullptr) return;
    SetQuadRect(quad, 0.0f, 0.0f, kScreenWidth, kScreenHeight, -1.0f);
    quad->SetColorF(g_text.fadeColour[0], g_text.fadeColour[1], g_text.fadeColour[2], g_text.fadeLevel);
    SetColorOperation2D(1);
    SetScreenFitMode(2);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

// Counts one frame and moves to the next state once the current one has lasted its table entry.
// With kCaptionInstanceFrames, state 1 takes three calls, state 4 takes 51, and the call that ends
// state 6 returns to idle, 58 calls in all. The state must be a valid index of the table, since it
// is not checked here.
void StepSequencer(Telmar::CaptionSequencer& sequencer, std::span<const uint8_t> frames) {
    if (sequencer.state == 0) return;
    if (++sequencer.frame < frames[sequencer.state]) return;
    sequencer.frame = 0;
    sequencer.state = sequencer.state + 1u < frames.size() ? static_cast<uint8_t>(sequencer.state + 1) : 0;
}

}  // namespace

namespace LibGpu {

// The owner's transform is ignored, so the portrait does not follow a moving parent. A portrait at
// -292, 107 with size 60 lands at 84, 861 with size 180. There is one placement, so the last face
// drawn in a frame wins.
void SprFace::Draw(const TransformNode&) {
    FacePlacement& face = g_text.face;
    face.x = (static_cast<float>(x) + 320.0f) * 3.0f;
    face.y = (static_cast<float>(y) + 180.0f) * 3.0f;
    face.size = size * 3.0f;
    face.imageId = imageId;
    face.imageParameter = imageParameter;
}

}  // namespace LibGpu

// Skips UTF-8 continuation bytes: the bracket 「 takes three bytes and counts once. The text must
// not be null.
uint16_t CountCharacters(const char* text) {
    uint16_t n = 0;
    for (const char* p = text; *p != '\0'; ++p)
        if ((static_cast<uint8_t>(*p) & 0xC0u) != 0x80u) ++n;
    return n;
}

// Puts the grid origin and the flowing pen on the same point, so either way of printing can
// follow. The cell size reaches the text renderer only through ApplySize.
void TextCursor::Set(uint16_t x, uint16_t y, uint16_t width, uint16_t height, float textDepth) {
    originX = x;
    originY = y;
    penX = x;
    penY = y;
    column = 0;
    row = 0;
    cellWidth = width;
    cellHeight = height;
    depth = textDepth;
}

void TextCursor::ApplySize() const {
    ResetTextStyle();
    const auto w = static_cast<float>(cellWidth);
    const auto h = static_cast<float>(cellHeight);
    SetTextSize(w, h, w, h);
    SetNumberTextSize(w, h, w);
}

// Places the text by cell and stays on the same row. From origin 240 with 28-pixel cells, three
// kana move the next text to 324 when counted as characters, but to 492 when their nine bytes are
// counted.
void TextCursor::Print(const char* text, bool countBytes) {
    DrawTextAligned(text, static_cast<float>(originX + column * cellWidth),
                    static_cast<float>(originY + row * cellHeight), depth, 0);
    column = static_cast<uint16_t>(column + (countBytes ? std::char_traits<char>::length(text) : CountCharacters(text)));
}

// The cell's x is the middle of the text here, not its left edge.
void TextCursor::PrintCentred(const char* text, bool countBytes) {
    DrawTextCentered(text, static_cast<float>(originX + column * cellWidth),
                     static_cast<float>(originY + row * cellHeight), depth, 0);
    column = static_cast<uint16_t>(column + (countBytes ? std::char_traits<char>::length(text) : CountCharacters(text)));
}

void TextCursor::Flow(const char* text) { DrawTextLinesAtPixel(text, penX, penY, depth); }

// A repeated id and variant returns the existing index and keeps the text and flag of the first
// call.
int PortraitList::Add(int16_t id, uint8_t variant, const char* text, uint8_t flag) {
    for (int i = 0; i < count; ++i) {
        const PortraitEntry& entry = entries[static_cast<std::size_t>(i)];
        if (entry.id == id && entry.variant == variant) return i;
    }
    // When full, the result 0 is also the index of the first entry, so a caller cannot tell the
    // two apart by the result.
    if (count >= kPortraitListEntries) return 0;
    entries[count] = PortraitEntry{id, variant, text, flag};
    return count++;
}

void PortraitList::RequestAll() const {
    for (int i = 0; i < count; ++i) {
        const PortraitEntry& entry = entries[static_cast<std::size_t>(i)];
        RequestBattleFacePicture(entry.id, entry.variant, kPortraitRequestSize);
    }
}

PortraitList& GetPortraitList() { return g_text.portraits; }

// The two arguments are simply added: side 1 with index 0 and side 0 with index 1 give the same
// slot.
UnitIconSlot* GetUnitIconSlot(int side, int index) {
    const int slot = side + index;
    return slot >= 0 && slot < kIconSlots ? &g_text.icons[static_cast<std::size_t>(slot)] : nullptr;
}

CaptionLabel* GetCaptionLabel(int group, int index) {
    if (group != 0 || index < 0 || index >= kCaptionLabels) return nullptr;
    return &g_text.labels[static_cast<std::size_t>(index)];
}

FacePlacement& GetFacePlacement() { return g_text.face; }
SpeakerCaption& GetSpeakerCaption() { return g_text.speaker; }
CellSize& GetQuoteCellSize() { return g_text.quoteCell; }
CellSize& GetNameCellSize() { return g_text.nameCell; }

void SetCaptionTextMetrics(uint16_t width, uint16_t height, uint8_t spacing) {
    g_text.captionCell = CellSize{width, height};
    g_text.captionSpacing = spacing;
}

CellSize GetCaptionCellSize() { return g_text.captionCell; }
uint8_t GetCaptionSpacing() { return g_text.captionSpacing; }

// Sets both cells together; an unknown language falls back to entry 0. Language 1 gives 26 x 28
// names and 28 x 32 quotes.
void SetBattleLanguageCells(int language) {
    const LanguageCells& cells =
        kLanguageCells[language >= 0 && language < static_cast<int>(kLanguageCells.size()) ? static_cast<std::size_t>(language) : 0];
    g_text.nameCell = cells.name;
    g_text.quoteCell = cells.quote;
}

void BeginBattleScreenFrame() {
    BeginFrame2D();
    ResetShadersIfChanged(0, 1);
    // Only the markers that mean "nothing here" are reset; old positions and sizes remain but are
    // not read until a writer sets the marker again.
    g_text.face.imageId = -1;
    for (UnitIconSlot& slot : g_text.icons) slot.unitId = -1;
    for (CaptionLabel& label : g_text.labels) label.text = nullptr;
    SetDepthMode2D(0, kDepthAlwaysWithWrites, 1);
    SetRenderTarget2D(0);
    ClearRenderTarget2D(0, 0, 0, 0);
}

// Draws back to front, with the fade last so that it covers everything else. The speaker needs
// both enables, and noCaption holds back only the speaker, not the labels.
void EndBattleScreenFrame(bool noCaption) {
    SetRenderTarget2D(0);
    TextStyle& style = GetTextStyle();
    style.proportional = g_text.captionSpacing;
    style.proportionalSpacing = 0.0f;
    DrawUnitIcons();
    DrawCaptionLabels();
    DrawFace();
    if (g_text.speaker.enableA != 0 && g_text.speaker.enableB != 0 && !noCaption) DrawSpeaker();
    DrawFade();
    ComposeOffScreenToBackBuffer(0, GetDisplayScale(), 0);
    // The target has just been composed explicitly, so composition at the end of the frame is
    // turned off.
    SetComposeOnEndFrame(false);
}

// Out-of-range levels are not clamped: 1.01 uncovers the screen instead of covering it fully.
void SetBattleFadeLevel(float level) { g_text.fadeLevel = level >= 0.0f && level <= 1.0f ? level : 0.0f; }

float GetBattleFadeLevel() { return g_text.fadeLevel; }

void ZeroBattleFadeValues() {
    g_text.fadeColour = {};
    g_text.fadeLevel = 0.0f;
}

void SetOverlayTextsEnabled(bool on) { g_text.speaker.enableB = on ? 1 : 0; }

// Lays a 640 x 32 strip along the top of the layout from 1280 x 64 texels, two texels per unit.
// The last of bytes4 is the texture number, so titleKind picks the banner image.
void SetUpTitleSprite(Telmar::BtlCaption::TitleSprite& sprite, uint8_t titleKind) {
    sprite.rectB = {-320, -180, 320, -148};
    sprite.z = 0;
    sprite.drawType = 1;
    sprite.colour = {255, 255, 255, 255};
    sprite.flags = 0;
    sprite.rectA = {0, 0, 1280, 64};
    sprite.bytes4 = {1, 0, 0, titleKind};
    sprite.textureSet = 12;
    sprite.flags2 = 0x1002000;
    sprite.colour2 = {255, 255, 255, 255};
    sprite.colour3 = {255, 255, 255, 255};
    sprite.extra = 0;
}

// Read by CaptionSet::Add, so it must be set before the captions are added; running plates keep
// their animation.
void SetCaptionAnimationSide(uint8_t side) { g_text.captionSide = side; }

void ClearCaptionBytes() {
    g_text.captionBytes = {};
    g_text.captionByteCount = 0;
    g_text.captionByteIndex = 0;
}

// The bound matters because after four captions the index stands at 4, one past the list; 0 is
// returned then.
uint8_t GetCurrentCaptionByte() {
    return g_text.captionByteIndex < g_text.captionBytes.size() ? g_text.captionBytes[g_text.captionByteIndex] : 0;
}

namespace Telmar {

// With a 20-pixel cell, states 1 to 6 give 0, 1, 10, 20, 10 and 1, so the plate runs alone for the
// first three frames and the text then opens and closes evenly.
int CaptionLabelWidth(uint8_t state) {
    switch (state) {
    case 2:
    case 6: return 1;
    case 3:
    case 5: return g_text.captionCell.width / 2;
    case 4: return g_text.captionCell.width;
    default: return 0;
    }
}

void CaptionSet::Add(void* source, const char* text, uint8_t style, uint8_t plateByte) {
    if (inUse >= kCaptionLabels) return;
    CaptionInstance& instance = instances[inUse];
    // The resets leave old plates attached, so a reused instance ends its previous animation
    // first.
    EndLayerAnimation(instance.plate);
    instance.text = text;
    instance.style = style;
    instance.plate.identity[5] = kResourceCommon;
    const AnimStartRequest request{0, 0, kResourceCommon, 0,
                                   static_cast<uint8_t>(g_text.captionSide + kPlateSequenceBase), 0, 0, 0};
    StartLayerAnimation(instance.plate, request, source, 0);
    // The byte list is shared by all sets and the resets do not empty it. Plate i reads byte i
    // only if ClearCaptionBytes ran before the first Add.
    if (g_text.captionByteCount < g_text.captionBytes.size()) g_text.captionBytes[g_text.captionByteCount++] = plateByte;
    g_text.captionByteIndex = g_text.captionByteCount;
    ++inUse;
}

// Master states 1 to 4 each start one instance, and state 5 then lasts 60 frames, longer than the
// last caption's 58, so Update keeps running until every caption has finished.
void CaptionSet::Start() {
    if (inUse == 0) return;
    master = CaptionSequencer{1, 0};
}

void CaptionSet::Step() {
    for (int i = 0; i < kCaptionLabels; ++i) {
        CaptionSequencer& sequencer = instances[static_cast<std::size_t>(i)].sequencer;
        StepSequencer(sequencer, kCaptionInstanceFrames);
        // Started after its own step and before the master's, so a new instance keeps its full
        // first state. All four are started, but only those in use are shown.
        if (master.frame == 0 && master.state == i + 1) sequencer = CaptionSequencer{1, 0};
    }
    StepSequencer(master, kCaptionMasterFrames);
}

void CaptionSet::WriteLabels(int group) const {
    for (int i = 0; i < inUse; ++i) {
        const CaptionInstance& instance = instances[static_cast<std::size_t>(i)];
        if (instance.sequencer.state <= 1) continue;
        CaptionLabel* label = GetCaptionLabel(group, i);
        if (label == nullptr) continue;
        label->x = instance.labelX;
        label->y = instance.labelY;
        label->cellWidth = CaptionLabelWidth(instance.sequencer.state);
        label->cellHeight = g_text.captionCell.height;
        label->text = instance.text;
        // An unknown style takes the colour of style 0.
        label->colour = kCaptionStyleColours[instance.style < kCaptionStyleColours.size() ? instance.style : 0];
    }
}

void CaptionSet::Update(const TransformNode& parent) {
    if (master.state == 0) return;
    const DefaultNodes& defaults = GetBtlSystem().defaultNodes;
    // Starting again from identity keeps the parent transform from piling up over the frames.
    node = defaults.identity;
    ComposeNode(node, &parent);
    for (int i = 0; i < inUse; ++i) {
        CaptionInstance& instance = instances[static_cast<std::size_t>(i)];
        // The plate's sprites look up their texture byte while the animation updates, so the index
        // must be set before that.
        g_text.captionByteIndex = static_cast<uint8_t>(i);
        // Add has already started the animation, but it stands still until the instance's turn
        // comes; this is what staggers the plates.
        if (instance.sequencer.state == 0 || instance.plate.child == nullptr) continue;
        instance.plate.node = defaults.identity;
        instance.plate.node.t[1] = static_cast<float>(kPlateSpacing * i);
        ComposeNode(instance.plate.node, &node);
        auto* animation = static_cast<ObjAnm*>(instance.plate.child);
        animation->Update();
        if (animation->status > 0) {
            animation->End();
            instance.plate.child = nullptr;
        }
    }
    g_text.captionByteIndex = 0;
}

// Label rows lie 40 pixels apart, at y 124, 164, 204 and 244. Plates are not ended here; Add or
// Release does that.
void CaptionSet::ResetForSide(bool sideFlag) {
    master = CaptionSequencer{};
    inUse = 0;
    for (int i = 0; i < kCaptionLabels; ++i) {
        CaptionInstance& instance = instances[static_cast<std::size_t>(i)];
        instance.sequencer = CaptionSequencer{};
        instance.labelX = sideFlag ? 200 : 1080;
        instance.labelY = 124 + 40 * i;
    }
}

// All four labels share the centre of the 1280 x 720 screen, so captions shown together would
// overlap.
void CaptionSet::ResetCentred() {
    master = CaptionSequencer{};
    inUse = 0;
    for (CaptionInstance& instance : instances) {
        instance.sequencer = CaptionSequencer{};
        instance.labelX = 640;
        instance.labelY = 360;
    }
}

void CaptionSet::Release() {
    // Goes through all instances, not just those in use, because a reset may have set the count to
    // 0 with plates still attached.
    for (CaptionInstance& instance : instances) {
        EndLayerAnimation(instance.plate);
        instance.text = nullptr;
    }
    inUse = 0;
    master = CaptionSequencer{};
}

}  // namespace Telmar
