/*
 * Changes a sprite's source rows or texture index through a table of functions picked by number.
 * FillSpriteAdjusters must run before ApplySpriteAdjuster has an effect, because the table starts
 * with null entries.
 */
#include "battleanim/scene/sprite_adjusters.h"

#include <array>
#include <cstddef>

#include "battleanim/resources/battle_pool_services.h"
#include "battleanim/drawing/sprite.h"

namespace {

using SpriteAdjuster = void (*)(LibGpu::Sprite& sprite);

// Top and bottom move by the same amount, so the height of the source rectangle stays. Results
// wrap at 16 bits: row 10 moved by -20 becomes 65526.
void MoveSourceRows(LibGpu::Sprite& sprite, int32_t amount) {
    sprite.rectA[1] = static_cast<uint16_t>(sprite.rectA[1] + amount);
    sprite.rectA[3] = static_cast<uint16_t>(sprite.rectA[3] + amount);
}

void NoAdjustment(LibGpu::Sprite&) {}
void AdjustBySheetRow(LibGpu::Sprite& sprite) { MoveSourceRows(sprite, GetSheetRowOffset()); }
void AdjustByTeam0Scroll(LibGpu::Sprite& sprite) { MoveSourceRows(sprite, GetBackgroundScrollAmount(0)); }
void AdjustByTeam1Scroll(LibGpu::Sprite& sprite) { MoveSourceRows(sprite, GetBackgroundScrollAmount(1)); }
void AdjustByCaption(LibGpu::Sprite& sprite) {
    sprite.bytes4[3] = static_cast<uint8_t>(sprite.bytes4[3] + GetCurrentCaptionByte());
}

std::array<SpriteAdjuster, kSpriteAdjusters> g_adjusters{};

}  // namespace

void FillSpriteAdjusters() {
    g_adjusters = {&NoAdjustment,        &NoAdjustment,        &NoAdjustment,    &AdjustBySheetRow,
                   &AdjustByTeam0Scroll, &AdjustByTeam1Scroll, &AdjustByCaption, &AdjustByCaption};
}

void ApplySpriteAdjuster(int n, LibGpu::Sprite& sprite) {
    if (n < 0 || n >= kSpriteAdjusters) return;
    // The null test covers calls made before the table is filled; the sprite then stays as it is.
    if (SpriteAdjuster adjuster = g_adjusters[static_cast<size_t>(n)]; adjuster != nullptr) adjuster(sprite);
}
