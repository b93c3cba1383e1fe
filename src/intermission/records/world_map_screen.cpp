/*
 * Shows one location of the world map as a full-screen effect with a sliding caption, until a key
 * or the display time ends it. CreateWorldMap replaces any earlier screen and starts the effect
 * and the opening fade; UpdateWorldMap must then run every frame, since it also steps the effects.
 * Once the main effect plays, its linked effect is looked up, and caption, fade and input are
 * handled from there on. Closing asks both effects to finish, and the result is reported when both
 * slots are idle. Unknown locations and effects that never come are answered with 3.
 */
#include "intermission/records/world_map_screen.h"

#include <array>
#include <memory>
#include <new>
#include <span>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "draw2d/effect/effect_package.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/text/text_style.h"
#include "script/providers/world_map.h"
#include "data/providers/sys_text.h"

namespace {

// The screen steps its own effects in a group no other screen uses.
constexpr int kWorldMapEffectGroup = 9;
constexpr int kVirtualScreen1920 = 4;
constexpr uint32_t kCaptionEdgeColor = 0x23232323u;
constexpr int32_t kCaptionFramesAtStop = 80;
constexpr uint32_t kAlphaUnit = 0x1000000u;

// Indexed by location number, with entry 0 standing for a location out of range.
constexpr std::array<const char*, kWorldMapLocationCount + 1> kCaptionKeys = {
    "_ERROR", "WorldMap_001", "WorldMap_002", "WorldMap_003", "WorldMap_004", "WorldMap_005", "WorldMap_006",
    "WorldMap_007", "WorldMap_008", "WorldMap_009", "WorldMap_010", "WorldMap_011", "WorldMap_012", "WorldMap_013",
    "WorldMap_014", "WorldMap_015", "WorldMap_016", "WorldMap_017", "WorldMap_018", "WorldMap_019", "WorldMap_020",
    "WorldMap_021", "WorldMap_022", "WorldMap_023", "WorldMap_024", "WorldMap_025", "WorldMap_026", "WorldMap_027",
    "WorldMap_028", "WorldMap_029", "WorldMap_030", "WorldMap_031", "WorldMap_032", "WorldMap_033", "WorldMap_034",
    "WorldMap_035", "WorldMap_036", "WorldMap_037", "WorldMap_038", "WorldMap_039", "WorldMap_040", "WorldMap_041",
    "WorldMap_042", "WorldMap_043", "WorldMap_044", "WorldMap_045", "WorldMap_046", "WorldMap_047", "WorldMap_048",
    "WorldMap_049", "WorldMap_050", "WorldMap_051", "WorldMap_052", "WorldMap_053", "WorldMap_054", "WorldMap_055"};

std::unique_ptr<WorldMapManager> g_screen;

// "Ok" before "Skip (Normal)" before "Skip (Long)"; 0 when none was triggered.
int32_t ReadWorldMapInput() {
    InputManager& input = GetInputManager();
    if (input.IsTriggered(kActionOk)) return kWorldMapOk;
    if (input.IsTriggered(kActionSkip)) return kWorldMapSkipNormal;
    if (input.IsTriggered(kActionSkipLong)) return kWorldMapSkipLong;
    return 0;
}

// A negative slot counts as finished, so a screen without a linked effect does not wait for one.
bool Finished(int32_t slot) { return slot < 0 || GetEffectState(slot) == kEffectStateIdle; }

}  // namespace

const char* WorldMapCaptionKey(int32_t location) {
    if (location < 1 || location > kWorldMapLocationCount) return kCaptionKeys[0];
    return kCaptionKeys[static_cast<std::size_t>(location)];
}

WorldMapManager* GetWorldMapScreen() { return g_screen.get(); }

int32_t WorldMapManager::Open(int32_t location, bool autoClose, int32_t frames) {
    if (location < 1 || location > kWorldMapLocationCount) {
        invalid = 1;
        return 3;
    }
    const int32_t id = kWorldMapEffectBase + location;
    const int slot = StartEffect(id, 1, -640.0f, -360.0f, 0.0f, 1, kWorldMapEffectGroup, 0, -1, 0, nullptr, 1.0f, 255,
                                 255, 255, 255);
    // A location whose animation cannot start would leave the screen waiting for it forever: it ends at once, as
    // an unknown location does.
    if (slot < 0) {
        invalid = 1;
        return 3;
    }
    mainSlot = slot;
    effectId = static_cast<uint8_t>(id);
    captionIndex = location;
    // The display time is set only for a screen that closes by itself; otherwise frames is
    // ignored.
    if (autoClose) {
        result = 0;
        timer = frames;
    }
    StartScreenFade({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, kWorldMapFadeFrames, 0.0f, 0);
    opening = 1;
    return 1;
}

bool WorldMapManager::LinkedPlays() const { return linkedSlot >= 0; }

void WorldMapManager::StartClosing() {
    RequestEffectFinish(mainSlot);
    if (LinkedPlays()) RequestEffectFinish(linkedSlot);
    closing = 1;
}

void WorldMapManager::StepCaption() {
    // Jumping back keeps the main effect looping for as long as the screen is open, while the
    // linked effect is held at one frame. StepCaption is not called while closing, so both can
    // then run to their end.
    if (GetEffectFrame(mainSlot) > kWorldMapLoopLast) SetEffectFrame(mainSlot, kWorldMapLoopFirst);
    if (LinkedPlays() && GetEffectFrame(linkedSlot) > kWorldMapLinkedHold) SetEffectFrame(linkedSlot, kWorldMapLinkedHold);
    const bool moving = GetEffectFrame(mainSlot) > kWorldMapCaptionStart;
    if (moving) {
        captionX += kWorldMapCaptionStep;
        // The alpha steps shrink: with captionFrames at 1, 2 and 3 they are 80, 40 and 26. The sum
        // is OR-ed into the colour, so bits once set stay set and the caption never gets fainter.
        // captionFrames must not be 0 here.
        alphaAccumulator += static_cast<uint32_t>(kCaptionFramesAtStop / captionFrames) * kAlphaUnit;
        captionColor |= alphaAccumulator;
        if (captionX > kWorldMapCaptionStop) {
            captionX = kWorldMapCaptionStop;
            captionColor = kWorldMapCaptionOpaque;
            // The increment at the end makes this 81, and 80 / 81 is cut to 0, so a caption at its
            // stop adds no more alpha.
            captionFrames = kCaptionFramesAtStop;
        }
    }
    if (const char* caption = GetSysTextLine(WorldMapCaptionKey(captionIndex), 0)) {
        const int previousScreen = GetVirtualScreenKind();
        SetVirtualScreen(kVirtualScreen1920);
        SetTextOutline(1);
        SetTextColor(captionColor);
        TextStyle& style = GetTextStyle();
        style.ApplyGlobals(false);
        // Set after ApplyGlobals so that the call cannot replace it.
        style.outlineColor = kCaptionEdgeColor;
        DrawTextWithStyle(style, caption, kWorldMapCaptionX + captionX, kWorldMapCaptionY, 1.0f, 2);
        ResetTextStyle();
        SetVirtualScreen(previousScreen);
    }
    if (moving) ++captionFrames;
}

void WorldMapManager::StepWorldMapInput() {
    started = 1;
    if (closing == 0) StepCaption();
    if (result == kWorldMapTimeUp && GetScreenFadeState() == kScreenFadeHeld) StartClosing();
    if (closing != 0) return;
    // While a fade runs, a key cannot close the screen; it can at most cut the opening fade.
    if (GetScreenFadeState() != kScreenFadeOff) {
        if (ReadWorldMapInput() == 0) return;
        if (opening != 0) {
            // A key during the opening fade only cuts the fade; the display time no longer runs.
            StopScreenFade();
            opening = 0;
            timer = -1;
        }
        return;
    }
    opening = 0;
    // Counts only once the fade is off. A time of 2 goes 1, 0, -1 and ends in the third frame; a
    // negative timer never ends the screen.
    if (timer >= 0 && --timer < 0) {
        StartScreenFade({0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, kWorldMapFadeFrames, 0.0f, 1);
        result = kWorldMapTimeUp;
        StartClosing();
    }
    const int32_t input = ReadWorldMapInput();
    if (input == 0) return;
    timer = -1;
    StartClosing();
    // Written after the time-up result, so a key pressed in that same frame wins.
    result = input;
}

int32_t WorldMapManager::Update() {
    if (invalid != 0) return 3;
    ResetShadersIfChanged(0, 0);
    UpdateEffectSlots(kWorldMapEffectGroup);
    // The linked slot can be read only once the main effect plays, so caption and input wait until
    // then.
    if (lookupPending != 0) {
        const int state = GetEffectState(mainSlot);
        // A package that never came frees its slot: nothing will play, so the screen ends as for a bad location.
        if (state == kEffectStateIdle) {
            invalid = 1;
            return 3;
        }
        if (state != kEffectStatePlaying) return 0;
        lookupPending = 0;
        mainSlot = FindEffectSlotById(effectId);
        const EffectSlot* slot = GetEffectSlot(mainSlot);
        // A childId of -1 in the effect's header means there is no second effect.
        const bool hasSecond = slot != nullptr && slot->header != nullptr &&
                               ReadEffectHeader(std::span<const uint8_t>(slot->header, kEffectHeaderSize)).childId != -1;
        linkedSlot = hasSecond ? slot->child : -1;
    }
    StepWorldMapInput();
    if (closing == 0) return 0;
    // 0 means still running; the result is held back until both effects have ended.
    return Finished(mainSlot) && Finished(linkedSlot) ? result : 0;
}

// Answers 1 when started, 2 without memory and 3 when refused. A refused screen stays in place and
// its updates go on answering 3 until it is destroyed or replaced.
int32_t CreateWorldMap(const WorldMapRequest& request) {
    DestroyWorldMap();
    g_screen.reset(new (std::nothrow) WorldMapManager());
    if (!g_screen) return 2;
    return g_screen->Open(request.parameter, request.autoClose != 0, request.wait);
}

int32_t UpdateWorldMap() {
    if (!g_screen) return 2;
    return g_screen->Update();
}

void DestroyWorldMap() {
    // The screen steps its effects itself: any still on screen are stopped with it, or their slots would stay taken.
    if (g_screen && g_screen->invalid == 0) {
        for (const int32_t slot : {g_screen->mainSlot, g_screen->linkedSlot}) {
            if (!Finished(slot)) StopEffectSlot(slot, 0);
        }
    }
    g_screen.reset();
}
