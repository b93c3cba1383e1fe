// The battle's screen text pass: what the animation objects lay out in screen pixels each frame (the two unit
// icons, the speaker's portrait, four caption labels, the speaker's name and line, the fade) and the frame bracket
// that draws it into off-screen target 0 over the sprite layer and composes the target onto the back buffer. Also
// the title banner sprite, the portrait list the quotes request ahead, the fixed-cell text cursor and the caption
// sets: stacks of four plates whose labels unfold and fold on a fixed timetable.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/drawing/sprite.h"

struct TransformNode;

namespace Telmar::BtlCaption {

// The title banner of a scripted presentation, drawn in front of everything by the world's screen overlay.
class TitleSprite : public LibGpu::Sprite {};

}  // namespace Telmar::BtlCaption

namespace LibGpu {

// The speaker's portrait among the sprite layer's drawables: it draws nothing itself but hands its place, size and
// image to the screen text pass.
class SprFace : public Basis {
public:
    SprFace() { drawType = 4; }
    // Writes the face placement: design units to 1920 x 1080 pixels ((x + 320) * 3, (y + 180) * 3, size * 3).
    void Draw(const TransformNode& owner) override;

    float size = 0.0f;
    int32_t imageId = -1;
    int32_t imageParameter = -1;
};

}  // namespace LibGpu

struct UnitIconSlot {
    int32_t x = 0;
    int32_t y = 0;
    float scale = 1.0f;   // the icon is drawn this many times its sheet's own size
    int32_t unitId = -1;  // the unit's robot number; -1 none, set back at every frame begin
};

struct FacePlacement {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    int32_t imageId = -1;  // -1 none; set back at every frame begin
    int32_t imageParameter = 0;
};

struct SpeakerCaption {
    const char* name = nullptr;
    const char* quote = nullptr;
    uint8_t nameInBytes = 0;  // the name's length counts bytes rather than characters
    uint8_t secondFlag = 0;
    uint8_t enableA = 0;  // a pilot speaks
    uint8_t enableB = 0;  // a playback runs
};

struct CellSize {
    uint16_t width = 0;
    uint16_t height = 0;
};

// Text on a grid of fixed cells from an origin, or flowing from a pen position; the cell size is the glyph size.
struct TextCursor {
    uint16_t originX = 0;
    uint16_t originY = 0;
    uint16_t column = 0;
    uint16_t row = 0;
    float penX = 0.0f;
    float penY = 0.0f;
    uint16_t cellWidth = 0;
    uint16_t cellHeight = 0;
    float depth = 0.0f;

    void Set(uint16_t x, uint16_t y, uint16_t width, uint16_t height, float textDepth);
    // The text style reset, then glyph size and spacing of both styles from the cell.
    void ApplySize() const;
    // Left-aligned (or centred) at the cell; the column advances by the text's length in bytes or in characters.
    void Print(const char* text, bool countBytes);
    void PrintCentred(const char* text, bool countBytes);
    // Multi-line text from the pen; the pen moves to where the text ended.
    void Flow(const char* text);
};

// The length of a UTF-8 text in characters (bytes not of the form 10xxxxxx).
uint16_t CountCharacters(const char* text);

struct CaptionLabel {
    TextCursor cursor;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    const char* text = nullptr;  // null none; set back at every frame begin
    std::array<uint8_t, 4> colour{255, 255, 255, 255};  // the caption style's; the label still draws white
};

inline constexpr int kCaptionLabels = 4;
inline constexpr int kPortraitListEntries = 20;

struct PortraitEntry {
    int16_t id = 0;
    uint8_t variant = 0;
    const char* text = nullptr;
    uint8_t flag = 0;
};

// The pictures the face portrait and the quotes will show, requested ahead.
struct PortraitList {
    std::array<PortraitEntry, kPortraitListEntries> entries{};
    uint8_t count = 0;

    // The index of the entry with this id and variant, appended when missing; 0 (nothing added) when full.
    int Add(int16_t id, uint8_t variant, const char* text, uint8_t flag);
    // Requests every entry's face picture at size 32.
    void RequestAll() const;
};
PortraitList& GetPortraitList();

// Slot side + index of the two unit icon slots; null past them.
UnitIconSlot* GetUnitIconSlot(int side, int index);
// Label group * 4 + index. Only group 0 has records: null for any other group or index.
CaptionLabel* GetCaptionLabel(int group, int index);
FacePlacement& GetFacePlacement();
SpeakerCaption& GetSpeakerCaption();
CellSize& GetQuoteCellSize();
CellSize& GetNameCellSize();
// The caption label cell and its spacing byte (1 proportional glyph spacing).
void SetCaptionTextMetrics(uint16_t width, uint16_t height, uint8_t spacing);
CellSize GetCaptionCellSize();
uint8_t GetCaptionSpacing();
// The name and quote cells of the game's language (0 Japanese, 1 English, 2 Korean, 3 and 4 Chinese).
void SetBattleLanguageCells(int language);

// Before the world updates: a new 2D frame into off-screen target 0, the per-frame items cleared.
void BeginBattleScreenFrame();
// After the world has drawn its sprites: icons, labels, face, speaker caption (unless `noCaption`) and fade, then
// target 0 composed onto the back buffer.
void EndBattleScreenFrame(bool noCaption);
// 0 clear .. 1 covered; a level outside 0..1 (or not a number) is taken as 0.
void SetBattleFadeLevel(float level);
float GetBattleFadeLevel();
// Enable B of the speaker caption: raised when a playback begins, lowered when the world has finished.
void SetOverlayTextsEnabled(bool on);
void SetUpTitleSprite(Telmar::BtlCaption::TitleSprite& sprite, uint8_t titleKind);

// The caption plates' look: the animation side (the plate animation is side + 6) and the list of plate bytes, one
// per caption, whose current one the plate sprite's texture index adds.
void SetCaptionAnimationSide(uint8_t side);
void ClearCaptionBytes();

namespace Telmar {

// A state machine whose states last the frames of its table; past the last state it is idle (0) again.
struct CaptionSequencer {
    uint8_t state = 0;
    uint8_t frame = 0;
};

inline constexpr std::array<uint8_t, 7> kCaptionInstanceFrames{0, 3, 1, 1, 51, 1, 1};
// The first colour (R, G, B, A) of caption styles 0, 1 and 2.
inline constexpr std::array<std::array<uint8_t, 4>, 3> kCaptionStyleColours{{
    {0, 255, 127, 255}, {255, 0, 31, 255}, {255, 231, 0, 255},
}};
inline constexpr std::array<uint8_t, 6> kCaptionMasterFrames{0, 1, 1, 1, 1, 60};

struct CaptionInstance {
    AnmLayer plate;  // its node places the plate, its child is the plate's animation
    CaptionSequencer sequencer;
    const char* text = nullptr;
    uint8_t style = 0;
    int32_t labelX = 0;
    int32_t labelY = 0;
};

// Up to four captions whose plates start one frame apart and each show for 58 frames.
class CaptionSet {
public:
    // Ignored when four are in use. The plate animation is the common set's sequence side + 6, started with
    // `source` as its start data.
    void Add(void* source, const char* text, uint8_t style, uint8_t plateByte);
    // The master sequencer starts when a caption is in use.
    void Start();
    void Step();
    void WriteLabels(int group) const;
    void Update(const TransformNode& parent);
    // Stopped with no caption in use (the next Add is instance 0), the labels in a column on the acting side (x 1080, or 200 when `sideFlag` is set) or all centred.
    void ResetForSide(bool sideFlag);
    void ResetCentred();
    // Ends the plates' animations and forgets the captions.
    void Release();

    CaptionSequencer master;
    std::array<CaptionInstance, kCaptionLabels> instances{};
    uint8_t inUse = 0;
    TransformNode node;
};

// The label cell width of an instance state (0 no label).
int CaptionLabelWidth(uint8_t state);

}  // namespace Telmar
