// The map-weapon attack: the record the computer turns and the player's target window fill, and the short sequence
// the map plays before the damage is shown. The camera centres on the attacker and zooms in fully, the battle music
// starts, the attacking pilot may call out, the weapon's map animation plays at the attacker (turned to where the
// weapon points on screen) and, for a weapon aimed at a cell, a second animation plays there; then zoom, cursor and
// markers come back.
#pragma once
#include <array>
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct TagMapState;
struct WeaponTable;
struct WeaponRecord;

struct MapWeaponAttack {
    int16_t targetX = 0;
    int16_t targetY = 0;
    rask::mt::TagDun* attackerTag = nullptr;
    vela::mt::Coordinator* attackerUnit = nullptr;
    TagMapState* attackerState = nullptr;
    WeaponTable* weaponTable = nullptr;
    const WeaponRecord* weapon = nullptr;
    uint8_t kind = 0;  // the weapon's map-weapon kind; 0: no map-weapon attack, 2 aimed at a cell
    int32_t weaponSlot = -1;
    int16_t direction = 0;
    int16_t initialDirection = 0;
};

inline constexpr uint8_t kMapWeaponAtCell = 2;

MapWeaponAttack& GetMapWeaponAttack();
bool IsMapWeaponAttack();
// Whether the prepared attack is a map-weapon attack; when it is, its sequence is set to its first step.
bool ArmMapWeaponAttack();
// One step of the map-weapon sequence a frame; the step after it, 0 once it has ended.
int32_t MapWeaponSequence();

// The sequence's own values (steps 1 to 8 and 65; 0 idle).
struct MapWeaponSequenceState {
    int16_t step = 0;
    int16_t zoomPhase = 0;
    int32_t savedZoom = 0;
    int32_t animationIndex = 0;
    int16_t firstEffect = 0;
    int16_t secondEffect = 0;
    int32_t voiceCue = -1;  // the cue played; -1 none
    uint8_t savedOverlayOption = 0;
};
MapWeaponSequenceState& GetMapWeaponSequenceState();

// The map animations: index 0..37, each a first and a second effect id and flags (low nibble: the first effect is
// directional, high nibble: the second). A directional animation is four consecutive effect ids.
struct MapWeaponAnimationRow {
    uint16_t firstEffect;
    uint16_t secondEffect;
    uint8_t flags;
};
inline constexpr int32_t kMapWeaponAnimationCount = 38;
inline constexpr int32_t kDefaultMapWeaponAnimation = 4;
extern const std::array<MapWeaponAnimationRow, kMapWeaponAnimationCount> kMapWeaponAnimations;

// The weapon's map-animation byte; 0 for null and for a byte no animation row holds (above 37).
int32_t MapWeaponAnimationByte(const WeaponRecord* weapon);
// Whether the weapon shows a map animation of its own (its byte is not 0).
bool HasMapWeaponAnimation(const WeaponRecord* weapon);
// The animation row the weapon plays: its byte, 4 for 0.
int32_t MapWeaponAnimationIndex(const WeaponRecord* weapon);
// A directional effect's id: the base id turned by the attacker's facing (0..3 give 1, 0, 3, 2) and the camera's
// sprite quadrant (0..3), kept within the animation's four ids.
int32_t DirectionalEffectId(int32_t baseId, int32_t facing, int32_t quadrant);

// The pilots' call-outs of a map animation: rows of a pilot and two voice cues. Animation 0 has none; an index above
// 37 uses the rows of index 1.
struct MapWeaponVoiceRow {
    int32_t pilotId;
    uint16_t cues[2];
};
// The pilot's row for the animation; null when it has none.
const MapWeaponVoiceRow* FindMapWeaponVoice(int32_t animationIndex, int32_t pilotId);
