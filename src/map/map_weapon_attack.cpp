/*
 * Plays the map animation of a map-weapon attack as a state machine that is stepped once a frame.
 * The attack record is filled by the callers, ArmMapWeaponAttack sets the first step, and
 * MapWeaponSequence then advances g_sequence, waiting at most steps for the camera, the sound or
 * an effect to finish. What the sequence changes on the way (zoom, cursor, overlay option, marker
 * highlight) is put back by its last steps, so it has to run to its end. The record is read again
 * each frame and must stay valid until step 0 is returned.
 */
#include "map/map_weapon_attack.h"

#include "app/settings/map_services.h"
#include "app/sound/sound_manager.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/records/tag_map_state.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/map_geometry.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "map/map_markers.h"
#include "map/sequence/map_effect_layer.h"
#include "platform/os/random.h"

namespace {

// Sits in the low nibble of the row's flags, so it turns the first effect only.
constexpr uint8_t kDirectional = 0x01;

// The demo's hero, whose voice rows the map animation of the hero's map weapon calls out: the first pilot of either
// protagonist, whichever the name entry chose.
constexpr int32_t kDemoHeroVoicePilotId = static_cast<int32_t>(0xC8D0001Au);
constexpr int32_t kDemoHeroineVoicePilotId = static_cast<int32_t>(0xC8E0001Au);
// The search in FindMapWeaponVoice stops at this value, so every table must end with it and no
// pilot row may use it.
constexpr int32_t kVoiceTableEnd = -1;

// Each animation's call-outs, a list ended by pilot -1 (the rows of the game's pilots are content of their own).
constexpr MapWeaponVoiceRow kNoVoices[] = {{kVoiceTableEnd, {0, 0}}};
constexpr MapWeaponVoiceRow kAnimation4Voices[] = {
    {kDemoHeroVoicePilotId, {3, 4}}, {kDemoHeroineVoicePilotId, {3, 4}}, {kVoiceTableEnd, {0, 0}}};

constexpr const MapWeaponVoiceRow* VoiceTable(int32_t index) {
    return index == kDefaultMapWeaponAnimation ? kAnimation4Voices : kNoVoices;
}

// Facing 0..3 turns a directional effect by 1, 0, 3, 2.
constexpr int32_t kFacingEffectOffset[4] = {1, 0, 3, 2};

constexpr int32_t kVoiceChannel = 0;
constexpr int32_t kZoomSpeedFast = 2;
// Camera step mode 2: the map settings' cursor-move option decides.
constexpr int32_t kCameraStepByOption = 2;

// The sequence's steps.
constexpr int16_t kStepIdle = 0;
constexpr int16_t kStepCentreOnAttacker = 1;
constexpr int16_t kStepZoomIn = 2;
constexpr int16_t kStepVoice = 3;
constexpr int16_t kStepFirstEffect = 4;
constexpr int16_t kStepFirstEffectPlays = 5;
constexpr int16_t kStepCentreOnTarget = 6;
constexpr int16_t kStepSecondEffectPlays = 7;
constexpr int16_t kStepZoomBack = 8;
// Despite its number this step runs between 6 and 7: it waits for the camera to reach the target
// and then starts the second effect.
constexpr int16_t kStepSecondEffect = 65;

MapWeaponSequenceState g_sequence;

// Without a camera the zoom counts as finished, so the steps that wait for it go on.
bool IsZoomIdle() {
    const MapCameraCtrl* camera = GetMapCamera();
    return camera == nullptr || camera->IsZoomIdle();
}

bool IsSoundIdle() { return GetSoundManager().IsSoundIdle() != 0; }

// The effect id of the animation row's id, turned when the flag says it is directional.
int16_t EffectIdFor(uint16_t id, bool directional, const TagMapState* attacker) {
    // An undirected id is used unchanged. A directional one without an attacker state is turned as
    // for facing 0.
    if (!directional) return static_cast<int16_t>(id);
    const int32_t facing = attacker != nullptr ? attacker->facing : 0;
    return static_cast<int16_t>(DirectionalEffectId(id, facing, GetSpriteQuadrant()));
}

// Starts an effect at the cell's centre, stepping one frame a frame.
void StartCellEffect(int32_t id, int32_t x, int32_t y) {
    float wx = 0.0f, height = 0.0f, wz = 0.0f;
    GetMapCellWorldPosition(x, y, wx, height, wz);
    const MapEffectLayer& effects = GetMapEffectLayer();
    const int slot = effects.start(id, wx, height, wz, true);
    // A negative slot means no effect was started, so there is nothing to set a frame step on.
    if (slot >= 0) effects.setFrameStep(slot, 1);
}

void PlayAttackerVoice(const MapWeaponAttack& attack) {
    const MapWeaponVoiceRow* row =
        FindMapWeaponVoice(g_sequence.animationIndex, vela::mt::Coordinator::GetPilotId(attack.attackerUnit));
    if (row == nullptr) return;
    // The lowest bit of the random number picks the cue: an even number gives the first, an odd
    // one the second. No number is drawn for a pilot without a row.
    const int32_t cue = row->cues[plat::os::GameRandom().Next() & 1];
    GetSoundManager().PlayVoice(cue, kVoiceChannel, 0);
    g_sequence.voiceCue = cue;
}

void StartFirstEffect(const MapWeaponAttack& attack) {
    SetMapCursorVisible(false);
    // Must be saved before the option is switched off on the next line, as the zoom-back step
    // writes this value back.
    g_sequence.savedOverlayOption = GetMapOverlayOption();
    SetMapOverlayOption(0);
    // Empties only the highlight. The marker list stays in the stage record, from which
    // ShowMarkers fills it again at the end.
    GetMapAreaHighlight(kMarkerHighlight).Clear();
    const MapWeaponAnimationRow& row = kMapWeaponAnimations[static_cast<size_t>(g_sequence.animationIndex)];
    // The low nibble of the flags decides for the first effect and the high nibble for the second.
    g_sequence.firstEffect = EffectIdFor(row.firstEffect, (row.flags & 0x0F) != 0, attack.attackerState);
    g_sequence.secondEffect = EffectIdFor(row.secondEffect, (row.flags & 0xF0) != 0, attack.attackerState);
    if (attack.attackerState != nullptr) {
        StartCellEffect(g_sequence.firstEffect, attack.attackerState->x, attack.attackerState->y);
    }
}

void RestoreZoom() { MapCameraCtrl::SetZoom(GetMapCamera(), g_sequence.savedZoom, kZoomSpeedFast); }

}  // namespace

// Animation rows in use; every other row plays nothing (effect 0). No row has a second effect of its own.
const std::array<MapWeaponAnimationRow, kMapWeaponAnimationCount> kMapWeaponAnimations = [] {
    std::array<MapWeaponAnimationRow, kMapWeaponAnimationCount> rows{};
    struct Used {
        int32_t index;
        uint16_t effect;
        uint8_t flags;
    };
    // A directional row takes four ids from its first one, so the ranges must not overlap: row 4
    // uses 115 to 118 and row 5 starts at 119.
    constexpr Used kUsed[] = {
        {4, 115, kDirectional},  {5, 119, kDirectional},  {10, 123, 0},           {11, 183, kDirectional},
        {12, 111, kDirectional}, {14, 124, kDirectional}, {15, 128, 0},           {19, 133, kDirectional},
        {21, 137, kDirectional}, {22, 141, kDirectional}, {23, 145, kDirectional}, {24, 149, kDirectional},
        {28, 129, kDirectional}, {30, 153, kDirectional}, {31, 157, kDirectional}, {32, 161, 0},
        {35, 162, kDirectional}, {36, 166, 0},           {37, 167, kDirectional},
    };
    for (const Used& used : kUsed) rows[static_cast<size_t>(used.index)] = {used.effect, 0, used.flags};
    return rows;
}();

MapWeaponAttack& GetMapWeaponAttack() {
    static MapWeaponAttack attack;
    return attack;
}

MapWeaponSequenceState& GetMapWeaponSequenceState() { return g_sequence; }

bool IsMapWeaponAttack() { return GetMapWeaponAttack().kind != 0; }

// Sets only the step; the remaining values of g_sequence are filled as the sequence runs. The
// attack record must be filled first, since its kind decides whether anything is armed.
bool ArmMapWeaponAttack() {
    if (!IsMapWeaponAttack()) return false;
    g_sequence.step = kStepCentreOnAttacker;
    return true;
}

int32_t MapWeaponAnimationByte(const WeaponRecord* weapon) {
    // The limit keeps the result a valid index into kMapWeaponAnimations. A byte of 40 gives 0,
    // which MapWeaponAnimationIndex then turns into row 4.
    if (weapon == nullptr || weapon->mapAnimation >= kMapWeaponAnimationCount) return 0;
    return weapon->mapAnimation;
}

bool HasMapWeaponAnimation(const WeaponRecord* weapon) { return MapWeaponAnimationByte(weapon) != 0; }

int32_t MapWeaponAnimationIndex(const WeaponRecord* weapon) {
    const int32_t byte = MapWeaponAnimationByte(weapon);
    return byte != 0 ? byte : kDefaultMapWeaponAnimation;
}

int32_t DirectionalEffectId(int32_t baseId, int32_t facing, int32_t quadrant) {
    // Adding 4 before taking off the quadrant keeps the sum above 0, so the remainder is 0 to 3.
    // Base 115 with facing 0 and quadrant 3 gives (1 + 4 - 3) % 4 = 2, so id 117. The masks keep
    // both inputs within 0 to 3.
    return baseId + (kFacingEffectOffset[facing & 3] + 4 - (quadrant & 3)) % 4;
}

const MapWeaponVoiceRow* FindMapWeaponVoice(int32_t animationIndex, int32_t pilotId) {
    if (animationIndex == 0) return nullptr;
    // An index outside the table is searched as animation 1, whose list holds only the end row, so
    // the result is null.
    if (animationIndex < 0 || animationIndex >= kMapWeaponAnimationCount) animationIndex = 1;
    for (const MapWeaponVoiceRow* row = VoiceTable(animationIndex); row->pilotId != kVoiceTableEnd; ++row) {
        if (row->pilotId == pilotId) return row;
    }
    return nullptr;
}

// Each call handles one step and returns the step for the next frame. An attack aimed at a cell
// goes 1, 2, 3, 4, 5, 6, 65, 7, 8, 0; other kinds go from 5 straight to 8. A step that is still
// waiting returns its own number again.
int32_t MapWeaponSequence() {
    const MapWeaponAttack& attack = GetMapWeaponAttack();
    g_sequence.animationIndex = MapWeaponAnimationIndex(attack.weapon);
    switch (g_sequence.step) {
        case kStepIdle:
            break;
        case kStepCentreOnAttacker: {
            const MapCameraCtrl* camera = GetMapCamera();
            // Taken before the zoom-in changes it; RestoreZoom goes back to this value.
            g_sequence.savedZoom = camera != nullptr ? camera->zoom : kMapZoomClosest;
            if (attack.attackerState != nullptr) {
                RequestMapCameraMove(attack.attackerState->x, attack.attackerState->y, 1, kCameraStepByOption);
            }
            g_sequence.zoomPhase = 0;
            g_sequence.voiceCue = -1;
            g_sequence.step = kStepZoomIn;
            break;
        }
        case kStepZoomIn:
            if (g_sequence.zoomPhase == 0) {
                // Phase 0 waits until the camera has worked off its requests and then starts the
                // zoom; phase 1 waits for that zoom to end. The phase keeps the zoom from being
                // started again every frame.
                if (CountPendingCameraRequests() == 0) {
                    MapCameraCtrl::SetZoom(GetMapCamera(), kMapZoomClosest, kZoomSpeedFast);
                    g_sequence.zoomPhase = 1;
                }
            } else if (IsZoomIdle()) {
                RequestBattleBgm();
                g_sequence.step = kStepVoice;
            }
            break;
        case kStepVoice:
            // Lets sounds already playing end before the call-out starts.
            if (!IsSoundIdle()) break;
            PlayAttackerVoice(attack);
            g_sequence.step = kStepFirstEffect;
            break;
        case kStepFirstEffect:
            // The same wait again, now for the call-out, so the effect starts after the pilot has
            // spoken. With no call-out it passes as soon as the sound is idle.
            if (!IsSoundIdle()) break;
            StartFirstEffect(attack);
            g_sequence.step = kStepFirstEffectPlays;
            break;
        case kStepFirstEffectPlays:
            // Holds the step while an effect with this id is still playing.
            if (GetMapEffectLayer().countPlaying(g_sequence.firstEffect) != 0) break;
            if (attack.kind == kMapWeaponAtCell) {
                g_sequence.step = kStepCentreOnTarget;
            } else {
                RestoreZoom();
                g_sequence.step = kStepZoomBack;
            }
            break;
        case kStepCentreOnTarget:
            RequestMapCameraMove(attack.targetX, attack.targetY, 1, kCameraStepByOption);
            g_sequence.step = kStepSecondEffect;
            break;
        case kStepSecondEffect:
            // The effect must not start before the camera has arrived at the target cell.
            if (CountPendingCameraRequests() != 0) break;
            StartCellEffect(g_sequence.secondEffect, attack.targetX, attack.targetY);
            g_sequence.step = kStepSecondEffectPlays;
            break;
        case kStepSecondEffectPlays:
            if (GetMapEffectLayer().countPlaying(g_sequence.secondEffect) != 0) break;
            RestoreZoom();
            g_sequence.step = kStepZoomBack;
            break;
        case kStepZoomBack:
            // Cursor, overlay and markers come back only when the zoom has settled. The step then
            // becomes 0 and is returned in this same frame.
            if (!IsZoomIdle()) break;
            SetMapCursorVisible(true);
            SetMapOverlayOption(g_sequence.savedOverlayOption);
            ShowMarkers();
            g_sequence.step = kStepIdle;
            // The attacker is shown again at the end, whatever its visibility was during the
            // animation.
            if (attack.attackerState != nullptr) mapfx::SetVisible(*attack.attackerState, true);
            break;
        default:
            // A step the sequence does not have ends it (the map sequence would wait for ever).
            g_sequence.step = kStepIdle;
            break;
    }
    return g_sequence.step;
}
