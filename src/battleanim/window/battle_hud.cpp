/*
 * Builds and draws the battle's unit panels, each with two gauges, and the damage numbers that pop
 * up. A panel needs Setup for its layout and digit sprites and StartAnimation for its plate before
 * Update draws anything. Update slides the plate, then draws the gauges under it, while StepGauges
 * moves the gauge states on separately. A damage figure is filled by Start, advanced by Step and
 * queued by Place.
 */
#include "battleanim/window/battle_hud.h"

#include <algorithm>

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/scene/battle_scene_object.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/drawing/sprite_layer.h"

namespace {

constexpr uint8_t kHudSet = 11;
constexpr uint8_t kGlyphTexture = 11;
constexpr uint16_t kGlyphWidth = 16;
constexpr uint16_t kGlyphHeight = 24;
constexpr uint16_t kPlaceholderX = 16;
constexpr uint16_t kFirstDigitX = 32;
constexpr int16_t kDigitWidth = 8;
constexpr int16_t kDigitHeight = 12;
constexpr uint32_t kTexturedFlags = 0x2000;
constexpr uint32_t kBarFlags = 0xC000;
constexpr uint8_t kBarBlend = 0xA1;
constexpr uint8_t kDigitBlend = 0x11;
constexpr float kCountStep = 0.05f;
constexpr int32_t kMaxDamage = 999999;
constexpr uint16_t kDamageCellWidth = 80;
constexpr uint16_t kDamageCellHeight = 112;
constexpr int16_t kDamageHalfWidth = 40;
constexpr uint8_t kDamageTextureBase = 12;
constexpr float kDamageDrop = 80.0f;
constexpr std::array<uint8_t, 4> kWhite{255, 255, 255, 255};
constexpr std::array<uint8_t, 4> kYellow{255, 255, 0, 255};
constexpr std::array<uint8_t, 4> kRed{255, 0, 0, 255};

// The glyphs lie side by side in one row, 16 wide: the slash at 0, the placeholder at 16, digit 0
// at 32.
void SetGlyph(LibGpu::Sprite& sprite, uint16_t x) { sprite.rectA = {x, 0, static_cast<uint16_t>(x + kGlyphWidth), kGlyphHeight}; }

void SetUpGlyph(LibGpu::Sprite& sprite, std::array<int16_t, 4> corners, uint8_t blend, uint16_t glyphX) {
    sprite.x = corners[0];
    sprite.y = corners[1];
    sprite.z = 0;
    sprite.drawType = 1;
    sprite.colour = kWhite;
    sprite.rectB = corners;
    SetGlyph(sprite, glyphX);
    sprite.bytes4 = {blend, 0, 0, kGlyphTexture};
    sprite.flags2 = kTexturedFlags;
    sprite.colour2 = kWhite;
    sprite.colour3 = kWhite;
    sprite.extra = 0;
    sprite.textureSet = kHudSet;
}

const TransformNode& NodeTemplate() { return GetBtlSystem().defaultNodes.identity; }

}  // namespace

namespace Telmar {

// Stores the lowest digit first and returns the count. 1050 gives 0, 5, 0, 1 and 4; 0 still gives
// one digit, as the loop body runs before the test.
int DigitList::Split(int32_t value) {
    int32_t v = std::clamp(value, 0, kMaxDamage);
    int n = 0;
    do {
        digits[static_cast<std::size_t>(n++)] = static_cast<uint8_t>(v % 10);
        v /= 10;
    } while (v != 0 && n < kDigitListSize);
    return n;
}

SpriteDamage::SpriteDamage() {
    scaleX = 1.0f;
    scaleY = 1.0f;
    rotation = 0.0f;
    colour = kWhite;
    x = y = z = 0;
    drawType = 1;
    bytes4 = {1, 0, 0, 13};
    flags2 = 0x802000;
    colour2 = kWhite;
    colour3 = kWhite;
    extra = 0;
    textureSet = kHudSet;
}

Gauge::Gauge() {
    meter.drawType = 1;
    slash.drawType = 1;
}

// Valid for n 0 or 1: the layout holds the panel's position at 0, the two number positions at 1
// and 2, and the two bar positions at 3 and 4. Both digit arrays stay with the caller and need
// digitCount elements each.
void Gauge::Setup(int n, int digitCount, SpriteFigure* leftDigits, SpriteFigure* rightDigits, const PanelLayout& layout) {
    const GaugeRow& row = kGaugeTable[static_cast<std::size_t>(n)];
    const HudPoint number = layout[static_cast<std::size_t>(1 + n)];
    const HudPoint bar = layout[static_cast<std::size_t>(3 + n)];
    digits = static_cast<uint8_t>(digitCount);
    left = leftDigits;
    right = rightDigits;

    meter.x = meter.y = meter.z = 0;
    meter.drawType = 1;
    meter.colour = kWhite;
    meter.flags = 0;
    meter.rectB = {static_cast<int16_t>(bar.x + row.bar[0]), static_cast<int16_t>(bar.y + row.bar[1]),
                   static_cast<int16_t>(bar.x + row.bar[2]), static_cast<int16_t>(bar.y + row.bar[3])};
    meter.flags2 = kBarFlags;
    meter.bytes4 = {kBarBlend, 0, 0, 0};
    meter.colour2 = row.leftColour;
    meter.colour3 = row.rightColour;
    meter.textureSet = kHudSet;
    // Draw overwrites the bar's right edge every time, so the full width is kept here to scale
    // from.
    meter.barWidth = static_cast<uint16_t>(row.bar[2] - row.bar[0]);
    limit = row.limit;

    const int16_t gx = number.x;
    const int16_t gy = number.y;
    const auto glyph = [gy](int x0) {
        return std::array<int16_t, 4>{static_cast<int16_t>(x0), gy, static_cast<int16_t>(x0 + kDigitWidth),
                                      static_cast<int16_t>(gy + kDigitHeight)};
    };
    for (int i = 0; i < digitCount; ++i) {
        // Index 0 is the lowest digit, so higher ones go further left. With gx 100 and three
        // digits, the right number stands at 100, 92 and 84, the slash at 76 and the left number
        // at 68, 60 and 52.
        SetUpGlyph(right[i], glyph(gx - kDigitWidth * i), kDigitBlend, kFirstDigitX);
        SetUpGlyph(left[i], glyph(gx - kDigitWidth * (i + digitCount) - kDigitWidth), kDigitBlend, kFirstDigitX);
    }
    SetUpGlyph(slash, glyph(gx - kDigitWidth * digitCount), 1, 0);
}

// States 0 and 1 show the start value, state 2 counts, later states show the end value. From 1000
// to 400, frame 10 gives progress 0.5 and shows 700; progress reaches 1 at frame 20.
int32_t Gauge::ShownValue() const {
    float progress = 1.0f;
    if (state <= 1) progress = 0.0f;
    else if (state == 2) progress = static_cast<float>(frame) * kCountStep;
    return start + static_cast<int32_t>(static_cast<float>(end - start) * progress);
}

void Gauge::DrawNumber(SpriteFigure* figures, int32_t number, bool placeholders, const TransformNode& panelNode,
                       const std::array<uint8_t, 4>& tint) {
    SpriteLayer& layer = GetSpriteLayer();
    for (int i = 0; i < digits; ++i) {
        SpriteFigure& figure = figures[i];
        figure.colour2 = tint;
        if (placeholders) {
            SetGlyph(figure, kPlaceholderX);
        } else {
            // Digit 7 starts at 32 + 16 * 7 = 144.
            SetGlyph(figure, static_cast<uint16_t>(kFirstDigitX + kGlyphWidth * (number % 10)));
        }
        layer.AddSprite(panelNode, figure);
        // Stops once no digits remain, so there are no leading zeros, yet 0 itself is drawn.
        // Placeholders skip this test and fill every position.
        if (!placeholders && (number /= 10) == 0) break;
    }
}

void Gauge::Draw(const TransformNode& panelNode) {
    const int32_t v = ShownValue();
    // A gauge without a maximum shows an empty bar.
    const float ratio = maximum > 0 ? static_cast<float>(v) / static_cast<float>(maximum) : 0.0f;
    // The bounds belong to the lower colour: exactly a quarter is already yellow. A gauge without
    // a maximum has ratio 0 and is red.
    const std::array<uint8_t, 4>& tint = ratio > 0.25f ? kWhite : ratio > 0.1f ? kYellow : kRed;
    // Measured from the fixed left edge: a bar 200 wide at ratio 0.5 ends 100 to its right.
    meter.rectB[2] = static_cast<int16_t>(meter.rectB[0] + static_cast<int32_t>(static_cast<float>(meter.barWidth) * ratio));
    SpriteLayer& layer = GetSpriteLayer();
    layer.AddSprite(panelNode, meter);
    // The unsigned comparison makes a negative value count as above the limit too. The shown value
    // alone decides, and the maximum then turns to placeholders with it.
    const bool placeholders = static_cast<uint32_t>(v) > static_cast<uint32_t>(limit);
    DrawNumber(left, v, placeholders, panelNode, tint);
    DrawNumber(right, maximum, placeholders, panelNode, tint);
    layer.AddSprite(panelNode, slash);
}

UnitPanel::UnitPanel() = default;

void UnitPanel::Setup(int side) {
    for (Gauge& gauge : gauges) {
        gauge.state = 0;
        gauge.frame = 0;
    }
    layout = &kPanelLayouts[static_cast<std::size_t>(side & 1)];
    const int hpDigits = kGaugeTable[0].digits;
    const int enDigits = kGaugeTable[1].digits;
    // The figures are shared out in four runs: left and right digits of gauge 0, then left and
    // right digits of gauge 1. The array must hold twice the sum of both digit counts.
    gauges[0].Setup(0, hpDigits, &figures[0], &figures[static_cast<std::size_t>(hpDigits)], *layout);
    gauges[1].Setup(1, enDigits, &figures[static_cast<std::size_t>(2 * hpDigits)],
                    &figures[static_cast<std::size_t>(2 * hpDigits + enDigits)], *layout);
}

void UnitPanel::StartAnimation(void* source, uint8_t animation) {
    // The plate holds one animation at a time, so the old one is ended before the new one starts.
    ReleaseAnimation();
    plate.identity[5] = kHudSet;
    StartLayerAnimation(plate, {0, 0, kHudSet, 0, animation, 0, 0, 0}, source, 0);
}

void UnitPanel::ReleaseAnimation() { EndLayerAnimation(plate); }

void UnitPanel::StartGauge(int n) {
    Gauge& gauge = gauges[static_cast<std::size_t>(n & 1)];
    gauge.state = 1;
    gauge.frame = 0;
}

void UnitPanel::FinishGauge(int n) {
    Gauge& gauge = gauges[static_cast<std::size_t>(n & 1)];
    // Skips the counting state, so the end value shows at once.
    gauge.state = 3;
    gauge.frame = 0;
}

void UnitPanel::StopGauges(bool force) {
    for (Gauge& gauge : gauges) {
        // A gauge in state 4 is left to run out unless forced. The others fall back to state 0 and
        // so show their start value again.
        if (gauge.state == 4 && !force) continue;
        gauge.state = 0;
        gauge.frame = 0;
    }
}

// State 4 does not count as running, although StepGauges still advances it.
bool UnitPanel::IsGaugeRunning() const {
    return std::any_of(gauges.begin(), gauges.end(), [](const Gauge& g) { return g.state >= 1 && g.state <= 3; });
}

void UnitPanel::StepGauges() {
    for (Gauge& gauge : gauges) {
        if (gauge.state < 1 || gauge.state > 4) continue;
        // Each of states 1 to 4 lasts its own number of frames from the table. After state 4 a
        // gauge rests in state 5, which this loop skips and which still shows the end value.
        if (++gauge.frame < kGaugeFrames[static_cast<std::size_t>(gauge.state - 1)]) continue;
        gauge.frame = 0;
        ++gauge.state;
    }
}

void UnitPanel::Update(const TransformNode& parent) {
    if (plate.child == nullptr || layout == nullptr) return;
    plate.node = NodeTemplate();
    // The slide moves by slideSpeed per call, in either direction, and stops itself at both ends.
    // Unlike the countdown below, it is not scaled by BattleFrameAdvance.
    const int offset = std::clamp(slide + slideSpeed, 0, static_cast<int>(kPanelSlideLimit));
    slide = static_cast<uint16_t>(offset);
    if (offset == 0 || offset == kPanelSlideLimit) slideSpeed = 0;
    plate.node.t[1] = -static_cast<float>(slide);
    // Must come before the child's update and the panel node, which is composed under the plate
    // and so slides along with it.
    ComposeNode(plate.node, &parent);
    if (countdown > 0) countdown = static_cast<uint16_t>(std::max(0, countdown - BattleFrameAdvance()));
    plate.child->Update();

    node = NodeTemplate();
    node.c = {1.0f, 1.0f, 1.0f, 1.0f};
    node.t[0] = (*layout)[0].x;
    node.t[1] = (*layout)[0].y;
    ComposeNode(node, &plate.node);
    gauges[0].Draw(node);
    gauges[1].Draw(node);
}

int16_t UnitPanel::GetX() const { return layout != nullptr ? (*layout)[0].x : 0; }

int16_t UnitPanel::GetY() const {
    return layout != nullptr ? static_cast<int16_t>((*layout)[0].y - slide) : 0;
}

void DamageFigure::Start(int32_t shown, int kind) {
    value = std::min(shown, kMaxDamage);
    DigitList list;
    const int n = list.Split(value);
    digitCount = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) {
        SpriteDamage& digit = digits[static_cast<std::size_t>(i)];
        const auto d = static_cast<uint16_t>(list.digits[static_cast<std::size_t>(i)]);
        digit.rectA = {static_cast<uint16_t>(kDamageCellWidth * d), 0,
                       static_cast<uint16_t>(kDamageCellWidth * d + kDamageCellWidth), kDamageCellHeight};
        // Centres the number on x 0. With two digits, the lowest spans 0 to 80 and the next -80 to
        // 0.
        const int right = kDamageHalfWidth * n - kDamageCellWidth * i;
        digit.rectB = {static_cast<int16_t>(right - kDamageCellWidth), static_cast<int16_t>(-kDamageCellHeight),
                       static_cast<int16_t>(right), 0};
        digit.bytes4[3] = static_cast<uint8_t>(kDamageTextureBase + kind);
    }
    followParent = kind != 0 ? 1 : 0;
    popState = 1;
    frame = 0;
}

void DamageFigure::Step() {
    // StepCounter works on a counter of its own type, so stage and frame are copied in and stored
    // back afterwards.
    StagedCounter counter{popState, frame};
    StepCounter(counter, kCounterBStages);
    popState = counter.stage;
    frame = counter.frame;
}

void DamageFigure::Place(const TransformNode& parent) {
    if (popState == 0) return;
    node = NodeTemplate();
    node.t[1] = kDamageDrop;
    // popState is at least 1 here, and the cap keeps row + 1 inside the table, so later stages
    // reuse the last pair of rows.
    const std::size_t row = std::min<std::size_t>(popState, kDamagePopTable.size() - 1) - 1;
    const DamagePopRow& from = kDamagePopTable[row];
    const DamagePopRow& to = kDamagePopTable[row + 1];
    // Part of the way from this row to the next: frame 3 of 12 gives 0.25. A row with no frames
    // holds its own values, which avoids a division by zero.
    const float s = from.frames > 0 ? static_cast<float>(frame) / static_cast<float>(from.frames) : 0.0f;
    node.s[0] = from.scaleX + (to.scaleX - from.scaleX) * s;
    node.s[1] = from.scaleY + (to.scaleY - from.scaleY) * s;
    node.c[3] = from.alpha + (to.alpha - from.alpha) * s;
    ComposeNode(node, &parent);
    if (followParent != 0) {
        // The copy is refreshed before the effect updates, so an effect that reads it sees this
        // frame's parent.
        parentCopy = parent;
        if (effect.child != nullptr) effect.child->Update();
    }
    SpriteLayer& layer = GetSpriteLayer();
    for (int i = 0; i < digitCount; ++i) layer.AddSprite(node, digits[static_cast<std::size_t>(i)]);
}

}  // namespace Telmar
