// The battle HUD: each side's unit panel in a top corner with its HP and EN gauges (a coloured bar and a number
// pair, current value / maximum, made of digit sprites), which slides out of the screen and back on command, and the
// damage figure that pops up under the screen centre when a hit lands. All of it is drawn through the sprite layer
// from the HUD glyphs of texture set 11.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/drawing/sprite.h"
#include "battleanim/scene/transform_node.h"

namespace Telmar {

class SpriteFigure : public LibGpu::Sprite {};  // a digit or the placeholder of a gauge number
class SpriteMeter : public LibGpu::Sprite {
public:
    uint16_t barWidth = 0;  // the bar's full width in design units
};
class SpriteSlash : public LibGpu::Sprite {};
class SpriteDamage : public LibGpu::Sprite {
public:
    SpriteDamage();
};

inline constexpr int kDigitListSize = 6;

// The decimal digits of a value, least significant first.
struct DigitList {
    std::array<uint8_t, kDigitListSize> digits{};
    void Clear() { digits = {}; }
    // Writes the digits of `value` (taken as 0..999999) and returns their count: at least 1, at most 6.
    int Split(int32_t value);
};

struct GaugeRow {
    uint8_t digits;
    int32_t limit;
    std::array<int16_t, 4> bar;  // x0, y0, x1, y1 from the bar origin
    std::array<uint8_t, 4> leftColour;
    std::array<uint8_t, 4> rightColour;
};
inline constexpr std::array<GaugeRow, 2> kGaugeTable{{
    {6, 99999, {0, 0, 100, 2}, {0, 168, 255, 255}, {0, 255, 0, 255}},
    {3, 999, {0, 0, 40, 2}, {255, 255, 0, 255}, {255, 80, 0, 255}},
}};

struct HudPoint {
    int16_t x;
    int16_t y;
};
// Per side: the panel (from the screen centre), then from the panel the HP and EN number origins and the HP and EN
// bar origins.
using PanelLayout = std::array<HudPoint, 5>;
inline constexpr std::array<PanelLayout, 2> kPanelLayouts{{
    {{{275, -153}, {-27, -16}, {-27, 1}, {-121, -2}, {-121, 7}}},
    {{{-275, -153}, {115, -16}, {67, 1}, {21, -2}, {81, 7}}},
}};

// Frames of gauge states 1 to 4: at the start value, counting, at the end value, a last pause; 5 holds.
inline constexpr std::array<uint8_t, 4> kGaugeFrames{15, 20, 50, 5};

struct DamagePopRow {
    uint8_t frames;
    float alpha;
    float scaleX;
    float scaleY;
};
// Pop states 1 to 8 and the end row; state n runs from row n to row n + 1.
inline constexpr std::array<DamagePopRow, 9> kDamagePopTable{{
    {1, 1.0f, 0.48f, 0.24f},
    {1, 1.0f, 0.464f, 0.512f},
    {1, 1.0f, 0.464f, 0.672f},
    {1, 1.0f, 0.432f, 0.536f},
    {1, 1.0f, 0.4f, 0.4f},
    {49, 1.0f, 0.4f, 0.4f},
    {4, 1.0f, 0.4f, 0.4f},
    {1, 0.0f, 0.48f, 0.48f},
    {0, 0.0f, 0.48f, 0.48f},
}};

class Gauge {
public:
    Gauge();
    void Setup(int n, int digitCount, SpriteFigure* left, SpriteFigure* right, const PanelLayout& layout);
    // Registers the bar, the two numbers and the slash under the panel node.
    void Draw(const TransformNode& panelNode);
    // The value shown this frame.
    int32_t ShownValue() const;

    int32_t state = 0;  // 0 idle, 1 at the start value, 2 counting, 3 at the end value, 4 pause, 5 holding
    uint8_t frame = 0;
    uint8_t digits = 0;
    SpriteMeter meter;
    SpriteSlash slash;
    SpriteFigure* left = nullptr;
    SpriteFigure* right = nullptr;
    int32_t limit = 0;
    int32_t maximum = 0;
    int32_t start = 0;
    int32_t end = 0;

private:
    void DrawNumber(SpriteFigure* figures, int32_t value, bool placeholders, const TransformNode& panelNode,
                    const std::array<uint8_t, 4>& tint);
};

inline constexpr int kPanelFigures = 18;
inline constexpr int16_t kPanelSlideLimit = 64;

class UnitPanel {
public:
    UnitPanel();
    void Setup(int side);
    // The plate's animation: the common set's sequence `animation`, with `source` as its start data.
    void StartAnimation(void* source, uint8_t animation);
    void ReleaseAnimation();
    void StartGauge(int n);
    // The end value shows at once.
    void FinishGauge(int n);
    // Every gauge idle, except one in its last pause unless `force`.
    void StopGauges(bool force);
    bool IsGaugeRunning() const;
    void StepGauges();
    void Update(const TransformNode& parent);
    int16_t GetX() const;
    int16_t GetY() const;

    std::array<SpriteFigure, kPanelFigures> figures{};
    AnmLayer plate;  // its node places the plate, its child is the plate's animation
    const void* unit = nullptr;
    uint16_t slide = 0;  // 0 in place .. 64 out of the top of the screen
    int8_t slideSpeed = 0;
    uint16_t countdown = 20;
    const PanelLayout* layout = nullptr;
    TransformNode node;
    std::array<Gauge, 2> gauges{};
};

class DamageFigure {
public:
    // The value (capped at 999999) split into centred digits of texture 12 + `kind`; a nonzero kind follows the
    // parent. Pop state 1.
    void Start(int32_t value, int kind);
    // One frame of the pop: states 1 to 8, then hidden.
    void Step();
    void Place(const TransformNode& parent);

    uint8_t popState = 0;  // 0 hidden
    uint8_t frame = 0;
    TransformNode node;
    std::array<SpriteDamage, kDigitListSize> digits{};
    TransformNode parentCopy;
    AnmLayer effect;
    int32_t value = 0;
    uint8_t digitCount = 0;
    uint8_t followParent = 0;
};

}  // namespace Telmar
