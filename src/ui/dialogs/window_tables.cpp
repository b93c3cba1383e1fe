/*
 * Defines the shared unit entries, two global lists and the constant layout of the simplified
 * battle display. The layout is given for the right half, and the left half is derived by
 * mirroring about the centre line, so moving a right-hand value moves its counterpart too. The two
 * lists are created on first use and then shared by all callers.
 */
#include "ui/dialogs/window_tables.h"
#include "base/design_screen.h"

std::array<UnitChoiceEntry, kUnitChoiceEntryCount> UnitChoiceEntries{};

// Every caller gets the same list, so what one window leaves in it is seen by the next unless it
// is cleared.
CoordinatorListMng& TransferUnitList() {
    static CoordinatorListMng list;
    return list;
}

TagListMng& TargetTagList() {
    static TagListMng list;
    return list;
}

namespace {

// Side 1 mirrors side 0 about the centre line.
constexpr float Mirror(float x) { return kDesignWidth - x; }

constexpr VirtualScreenPoint kSlot0{1305.6f, 594.0f};
constexpr VirtualScreenPoint kSlot1{1286.4f, 464.4f};
constexpr float kExtraX = 1382.4f;
constexpr float kExtraY = 486.0f;

constexpr EasyBattleIndicatorSprite Sprite(int32_t k) {
    // Rows 1 and 4 are drawn 108 pixels higher than the others.
    const float y = k == 1 || k == 4 ? 410.4f : 518.4f;
    EasyBattleIndicatorSprite sprite;
    sprite.textureIndex = 6;
    sprite.number = k;
    sprite.rightPosition = {838.4f, y};
    sprite.size = {256.0f, 40.0f};
    sprite.mapWeaponPosition = {915.2f, y};
    // Each sprite is a 40-texel strip of one column: number 3 starts at y 120, number 4 at 160.
    sprite.textureOrigin = {0.0f, 40.0f * static_cast<float>(k)};
    // The right sprite mirrored, drawn at twice its width.
    sprite.leftPosition = {Mirror(838.4f + 512.0f), y};
    return sprite;
}

}  // namespace

const std::array<VirtualScreenPoint, 4> EasyBattleSlotPositions = {
    kSlot0, kSlot1, VirtualScreenPoint{Mirror(kSlot0.x), kSlot0.y}, VirtualScreenPoint{Mirror(kSlot1.x), kSlot1.y}};
// The 64-pixel offset is added on the right and subtracted on the left, so both sides move
// outwards.
const std::array<VirtualScreenPoint, 4> EasyBattleAltPositions = {
    VirtualScreenPoint{kSlot0.x + 64.0f, kSlot0.y}, VirtualScreenPoint{1728.0f, kSlot0.y},
    VirtualScreenPoint{Mirror(kSlot0.x) - 64.0f, kSlot0.y}, VirtualScreenPoint{192.0f, kSlot0.y}};
const std::array<VirtualScreenPoint, 6> EasyBattleExtraPositions = {
    VirtualScreenPoint{kExtraX, kExtraY},          VirtualScreenPoint{kExtraX, kExtraY + 64.0f},
    VirtualScreenPoint{kExtraX, kExtraY + 128.0f}, VirtualScreenPoint{Mirror(kExtraX), kExtraY},
    VirtualScreenPoint{Mirror(kExtraX), kExtraY + 64.0f}, VirtualScreenPoint{Mirror(kExtraX), kExtraY + 128.0f}};
const std::array<VirtualScreenPoint, 2> EasyBattleMapWeaponPositions = {VirtualScreenPoint{960.0f, 600.0f},
                                                                        VirtualScreenPoint{960.0f, 810.0f}};
// The position in the array must equal the number passed, which also picks the texture strip.
const std::array<EasyBattleIndicatorSprite, 10> EasyBattleIndicatorSprites = {
    Sprite(0), Sprite(1), Sprite(2), Sprite(3), Sprite(4), Sprite(5), Sprite(6), Sprite(7), Sprite(8), Sprite(9)};
