/*
 * Plays an animation as a tree of layers: a sequence names clip references, a clip becomes layers
 * from a pool, and a layer walks its own key track. ObjAnm::Update runs the root layer first, then
 * the others in list order; a layer acts on the events of a reached key, interpolates its values
 * and composes its node under a parent. Events can start a further animation as a layer's child,
 * which is updated inside that layer's frame and can hold the outer clock through the shared
 * AnimFrameContext. Start has to come before AttachClip, and End gives the layers back.
 */
#include "battleanim/scene/anim_layer_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battleanim/window/battle_quotes.h"
#include "battleanim/playback/battle_sound.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/resources/battle_pools.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battle/providers/playback_input.h"
#include "battleanim/scene/robot_object.h"
#include "battleanim/scene/shadow_object.h"
#include "battleanim/scene/sprite_adjusters.h"
#include "battleanim/drawing/sprite_layer.h"
#include "platform/os/random.h"

namespace Telmar {
namespace {

// Layer kinds.
constexpr uint8_t kKindGroup = 1;
constexpr uint8_t kKindSprite = 2;
constexpr uint8_t kKindTarget = 3;
constexpr uint8_t kKindScrollSprite = 4;
constexpr uint8_t kKindUnit = 128;
constexpr uint8_t kKindUnitWithPosition = 129;
constexpr uint8_t kKindUnitShadow = 130;
constexpr uint8_t kKindSizedShadow = 131;
constexpr uint8_t kKindStage = 132;
constexpr uint8_t kKindQuote = 133;
// Root events of the scene and the battle window.
constexpr uint8_t kRootCutIn = 5;
constexpr uint8_t kRootTargetGauges = 6;
constexpr uint8_t kRootPanelsOut = 17;
constexpr uint8_t kRootPanelsIn = 18;
constexpr uint8_t kRootHideFace = 21;
constexpr uint8_t kRootShowFace = 22;
constexpr int kCutInKind = 7;
// 134 and 135 are layer kinds again, not root events: they are compared with the second byte of a
// track.
constexpr uint8_t kKindBlur = 134;
constexpr uint8_t kKindMovie = 135;

// Identity bytes.
constexpr std::size_t kIdSlot = 0;
// Index into the act's targets when byte 4 is set, otherwise into its actors. It is not a robot
// slot; ResolveLayerUnit derives the slot from the entry found here.
constexpr std::size_t kIdMember = 1;
constexpr std::size_t kIdTeam = 3;
constexpr std::size_t kIdIsTarget = 4;
// Opcodes 0 and 1 write it before they start a child. Opcode 2 reuses the value, so what it starts
// depends on an earlier event or on what the layer inherited.
constexpr std::size_t kIdResourceKind = 5;
constexpr std::size_t kIdMute = 6;

constexpr int kDefaultShakeTotal = 30;
// Length of the fade at either end of a shake. With the default total of 30, counters 30 to 16
// ramp up, 15 and 14 are at full strength and 13 to 1 ramp down.
constexpr int kDefaultShakeRamp = 14;
constexpr int kFinishFrames = 30;

using EventList = std::array<const uint8_t*, kMaxKeyEvents>;

// Byte 0 of a track is the parent's index and byte 1 the kind. A layer without a track reads as
// kind 0, for which RunLayerFrame does nothing.
uint8_t LayerKind(const AnmLayer& layer) { return layer.player.track != nullptr ? layer.player.track[1] : 0; }

// A non-null result also proves that the act exists and the member is in range; RunUnitLayer and
// ResolveLayerUnit use it as their range check.
const UnitValueChange* LayerUnit(const BtlAct* act, const LayerIdentity& identity) {
    if (!IsLayerUnitInRange(act, identity)) return nullptr;
    return identity[kIdIsTarget] != 0 ? &act->targets[identity[kIdMember]] : &act->actors[identity[kIdMember]];
}

const BattleTargetResult* TargetResult(const BtlAct* act, int n) {
    if (act == nullptr || n < 0 || n >= act->targetCount) return nullptr;
    return static_cast<const BattleTargetResult*>(act->targets[static_cast<std::size_t>(n)].record);
}

// When a key is reached: the events of that key (collected before any runs) and the player on the following key.
int ReachKey(AnmLayer& layer, int time, EventList& events) {
    AnimTrackPlayer& player = layer.player;
    if (player.track == nullptr || !KeyReached(player, time)) return 0;
    // The cap keeps the writes inside the array. The collected pointers refer to the track data,
    // so they stay usable after the player has moved on.
    const int count = std::min<int>(player.eventCount, static_cast<int>(kMaxKeyEvents));
    for (int i = 0; i < count; ++i) {
        events[static_cast<std::size_t>(i)] = player.cursor;
        SkipEvent(player);
    }
    // The player moves on before any event runs, so a layer stopped by an event it does not accept
    // does not meet the same key again on the next frame.
    NextKey(player);
    return count;
}

// The 8 bytes of a start event; a start event without its extra word reads as zeros there.
AnimStartRequest EventRequest(const uint8_t* event) {
    // Byte 2 is the resource kind, 3 the resource index, 4 the sequence, 5 the wait count, 6 the
    // play count and bit 0 of 7 the mute flag. An event without the extra word therefore asks for
    // sequence 0, no wait and the default play count.
    AnimStartRequest request{};
    std::memcpy(request.data(), event, 4);
    if (event[1] >= 1) std::memcpy(request.data() + 4, event + 4, 4);
    return request;
}

void PlayCue(int sheet, int cue, int pitchIndex) {
    if (pitchIndex < 0 || pitchIndex >= static_cast<int>(kSoundCuePitches.size())) return;
    PlayBattleCue(sheet, cue, kSoundCuePitches[static_cast<std::size_t>(pitchIndex)]);
}

// The node a drawn layer is composed under: the battle stage's attach node its values name (flags & 0x0F) when the
// table has one there, else its parent layer's (the object's parent for a top layer).
const TransformNode* DrawParent(const AnmLayer& layer, const ObjAnm& object) {
    bool outOfRange = false;
    const TransformNode* attach = GetAttachNode(GetBtlSystem().stage, static_cast<int>(layer.values.flags & 0x0Fu), outOfRange);
    if (attach != nullptr) return attach;
    return layer.parent != nullptr ? &layer.parent->node : object.parentTransform;
}

// The interpolation has to come first: both the transform and the flags that choose the parent
// node are read from the values of this frame.
void DrawPath(AnmLayer& layer, const AnimFrameContext& context) {
    const ObjAnm& object = *context.object;
    InterpolateBattleKeys(layer.player, object.time, layer.values);
    NodeFromValues(layer.node, layer.values);
    ComposeNode(layer.node, DrawParent(layer, object));
    layer.values.textureSet = object.textureSet;
}

// The values every drawable shares; the drawable keeps its own draw type.
void CopyBasisValues(const AnimKeyValues& v, LibGpu::Basis& drawable) {
    drawable.scaleX = v.scaleX;
    drawable.scaleY = v.scaleY;
    drawable.rotation = v.rotation;
    drawable.carried = v.carried;
    drawable.x = v.x;
    drawable.y = v.y;
    drawable.z = v.z;
    drawable.colour = v.colour;
    drawable.flags = v.flags;
}

void CopyValuesToSprite(const AnimKeyValues& v, LibGpu::Sprite& sprite) {
    CopyBasisValues(v, sprite);
    sprite.drawType = v.drawType;
    sprite.rectA = v.rectA;
    sprite.rectB = v.rectB;
    sprite.bytes4 = v.bytes4;
    sprite.flags2 = v.flags2;
    sprite.colour2 = v.colour2;
    sprite.colour3 = v.colour3;
    sprite.params = v.params;
    sprite.extra = v.extra;
    sprite.textureSet = static_cast<uint16_t>(v.textureSet);
}

// After a layer's own work: its child's frame and what the child's state asks of this animation.
void RunChild(AnmLayer& layer, AnimFrameContext& context) {
    if (layer.child == nullptr) return;
    // The cast holds for layers whose events start animations. Shadow layers keep an ObjShadow in
    // `child`, so they call its Update themselves and must not come through here.
    auto* child = static_cast<ObjAnm*>(layer.child);
    child->Update();
    // Status 1 means the child finished a play and goes on, which uses up one wait; 2 means it is
    // over, which drops the waits that are left. With waitCount 2, a looping child holds this
    // animation until its second pass ends, unless opcode 4 in the child shortens that.
    if (child->status == 1) {
        if (layer.waitCount > 0) --layer.waitCount;
    } else if (child->status == 2) {
        child->End();
        layer.child = nullptr;
        layer.waitCount = 0;
    }
    // A child with a finite play count lets an animation started by the scene rest on its last
    // frame. An endless child has playCount 255 and is left out, or the outer animation could rest
    // there for good.
    if (layer.child != nullptr && child->playCount >= 1 && child->playCount <= 127) context.holdAtEnd = 1;
    // The layers of an animation share one context, so a single waiting layer stops the clock for
    // the whole clip.
    if (layer.waitCount != 0) context.step = 0;
}

// Clears the wait as well, since a child that is gone can no longer report the end of a play.
void EndChild(AnmLayer& layer) {
    if (layer.child != nullptr) layer.child->End();
    layer.child = nullptr;
    layer.waitCount = 0;
}

// Two tests can hold back a start: the layer's condition against the viewed side's background
// flag, and bit 0x04 of the event's last byte, which drops the start when the layer's unit is out
// of range or the target at its member evaded. Without the extra word the second test does not
// apply.
bool ChildStartBlocked(const AnmLayer& layer, const BtlAct* act, const uint8_t* event) {
    const bool flag = ViewedBackgroundFlag();
    if ((layer.condition == 1 && !flag) || (layer.condition == 2 && flag)) return true;
    const uint8_t eventFlags = event[1] >= 1 ? event[7] : 0;
    if ((eventFlags & 0x04) != 0) {
        if (!IsLayerUnitInRange(act, layer.identity)) return true;
        const BattleTargetResult* result = TargetResult(act, layer.identity[kIdMember]);
        if (result != nullptr && result->resultKind == kResultEvaded) return true;
    }
    return false;
}

// Keeps the event's sequence, wait, play count and mute, but replaces kind and index with the ones
// worked out from the act. A negative index, as ActorSlot gives for a missing actor, starts
// nothing and leaves a running child alone.
void StartWith(AnmLayer& layer, const uint8_t* event, int kind, int index) {
    if (index < 0) return;
    AnimStartRequest request = EventRequest(event);
    request[2] = static_cast<uint8_t>(kind);
    request[3] = static_cast<uint8_t>(index);
    StartChildAnimation(layer, request);
}

int ActorSlot(const BtlAct* act, int n) {
    if (act == nullptr || n < 0 || n >= act->actorCount) return -1;
    return act->actors[static_cast<std::size_t>(n)].robotSlot;
}

// The opposing list of the act is its targets while the view is on them or the act has no secondary targets.
bool OpposingListIsTargets(const BtlAct& act) {
    return GetBtlSystem().targetView != 0 || act.secondaryTargetCount == 0;
}

// Entry n of the act's opposing list.
const UnitValueChange* OpposingEntry(const BtlAct* act, int n) {
    // The bound follows whichever list is current. With one target and two secondary targets, n =
    // 1 is null while the view is on the targets and a valid entry otherwise.
    if (act == nullptr || n < 0) return nullptr;
    if (OpposingListIsTargets(*act)) return n < act->targetCount ? &act->targets[static_cast<std::size_t>(n)] : nullptr;
    return n < act->secondaryTargetCount ? &act->secondaryTargets[static_cast<std::size_t>(n)] : nullptr;
}

// The result of entry n of the opposing list: only a target has one (a secondary target's record is its unit
// entry), so a secondary target's start knows no result.
const BattleTargetResult* OpposingResult(const BtlAct* act, int n) {
    return act != nullptr && OpposingListIsTargets(*act) ? TargetResult(act, n) : nullptr;
}

// In an event, kinds 0 and 1 mean the acting and the opposing side; in the request they become the
// team number itself. With act side 1, an event of kind 1 for an entry in robot slot 2 requests
// kind 0, index 2.
void StartGroupChild(AnmLayer& layer, const BtlAct* act, const uint8_t* event, int n) {
    const int k = layer.identity[kIdResourceKind];
    if (act == nullptr && k != kResourceCutIn) return;  // the other kinds pick their robot from the act
    const int side = act != nullptr ? act->side : 0;
    const uint8_t sequence = event[1] >= 1 ? event[4] : 0;
    const bool target = layer.identity[kIdIsTarget] != 0;
    switch (k) {
        case 0: StartWith(layer, event, side, ActorSlot(act, n)); return;
        case 1: {
            const UnitValueChange* entry = OpposingEntry(act, n);
            if (entry != nullptr) StartWith(layer, event, 1 - side, entry->robotSlot);
            return;
        }
        case kResourceCutIn: StartWith(layer, event, kResourceCutIn, layer.identity[kIdSlot]); return;
        case kResourceSecondForm: {
            const BattleTargetResult* result = target ? TargetResult(act, n) : nullptr;
            if (result != nullptr && ReactionState(*result) == 3)
                StartWith(layer, event, kResourceSecondForm, act->targets[static_cast<std::size_t>(n)].robotSlot);
            return;
        }
        case kResourceBarrier: {
            const BattleTargetResult* result = target ? TargetResult(act, n) : nullptr;
            if (result == nullptr || result->barrierShown == 0) return;
            const int c = ReactionClass(*result);
            const int s = sequence;
            // The reaction class limits the sequences: class 0 allows all but 1 and 2, class 1 all
            // but 0, class 2 those from 3 up. Class 2 with sequence 2 returns here, with sequence
            // 3 it starts.
            if ((c == 0 && (s == 1 || s == 2)) || (c == 1 && s == 0) || (c == 2 && s <= 2)) return;
            StartWith(layer, event, kResourceBarrier, act->targets[static_cast<std::size_t>(n)].robotSlot);
            return;
        }
        default: StartWith(layer, event, k, ActorSlot(act, n)); return;
    }
}

// `act` must not be null, as its side is read untested; RunUnitLayer calls this after it has found
// the unit in the act. The robot always comes from the layer's own member or slot, not from a byte
// of the event.
void StartUnitChild(AnmLayer& layer, const BtlAct* act, const uint8_t* event, ObjRobot& robot) {
    const int k = layer.identity[kIdResourceKind];
    const int member = layer.identity[kIdMember];
    switch (k) {
        case 0: StartWith(layer, event, act->side, ActorSlot(act, member)); return;
        case 1: {
            // Once the explosion below has started on this layer, no more animations of the
            // opposing robot start from it. The flag lasts until ClearLayer sets the layer up
            // again.
            if (layer.kind8StartDone != 0) return;
            const UnitValueChange* entry = OpposingEntry(act, member);
            if (entry == nullptr) return;
            const BattleTargetResult* r = OpposingResult(act, member);
            const int s = event[1] >= 1 ? event[4] : 0;
            bool start = true;
            // The event's sequence number picks the test the result has to pass, and sequences
            // without a case start freely. Sequence 11, for example, needs reaction state 3. A
            // secondary target has no result, so it skips the tests.
            if (r != nullptr) {
                switch (s) {
                    case 6: start = !ReactionTestD(*r); break;
                    case 7: start = !ReactionTestC(*r); break;
                    case 9: start = r->markC != 0; break;
                    case 10: start = r->markC != 0 && (r->hpState != 0 || r->resultKind != 0); break;
                    case 11:
                    case 12: start = ReactionState(*r) == 3; break;
                    case 13: start = !ReactionTestA(*r); break;
                    case 14: start = !ReactionTestB(*r); break;
                    default: break;
                }
            }
            if (start) StartWith(layer, event, 1 - act->side, entry->robotSlot);
            return;
        }
        case kResourceExplosion: {
            const BattleTargetResult* result =
                IsLayerUnitInRange(act, layer.identity) ? TargetResult(act, member) : nullptr;
            // Both hpState and resultKind must be 0. Any other result leaves the flag and the
            // robot's timer untouched, so later starts of the opposing robot are still let
            // through.
            if (result == nullptr || result->hpState != 0 || result->resultKind != 0) return;
            layer.kind8StartDone = 1;
            robot.finishTimer = kFinishFrames;
            StartWith(layer, event, kResourceExplosion, act->targets[static_cast<std::size_t>(member)].robotSlot);
            return;
        }
        default: StartWith(layer, event, k, layer.identity[kIdSlot]); return;
    }
}

// Whether a hit on `result` makes its target record react (its damage figure pops): with a leader that marks all
// its targets, when the target lost HP; otherwise when the target took the hit plainly (reaction state 1).
bool HitReacts(const BtlAct& act, const BattleTargetResult& result) {
    const BattleActorEntry* leader = ActLeader(act);
    const bool markAll = leader != nullptr && GetMarkAll(*leader);
    return markAll ? result.damage > 0 : ReactionState(result) == 1;
}

// Opcode 7: the target at the layer's member takes the hit, when the member is within the act's targets and the
// scene's target records: its record reacts when the result says so, and the hit marks where it landed. Returns the
// target index whose hit node the layer places after drawing, or -1.
int HitTarget(const AnmLayer& layer, const BtlAct* act) {
    const int member = layer.identity[kIdMember];
    ObjWorld* world = GetBattleWorld();
    if (act == nullptr || world == nullptr || member >= act->targetCount || member >= world->scene.targetCount)
        return -1;
    // The index is returned even when the record does not react, so a hit without a reaction still
    // gets its hit node placed.
    if (const BattleTargetResult* result = TargetResult(act, member); result != nullptr && HitReacts(*act, *result))
        world->scene.StartTargetRecord(member);
    return member;
}

// Kind 1: true when an event the kind does not accept stopped the layer. `hitTarget` becomes the target a hit
// event marked.
bool RunGroupEvents(AnmLayer& layer, AnimFrameContext& context, const EventList& events, int count, int& hitTarget) {
    const BtlAct* act = context.act;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = events[static_cast<std::size_t>(i)];
        const uint8_t p1 = e[2], p2 = e[3];
        const bool muted = layer.identity[kIdMute] != 0;
        const int k = layer.identity[kIdResourceKind];
        switch (e[0]) {
            case 0:
                // Stored even if the start is then blocked, because later events read it: opcode 2
                // starts from it, and opcodes 13 and 14 choose their cue sheet by it.
                layer.identity[kIdResourceKind] = p1;
                if (!ChildStartBlocked(layer, act, e)) StartGroupChild(layer, act, e, p2);
                break;
            case 1:
                layer.identity[kIdResourceKind] = p1;
                if (!ChildStartBlocked(layer, act, e)) StartGroupChild(layer, act, e, layer.identity[kIdMember]);
                break;
            case 2:
                if (!ChildStartBlocked(layer, act, e)) StartGroupChild(layer, act, e, layer.identity[kIdMember]);
                break;
            case 3: EndChild(layer); break;
            case 7:
                if (const int target = HitTarget(layer, act); target >= 0) hitTarget = target;
                break;
            case 12:
                if (!muted) PlayCue(0, p1, p2);
                break;
            // The sheet follows the last resource kind. For kinds 0, 1 and the explosion, member 0
            // uses 3 plus the team and later members use 5; second form and barrier use the member
            // plus 1; the rest use 6. Member 0 of team 1 thus plays from sheet 4.
            case 13: {
                if (muted) break;
                int sheet = 6;
                if (k == 0 || k == 1 || k == kResourceExplosion)
                    sheet = layer.identity[kIdMember] > 0 ? 5 : 3 + layer.identity[kIdTeam];
                else if (k == kResourceSecondForm || k == kResourceBarrier) sheet = layer.identity[kIdMember] + 1;
                PlayCue(sheet, p1, p2);
                break;
            }
            // Sounds for resource kinds 2 to 7 alone, and picks the sheet by the system's
            // attackerSide, whatever team the layer belongs to.
            case 14:
                if (!muted && k >= 2 && k <= 7) PlayCue(3 + GetBtlSystem().attackerSide, p1, p2);
                break;
            // Events before this one have already taken effect; the layer is then neither posed
            // nor its child updated on this frame.
            default: return true;
        }
    }
    return false;
}

// Poses a robot rather than queueing a drawing: the finished values are handed over in
// robot->displayed. True means that an event the kind does not accept stopped the layer, in which
// case the robot keeps the values it had.
bool RunUnitLayer(AnmLayer& layer, AnimFrameContext& context, const EventList& events, int count) {
    const BtlAct* act = context.act;
    const UnitValueChange* unit = LayerUnit(act, layer.identity);
    ObjRobot* robot = unit != nullptr ? FindBattleRobot(layer.identity[kIdTeam], layer.identity[kIdSlot]) : nullptr;
    if (robot == nullptr) return false;  // out of range: the layer does nothing this frame
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = events[static_cast<std::size_t>(i)];
        switch (e[0]) {
            case 1:
                layer.identity[kIdResourceKind] = e[2];
                if (!ChildStartBlocked(layer, act, e)) StartUnitChild(layer, act, e, *robot);
                break;
            case 3: EndChild(layer); break;
            case 11: {
                const BattleTargetResult* result = TargetResult(act, layer.identity[kIdMember]);
                // Only a result with guardShown set shakes the robot. A zero byte in the event
                // selects the default, so an event cannot ask for a ramp of 0. The counter starts
                // at the total and is counted down by ApplyShake.
                if (result != nullptr && result->guardShown != 0) {
                    robot->shakeTotal = static_cast<uint8_t>(e[2] != 0 ? e[2] : kDefaultShakeTotal);
                    robot->shakeRamp = static_cast<uint8_t>(e[3] != 0 ? e[3] : kDefaultShakeRamp);
                    robot->shakeCounter = robot->shakeTotal;
                    PlayCue(layer.identity[kIdMember] + 1, 0, 0);
                }
                break;
            }
            default: return true;
        }
    }
    const ObjAnm& object = *context.object;
    InterpolateBattleKeys(layer.player, object.time, layer.values);
    // The shake changes the interpolated values in place, so it belongs between the interpolation
    // and the node; any later, the node and the displayed values would disagree.
    if (robot->shakeCounter > 0) ApplyShake(*robot, layer.values);
    NodeFromValues(layer.node, layer.values);
    ComposeNode(layer.node, DrawParent(layer, object));
    layer.values.textureSet = object.textureSet;
    robot->displayed = layer.values;
    // The child's root is composed under this layer's node, so it runs last; otherwise it would
    // trail by a frame.
    RunChild(layer, context);
    return false;
}

// Shadows that layers create: a free one of the pool, sized and started, its node under the layer's.
void CreateLayerShadow(AnmLayer& layer, ObjAnm& object, int16_t width, int16_t height) {
    // When the pool has no free shadow the layer keeps no child, and its frame runs without one.
    ObjShadow* shadow = FindFreeShadow(GetBtlSystem());
    if (shadow == nullptr) return;
    shadow->width = width;
    shadow->height = height;
    shadow->depth = 0;
    shadow->Start(&object);
    // This points into the layer itself, so the shadow has to be ended before the layer returns to
    // its pool. ReleaseClipLayers keeps that order.
    shadow->parentNode = &layer.node;
    shadow->identity = layer.identity;
    layer.child = shadow;
}

// Reads the parameter bytes in front of a track's first key. It has to run once, after StartTrack
// and before StartKeys, because it moves the cursor past the parameters whether or not the kind
// used them.
void ReadKindParameters(AnmLayer& layer, ObjAnm& object, const BtlAct* act) {
    const uint8_t kind = LayerKind(layer);
    const uint8_t* p = layer.player.cursor;
    switch (kind) {
        case kKindGroup:
            // With any other resource kind, the group keeps the unit inherited from its parent and
            // bytes 0 and 1 go unused.
            if (layer.identity[kIdResourceKind] == kResourceWeapon) {
                layer.identity[kIdIsTarget] = p[0];
                layer.identity[kIdMember] = p[1];
                ResolveLayerUnit(act, layer.identity);
            }
            layer.condition = p[2];
            break;
        case kKindUnit:
        case kKindUnitWithPosition:
            layer.identity[kIdIsTarget] = p[0];
            layer.identity[kIdMember] = p[1];
            ResolveLayerUnit(act, layer.identity);
            layer.condition = p[2];
            if (kind == kKindUnitWithPosition && IsLayerUnitInRange(act, layer.identity)) {
                if (ObjRobot* robot = FindBattleRobot(layer.identity[kIdTeam], layer.identity[kIdSlot])) {
                    // The low byte comes first: 0x2C and 0x01 give 300. Team 1 is mirrored, so its
                    // robot gets -300, while y is the same for both teams.
                    const auto x = static_cast<int16_t>(p[4] | p[5] << 8);
                    const auto y = static_cast<int16_t>(p[6] | p[7] << 8);
                    robot->target.x = static_cast<int16_t>(layer.identity[kIdTeam] == 1 ? -x : x);
                    robot->target.y = y;
                }
            }
            break;
        // The zones are shown as soon as the clip's layers are built, before its first frame;
        // opcode 3 of the stage layer hides them again.
        case kKindStage: SetZoneModes(GetBtlSystem().stage, kZoneShown); break;
        case kKindUnitShadow:
            layer.identity[kIdIsTarget] = p[0];
            layer.identity[kIdMember] = p[1];
            ResolveLayerUnit(act, layer.identity);
            if (IsLayerUnitInRange(act, layer.identity)) {
                if (ObjRobot* robot = FindBattleRobot(layer.identity[kIdTeam], layer.identity[kIdSlot])) {
                    CreateLayerShadow(layer, object, static_cast<int16_t>(robot->shadowWidth * 2),
                                      static_cast<int16_t>(robot->shadowHeight * 2));
                }
            }
            break;
        case kKindSizedShadow:
            CreateLayerShadow(layer, object, static_cast<int16_t>(p[0] | p[1] << 8),
                              static_cast<int16_t>(p[2] | p[3] << 8));
            break;
        default: break;
    }
    layer.player.cursor += TrackParamBytes(kind);
}

// Drops the child pointer without ending the child, so it is meant for a layer just taken from the
// pool, whose earlier child has been ended on release.
void ClearLayer(AnmLayer& layer, const uint8_t* track) {
    layer.child = nullptr;
    layer.kind8StartDone = 0;
    layer.condition = 0;
    layer.waitCount = 0;
    StartTrack(layer.player, track);
}

}  // namespace

bool ViewedBackgroundFlag() {
    const BattlePlaybackInput* input = CurrentPlaybackInput();
    // Without playback input the flag counts as clear: starts on a layer with condition 1 are
    // blocked and those with condition 2 pass.
    if (input == nullptr) return false;
    return input->sides[GetBtlSystem().viewedSide & 1].backgroundFlag != 0;
}

// While the presentation is frozen, layers are still run, but animation time, skipped frames and
// shake counters stay where they are.
int BattleFrameAdvance() { return GetBtlSystem().presentationFrozen != 0 ? 0 : 1; }

bool IsLayerUnitInRange(const BtlAct* act, const LayerIdentity& identity) {
    if (act == nullptr) return false;
    // The member is unsigned, so the upper bound is enough, and an empty list rejects every
    // member.
    const int count = identity[kIdIsTarget] != 0 ? act->targetCount : act->actorCount;
    return identity[kIdMember] < count;
}

// Turns a position in the act's lists into a team and slot. The action's side goes before the
// act's own, and a target gets the opposite team: side 1 gives team 0 for a target and team 1 for
// an actor. Out of range, the identity stays as inherited; a negative robot slot leaves just the
// slot byte as it was.
void ResolveLayerUnit(const BtlAct* act, LayerIdentity& identity) {
    const UnitValueChange* unit = LayerUnit(act, identity);
    if (unit == nullptr) return;
    const int side = act->action != nullptr ? act->action->side : act->side;
    identity[kIdTeam] = static_cast<uint8_t>((identity[kIdIsTarget] ^ side) & 1);
    if (unit->robotSlot >= 0) identity[kIdSlot] = static_cast<uint8_t>(unit->robotSlot);
}

// Throws x to alternate sides and fades the fourth colour byte by strength e, with the throw
// scaled by e to the fourth power. For total 30 and ramp 14, counter 7 gives e = sin(0.5), about
// 0.479: the throw is about 16 and a colour byte of 255 becomes 132. At counter 15 the throw is
// 300 and the byte 0.
void ApplyShake(ObjRobot& robot, AnimKeyValues& values) {
    const int j = (plat::os::GameRandom().Next() >> 11) & 31;
    const int t = robot.shakeCounter;
    const int total = robot.shakeTotal;
    const int ramp = robot.shakeRamp;
    float e = 1.0f;
    float a = 1.0f;
    float base = 300.0f;
    if (ramp > 0 && t < ramp) {
        e = std::sin(static_cast<float>(t) / static_cast<float>(ramp));
        a = e * e * e * e;
        // The floor of 1 keeps a small throw near the ends of a shake, where the fourth power is
        // almost 0.
        base = std::max(300.0f * a, 1.0f);
    } else if (t >= total - ramp) {
        // Testing the ramp here avoids a division by zero; a ramp of 0 means full strength from
        // start to end.
        e = ramp > 0 ? std::sin(static_cast<float>(total - t) / static_cast<float>(ramp)) : 1.0f;
        a = e * e * e * e;
        base = std::max(300.0f * a, 1.0f);
    }
    values.colour[3] = static_cast<uint8_t>((1.0f - e) * static_cast<float>(values.colour[3]));
    // At full strength an odd counter moves x by 300 to 331 and an even one by -300 to -269, the
    // spread coming from the random j.
    values.x = static_cast<int16_t>(values.x +
                                    static_cast<int>(static_cast<float>(j) * a + ((t & 1) != 0 ? base : -base)));
    // On a frozen frame the robot still shakes with a new random number, but the counter is not
    // used up.
    if (BattleFrameAdvance() != 0 && robot.shakeCounter > 0) --robot.shakeCounter;
}

AnmLayer* ObjAnm::Layer(uint32_t n) const {
    PoolNode<AnmLayer>* node = firstLayer;
    for (uint32_t i = 0; node != nullptr && i < n; ++i) node = node->next;
    return node != nullptr ? node->payload : nullptr;
}

// Relies on sequenceEntry and clipRefPosition. The entry's first byte is the index of its first
// clip reference: with 12 there and position 2, reference 14 is read. A play count of 0 in the
// reference counts as one play.
void ObjAnm::SetUpClipRef() {
    clipRef = GetClipRef(*resource, sequenceEntry[0] + clipRefPosition);
    clipNumber = clipRef[0];
    remainingPlays = clipRef[1] != 0 ? clipRef[1] : 1;
    time = 0;
    clip = GetClip(*resource, clipNumber);
}

// Begins at the sequence's first clip reference. On failure the clip is null, which Update reports
// as status 2, so the owner ends the animation.
bool ObjAnm::StartSequence() {
    const uint8_t* sequence = GetSequence(*resource, sequenceNumber);
    if (sequence == nullptr || GetClipRef(*resource, sequence[0]) == nullptr) {
        clip = nullptr;
        // The first set of a weapon package failing to start would leave the act without its attack; the battle
        // ends instead.
        if (resourceKind == kResourceWeapon) GetBtlSystem().flags.Set(kFlagCancel, true);
        return false;
    }
    sequenceEntry = sequence;
    clipRefPosition = 0;
    SetUpClipRef();
    return true;
}

// Chooses the resource and the first clip but takes no layers. AttachClip has to follow, as Update
// treats an animation without layers as over.
void ObjAnm::Start(void* startData) {
    data = startData;
    status = 0;
    clip = nullptr;
    resource = FindAnimResource(GetSpriteLayer().resources, resourceKind, resourceIndex);
    if (resource == nullptr) return;
    textureSet = resource->textureSet;
    StartSequence();
}

// Reaches nested animations too, because releasing the layers ends their children. The owning
// layer's pointer to this object is not cleared here; whoever calls End on a child must do that.
void ObjAnm::End() {
    resource = nullptr;
    ReleaseClipLayers(*this);
    clip = nullptr;
    data = nullptr;
}

void ObjAnm::Update() {
    status = 0;
    if (resource == nullptr) {
        status = 2;
        return;
    }
    // The hold starts at 0 and the step at 1. Layers change them during the frame, and the clock
    // below reads them after the last layer has run.
    AnimFrameContext context{this, GetBtlSystem().actList.current, 0, 1};
    AnmLayer* root = Layer(0);
    if (layerCount == 0 || root == nullptr || clip == nullptr) {
        status = 2;
        return;
    }
    // A clip with camera tracks moves the stage's camera, and its layers hang under the camera node.
    const TransformNode* rootParent = parentTransform;
    if (ClipCameraCount(clip) > 0) {
        // The camera is moved before the layers run, since the root is composed under its node on
        // the same frame.
        BattleStage& stage = GetBtlSystem().stage;
        UpdateCameraTracks(stage, SceneCameraBase(), time, context.act != nullptr ? context.act->side & 1 : 0);
        rootParent = &stage.camera;
    }
    RunRootLayerFrame(*root, context, rootParent);
    // The returned value is not used: a layer stopped by an event does not keep the ones after it
    // from running.
    for (PoolNode<AnmLayer>* node = firstLayer->next; node != nullptr; node = node->next)
        RunLayerFrame(*node->payload, context);

    uint8_t step = 0;
    if (BattleFrameAdvance() != 0) {
        step = context.step;
        // Frames are skipped only when the clock would have moved. With skipFrames 3, time stands
        // still for three such frames while the layers go on running.
        if (step != 0 && skipFrames != 0) {
            --skipFrames;
            step = 0;
        }
    }

    const uint16_t length = ClipLength(clip);
    const ObjWorld* world = GetBattleWorld();
    // The scene marks its animations by passing its own address as start data. Those started by
    // StartChildAnimation carry null, so the hold at the end does not apply to them.
    const bool startedByScene = world != nullptr && data == &world->scene;
    int result = 0;
    if (!(time + 1 == length && startedByScene && context.holdAtEnd != 0)) {
        time = static_cast<uint16_t>(time + step);
        if (time >= length) {
            // A result of 1 moves to the next clip reference, 2 means the sequence has ended.
            // remainingPlays stays at 0 once used up, so an endless animation kept on its last
            // reference comes back to result 2 at each further end.
            if (remainingPlays != 0 && --remainingPlays != 0) {
                time = 0;
            } else if (clipRefPosition + 1 < SequenceClipRefCount(sequenceEntry)) {
                ++clipRefPosition;
                result = 1;
            } else {
                result = 2;
            }
        }
    }

    if (result == 1) {
        // The owner has to be read before the release, because the root is itself one of the
        // layers going back to the pool.
        AnmLayer* owner = root->parent;
        ReleaseClipLayers(*this);
        SetUpClipRef();
        BuildClipLayers(*this, owner);
        return;
    }
    if (result != 2) return;

    bool restart = false;
    // 255, the value for a start without a play count, turns into -1 here and means endless. A
    // playCount of 2 restarts once and gives status 2 at the second end.
    const auto plays = static_cast<int8_t>(playCount);
    if (plays > 0) {
        --playCount;
        if (playCount > 0) restart = true;
        else status = 2;
    } else if (plays == 0) {
        status = 2;
    } else {
        const uint8_t endMode = sequenceEntry[1];
        // Mode 1 rests on the last frame and comes here again each time the clock moves. Mode 2
        // repeats the whole sequence, for which a rewind is enough if it has one reference. Other
        // modes loop the last reference. All of them report status 1, which uses up one of the
        // owner's waits.
        if (endMode == 1) {
            time = static_cast<uint16_t>(length - 1);
            status = 1;
        } else if (endMode == 2) {
            time = 0;
            if (SequenceClipRefCount(sequenceEntry) == 1) status = 1;
            else restart = true;
        } else {
            time = 0;
            status = 1;
        }
    }
    if (!restart) return;
    AnmLayer* owner = root->parent;
    ReleaseClipLayers(*this);
    // The old layers are already gone at this point, so an animation that cannot restart has to
    // report itself as over.
    if (!StartSequence()) {
        status = 2;
        return;
    }
    BuildClipLayers(*this, owner);
    status = 1;
}

// The node is kept by pointer and read on later frames, so it must stay in place until the
// animation ends.
void AttachClip(ObjAnm& object, AnmLayer* owner, const TransformNode* parentTransform) {
    object.parentTransform = parentTransform;
    BuildClipLayers(object, owner);
}

// Layers of an earlier clip must have been released, since the list head is overwritten here.
void BuildClipLayers(ObjAnm& object, AnmLayer* owner) {
    if (object.clip == nullptr || object.layerPool == nullptr) return;
    const uint8_t* clip = object.clip;
    const uint32_t cameras = ClipCameraCount(clip);
    uint32_t taken = 0;
    // The pool may give fewer layers than the clip has; the clip then plays with the first `taken`
    // of them.
    object.firstLayer = object.layerPool->Take(ClipLayerCount(clip), taken);
    object.layerCount = taken;
    // The clip's camera tracks replace the stage's.
    if (cameras > 0) {
        BattleStage& stage = GetBtlSystem().stage;
        stage.trackCount = 0;
        for (uint32_t c = 0; c < cameras; ++c) {
            if (AddCameraTrack(stage, GetClipTrack(clip, static_cast<int>(c))))
                StartKeys(stage.players[stage.trackCount - 1u]);
        }
    }
    if (taken == 0) return;
    const BtlAct* act = GetBtlSystem().actList.current;
    uint32_t i = 0;
    for (PoolNode<AnmLayer>* node = object.firstLayer; node != nullptr; node = node->next, ++i) {
        AnmLayer& layer = *node->payload;
        // Camera tracks come first in a clip: with two cameras, layer 0 uses track 2.
        const uint8_t* track = GetClipTrack(clip, static_cast<int>(cameras + i));
        ClearLayer(layer, track);
        if (i == 0) {
            layer.parent = owner;
            // The root takes over the identity of the layer that started it, so a child animation
            // acts for the same unit. The mute is only ever added: an inherited one survives an
            // object whose own is 0.
            layer.identity = owner != nullptr ? owner->identity : LayerIdentity{};
            if (object.mute != 0) layer.identity[kIdMute] = object.mute;
        } else {
            // A parent past the layers the pool could give falls back to the root.
            AnmLayer* parent = track[0] < taken ? object.Layer(track[0]) : object.firstLayer->payload;
            // A parent listed earlier has read its parameters already, so the layer inherits the
            // unit resolved there before its own parameters can replace it.
            layer.parent = parent;
            layer.identity = parent->identity;
            ReadKindParameters(layer, object, act);
        }
        StartKeys(layer.player);
    }
}

// Children end first, while the nodes they hang under still belong to this object. Clip and
// resource are left alone, so Update can set up and build the next clip straight after.
void ReleaseClipLayers(ObjAnm& object) {
    for (PoolNode<AnmLayer>* node = object.firstLayer; node != nullptr; node = node->next) {
        AnmLayer& layer = *node->payload;
        if (layer.child != nullptr) {
            layer.child->End();
            layer.child = nullptr;
        }
    }
    if (object.layerPool != nullptr) object.layerPool->GiveBack(object.firstLayer, object.layerCount);
    object.firstLayer = nullptr;
    object.cursor = nullptr;
    object.layerCount = 0;
}

namespace {

// The root events that reach the scene and the window: the cut-in, the target gauges and captions, the side
// panels' slide and the face panel.
void RunRootEvent(uint8_t opcode) {
    ObjWorld* world = GetBattleWorld();
    if (world == nullptr) return;
    switch (opcode) {
    case kRootCutIn:
        // The face panel gives way only if the scene really started the cut-in.
        if (world->scene.StartCutIn(kCutInKind)) world->window.HideFacePanelForCutIn();
        break;
    case kRootTargetGauges: world->scene.StartTargetGauges(); break;
    case kRootPanelsOut: world->scene.FaceFadeIn(); break;
    case kRootPanelsIn: world->scene.FaceFadeOut(); break;
    case kRootHideFace: world->window.HideFacePanel(); break;
    case kRootShowFace: world->window.ShowFacePanel(); break;
    default: break;
    }
}

}  // namespace

// Runs before the other layers, as they hang under its node directly or through a parent. The
// parent node is passed in because a clip with cameras puts the stage's camera in place of the
// object's own. Opcodes unknown to the root are passed over rather than stopping it.
void RunRootLayerFrame(AnmLayer& root, AnimFrameContext& context, const TransformNode* parentTransform) {
    EventList events{};
    const int count = ReachKey(root, context.object->time, events);
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = events[static_cast<std::size_t>(i)];
        // Opcode 4 lets a child release its owner before its play ends: the root's parent is the
        // layer that started it, and one of that layer's waits is used up, down to 0.
        if (e[0] == 4 && root.parent != nullptr && root.parent->waitCount > 0) --root.parent->waitCount;
        RunRootEvent(e[0]);
    }
    InterpolateBattleKeys(root.player, context.object->time, root.values);
    NodeFromValues(root.node, root.values);
    ComposeNode(root.node, parentTransform);
}

// Runs one layer for the animation's current time. True means the kind met an event it does not
// accept, and the layer then draws nothing on this frame. Its parent should have run first, since
// the layer is composed under the parent's node.
bool RunLayerFrame(AnmLayer& layer, AnimFrameContext& context) {
    EventList events{};
    const int count = ReachKey(layer, context.object->time, events);
    const uint8_t kind = LayerKind(layer);
    ObjAnm& object = *context.object;
    SpriteLayer& sprites = GetSpriteLayer();
    switch (kind) {
        case kKindGroup: {
            int hitTarget = -1;
            if (RunGroupEvents(layer, context, events, count, hitTarget)) return true;
            DrawPath(layer, context);
            // The hit node takes this frame's x and y, so it has to wait until DrawPath has
            // interpolated them.
            if (hitTarget >= 0) {
                BtlSystem& system = GetBtlSystem();
                PlaceHitNode(system.stage, hitTarget, SceneCameraBase(), layer.values.x, layer.values.y,
                             system.attackerSide);
            }
            RunChild(layer, context);
            return false;
        }
        case kKindSprite:
        case kKindScrollSprite:
            // Sprites accept no events at all, not even opcode 0, which shadow layers let pass.
            if (count > 0) return true;
            DrawPath(layer, context);
            CopyValuesToSprite(layer.values, layer.sprite);
            sprites.AddSprite(layer.node, layer.sprite);
            // The adjuster is picked by the animation's sequence number, so the bound keeps
            // sequences beyond the table without one.
            if (kind == kKindScrollSprite && object.sequenceNumber < kSpriteAdjusters)
                ApplySpriteAdjuster(object.sequenceNumber, layer.sprite);
            return false;
        case kKindTarget: {
            LibGpu::TargetInfo* target = sprites.TakeTargetSwitch();
            if (target == nullptr) return false;
            AnimKeyValues values = layer.values;
            InterpolateTargetKeys(layer.player, object.time, values);
            layer.values = values;
            CopyBasisValues(values, *target);
            target->mode = static_cast<int32_t>(TargetMode(values));
            target->target = TargetIndex(values);
            // Only the depth goes into the node; position, scale and rotation travel in the
            // TargetInfo. Attach nodes of the stage are not considered here, unlike in DrawPath.
            ResetNode(layer.node);
            layer.node.t[2] = static_cast<float>(target->z);
            ComposeNode(layer.node, layer.parent != nullptr ? &layer.parent->node : object.parentTransform);
            sprites.AddTargetSwitch(layer.node, *target);
            return false;
        }
        case kKindUnit:
        case kKindUnitWithPosition: return RunUnitLayer(layer, context, events, count);
        case kKindUnitShadow:
        case kKindSizedShadow:
            for (int i = 0; i < count; ++i)
                if (events[static_cast<std::size_t>(i)][0] != 0) return true;
            DrawPath(layer, context);
            // The shadow hangs under this layer's node, so it is updated once DrawPath has
            // composed that node.
            if (layer.child != nullptr) layer.child->Update();
            return false;
        case kKindStage: {
            BtlSystem& system = GetBtlSystem();
            BattleStage& stage = system.stage;
            for (int i = 0; i < count; ++i) {
                const uint8_t* e = events[static_cast<std::size_t>(i)];
                // Opcode 3 hides the zones. Opcode 8 chooses the viewed side relative to
                // attackerSide: with attackerSide 1, a byte of 1 views side 0. Opcodes 15 and 16
                // are accepted without effect.
                if (e[0] == 3) SetZoneModes(stage, kZoneHidden);
                else if (e[0] == 8) SwitchViewedSide(stage, e[2] ^ system.attackerSide);
                else if (e[0] != 15 && e[0] != 16) return true;
            }
            InterpolateBattleKeys(layer.player, object.time, layer.values);
            if (layer.parent != nullptr) layer.node = layer.parent->node;
            layer.values.textureSet = object.textureSet;
            if (stage.layerDriven != 0) {
                // The key's x is a fraction in 256ths, so 128 passes 0.5.
                DrawStageLayer(stage, static_cast<float>(layer.values.x) / 256.0f, layer.values.colour,
                               system.targetView != 0, context.act != nullptr ? context.act->side & 1 : 0);
            }
            return false;
        }
        case kKindQuote: {
            // The quotes of the scene of the layer's block: p1 0 plays line p2 of role 1, p1 1 role 3's lines from
            // the first; bit 7 of p1 holds the animation until the block's voices have ended.
            ObjWorld* world = GetBattleWorld();
            const int32_t block = layer.identity[2];
            for (int i = 0; i < count; ++i) {
                const uint8_t* e = events[static_cast<std::size_t>(i)];
                if (e[0] != 9) return true;
                if (world != nullptr && (e[2] & 0x7F) == 0) StartQuote(world->scene.quotes, 1, e[3], block);
                else if (world != nullptr && (e[2] & 0x7F) == 1) StartQuote(world->scene.quotes, 3, 0xFF, block);
                if ((e[2] & 0x80) != 0) layer.waitCount = 1;
            }
            // Here waitCount is a plain flag, as a quote layer has no child to lower it.
            // Fast-forward drops the wait even while a voice is still playing.
            if (layer.waitCount != 0) {
                const bool fast = world != nullptr && world->flags != nullptr && IsFastForwardActive(*world->flags);
                if (fast || !IsVoiceActive(block)) layer.waitCount = 0;
                else context.step = 0;
            }
            return false;
        }
        case kKindBlur: {
            if (count > 0) return true;
            // There is one blur object for all layers, so a second blur layer on the same frame
            // overwrites the values of the first.
            LibGpu::Bokashi& blur = sprites.blur;
            AnimKeyValues values = layer.values;
            InterpolateBlurKeys(layer.player, object.time, values);
            layer.values = values;
            CopyBasisValues(values, blur);
            blur.blurStrength = BlurStrength(values);
            blur.blurParams = BlurParams(values);
            ResetNode(layer.node);
            layer.node.t[2] = static_cast<float>(blur.z);
            ComposeNode(layer.node, layer.parent != nullptr ? &layer.parent->node : object.parentTransform);
            sprites.AddBlur(layer.node, blur);
            return false;
        }
        case kKindMovie: {
            const PlaybackFlags& flags = GetBtlSystem().flags;
            // While either byte is set, opcodes 19 and 20 are still accepted but neither start nor
            // stop a movie.
            const bool blocked = flags.bytes[1] != 0 || flags.bytes[2] != 0;
            for (int i = 0; i < count; ++i) {
                const uint8_t* e = events[static_cast<std::size_t>(i)];
                if (e[0] == 19 && !blocked) {
                    MovieLayer::Start(e[2]);
                } else if (e[0] == 20 && !blocked) {
                    MovieLayer::Stop();
                    if (e[2] != 0) layer.waitCount = 1;
                } else if (e[0] != 10 && e[0] != 19 && e[0] != 20) {
                    return true;
                }
            }
            // The layer starts the movie it asked for once the player has it ready.
            MovieLayer::Play();
            if (layer.waitCount != 0 && (IsFastForwardActive(flags) || MovieLayer::IsIdle())) layer.waitCount = 0;
            DrawPath(layer, context);
            sprites.AddMovie(layer.node, sprites.movie);
            return false;
        }
        default: return false;
    }
}

// Request bytes 2 to 4 choose the resource and sequence. An existing child is not ended here, so a
// caller that may have one goes through StartChildAnimation. When no animation object is free,
// nothing starts and the layer stays as it was.
void StartLayerAnimation(AnmLayer& layer, const AnimStartRequest& request, void* startData, uint8_t skipFrames) {
    BtlSystem& system = GetBtlSystem();
    ObjAnm* object = FindFreeObjAnm(system);
    if (object == nullptr) return;
    object->resourceKind = request[2];
    object->resourceIndex = request[3];
    object->sequenceNumber = request[4];
    object->playCount = request[6] != 0 ? request[6] : 255;
    object->mute = request[7] & 1;
    object->skipFrames = skipFrames;
    object->layerPool = &system.layerList;
    object->Start(startData);
    // A start that left the object free attaches no clip, and the wait is cleared so that the
    // outer animation does not stand still for a child that will not run.
    if (object->IsFree()) {
        object->data = nullptr;
        layer.waitCount = 0;
        return;
    }
    AttachClip(*object, &layer, &layer.node);
    layer.child = object;
    layer.waitCount = request[5];
}

void EndLayerAnimation(AnmLayer& layer) {
    if (layer.child == nullptr) return;
    layer.child->End();
    layer.child = nullptr;
}

// The old child ends first, so its layers are back in the pool before the new clip takes its own.
void StartChildAnimation(AnmLayer& layer, const AnimStartRequest& request) {
    EndLayerAnimation(layer);
    StartLayerAnimation(layer, request, nullptr, 0);
}

}  // namespace Telmar

namespace {

std::array<int32_t, 2> g_scrollAmounts{};

int32_t ScrollAmountOfClass(int32_t scrollClass) {
    switch (scrollClass) {
        case 1: return 32;
        case 2: return 64;
        case 3: return 128;
        default: return 96;
    }
}

}  // namespace

// The player's team gets no scroll and the other team the amount for side 0's scroll class. With
// player side 1 and class 2, team 1 has 0 and team 0 has 64. Both entries are rewritten, so
// nothing carries over from an earlier playback.
void StartBackgroundScroll(const BattlePlaybackInput& input) {
    const int t = input.options[kOptPlayerSide] & 1;
    g_scrollAmounts[static_cast<std::size_t>(t)] = 0;
    g_scrollAmounts[static_cast<std::size_t>(1 - t)] = ScrollAmountOfClass(input.sides[0].scrollClass);
}

// A team other than 0 or 1 gets 0 rather than an entry of the array.
int32_t GetBackgroundScrollAmount(int team) { return team == 0 || team == 1 ? g_scrollAmounts[team & 1] : 0; }
