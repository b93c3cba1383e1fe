// The draw configuration of one animated 2D image or rectangle (the status images keep their records on top of it),
// the values it animates, and the plain shaded rectangles drawn from it. Positions and sizes are 1920 x 1080 design
// pixels (a negative width or height extends left of x or above y); colours are 0..1.
#pragma once
#include <array>
#include <cstdint>

// A value moving from a start to a target over a number of frames.
struct AnimatedValue {
    enum Easing : int32_t { kLinear = 0, kEaseIn = 1, kEaseOut = 2 };  // any value but 0 and 1 eases out

    float current = 0;
    float start = 0;
    float target = 0;
    int32_t frames = 0;  // 0: not animating
    int32_t easing = kLinear;

    // current = start = target = v, not animating.
    void Set(float v);
    // From the current value to `to` over `frameCount` frames (the easing stays).
    void StartTo(float to, int32_t frameCount);
    void SetEasing(int32_t kind) { easing = kind; }
    // `elapsed` frames since the start: false when not animating or when this step ends it (on the target exactly),
    // true while it runs.
    bool Step(int32_t elapsed);
};

namespace pelk {

class DrawConfig {
public:
    // The 20 value slots, in order.
    enum Slot : int32_t {
        kSpare,
        kBaseWidth,
        kBaseHeight,
        kX,
        kY,
        kDepth,
        kWidth,
        kHeight,
        kScale,
        kSpare2,
        kSpare3,
        kRed,
        kGreen,
        kBlue,
        kAlpha,
        kExtraFactor,
        kSourceX,
        kSourceY,
        kSourceWidth,
        kSourceHeight,
        kSlotCount
    };

    // The position, size and source rectangle given; width and height are also the base size; scale, colours and
    // the extra factor 1.0; the rest 0.
    DrawConfig(float x, float y, float depth, float width, float height, float sourceX, float sourceY,
               float sourceWidth, float sourceHeight, int32_t kind, uint32_t flags);
    // Kind -1, no flags; every slot 0 but scale, the four colours and the extra factor (1.0).
    DrawConfig();
    virtual ~DrawConfig() = default;
    DrawConfig(const DrawConfig&) = default;
    DrawConfig& operator=(const DrawConfig&) = default;

    float Value(Slot slot) const { return slots[static_cast<std::size_t>(slot)].current; }
    AnimatedValue& At(Slot slot) { return slots[static_cast<std::size_t>(slot)]; }

    int32_t id = -1;
    int32_t secondId = -1;
    uint32_t flags = 0;  // the owner's bits
    std::array<int32_t, 3> words{-1, 0, -1};
    int32_t kind = -1;
    int32_t word = -1;
    std::array<int32_t, 2> pair{};
    std::array<AnimatedValue, kSlotCount> slots{};
};

}  // namespace pelk

// Flags of DrawConfigQuad and DrawRect.
namespace quadflag {
inline constexpr uint32_t kPresetMask = 0xF;     // 1..7 a colour preset
inline constexpr uint32_t kRaised = 0x10;        // a frame 2 pixels larger behind, darker by 0.8
inline constexpr uint32_t kHalfAlpha = 0x20;
inline constexpr uint32_t kBrighter = 0x40;      // colour times 1.2
inline constexpr uint32_t kDarker = 0x80;        // colour times 0.8
inline constexpr uint32_t kCornerMask = 0xF00;   // corner 1..4 (top left, top right, bottom left, bottom right)
inline constexpr uint32_t kCornerShift = 8;      // darkened to two thirds
}  // namespace quadflag

struct QuadColor {
    float r = 0, g = 0, b = 0, a = 0;
};

// Preset 1..7 of the low four flag bits; null for any other number.
const QuadColor* GetQuadColorPreset(uint32_t preset);
// The colour a quad is drawn with: a preset, else the given colour, else the configuration's colour; then the flag
// changes (0x10, 0x20, 0x80, 0x40 in that order), every channel kept in 0..1.
QuadColor ResolveQuadColor(const pelk::DrawConfig& config, const QuadColor* color, uint32_t flags);
// Draws the configuration's rectangle untextured on the 1920 x 1080 screen (the render state put back after).
void DrawConfigQuad(const pelk::DrawConfig& config, const QuadColor* color, uint32_t flags);
// A rectangle of the default configuration's colour (white unless a preset is given).
void DrawRect(float x, float y, float depth, float width, float height, uint32_t flags);
