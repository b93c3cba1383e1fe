// The 64 effect slots: start and stop, the per-frame update by group, one slot's step (end test, map-view window,
// cues, sprites) and the setters and queries.
#include "draw2d/effect/effect_package.h"
#include "draw2d/effect/effect_state.h"

#include "app/sound/sound_manager.h"
#include "base/design_screen.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"

#include <algorithm>
#include <utility>

using namespace effect_internal;

namespace {

// A slot's index is the handle that StartEffect returns. It is also the update and draw order,
// since UpdateEffectSlots walks the array upwards.
std::array<EffectSlot, kEffectSlotCount> g_effectSlots;
// The sprites of the frame being drawn, as indexes into the animation's records.
std::array<int32_t, kEffectSpriteListCapacity> g_effectSpriteList{};
// 0 when no window has acted, 1 when StepEffectSlot showed the map view for a window, 2 when it
// hid the view after one. The override uses the same codes but counts only while this flag is 0.
int g_effectScreenFlag = 0;
int g_effectScreenOverride = 0;

// A failed start returns -1, which becomes null here, so callers can pass a start result on
// without testing it first.
EffectSlot* SlotAt(int n) {
    return n >= 0 && n < kEffectSlotCount ? &g_effectSlots[static_cast<std::size_t>(n)] : nullptr;
}

// The header is parsed anew on each call, so a byte changed through SetEffectScreenModeByte takes
// effect at the next step.
EffectHeader HeaderOf(const EffectSlot& slot) {
    if (slot.header == nullptr) return EffectHeader{};
    return ReadEffectHeader(std::span<const uint8_t>(slot.header, kEffectHeaderSize));
}

EffectAnimation AnimationOf(const EffectSlot& slot) {
    if (slot.animation == nullptr) return EffectAnimation{};
    return EffectAnimation(std::span<const uint8_t>(slot.animation, slot.animationSize));
}

// Only pointers are taken: the slot borrows the package's memory, and must be unbound before
// FreePackage runs on it.
void BindPackage(EffectSlot& slot, const EffectAnimPackage& package) {
    slot.header = package.header;
    slot.animation = package.animation;
    slot.animationSize = package.animationSize;
}

// Frame -1 is the end marker, so PlayCues finds nothing to play in a cleared list.
void ClearCues(EffectSlot& slot) {
    for (EffectCuePair& cue : slot.cues) cue = EffectCuePair{-1, 0};
}

// Ids below PreloadedCount() double as indexes into Packages(); those from there on are loaded on
// demand and freed by StopEffectSlotEx.
bool IsDynamic(const EffectSlot& slot) { return slot.id >= PreloadedCount(); }

}  // namespace

namespace effect_internal {

std::array<EffectSlot, kEffectSlotCount>& Slots() { return g_effectSlots; }

// Overwrites the slot without stopping its voice or freeing its package, so a running slot has to
// go through StopEffectSlotEx instead.
void ClearSlot(EffectSlot& slot) {
    slot = EffectSlot{};
    ClearCues(slot);
}

// Starts the child named in the header, in the parent's group. The caller sets the parent to
// playing beforehand, because this may move it on to waiting for the child.
bool AttachChild(EffectSlot& slot) {
    const EffectHeader header = HeaderOf(slot);
    if (header.childId == -1) return false;
    const int child = StartEffect(header.childId, 1, 0.0f, 0.0f, 0.0f, 1, slot.group, 0, -1, 0, nullptr, 1.0f, 255,
                                  255, 255, 255);
    EffectSlot* c = SlotAt(child);
    // Only a child that still waits for its package holds the parent back. In any other case the
    // parent keeps its state and no index, pause or z passes between the two.
    if (c == nullptr || c->state != kEffectStateWaitPackage) return false;
    slot.child = static_cast<uint8_t>(child);
    slot.state = kEffectStateWaitChild;
    c->pause = slot.pause;
    c->z = slot.z;
    return true;
}

}  // namespace effect_internal

EffectSlot* GetEffectSlot(int n) { return SlotAt(n); }

// ---- start and stop ----------------------------------------------------------------------------------------------

int StartEffect(int id, int mode, float x, float y, float z, int frameStep, int group, int loop, int callerValue,
                int callerByte, void* callerPointer, float scale, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // While the loader is busy each start is refused, even that of a preloaded effect.
    if (Loader().state != kEffectLoaderIdle) return -1;
    int n = 0;
    while (n < kEffectSlotCount && g_effectSlots[static_cast<std::size_t>(n)].inUse != 0) ++n;
    if (n == kEffectSlotCount) return -1;
    // Where the package comes from, decided before the slot is taken: a preloaded package that did not load, or a
    // new dynamic effect with every package record taken, has nothing to play.
    int package = -1;
    if (id >= 0 && id < PreloadedCount()) {
        package = id;
        if (Packages()[static_cast<std::size_t>(id)].ready == 0) return -1;
    } else {
        package = FindPackage(id);
        // A record with id -1 is free. Without one already held by this id, a new effect claims a
        // free one.
        if (package < 0) package = FindPackage(-1);
        if (package < 0 || id < 0) return -1;
    }
    EffectSlot& s = g_effectSlots[static_cast<std::size_t>(n)];
    // All refusals lie above this line, so a failed start leaves the slots untouched.
    ClearSlot(s);
    s.x = x;
    s.y = y;
    // Mode 1 shifts z by 0.5 and caps it at 1: 0.3 becomes 0.8, 0.7 becomes 1.
    s.z = mode == 1 ? std::min(z + 0.5f, 1.0f) : z;
    s.scale = scale;
    s.color[0] = r;
    s.color[1] = g;
    s.color[2] = b;
    s.color[3] = a;
    s.callerPointer = callerPointer;
    s.callerValue = static_cast<int16_t>(callerValue);
    s.callerByte = static_cast<uint8_t>(callerByte);
    s.id = static_cast<int16_t>(id);
    s.frameStep = static_cast<int16_t>(frameStep);
    s.inUse = 1;
    s.group = static_cast<uint8_t>(group);
    s.mode = static_cast<uint8_t>(mode);
    s.loop = static_cast<uint8_t>(loop);
    EffectAnimPackage& p = Packages()[static_cast<std::size_t>(package)];
    if (id < PreloadedCount()) {
        s.state = kEffectStatePlaying;
        s.ready = 1;
        s.package = package;
        BindPackage(s, p);
        s.set1 = &p.set1;
        s.set2 = &p.set2;
        return n;
    }
    s.package = package;
    // The package is already loaded for another slot, so this one shares its memory and texture
    // sets and skips the loader.
    if (p.id == id && p.ready != 0) {
        BindPackage(s, p);
        s.set1 = &p.set1;
        s.set2 = &p.set2;
        for (const EffectSlot& other : g_effectSlots) {
            if (&other == &s || other.inUse == 0 || other.id != id) continue;
            // Cues are kept per slot and not in the package record, so they are copied from a slot
            // that plays the same id. With several such slots the last one's cues remain.
            std::copy_n(other.cues, kEffectSharedCueCount, s.cues);
        }
        s.ready = 1;
        s.state = kEffectStatePlaying;
        // Comes after the state is set to playing, since a child that has to load changes it to
        // kEffectStateWaitChild.
        AttachChild(s);
        return n;
    }
    s.state = kEffectStateWaitPackage;
    if (p.id == id) return n;  // its package is still loading
    // The record is claimed before the loader starts, so that a lookup by id finds it during the
    // load.
    p.id = static_cast<int16_t>(id);
    StartLoader(n, package, id);
    return n;
}

int StartEffectNoExtra(int id, int mode, float x, float y, float z, int frameStep, int group, int loop,
                       int callerValue, int callerByte, void* callerPointer, float scale, uint8_t r, uint8_t g,
                       uint8_t b, uint8_t a) {
    const int n = StartEffect(id, mode, x, y, z, frameStep, group, loop, callerValue, callerByte, callerPointer,
                              scale, r, g, b, a);
    if (EffectSlot* s = SlotAt(n)) s->extra = 0;
    return n;
}

int StartEffectGroup11(int id, int mode, float x, float y, float z, int frameStep, int group, int loop,
                       int callerValue, int callerByte, void* callerPointer, float scale, uint8_t r, uint8_t g,
                       uint8_t b, uint8_t a) {
    const int n = StartEffect(id, mode, x, y, z, frameStep, group, loop, callerValue, callerByte, callerPointer,
                              scale, r, g, b, a);
    // The group is changed after the start, so a child attached inside StartEffect has already
    // taken the group that was passed in.
    if (EffectSlot* s = SlotAt(n)) s->group = 11;
    return n;
}

void StopEffectSlot(int n, int release) { StopEffectSlotEx(SlotAt(n), release); }

namespace {

// Steps 3, 6 and 7 of a stop: the map view hidden for a package with a window, the voice stopped, the fields free.
// Runs before the slot's package is freed.
void EndSlot(EffectSlot& s) {
    // The header has to be read before its pointer is cleared below. The map view is hidden
    // whatever frame the effect had reached.
    if (s.header != nullptr && HeaderOf(s).windowStart != -1) HideMapView();
    s.header = nullptr;
    s.inUse = 0;
    // PlayCues raises voiceCue after each global cue it plays, so a value above 0 means this
    // effect may have a voice running.
    if (s.voiceCue > 0 && GetSoundManager().IsAnyVoicePlaying() != 0) GetSoundManager().StopVoice(0);
    s.id = -1;
    s.frame = 0;
    s.header = nullptr;
    s.animation = nullptr;
    s.animationSize = 0;
    s.userData = nullptr;
    s.userDataFlag = 0;
    s.state = kEffectStateIdle;
    s.loopStart = 0;
    s.fadeFrames = 0;
    s.colorMode = 0;
    s.frameLimit = kEffectNoFrameLimit;
    s.fadeMode = 0;
    s.package = -1;
}

}  // namespace

// A slot of a preloaded effect is only ended. For a dynamic one the package is freed too, once no
// other slot uses the id or at once when release is not 0.
void StopEffectSlotEx(EffectSlot* slot, int release) {
    if (slot == nullptr || slot->inUse == 0) return;
    EffectSlot& s = *slot;
    const int package = s.package >= 0 ? s.package : FindPackage(s.id);
    // A package that is not ready yet is neither unbound nor freed here: the request is noted and
    // the slot stays in use.
    if (IsDynamic(s) && package >= 0 && Packages()[static_cast<std::size_t>(package)].ready == 0) {
        s.stopRequested = 1;
        return;
    }
    // Both values are copied first, because EndSlot sets the id to -1 and IsDynamic could no
    // longer tell.
    const bool dynamic = IsDynamic(s);
    const int16_t id = s.id;
    EndSlot(s);
    if (dynamic) {
        bool shared = false;
        // EndSlot has cleared inUse for the stopped slot, so it does not count itself as a user.
        for (const EffectSlot& other : g_effectSlots) shared |= other.inUse != 0 && other.id == id;
        if (release != 0 || !shared) {
            // A package released while other slots still play it takes them along: they would draw from freed data.
            for (EffectSlot& other : g_effectSlots) {
                if (other.inUse == 0 || other.id != id) continue;
                EndSlot(other);
                other.set1 = nullptr;
                other.set2 = nullptr;
            }
            if (package >= 0) FreePackage(Packages()[static_cast<std::size_t>(package)]);
            // The set pointers lead into the package record just freed, so they must not outlive
            // it.
            s.set1 = nullptr;
            s.set2 = nullptr;
        }
    }
}

void FinishEffectSlot(EffectSlot* slot) {
    if (slot == nullptr) return;
    slot->state = kEffectStateFinishing;
    // UpdateEffectSlots takes one off per matching pass and stops the slot on reaching 0, so the
    // slot ends in the fourth pass from now.
    slot->delay = 4;
}

// Returns 4, the delay just set, for a slot in use, and otherwise the index it was given.
int RequestEffectFinish(int n) {
    EffectSlot* s = SlotAt(n);
    if (s == nullptr) return n;
    if (s->inUse != 0) {
        s->delay = 4;
        s->state = kEffectStateFinishing;
        return 4;
    }
    s->state = kEffectStateIdle;
    return n;
}

// Free slots are marked as well. That does no harm to a later start, because UpdateEffectSlots
// skips slots not in use and StartEffect clears the slot it takes.
void FinishAllEffects() {
    for (EffectSlot& s : g_effectSlots) {
        s.delay = 4;
        s.hold = 1;
        s.state = kEffectStateFinishing;
    }
    Loader().synchronous = false;
}

// ---- per frame ---------------------------------------------------------------------------------------------------

void UpdateEffectSlots(int group) {
    for (int n = 0; n < kEffectSlotCount; ++n) {
        EffectSlot& s = g_effectSlots[static_cast<std::size_t>(n)];
        if (s.inUse == 0) continue;
        // A pass for kEffectGroupAll advances waits and finish countdowns for each group, but the
        // step at the end of the loop still requires an exact group match.
        if (group != kEffectGroupAll && s.group != group) continue;
        if (s.state == kEffectStateWaitPackage) {
            for (const EffectAnimPackage& p : Packages()) {
                if (p.id != s.id || p.ready == 0) continue;
                BindPackage(s, p);
                // Set before AttachChild, which may replace it with the wait for a child. That
                // state is then handled further down in the same pass.
                s.state = kEffectStatePlaying;
                AttachChild(s);
            }
        }
        if (s.state == kEffectStateFinishing) {
            // The stop is made with release 0, so a package that other slots still play is kept.
            if (--s.delay <= 0) StopEffectSlotEx(&s, 0);
            continue;
        }
        if (s.state == kEffectStateWaitChild) {
            EffectSlot* child = SlotAt(s.child);
            // A child that is itself waiting is not playing yet, so a chain of children starts
            // from its far end.
            if (child == nullptr || child->state != kEffectStatePlaying) continue;
            // A parent in slot 3 with its child in slot 7 trades places with it: the child is then
            // drawn from 3 and the parent from 7, later in this same pass. An index kept for the
            // parent refers to the child from then on. A child already at a lower index needs no
            // exchange.
            if (HeaderOf(s).childOrder != 0 && n <= s.child) {
                // The child takes this index and the parent the child's, so that the child is drawn first; the slot
                // at this index (the child now) goes on as a playing slot.
                const int childIndex = s.child;
                std::swap(s, *child);
                EffectSlot& parent = g_effectSlots[static_cast<std::size_t>(childIndex)];
                parent.child = static_cast<uint8_t>(n);
                parent.state = kEffectStatePlaying;
                s.child = static_cast<uint8_t>(childIndex);
            }
            s.state = kEffectStatePlaying;
        }
        if (s.state == kEffectStatePlaying && s.hold == 0 && s.group == group) StepEffectSlot(&s);
    }
}

namespace {

// The stencil code of a sprite: its explicit byte, else from flag bits 3 and 4.
int StencilCode(const EffectSprite& sprite) {
    // Only the explicit byte can yield codes 1 and 4, which DrawSprite treats as mask start and
    // ground placement. The flags give 0 for 0x18, 3 for 0x10 and 2 for 0x08 or neither bit.
    if (sprite.explicitStencilOn != 0) return sprite.explicitStencil;
    const bool bit3 = (sprite.flags & 0x08) != 0;
    const bool bit4 = (sprite.flags & 0x10) != 0;
    if (bit4 && bit3) return 0;
    if (bit4) return 3;
    return 2;
}

// Alpha is the top byte and the colour bytes pass unchanged: 0x80 times 0.5 gives 0x40. The cap at
// 255 keeps a factor above 1 from spilling out of the byte; the factor must not be negative.
uint32_t ScaleAlpha(uint32_t color, float factor) {
    const auto alpha = static_cast<uint32_t>(static_cast<float>(color >> 24) * factor);
    return (color & 0x00FFFFFFu) | (std::min<uint32_t>(alpha, 255u) << 24);
}

// At most one global and one slot cue play per step, so two cues on one frame sound in successive
// steps. The comparison is `>=` because a frame step above 1 can jump over a cue's frame. Looping
// does not reset the cue indexes, while the start sound plays again when the loop returns to frame
// 0.
void PlayCues(EffectSlot& s, const EffectHeader& header) {
    SoundManager& sound = GetSoundManager();
    if (s.frame == 0 && s.noStartSound == 0 && header.startSound != -1) sound.PlaySeInBank(0, header.startCue, 0);
    if (header.HasGlobalCues() && s.voiceCue >= 0 && s.voiceCue < kEffectGlobalCueCapacity) {
        const EffectCuePair& cue = GetEffectGlobalCues()[s.voiceCue];
        if (cue.frame != -1 && s.frame >= cue.frame) {
            sound.PlayVoice(cue.cue, 0, 0);
            ++s.voiceCue;
        }
    }
    if (header.HasSlotCues() && s.soundCue >= 0 && s.soundCue < kEffectSlotCueCapacity) {
        const EffectCuePair& cue = s.cues[s.soundCue];
        if (cue.frame != -1 && s.frame >= cue.frame) {
            // Sheet number 600 means the effect has no sound sheet, and its cues then come from
            // bank 0 instead of bank 1.
            sound.PlaySeInBank(header.SoundSheet() != kEffectNoSoundSheet ? 1 : 0, cue.cue, 0);
            ++s.soundCue;
        }
    }
}

// Where a sprite goes: screen placement (960 x 544 about the centre) or world placement.
bool UsesWorldPlacement(const EffectSlot& s, const EffectHeader& header, const EffectSprite& sprite) {
    const int m = header.screenMode;
    // The tests run by precedence: slot mode 3 and header mode 1 force the screen, then the
    // sprite's own fixed bits do. Only after these does header mode 2 force the world, even for
    // slot mode 1, while mode 3 forces the screen. Other header modes leave it to the slot.
    if (s.mode == 3 || m == 1) return false;
    if ((sprite.flags & 0x700) != 0) return false;
    return m == 2 || (m != 3 && s.mode != 1);
}

void DrawSprite(EffectSlot& s, const EffectHeader& header, const EffectSprite& sprite, float& depthStep) {
    if ((sprite.flags & 0x04) != 0) {
        SetDrawUntextured();
    } else {
        SetDrawTextured();
    }
    const int stencil = StencilCode(sprite);
    switch (stencil) {
    case 0: ClearStencilMode(); break;
    // A code 1 sprite only opens the mask and draws nothing itself. Code 4 changes no stencil
    // state here and selects ground placement below.
    case 1: BeginStencilMask2D(); return;
    case 2: SetStencilMode2(); break;
    case 3: SetStencilMode3(); break;
    default: break;
    }
    float u = sprite.u;
    float v = sprite.v;
    float w = sprite.width;
    float h = sprite.height;
    // Only the texture rectangle is halved; the corners, and so the size on screen, stay as they
    // are.
    if (s.halfSize != 0) {
        u *= 0.5f;
        v *= 0.5f;
        w *= 0.5f;
        h *= 0.5f;
    }
    // A blend value above 3 keeps the colour operation that is already set.
    if (sprite.blend <= 3) SetColorOperation2D(sprite.blend);
    BindTextureGroupTexture((sprite.flags & 0x01) != 0 ? s.set2 : s.set1, sprite.textureIndex);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    // The inset trims one unit from each edge: u = 10 with w = 32 gives 11 to 41 instead of 10 to
    // 42. It is applied before mirroring, so swapped edges stay inset.
    const bool inset = (sprite.flags & 0x02) != 0;
    float left = inset ? u + 1 : u;
    float right = inset ? u + w - 1 : u + w;
    float top = inset ? v + 1 : v;
    float bottom = inset ? v + h - 1 : v + h;
    if ((sprite.flags & 0x40) != 0) std::swap(left, right);
    if ((sprite.flags & 0x20) != 0) std::swap(top, bottom);
    // Same corner order as the sprite record, top-left, top-right, bottom-left, bottom-right,
    // which is also what the four-vertex strip needs.
    const float us[4] = {left, right, left, right};
    const float vs[4] = {top, top, bottom, bottom};

    const bool screenFixed = (sprite.flags & 0x700) != 0;
    // This writes to the slot itself, so the position given at the start is lost and not merely
    // ignored for this sprite.
    if (s.mode != 3 && header.screenMode == 1) {
        s.x = 0;
        s.y = 0;
    }
    // Without a map view there is no world to place a sprite in: world placement takes the screen path.
    const bool world = UsesWorldPlacement(s, header, sprite) && HasMapView();
    for (int k = 0; k < 4; ++k) {
        Vertex2D& vertex = quad->vertices[k];
        vertex.u = us[k];
        vertex.v = vs[k];
        vertex.w = 1.0f;
    }
    if (world && GetMapRenderPass() != 0) {
        SetVirtualScreen(0);
        SetDepthBiasValues2D(-0.000015f, -0.00005f, -3.25f);
        SetMapSpriteReferenceSize(960.0f, 544.0f);
        const bool ground = stencil == 4;
        // depthStep is shared by the sprites of one frame and grows by 0.004 for each one placed
        // here, so sprites in the same plane get distinct offsets: 0.35, then 0.354.
        const float offset = (ground ? 0.0f : 0.35f) + depthStep;
        // An effect attached to a squad stands at the squad's cell and height, not at the slot's own position.
        float ox = s.x;
        float oy = s.y;
        float oz = s.z;
        // With the flag set the pointer is read as a TagMapState, so an effect that can be drawn
        // in the map pass must be given one that stays alive as long as the slot uses it.
        if (s.userDataFlag != 0 && s.userData != nullptr) {
            GetMapUnitEffectOrigin(*static_cast<const TagMapState*>(s.userData), ox, oy, oz);
        }
        BuildMapBillboard(ox, ground ? oy : oy + 0.35f, oz, 0.5f / 100.0f, offset);
        for (int k = 0; k < 4; ++k) {
            const float cx = sprite.cornerX[k];
            const float cy = sprite.cornerY[k];
            Vertex2D& vertex = quad->vertices[k];
            // On the ground the corner's y runs along the third coordinate and the sprite's depth
            // takes the second; upright sprites use y as the second and leave the third at 0.
            if (ground) {
                PlaceMapBillboardCorner(cx, sprite.depth, -cy, vertex.x, vertex.y, vertex.z);
            } else {
                PlaceMapBillboardCorner(cx, -cy, 0.0f, vertex.x, vertex.y, vertex.z);
            }
        }
        depthStep += 0.004f;
        SetMapSpriteReferenceSize(kDesignWidth, kDesignHeight);
        SetScreenFitMode(0);
    } else if (world) {
        SetVirtualScreen(2);
        // Outside the map render pass the corners are only scaled, and the slot's x and y do not
        // enter.
        const float factor = GetMapZoomFactor() * s.scale;
        for (int k = 0; k < 4; ++k) {
            Vertex2D& vertex = quad->vertices[k];
            vertex.x = sprite.cornerX[k] * factor;
            vertex.y = sprite.cornerY[k] * factor;
            vertex.z = s.z;
        }
        SetScreenFitMode(3);
    } else {
        SetVirtualScreen(0);
        const float x = screenFixed ? 0.0f : s.x;
        const float y = screenFixed ? 0.0f : s.y;
        for (int k = 0; k < 4; ++k) {
            Vertex2D& vertex = quad->vertices[k];
            // Positions count from the centre of 960 x 544: corner -5 at scale 2 with x = 10 lands
            // on 480. Screen-fixed sprites drop the slot's position but keep its scale.
            vertex.x = sprite.cornerX[k] * s.scale + x + 480.0f;
            vertex.y = sprite.cornerY[k] * s.scale + y + 272.0f;
            vertex.z = 0.0f;
        }
        SetScreenFitMode(3);
    }
    const uint32_t slotColor = static_cast<uint32_t>(s.slotColor[0]) | static_cast<uint32_t>(s.slotColor[1]) << 8 |
                               static_cast<uint32_t>(s.slotColor[2]) << 16 |
                               static_cast<uint32_t>(s.slotColor[3]) << 24;
    // A running fade replaces alphaFactor and does not multiply it. At counter 5 of 20 the factor
    // is 0.75; the test for 0 frames guards the division.
    const float alpha = s.fadeMode != 0 && s.fadeFrames != 0 ? 1.0f - s.fadeCounter / s.fadeFrames : s.alphaFactor;
    for (int k = 0; k < 4; ++k) {
        // Mode 1 takes the slot colour whole, mode 2 only its alpha. The fade is applied
        // afterwards and so affects both.
        uint32_t color = s.colorMode == 1 ? slotColor : sprite.colors[k];
        if (s.colorMode == 2) color = (color & 0x00FFFFFFu) | static_cast<uint32_t>(s.slotColor[3]) << 24;
        if (alpha != 1.0f) color = ScaleAlpha(color, alpha);
        quad->vertices[k].color = color;
    }
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    SetVirtualScreen(2);
}

}  // namespace

// Draws the current frame and moves on to the next. The order of the tests matters: the start
// delay runs down even while paused, and the end of the animation is handled before the frame is
// held or drawn.
void StepEffectSlot(EffectSlot* slot) {
    if (slot == nullptr) return;
    EffectSlot& s = *slot;
    if (s.delay > 0) {
        --s.delay;
        return;
    }
    if (s.pause != 0) return;
    const EffectAnimation animation = AnimationOf(s);
    const EffectHeader header = HeaderOf(s);
    // The step ends short of the table's last frames: a table of 24 bytes has 12 values, so end is
    // 9 and frames 0 to 8 are drawn. A frame limit of 5 gives end 4. An unbound slot has 0 table
    // bytes and a negative end, so it finishes at once unless it loops.
    const int32_t end = std::min(animation.TableBytes() / 2 - 2, s.frameLimit) - 1;
    if (s.frame >= end) {
        if (s.loop == 0) {
            FinishEffectSlot(&s);
            return;
        }
        s.frame = static_cast<int16_t>(s.loopStart & 0xFFFF);
    }
    // A held frame is not drawn, plays no cues and does not advance the fade.
    if (s.frameHold != 0) return;
    // The counter rises after drawing, so a fade over 20 frames draws 20 times, with factors from
    // 1 down to 0.05, and finishes on the step after.
    if (s.fadeMode == 2 && s.fadeCounter >= s.fadeFrames) {
        FinishEffectSlot(&s);
        return;
    }
    if (header.windowStart != -1) {
        // The window includes its start and excludes its end. Before the start the map view is
        // left as it is.
        if (s.frame >= header.windowStart && s.frame < header.windowEnd) {
            g_effectScreenFlag = 1;
            ShowMapView();
        } else if (s.frame >= header.windowEnd) {
            g_effectScreenFlag = 2;
            HideMapView();
        }
    }
    PlayCues(s, header);
    // The frame number is kept for drawing, since the slot already moves on here; cues and sprites
    // thus belong to the same frame.
    const int f = s.frame;
    s.frame = static_cast<int16_t>(s.frame + s.frameStep);

    int32_t first = 0;
    int32_t count = 0;
    // The result can be ignored because a refused frame leaves count at 0, and nothing is drawn.
    animation.FrameSprites(f, first, count);
    BeginStencilMask2D();
    ClearStencilMode();
    const int savedScreen = GetVirtualScreenKind();
    SetVirtualScreen(2);
    for (int32_t i = 0; i < count; ++i) g_effectSpriteList[static_cast<std::size_t>(i)] = first + i;
    if (s.sortByDepth != 0 && count > 1) {
        // Adjacent exchanges, ascending by depth: equal depths keep their order.
        for (int32_t pass = 0; pass < count - 1; ++pass) {
            // Each pass carries the greatest remaining depth to the end, so the next pass can stop
            // one place earlier.
            for (int32_t i = 0; i + 1 < count - pass; ++i) {
                auto& a = g_effectSpriteList[static_cast<std::size_t>(i)];
                auto& b = g_effectSpriteList[static_cast<std::size_t>(i + 1)];
                if (animation.Sprite(a).depth > animation.Sprite(b).depth) std::swap(a, b);
            }
        }
    }
    float depthStep = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        DrawSprite(s, header, animation.Sprite(g_effectSpriteList[static_cast<std::size_t>(i)]), depthStep);
    }
    if (s.fadeMode != 0) s.fadeCounter = std::min(s.fadeCounter + 1.0f, s.fadeFrames);
    // The sprites leave their own draw mode, colour operation, stencil and depth bias behind, so
    // these are put back for the 2D drawing that follows.
    SetDrawTextured();
    SetColorOperation2D(0);
    ClearStencilMode();
    SetVirtualScreen(savedScreen);
    SetDepthBiasValues2D(0.0f, 0.0f, 0.0f);
    ApplyDepthBias2D();
}

// ---- queries and setters -----------------------------------------------------------------------------------------

int IsEffectSlotInUse(int n) {
    const EffectSlot* s = SlotAt(n);
    return s != nullptr && s->inUse != 0 ? 1 : 0;
}

int GetEffectState(int n) {
    const EffectSlot* s = SlotAt(n);
    return s != nullptr ? s->state : 0;
}

// StepEffectSlot advances before it draws, so after a step this is the frame that comes next and
// not the one on screen.
int GetEffectFrame(int n) {
    const EffectSlot* s = SlotAt(n);
    return s != nullptr ? s->frame : -1;
}

// With several matches the lowest index wins.
int FindEffectSlotById(int id) {
    for (int n = 0; n < kEffectSlotCount; ++n) {
        const EffectSlot& s = g_effectSlots[static_cast<std::size_t>(n)];
        if (s.inUse != 0 && s.id == id) return n;
    }
    return -1;
}

// Counts each slot in use with this id, including those still waiting for a package or already
// finishing.
int CountEffectsPlaying(int id) {
    int count = 0;
    for (const EffectSlot& s : g_effectSlots) count += s.inUse != 0 && s.id == id ? 1 : 0;
    return count;
}

// A null pointer matches the first slot in use that has no user data.
int FindEffectSlotByUserData(const void* pointer) {
    for (int n = 0; n < kEffectSlotCount; ++n) {
        const EffectSlot& s = g_effectSlots[static_cast<std::size_t>(n)];
        if (s.inUse != 0 && s.userData == pointer) return n;
    }
    return -1;
}

// Free slots count too, because EndSlot leaves them with id -1; the slots left out are those with
// a dynamic id.
int CountPreloadedEffectSlots() {
    int count = 0;
    for (const EffectSlot& s : g_effectSlots) count += s.id == -1 || s.id < PreloadedCount() ? 1 : 0;
    return count;
}

void SetEffectX(int n, float x) {
    if (EffectSlot* s = SlotAt(n)) s->x = x;
}
void SetEffectY(int n, float y) {
    if (EffectSlot* s = SlotAt(n)) s->y = y;
}
void SetEffectPosition(int n, float x, float y) {
    SetEffectX(n, x);
    SetEffectY(n, y);
}
void SetEffectDesignPosition(int n, float x, float y) {
    // Design coordinates become offsets from the centre at half size, the form DrawSprite expects:
    // a point 100 units right of the centre gives x = 50.
    SetEffectPosition(n, (x - kDesignHalfWidth) * 0.5f, (y - kDesignHalfHeight) * 0.5f);
}
// The cue indexes stay where they are: going back replays no cue, and going forward plays the
// skipped ones, one per step.
void SetEffectFrame(int n, int frame) {
    if (EffectSlot* s = SlotAt(n)) s->frame = static_cast<int16_t>(frame);
}
void SetEffectFrameStep(int n, int step) {
    if (EffectSlot* s = SlotAt(n)) s->frameStep = static_cast<int16_t>(step);
}
void SetEffectFrameStepById(int id, int step) {
    for (EffectSlot& s : g_effectSlots) {
        if (s.inUse != 0 && s.id == id) s.frameStep = static_cast<int16_t>(step);
    }
}
// The last frame drawn is two below the limit, so 10 shows frames 0 to 8. The table's own end
// still applies if it comes first.
void SetEffectFrameLimit(int n, int limit) {
    if (EffectSlot* s = SlotAt(n)) s->frameLimit = limit;
}
void SetEffectLoopStart(int n, int frame) {
    if (EffectSlot* s = SlotAt(n)) s->loopStart = frame;
}
int SetEffectLoop(int n, int on) {
    if (EffectSlot* s = SlotAt(n)) {
        s->loop = static_cast<uint8_t>(on);
        // Without looping the limit is lifted too, so the effect plays on to the end of its table.
        if (on == 0) s->frameLimit = kEffectNoFrameLimit;
    }
    return 1;
}
// A pause stops stepping only: a slot that is finishing still counts down and ends.
int SetEffectPaused(int n, int on) {
    if (EffectSlot* s = SlotAt(n)) s->pause = static_cast<uint8_t>(on);
    return 1;
}
// Lifts the hold that FinishAllEffects sets, but not the finishing state, so a slot already on its
// way out still ends.
void ClearEffectFinishFlag(int n) {
    if (EffectSlot* s = SlotAt(n)) s->hold = 0;
}
void SetEffectUserData(int n, void* pointer, int loop) {
    if (EffectSlot* s = SlotAt(n)) {
        s->userData = pointer;
        s->loop = static_cast<uint8_t>(loop);
        // The flag is set for a null pointer as well, which is why DrawSprite tests both before
        // using the pointer.
        s->userDataFlag = 1;
    }
}
// The fade restarts from full strength whatever alpha the slot had. With 0 frames the effect
// finishes at the next step that gets as far as the fade test.
void StartEffectFadeOut(int n, float value, int frames) {
    if (EffectSlot* s = SlotAt(n)) {
        s->fadeValue = value;
        s->fadeFrames = static_cast<float>(frames);
        s->fadeCounter = 0;
        s->fadeMode = 2;
    }
}
void SetEffectScreenModeByte(int n, int value) {
    EffectSlot* s = SlotAt(n);
    // The byte is written into the package's header and not into a copy, so other slots that share
    // the package change with it. Nothing happens before a package is bound.
    if (s != nullptr && s->header != nullptr) s->header[kEffectHeaderScreenModeOffset] = static_cast<uint8_t>(value);
}
void SetEffectImageSet(int n, TextureGroup* group) {
    // Replaces only the set used by sprites with flag bit 0 clear. The slot borrows the group,
    // which must stay alive while it is drawn.
    if (EffectSlot* s = SlotAt(n)) s->set1 = group;
}

// ---- screen flag -------------------------------------------------------------------------------------------------

void RunEffectScreenFlagOverride() {
    // A window's flag goes before the forced setting, which applies only while no window has acted
    // since the last reset. With both at 0 the map view is left alone.
    if (g_effectScreenFlag == 1) {
        ShowMapView();
    } else if (g_effectScreenFlag == 2) {
        HideMapView();
    } else if (g_effectScreenOverride == 1) {
        ShowMapView();
    } else if (g_effectScreenOverride == 2) {
        HideMapView();
    }
}
void ResetEffectScreenFlag() {
    g_effectScreenFlag = 0;
    g_effectScreenOverride = 0;
}
// Only records the wish; the map view changes when RunEffectScreenFlagOverride is next called, and
// the later of two forced settings wins.
void ForceEffectScreenFlagOn() { g_effectScreenOverride = 1; }
void ForceEffectScreenFlagOff() { g_effectScreenOverride = 2; }
int GetEffectScreenFlag() { return g_effectScreenFlag; }
int GetEffectScreenFlagOverride() { return g_effectScreenOverride; }
