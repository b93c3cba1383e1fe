// The animation layer object: plays one sequence of a registered animation set as a list of layers taken from the
// layer pool. Each frame every layer runs the events of the key it reaches, takes its interpolated values, is placed
// under its parent and drawn as its kind says; then the clock steps and the sequence's clips follow one another by
// their play counts and the sequence's end mode. It is free while it holds no resource.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/scene/anim_object.h"

struct AnimResource;
struct BtlAct;

namespace Telmar {

class ObjAnm;

// Built by Update for one frame and passed to every layer.
struct AnimFrameContext {
    ObjAnm* object = nullptr;
    const BtlAct* act = nullptr;
    int32_t holdAtEnd = 0;
    uint8_t step = 1;
};

class ObjAnm : public LibObj::Container<AnmLayer> {
public:
    ObjAnm() { kind = LibObj::ObjKind::Anm; }
    // Binds the resource of (resourceKind, resourceIndex) and starts the sequence; the object stays free when the
    // resource is not registered. `startData` is the starting robot, scene or world, null for event starts.
    void Start(void* startData) override;
    void Update() override;
    void End() override;

    bool IsFree() const { return resource == nullptr; }
    // Layer n of the list, or null.
    AnmLayer* Layer(uint32_t n) const;

    const TransformNode* parentTransform = nullptr;
    uint8_t resourceKind = 0;
    uint8_t resourceIndex = 0;
    uint8_t textureSet = 0;
    const AnimResource* resource = nullptr;
    const uint8_t* clip = nullptr;
    uint16_t time = 0;
    const uint8_t* sequenceEntry = nullptr;
    const uint8_t* clipRef = nullptr;
    uint8_t sequenceNumber = 0;
    uint8_t clipRefPosition = 0;
    uint8_t remainingPlays = 0;
    uint8_t clipNumber = 0;
    uint8_t mute = 0;
    uint8_t skipFrames = 0;
    int32_t status = 0;  // 0 playing, 1 the sequence reached its end and goes on, 2 ended
    uint8_t playCount = 0;  // 1..127 plays, 0 ends at the first end, 128..255 endless
    AnimTrackPlayer player;

private:
    bool StartSequence();
    void SetUpClipRef();
};

// Request bytes: 2 resource kind, 3 index, 4 sequence, 5 wait count, 6 play count (0 endless), 7 bit 0 mute.
using AnimStartRequest = std::array<uint8_t, 8>;

// Starts an animation under `layer` (a free object from the pool; none free: nothing). When it finds its resource
// the layer's child becomes the object and its wait count the request's, otherwise its wait count becomes 0.
void StartLayerAnimation(AnmLayer& layer, const AnimStartRequest& request, void* startData, uint8_t skipFrames);
// Ends the layer's animation, if any, and forgets it.
void EndLayerAnimation(AnmLayer& layer);
// The same for a start event: the layer's current child is ended first; no skip frames, no start data.
void StartChildAnimation(AnmLayer& layer, const AnimStartRequest& request);
void AttachClip(ObjAnm& object, AnmLayer* owner, const TransformNode* parentTransform);
void BuildClipLayers(ObjAnm& object, AnmLayer* owner);
void ReleaseClipLayers(ObjAnm& object);
// One frame of a layer past the root; true when it met an event its kind does not accept.
bool RunLayerFrame(AnmLayer& layer, AnimFrameContext& context);
void RunRootLayerFrame(AnmLayer& root, AnimFrameContext& context, const TransformNode* parentTransform);
bool IsLayerUnitInRange(const BtlAct* act, const LayerIdentity& identity);
void ResolveLayerUnit(const BtlAct* act, LayerIdentity& identity);
class ObjRobot;
// The hit shake of a unit layer: moves `values` sideways and fades its alpha by the robot's counter, total and ramp,
// drawing one number from the game's generator; the counter steps down when the frame advances.
void ApplyShake(ObjRobot& robot, AnimKeyValues& values);
// Whether the background of the viewed side (the side stage event 8 chose) has its background flag.
bool ViewedBackgroundFlag();
// The frame advance of the battle scene: 1 each frame, 0 while the presentation is frozen.
int BattleFrameAdvance();

// Sound-cue pitches in semitones by index.
inline constexpr std::array<int8_t, 11> kSoundCuePitches{0, 12, 8, 4, 2, -2, -4, -8, -12, -18, -24};

}  // namespace Telmar

// The teams' background scroll amounts when the battle backgrounds start: 0 for the player's team of `input`, by
// the other side's scroll class for the other (0: 96, 1: 32, 2: 64, 3: 128, others 96). GetBackgroundScrollAmount
// (sprite_adjusters.h) answers them.
struct BattlePlaybackInput;
void StartBackgroundScroll(const BattlePlaybackInput& input);
