// The prologue manager: the loading states, the running frame, the ending states (PrologueState), the line
// triggers, the commands and the typewriter.
#include "ui/prologue/prologue_manager.h"

#include "base/memory.h"
#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "base/design_screen.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/text_style.h"
#include "graphics/core/archive_entry_lookup.h"
#include "ui/providers/bgm_requests.h"
#include "app/files/stage_package.h"
#include "draw2d/language_files.h"
#include "data/providers/sys_text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Sole owner of the running prologue. OpenPrologue replaces it, ClosePrologue empties it, and
// UpdatePrologue closes it by itself once the prologue has finished.
std::unique_ptr<KZT_PrologueMng> g_prologue;
// Where the stage package delivers the "plg" entry. A request may be served after the prologue that made it has
// closed, so the package writes here, never into the prologue object.
const uint8_t* g_prologueStageData = nullptr;
uint32_t g_prologueStageSize = 0;
// Not owned: the object passed to SetPrologueInput must stay alive while it is set. Null selects
// the default input.
const PrologueInput* g_prologueInput = nullptr;

// Image numbers by prologue id, ended by -1. Rows not set below keep image 7 alone. A command's
// picture number counts within its row, not over all images: in prologue 3, picture 2 is index 1
// and so image 3.
constexpr std::array<std::array<int8_t, 8>, 31> kProloguePictureLists = [] {
    std::array<std::array<int8_t, 8>, 31> lists{};
    for (auto& list : lists) {
        list.fill(-1);
        list[0] = 7;
    }
    lists[0] = {0, -1, -1, -1, -1, -1, -1, -1};
    lists[1] = {0, 1, -1, -1, -1, -1, -1, -1};
    lists[2] = {0, 1, -1, -1, -1, -1, -1, -1};
    lists[3] = {2, 3, -1, -1, -1, -1, -1, -1};
    lists[4] = {4, -1, -1, -1, -1, -1, -1, -1};
    lists[5] = {5, -1, -1, -1, -1, -1, -1, -1};
    lists[6] = {6, -1, -1, -1, -1, -1, -1, -1};
    lists[7] = {8, 9, -1, -1, -1, -1, -1, -1};
    return lists;
}();

// Built-in commands A to E.
PrologueCommand BuiltIn(uint8_t type, uint16_t length, int16_t a = 0, int16_t b = 0) {
    PrologueCommand c;
    c.type = type;
    c.length = length;
    c.a = a;
    c.b = b;
    return c;
}
// A fades to black, B holds for its length and then starts A (see StepCommand), C fades in from
// black, D fades the text in, and E is the moving curtain. Callers copy them before changing
// length or delay.
const PrologueCommand kBuiltInA = BuiltIn(2, 120);
const PrologueCommand kBuiltInB = BuiltIn(21, 120);
const PrologueCommand kBuiltInC = BuiltIn(1, 60);
const PrologueCommand kBuiltInD = BuiltIn(15, 60);
const PrologueCommand kBuiltInE = BuiltIn(9, 900, 30, 80);

// Timed types occupy the single command slot and are advanced by StepCommand frame by frame;
// RunCommand carries out the other types at once. The pre-run also stops at the first timed type,
// since a second one would replace it.
bool IsTimed(int type) {
    return (type >= 1 && type <= 4) || (type >= 9 && type <= 12) || type == 15 || type == 21;
}

bool HeldFastForward() { return GetInputManager().IsHeld(0); }
bool PressedSkip() { return GetInputManager().IsTriggered(12); }
constexpr PrologueInput kDefaultPrologueInput{&HeldFastForward, &PressedSkip};
const PrologueInput& Input() { return g_prologueInput != nullptr ? *g_prologueInput : kDefaultPrologueInput; }

void PlayPrologueBgm(int index) {
    // An index outside the table, such as -1, starts nothing and leaves the current BGM alone.
    if (index >= 0 && index < static_cast<int>(kPrologueBgm.size())) {
        PlayBgmById(kPrologueBgm[static_cast<std::size_t>(index)], 0, 0);
    }
}

// The number of whole UTF-8 characters of a text.
int CountCharacters(std::string_view text) {
    int count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so a 2-byte letter counts once:
    // "a" followed by such a letter is 3 bytes but 2 characters.
    for (const char c : text) count += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The byte length of the first k characters.
std::size_t PrefixBytes(std::string_view text, int k) {
    std::size_t at = 0;
    for (int n = 0; n < k && at < text.size(); ++n) {
        // Takes the lead byte, then its continuation bytes, so the cut never splits a character. A
        // k beyond the text gives the full length, and a k of 0 or less gives 0.
        ++at;
        while (at < text.size() && (static_cast<uint8_t>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// Off-screen target n drawn over the whole screen as rows of a triangle strip: row k at pixel y rows[k] (of 1080),
// its left and right vertices in the given colours.
void DrawTargetRows(int target, const float* rows, const uint32_t* left, const uint32_t* right, int count,
                    int preset) {
    KZT_GLib* glib = GetGLib();
    if (target >= glib->targetCount) return;
    Vertex2D* v = GetPrimitiveVertices(count * 2);
    if (v == nullptr) return;
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 1.0f;
    float vBottom = 1.0f;
    GetViewportUvRect(target, uLeft, vTop, uRight, vBottom);
    for (int k = 0; k < count; ++k) {
        const float y = rows[k];
        // The pixel row is mapped into the part of the texture the viewport covers: y = 216 of
        // 1080 lies 0.2 of the way from vTop to vBottom. Picture and text rows therefore line up
        // with the screen wherever they are placed.
        const float vCoord = vTop + (vBottom - vTop) * (y / kDesignHeight);
        v[2 * k] = Vertex2D{0.0f, y, 0.0f, 1.0f, left[k], uLeft, vCoord};
        v[2 * k + 1] = Vertex2D{kDesignWidth, y, 0.0f, 1.0f, right[k], uRight, vCoord};
    }
    glib->BindOffScreenTexture(target);
    DrawTransformedVertices(v, kTopologyTriangleStrip, count * 2, preset, 9, nullptr, 0, nullptr, kDesignWidth,
                            kDesignHeight);
}

const char* SysTextOrEmpty(const char* key) {
    const char* text = GetSysText(key, 0);
    return text != nullptr ? text : "";
}

void FullScreenRect(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int preset) {
    DrawColorRect(-1.0f, -1.0f, 1.0f, 1.0f, r, g, b, a, preset, 0.0f);
}

}  // namespace

const std::array<int8_t, 8>& ProloguePictureList(int id) {
    // Ids outside the table share row 29; LoadStep uses file 29 for ids above 30 in the same way.
    if (id < 0 || id > 30) id = 29;
    return kProloguePictureLists[static_cast<std::size_t>(id)];
}

void SetPrologueInput(const PrologueInput* input) { g_prologueInput = input; }

KZT_PrologueMng::~KZT_PrologueMng() {
    // Data from the stage package belongs to the package and must not be freed here; just the
    // language file's buffer is ours.
    if (!packageOwned) AlignedFree(ownedData);
    for (PrologueEffectSlot& e : effects) {
        if (e.handle >= 0) StopEffectSlot(e.handle, 0);
    }
}

// A header pitch of 0 or less means 62 pixels. Ring size, scrolling and drawing all take the pitch
// from here, so they agree on the line height.
int KZT_PrologueMng::LinePitch() const { return header.pitch > 0 ? header.pitch : 62; }

// Frames to advance per drawn frame. Counters subtract this and clamp at 0, so a fast-forward step
// may overshoot the end of a delay or fade without harm. A header value below 1 counts as 1, which
// keeps the prologue moving.
int KZT_PrologueMng::Step() const { return fastForward ? std::max<int>(header.fastForward, 1) : 1; }

// ---- loading ------------------------------------------------------------------------------------------------------

bool KZT_PrologueMng::LoadStep() {
    // One loading step per call, so loading spreads over frames. The order matters: the data must
    // be bound before set-up, set-up fills the ring and effect slots that the effect states use,
    // and pictures come last. True is returned just when no data could be bound.
    switch (state) {
    case kPrologueStart: state = kPrologueFetchPackage; break;
    case kPrologueFetchPackage: {
        // Cleared before the request so that a pointer left by an earlier prologue cannot be taken
        // for this one's data.
        g_prologueStageData = nullptr;
        g_prologueStageSize = 0;
        if (RequestStageEntry("_now_", "plg", &g_prologueStageData, &g_prologueStageSize)) {
            state = kProloguePackageState;
        } else {
            retries = 10;
            state = kPrologueRetryPackage;
        }
        break;
    }
    case kPrologueRetryPackage:
        if (RequestStageEntry("_now_", "plg", &g_prologueStageData, &g_prologueStageSize)) {
            state = kProloguePackageState;
        }
        break;
    case kProloguePackageState: {
        const int entry = GetStagePackageEntryState("_now_", "plg");
        stageData = g_prologueStageData;
        stageSize = g_prologueStageSize;
        // State 2 means the delivered bytes can be tried; if they are missing or do not bind, the
        // language file is used instead. State 1 leads to another request while retries last:
        // counting from 10, the tenth such result gives up. Other states go straight to the
        // language file.
        if (entry == 2) {
            if (stageData != nullptr && data.Bind({stageData, stageSize})) {
                packageOwned = true;
                state = kPrologueSetUp;
            } else {
                state = kPrologueLanguageFile;
            }
        } else if (entry == 1) {
            state = --retries <= 0 ? kPrologueLanguageFile : kPrologueRetryPackage;
        } else {
            state = kPrologueLanguageFile;
        }
        break;
    }
    case kPrologueLanguageFile:
    case kPrologueLanguageFileToo: {
        uint32_t size = 0;
        // The buffer is kept in ownedData because data views it without copying; the destructor
        // frees it.
        ownedData = LoadLanguageFile(kLanguagePrologue, id > 30 ? 29 : id, &size);
        if (ownedData == nullptr || !data.Bind({ownedData, size})) {
            // Nothing to show: the prologue ends at once.
            done = true;
            ended = true;
            state = kPrologueEnded;
            return true;
        }
        state = kPrologueSetUp;
        break;
    }
    case kPrologueSetUp: {
        header = data.Header();
        if (id != 7) {
            // Glyphs are drawn at 80 % of the size in the file, rounded down: 48 becomes 38.
            // Prologue 7 keeps its full size. The line pitch is not scaled.
            header.glyphWidth = static_cast<uint8_t>(header.glyphWidth * 0.8);
            header.glyphHeight = static_cast<uint8_t>(header.glyphHeight * 0.8);
        }
        bgmResume = header.bgmResumeDelay;
        // Enough slots for a full screen plus lines cut off at both edges: a pitch of 62 gives
        // 1080 / 62 + 2 = 19, limited to the array's capacity. It must be known before ResetRing,
        // which fills that many slots.
        ringSize = std::clamp(kDesignHeight / LinePitch() + 2, 1, kPrologueRingCapacity);
        ResetRing(0);
        // Pre-run: the commands of the first lines take effect before the first frame, up to and
        // including the first timed one. Clearing preRunStart suppresses the default fade from
        // black that would otherwise replace that timed command when running begins.
        if ((header.flags & 1) != 0) {
            for (int k = 0; k < ringSize; ++k) {
                const int line = ring[static_cast<std::size_t>(k)].line;
                if (line < 0) break;
                const PrologueCommand c = data.Command(line);
                if (c.type != 0) RunCommand(c);
                if (IsTimed(c.type)) break;
            }
            preRunStart = false;
        }
        // Gives each distinct effect id one slot, however many lines use it. When the slots run
        // out, further ids get none and ApplyEffect finds nothing to act on for them.
        for (int n = 0; n < data.LineCount(); ++n) {
            const int effect = data.Command(n).effectId;
            if (effect == 0) continue;
            const auto held = std::find_if(effects.begin(), effects.end(),
                                           [&](const PrologueEffectSlot& e) { return e.id == effect; });
            if (held != effects.end()) continue;
            const auto free = std::find_if(effects.begin(), effects.end(),
                                           [](const PrologueEffectSlot& e) { return e.id == -1; });
            if (free != effects.end()) free->id = effect;
        }
        ApplyPicture(data.Command(0), true);
        const auto& list = ProloguePictureList(id);
        pictureCount = static_cast<int32_t>(std::find(list.begin(), list.end(), -1) - list.begin());
        // This condition is repeated in the end countdown, which sets the atlas back to 0. Change
        // both together, or the atlas choice leaks into later text.
        state = id == 7 || (header.flags & 4) != 0 ? kPrologueStartEffects : kPrologueChooseAtlas;
        break;
    }
    case kPrologueChooseAtlas:
        GetTextStyle().atlasIndex = GetLanguageFontIndex() == 0 ? 2 : 0;
        state = kPrologueStartEffects;
        [[fallthrough]];
    case kPrologueStartEffects: {
        // Effects are started one at a time: a slot is started, kPrologueWaitEffects waits until
        // it plays, then control returns here for the next. The frame step of 0 holds an effect
        // still until a line's command releases it. With no slot left to start, the loop falls
        // through to the code below.
        for (PrologueEffectSlot& e : effects) {
            if (e.id == -1 || e.started || e.handle >= 0) continue;
            const int package = e.id >= 0 && e.id < static_cast<int>(kPrologueEffects.size())
                                    ? kPrologueEffects[static_cast<std::size_t>(e.id)]
                                    : -1;
            if (package >= 0) {
                e.handle = StartEffect(package, 1, 0.0f, 0.0f, -0.5f, 1, 2, 0, -1, 0, nullptr, 1.0f, 255, 255, 255,
                                       255);
                SetEffectFrameStep(e.handle, 0);
            }
            if (e.handle < 0) e.id = -1;  // nothing to play: the slot is free again
            state = kPrologueWaitEffects;
            return false;
        }
        for (int k = 0; k < ringSize; ++k) {
            const int line = ring[static_cast<std::size_t>(k)].line;
            if (line >= 0) ApplyEffect(data.Command(line));
        }
        state = kPrologueStartBgm;
        break;
    }
    case kPrologueWaitEffects: {
        bool waiting = false;
        for (PrologueEffectSlot& e : effects) {
            if (e.handle < 0 || e.started) continue;
            if (GetEffectState(e.handle) == kEffectStatePlaying) {
                e.started = true;
            } else {
                waiting = true;
            }
        }
        // Also true when the last start failed, as a slot without a handle is not waited for.
        if (!waiting) state = kPrologueStartEffects;
        break;
    }
    case kPrologueStartBgm:
        if (header.bgmIndex < 0) {
            state = kPrologueFirstPicture;
        } else {
            PlayPrologueBgm(header.bgmIndex);
            state = kPrologueWaitBgm;
        }
        break;
    case kPrologueWaitBgm:
        if (GetSoundManager().IsSoundIdle() != 0) state = kPrologueFirstPicture;
        break;
    case kPrologueFirstPicture:
    case kPrologueNextPicture:
        // The first call loads index 0 and each later one advances first, so one picture is loaded
        // per call. A missing picture leaves its pointer null but keeps its index, so the numbers
        // of later pictures do not shift.
        if (state == kPrologueNextPicture) ++pictureLoad;
        if (pictureLoad < pictureCount && pictureLoad < kProloguePictureFiles) {
            // A picture the pack does not hold is not loaded (it draws as black).
            const char* pack = GetLanguageFilePath(kLanguagePrologueImage);
            const int image = ProloguePictureList(id)[static_cast<std::size_t>(pictureLoad)];
            char name[32];
            if (FormatTextureImageName(name, image, 1, 0) &&
                sce::SampleUtil::Graphics::Collada::Internal::ArchiveHoldsEntry(pack, name)) {
                auto file = std::make_unique<KZT_ImageFile>();
                file->Load(pack, image, 1);
                pictures[static_cast<std::size_t>(pictureLoad)] = std::move(file);
            }
            state = kPrologueNextPicture;
            break;
        }
        // Prologue 7 opens with its left side fully darkened, fading to the undarkened right side.
        if (id == 7) dimLeft = 255;
        state = kPrologueRunning;
        // A nonzero delay is counted down in RunningFrame instead.
        if (bgmResume == 0) GetSoundManager().ResumeBgm();
        if (preRunStart) RunCommand(kBuiltInC);
        break;
    default: break;
    }
    return false;
}

// ---- ring and triggers --------------------------------------------------------------------------------------------

void KZT_PrologueMng::ResetRing(int line) {
    for (int k = 0; k < kPrologueRingCapacity; ++k) {
        const int n = line + k;
        ring[static_cast<std::size_t>(k)].line = k < ringSize && n < data.LineCount() ? n : -1;
    }
    ringTop = 0;
    nextLine = std::min(line + ringSize, data.LineCount());
    nextTrigger = line + 1;
    // The line enters at the bottom of the screen; each later line is triggered as it enters in turn.
    topY = kDesignHeight;
    triggerPhase = 0.0f;
}

void KZT_PrologueMng::ApplyPicture(const PrologueCommand& c, bool initial) {
    if (c.picture == 0) return;
    // A new picture during a running fade makes the half-shown one the opaque background and
    // starts over from there.
    if (!initial) {
        previous = current;
        previousAlpha = 255;
    }
    current = c.picture - 1;
    currentAlpha = initial ? 255 : 0;
    // At least 1, because DrawPictures divides by it.
    fadeLength = std::max<int>(c.pictureFade, 1);
    fadeRemaining = initial ? 0 : fadeLength;
    pictureDelay = c.pictureDelay;
}

void KZT_PrologueMng::ApplyEffect(const PrologueCommand& c) {
    if (c.effectId == 0) return;
    for (PrologueEffectSlot& e : effects) {
        if (e.id != c.effectId || e.handle < 0) continue;
        // Releases the effect first, whatever the operation; operation 3 then sets the step back
        // to 0 and so freezes it. An operation not listed does no more than let the effect run.
        SetEffectFrameStep(e.handle, 1);
        switch (c.effectOperation) {
        case 1:
            SetEffectLoop(e.handle, 1);
            SetEffectLoopStart(e.handle, c.effectA);
            SetEffectFrameLimit(e.handle, c.effectB);
            e.started = true;
            break;
        case 2:
        case 4:
            e.started = true;
            e.counter = c.effectA;
            break;
        case 3:
            SetEffectFrameStep(e.handle, 0);
            e.started = false;
            break;
        case 7:
            e.started = true;
            SetEffectFrame(e.handle, c.effectA);
            e.counter = c.effectB - c.effectA;
            break;
        default: break;
        }
    }
}

void KZT_PrologueMng::TriggerLine(int line, bool initial) {
    // The command comes last because it may reset the ring. It works on a copy, so the reset does
    // not disturb it.
    const PrologueCommand c = data.Command(line);
    ApplyPicture(c, initial);
    ApplyEffect(c);
    if (c.type != 0) RunCommand(c);
}

// ---- commands -----------------------------------------------------------------------------------------------------

void KZT_PrologueMng::RunCommand(const PrologueCommand& c) {
    const int line = std::max(0, nextTrigger - 1);
    if (c.type >= 1 && c.type <= 4 && c.c != 0) {
        ResetRing(line);
        overlayAbove = false;
    }
    // There is one slot, so a new timed command drops whatever was running.
    if (IsTimed(c.type)) {
        command = c;
        commandActive = true;
        commandDelay = c.delay;
        commandTotal = std::max<int>(c.length, 1);
        commandRemaining = commandTotal;
        // These types start part-way in: built-in E has length 900 and b 80, so 820 frames remain
        // and its progress starts at 80 / 900, about 0.09.
        if (c.type == 9 || c.type == 11 || c.type == 12) commandRemaining = std::max(1, commandTotal - c.b);
        // Types 1 and 3 start opaque in black or white and clear; 2 and 4 start clear and fill.
        // The starting alpha is set here because StepCommand leaves it untouched during the delay.
        // For the same reason type 15 hides the text now if it has a delay.
        if (c.type == 1 || c.type == 3) {
            overlay[0] = overlay[1] = overlay[2] = c.type == 1 ? 0 : 255;
            overlayAlpha = 255;
        } else if (c.type == 2 || c.type == 4) {
            overlay[0] = overlay[1] = overlay[2] = c.type == 2 ? 0 : 255;
            overlayAlpha = 0;
        } else if (c.type == 15 && c.delay != 0) {
            textAlpha = 0;
        }
        return;
    }
    switch (c.type) {
    case 5: overlayAbove = false; break;
    case 6: overlayAbove = true; break;
    case 7:
        // Stops the scroll for this many frames and stores what StepScroll does when they run out:
        // end, fade out, or go back to line a.
        wait = c.length;
        loopBackLine = c.a;
        endFadeLength = c.b;
        endMode = c.c;
        break;
    case 8:
        ResetRing(line);
        if (c.a != 0) textAlpha = 255;
        break;
    case 13:
    case 14:
        // Type 13 darkens towards its targets, with a left value of 0 standing for 255; type 14
        // brightens both sides back to 0. The start values are saved because 14 scales them down.
        dimMode = c.type;
        dimTotal = std::max<int>(c.length, 1);
        dimRemaining = dimTotal;
        dimStartLeft = dimLeft;
        dimStartRight = dimRight;
        dimTargetLeft = c.type == 13 ? (c.a == 0 ? 255 : c.a) : 0;
        dimTargetRight = c.type == 13 ? c.b : 0;
        break;
    case 17:
        if (c.a == 0) {
            GetSoundManager().ResumeBgm();
        } else if (c.a == 2) {
            GetSoundManager().StopBgm(0);
        } else if (c.a == 1) {
            PlayPrologueBgm(c.b);
        }
        break;
    case 18: {
        ResetRing(line);
        // A standing page: the text begins at the top edge rather than below the screen and stays
        // for the wait. Bits 2 and 4 of b choose how it leaves, bits 1 and 8 how it appears. For
        // example, b = 10 brings it in with the curtain and later fades out just the text.
        topY = 0.0f;
        endMode = (c.b & 2) != 0 ? 2 : (c.b & 4) != 0 ? 3 : c.c;
        wait = c.length;
        loopBackLine = c.a;
        endFadeLength = 90;
        PrologueCommand next;
        if ((c.b & 1) != 0) {
            next = kBuiltInD;
            next.delay = c.delay;
            next.length = 120;
        } else if ((c.b & 8) != 0) {
            next = kBuiltInE;
            next.delay = c.delay;
        } else {
            next = kBuiltInC;
            next.length = 120;
        }
        // The nested command is a timed one, so this goes one level deep. The overlay and text
        // values are set afterwards because the curtain does not set them itself and would inherit
        // those of the previous page.
        RunCommand(next);
        if ((c.b & 1) == 0) {
            overlay[0] = overlay[1] = overlay[2] = 0;
            overlayAlpha = (c.b & 8) != 0 ? 0 : 255;
            textAlpha = 255;
        }
        break;
    }
    case 19: {
        typeInterval = c.length;
        typeTick = 0;
        typeChars = 0;
        typeSlot = -1;
        int total = 0;
        // Finds the first slot with text and counts the characters to reveal. The wait must cover
        // the typing, as typing stops when it reaches 0: 40 characters at interval 3 with a = 60
        // give 60 + 120 = 180 frames.
        for (int k = ringTop; k < kPrologueRingCapacity; ++k) {
            const int l = ring[static_cast<std::size_t>(k)].line;
            if (l < 0) continue;
            if (typeSlot < 0 && !data.Text(l).empty()) typeSlot = k;
            total += CountCharacters(data.Text(l));
        }
        wait = c.a + total * typeInterval;
        break;
    }
    case 20:
        ended = true;
        RunBuiltInEnd(false);
        break;
    default: break;
    }
}

void KZT_PrologueMng::RunBuiltInEnd(bool withB) {
    // With B the header's end wait passes twice: an end wait of 120 holds for 120 frames and then
    // fades for 120. An end wait of 0 becomes a one-frame command, since a length is needed for it
    // to complete and let the prologue finish.
    PrologueCommand c = withB ? kBuiltInB : kBuiltInA;
    c.length = header.endWait;
    if (header.endWait == 0) {
        overlayAlpha = 255;
        c.length = 1;
    }
    RunCommand(c);
    // Set after RunCommand, so the overlay is drawn after the text and covers it.
    overlayAbove = true;
}

bool KZT_PrologueMng::StepCommand() {
    // The overlay is drawn even when no command runs, so a finished fade to black stays black. It
    // is drawn before the update, so a new alpha shows at the next call. True is returned just on
    // the call that completes a command; Draw takes it as the end once ended is set.
    DrawOverlay();
    if (!commandActive) return false;
    const int s = Step();
    if (commandDelay > 0) {
        commandDelay = std::max(0, commandDelay - s);
        return false;
    }
    commandRemaining = std::max(0, commandRemaining - s);
    // Progress from 0 to 1. A type 2 fade of 120 frames with 30 left gives 0.75 and an alpha of
    // 191.
    const float e = 1.0f - static_cast<float>(commandRemaining) / static_cast<float>(commandTotal);
    switch (command.type) {
    case 1:
    case 3: overlayAlpha = static_cast<int>(255.0f * (1.0f - e)); break;
    case 2:
    case 4: overlayAlpha = static_cast<int>(255.0f * e); break;
    case 10: textAlpha = static_cast<int>(255.0f * (1.0f - e)); break;
    case 15: textAlpha = static_cast<int>(255.0f * e); break;
    case 9: {
        // The curtain: an opaque black area below a line that moves down the screen.
        const float edge = e * 2.05f + command.a / 100.0f - 1.0f;
        // On this scale -1 is the top of the screen and 1 the bottom. For built-in E the edge
        // starts near -0.52 and would end at 1.35, so the curtain has left the screen before the
        // command completes.
        if (edge < 1.0f) DrawColorRect(-1.0f, std::max(edge, -1.0f), 1.0f, 1.0f, 0, 0, 0, 255, 1, 0.0f);
        break;
    }
    default: break;
    }
    if (commandRemaining > 0) return false;
    commandActive = false;
    // The hold is over: start the fade and return false, so that the end of the hold is not taken
    // for the end of the prologue.
    if (command.type == 21) {
        RunBuiltInEnd(false);
        return false;
    }
    return true;
}

void KZT_PrologueMng::DrawOverlay() {
    if (overlayAlpha > 0) {
        FullScreenRect(overlay[0], overlay[1], overlay[2], static_cast<uint8_t>(std::clamp(overlayAlpha, 0, 255)), 1);
    }
}

// ---- the running frame --------------------------------------------------------------------------------------------

void KZT_PrologueMng::StepDims() {
    if (dimMode == 0) return;
    dimRemaining = std::max(0, dimRemaining - Step());
    const float e = 1.0f - static_cast<float>(dimRemaining) / static_cast<float>(dimTotal);
    // The last step sets the exact targets, free of rounding, and stops the ramp. Until then mode
    // 13 scales the targets up from 0 and mode 14 scales the saved start values down.
    if (dimRemaining == 0) {
        dimLeft = dimTargetLeft;
        dimRight = dimTargetRight;
        dimMode = 0;
    } else if (dimMode == 13) {
        dimLeft = static_cast<int>(dimTargetLeft * e);
        dimRight = static_cast<int>(dimTargetRight * e);
    } else {
        dimLeft = static_cast<int>(dimStartLeft - dimStartLeft * e);
        dimRight = static_cast<int>(dimStartRight - dimStartRight * e);
    }
}

void KZT_PrologueMng::DrawPictures() {
    // The delay runs out before the fade starts. Half-way through a 60-frame fade, previous has
    // 255 - 4 * 30 = 135 (whole-number division) and current has 127. At the end the new picture
    // also becomes previous, so both layers show the same image.
    if (pictureDelay > 0) {
        pictureDelay = std::max(0, pictureDelay - Step());
    } else if (fadeRemaining > 0) {
        fadeRemaining = std::max(0, fadeRemaining - Step());
        const int elapsed = fadeLength - fadeRemaining;
        previousAlpha = std::clamp(255 - (255 / fadeLength) * elapsed, 0, 255);
        currentAlpha = std::clamp(static_cast<int>(255.0f / fadeLength * elapsed), 0, 255);
        if (fadeRemaining == 0) {
            previous = current;
            previousAlpha = 255;
            currentAlpha = 255;
        }
    }
    // Pictures go to off-screen target 1, which Draw later puts on the screen with the dims as
    // tint. The older picture is drawn first, so the new one fades in over it.
    SetRenderTarget2D(1);
    SetVirtualScreen(4);
    const auto drawPicture = [&](int picture, int alpha, int preset) {
        KZT_ImageFile* file = picture >= 0 && picture < pictureCount && picture < kProloguePictureFiles
                                  ? pictures[static_cast<std::size_t>(picture)].get()
                                  : nullptr;
        if (file == nullptr) {
            // A missing picture (or a number past the prologue's pictures) is black.
            FullScreenRect(0, 0, 0, 255, 0);
            return;
        }
        SetDrawTextured();
        SetColorOperation2D(preset);
        BindTextureGroupTexture(&file->group, 0);
        Quad2D* quad = GetPrimitiveBuffer(4);
        if (quad == nullptr) return;
        SetQuadRect(quad, 0.0f, 0.0f, kDesignWidth, kDesignHeight, 0.0f);
        quad->SetUvRect(0.0f, 0.0f, static_cast<float>(GetTextureWidth(&file->group, 0)),
                        static_cast<float>(GetTextureHeight(&file->group, 0)));
        quad->SetColorBytes(255, 255, 255, static_cast<uint8_t>(alpha));
        SetScreenFitMode(0);
        DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    };
    if (previous >= 0) drawPicture(previous, previousAlpha, 0);
    if (current >= 0) drawPicture(current, currentAlpha, 1);
}

void KZT_PrologueMng::DrawText() {
    TextStyle& style = GetTextStyle();
    style.SetTabStop(0, 0);
    style.SetTabStop(0, 1);
    if (header.tabStop1 != 0) style.SetTabStop(header.tabStop1, 0);
    if (header.tabStop2 != 0) style.SetTabStop(header.tabStop2, 1);
    style.proportional = 1;
    style.proportionalSpacing = 0;
    ClearTextShadow();
    const int pitch = LinePitch();
    SetTextSize(header.glyphWidth, header.glyphHeight, header.spacing, pitch);
    SetTextOutline(0);
    SetTextColorIndex(0);
    SetTextColor(0xFFFFFFFFu);
    SetVirtualScreen(4);
    // Snaps to whole pixels while topY keeps the fraction. Plain truncation would put both 0.5 and
    // -0.5 at 0 and make the scroll pause there; subtracting 1 first turns -0.5 into -1.
    float y = topY < 0.0f ? static_cast<float>(static_cast<int>(topY - 1.0f)) : static_cast<float>(static_cast<int>(topY));
    const bool typing = typeInterval > 0 && wait > 0 && typeSlot >= 0;
    // Walks the ring from its oldest line, wrapping at ringSize. y advances for empty and hidden
    // slots too, so the remaining lines keep their places.
    for (int k = 0, slot = ringTop; k < ringSize && y < kDesignHeight; ++k, slot = (slot + 1) % ringSize, y += pitch) {
        const int line = ring[static_cast<std::size_t>(slot)].line;
        if (line < 0) continue;
        // Lines below the one being typed are hidden and those above it are whole. Once typeSlot
        // has passed the last slot, nothing is hidden and the complete text stays for the rest of
        // the wait.
        if (typing && slot > typeSlot) continue;
        const std::string_view text = data.Text(line);
        // The line as drawn (the typed line: its revealed characters and the cursor) in a buffer of the manager.
        std::size_t used = 0;
        const auto append = [&](std::string_view part) {
            // Cuts the line to what fits, keeping one byte for the terminator written below.
            const std::size_t n = std::min(part.size(), lineBuffer.size() - 1 - used);
            std::memcpy(lineBuffer.data() + used, part.data(), n);
            used += n;
        };
        if (typing && slot == typeSlot) {
            append(text.substr(0, PrefixBytes(text, typeChars)));
            if (!text.empty()) append(SysTextOrEmpty("BTKW_UNDERBAR"));
        } else {
            append(text);
        }
        lineBuffer[used] = '\0';
        const bool centre = (header.flags & 8) != 0;
        DrawTextWithFlags(lineBuffer.data(), centre ? kDesignHalfWidth : static_cast<float>(header.leftX), y, 0.0f,
                          centre ? 1 : 0);
    }
}

void KZT_PrologueMng::StepScroll() {
    // Once the end has begun, the text stands still and no further lines trigger while the closing
    // fade runs.
    if (ended) return;
    const int s = Step();
    if (typeInterval > 0 && wait > 0 && typeSlot >= 0 && typeSlot < kPrologueRingCapacity) {
        // One more character is revealed each time the tick runs out. The sound is left out when
        // the next hidden character is the blank one. For a 3-character line, counts 1 to 3 reveal
        // it and the fourth step moves on to the next slot that has text.
        if (typeTick <= 0) {
            const std::string_view text = data.Text(ring[static_cast<std::size_t>(typeSlot)].line);
            ++typeChars;
            typeTick = typeInterval;
            const std::string_view blank = SysTextOrEmpty("BTKW_BLANK");
            const std::size_t at = PrefixBytes(text, typeChars);
            const std::size_t next = PrefixBytes(text, typeChars + 1);
            const std::string_view hidden = text.substr(at, next - at);
            const std::string_view blankChar = blank.substr(0, PrefixBytes(blank, 1));
            if (hidden.empty() || hidden != blankChar) GetSoundManager().PlaySe(5, 0);
            if (typeChars > CountCharacters(text)) {
                typeChars = 0;
                ++typeSlot;
                while (typeSlot < kPrologueRingCapacity &&
                       (ring[static_cast<std::size_t>(typeSlot)].line < 0 ||
                        data.Text(ring[static_cast<std::size_t>(typeSlot)].line).empty())) {
                    ++typeSlot;
                }
            }
        }
        typeTick -= s;
    }
    // The scroll rests while wait runs, then one follow-up is chosen, in this order: end the
    // prologue, fade out, loop back. A fade sets a new wait and clears endMode and endFadeLength,
    // so the loop back is reached when that second wait ends. With nothing left to do, scrolling
    // resumes on the next frame.
    if (wait > 0) {
        wait = std::max(0, wait - s);
        if (wait > 0) return;
        typeInterval = 0;
        if (id == 7) {
            ended = true;
            RunBuiltInEnd(true);
        } else if (endMode == 1) {
            wait = header.endWait;
            ended = true;
            RunBuiltInEnd(false);
        } else if (endFadeLength != 0) {
            wait = endFadeLength;
            PrologueCommand c;
            if (endMode == 3) {
                c = BuiltIn(4, 60);
            } else if (endMode == 2) {
                // Modes 2 and 3 use a fixed 60 frames, while the new wait keeps the full fade
                // length: a type 18 page waits 90, so its fade is finished before the loop back.
                c = BuiltIn(10, 60);
            } else {
                c = BuiltIn(2, static_cast<uint16_t>(endFadeLength));
            }
            endMode = 0;
            endFadeLength = 0;
            RunCommand(c);
            overlayAbove = true;
        } else if (loopBackLine != 0) {
            ResetRing(loopBackLine);
            ApplyPicture(data.Command(loopBackLine), false);
            const PrologueCommand c = data.Command(loopBackLine);
            if (c.type != 0) RunCommand(c);
        }
        return;
    }
    const float speed = header.scrollSpeed * static_cast<float>(s);
    const int pitch = LinePitch();
    topY -= speed;
    // The line above the screen gives its slot to the next unread line, or to -1 after the last,
    // and the following slot becomes the top. With a pitch of 62, a topY of -63 becomes -1. It
    // loops because a fast-forward step can pass several lines.
    while (topY < -pitch) {
        ring[static_cast<std::size_t>(ringTop)].line = nextLine < data.LineCount() ? nextLine : -1;
        if (nextLine < data.LineCount()) ++nextLine;
        ringTop = (ringTop + 1) % ringSize;
        topY += pitch;
    }
    triggerPhase -= speed;
    // Counts scrolled pixels apart from topY: line n is triggered after n - line pitches from a
    // reset, as it enters at the bottom. The increment follows the call because RunCommand relies
    // on nextTrigger still naming this line, and a ring reset in the call is corrected by both
    // additions.
    while (triggerPhase < -pitch && nextTrigger < data.LineCount()) {
        TriggerLine(nextTrigger, false);
        ++nextTrigger;
        triggerPhase += pitch;
    }
    const bool empty = std::all_of(ring.begin(), ring.begin() + ringSize,
                                   [](const PrologueRingSlot& r) { return r.line < 0; });
    // Ends when no line is left to read and the last one has scrolled off the top, not when it
    // first appears.
    if (nextLine >= data.LineCount() && empty) {
        ended = true;
        RunBuiltInEnd(id == 7);
    }
}

void KZT_PrologueMng::Draw() {
    // Pictures and text are drawn to their own targets first and combined on target 0 afterwards.
    // StepScroll comes after DrawText, so the text shows the position from before this frame's
    // step.
    DrawPictures();
    StepDims();
    SetRenderTarget2D(0);
    SetVirtualScreen(4);
    // StepCommand runs here or after the text, depending on overlayAbove. The flag is read again
    // below because this call or StepScroll may set it; a command started that way then takes its
    // first step in the same frame.
    if (!overlayAbove && StepCommand() && ended) done = true;
    SetRenderTarget2D(3);
    FullScreenRect(0, 0, 0, 255, 0);
    FullScreenRect(0, 0, 0, 255, 9);
    DrawText();
    StepScroll();
    SetRenderTarget2D(0);
    // The pictures, their left and right sides darkened by the dims.
    const auto grey = [](int dim) {
        // A dim of 0 gives white, which leaves the picture unchanged, and 255 gives black; 100
        // gives 0xFF9B9B9B. The tint blends across the screen from the left value to the right
        // one.
        const auto level = static_cast<uint32_t>(std::clamp(255 - dim, 0, 255));
        return 0xFF000000u | level << 16 | level << 8 | level;
    };
    const float pictureRows[2] = {0.0f, kDesignHeight};
    const uint32_t pictureLeft[2] = {grey(dimLeft), grey(dimLeft)};
    const uint32_t pictureRight[2] = {grey(dimRight), grey(dimRight)};
    DrawTargetRows(1, pictureRows, pictureLeft, pictureRight, 2, 0);
    // The text in three bands: fading in from the top edge to 20 %, whole, fading out over the last 30 %.
    const uint32_t text = static_cast<uint32_t>(std::clamp(textAlpha, 0, 255)) << 24 | 0xFFFFFFu;
    const float textRows[4] = {0.0f, 216.0f, 756.0f, kDesignHeight};
    const uint32_t textColors[4] = {0x00FFFFFFu, text, text, 0x00FFFFFFu};
    DrawTargetRows(3, textRows, textColors, textColors, 4, 1);
    if ((header.flags & 2) != 0) {
        // Black bars fading from the top and bottom edges.
        const QuadRecordPoint top[4] = {{-1.0f, -1.0f, 0.0f, 0xFF000000u},
                                        {1.0f, -1.0f, 0.0f, 0xFF000000u},
                                        {-1.0f, -0.7f, 0.0f, 0x00000000u},
                                        {1.0f, -0.7f, 0.0f, 0x00000000u}};
        const QuadRecordPoint bottom[4] = {{-1.0f, 0.7f, 0.0f, 0x00000000u},
                                           {1.0f, 0.7f, 0.0f, 0x00000000u},
                                           {-1.0f, 1.0f, 0.0f, 0xFF000000u},
                                           {1.0f, 1.0f, 0.0f, 0xFF000000u}};
        DrawQuadRecord(top, 1);
        DrawQuadRecord(bottom, 1);
    }
    if (overlayAbove && StepCommand() && ended) done = true;
    if (skipCounter > 0) {
        // The skip fade: a counter of 60 gives alpha 0, 30 gives 127 and 1 gives 250. When it
        // reaches 0 the prologue is done, whatever its commands are doing.
        FullScreenRect(0, 0, 0, static_cast<uint8_t>(std::clamp(255.0 - skipCounter * 4.25, 0.0, 255.0)), 1);
        if (--skipCounter == 0) done = true;
    }
}

void KZT_PrologueMng::RunningFrame() {
    if (bgmResume > 0 && --bgmResume == 0) GetSoundManager().ResumeBgm();
    fastForward = false;
    // Fast-forward wins over skip while held, except in prologue 7, which has no fast-forward. A
    // skip is accepted once: the counter or done blocks a second press from restarting the fade.
    if (Input().fastForwardHeld() && id != 7) {
        fastForward = true;
    } else if (Input().skipPressed() && skipCounter == 0 && !done) {
        GetSoundManager().StopBgm(0);
        skipCounter = 60;
    }
    // Read before drawing, so the frame that sets done is followed by one more drawn frame before
    // the effects are told to finish.
    const bool wasDone = done;
    Draw();
    if (wasDone) {
        if (GetSoundManager().IsBgmStopped() == 0 && id != 7) GetSoundManager().StopBgm(0);
        for (PrologueEffectSlot& e : effects) {
            if (e.handle >= 0) RequestEffectFinish(e.handle);
        }
        state = kPrologueFinishEffects;
    }
}

bool KZT_PrologueMng::Update() {
    // Relies on the loading states being numbered below kPrologueRunning and the ending states
    // above it; new states must keep that order. A black screen covers the loading frames.
    if (state < kPrologueRunning) {
        if (LoadStep()) return false;
        if (state < kPrologueRunning) FullScreenRect(0, 0, 0, 255, 0);
        return false;
    }
    switch (state) {
    case kPrologueRunning: RunningFrame(); return false;
    case kPrologueFinishEffects: {
        // The effects need updates here to play out after the finish request. A slot is cleared
        // once its effect is no longer in use, and the countdown waits until all are clear.
        UpdateEffectSlots(2);
        for (PrologueEffectSlot& e : effects) {
            if (e.handle >= 0 && IsEffectSlotInUse(e.handle) == 0) e = PrologueEffectSlot{};
            if (e.handle < 0) e = PrologueEffectSlot{};
        }
        if (std::all_of(effects.begin(), effects.end(), [](const PrologueEffectSlot& e) { return e.id == -1; })) {
            state = kPrologueEndCountdown;
        }
        return false;
    }
    case kPrologueEndCountdown:
        if (--endCountdown > 0) return false;
        if (id != 7 && (header.flags & 4) == 0) GetTextStyle().atlasIndex = 0;
        state = kPrologueEnded;
        return false;
    // In the ended state the prologue reports completion once the BGM has stopped. This also holds
    // when no data was found, so closing may take longer than the loading failure itself.
    default: return GetSoundManager().IsBgmStopped() != 0;
    }
}

// ---- the manager --------------------------------------------------------------------------------------------------

int OpenPrologue(int id) {
    // Any prologue still open is destroyed here, with its effects stopped. Loading starts with the
    // first UpdatePrologue, so the id is in place before it is used.
    g_prologue = std::make_unique<KZT_PrologueMng>();
    g_prologue->id = id;
    ClearAllOffScreenTargets(0, 0, 0, 255);
    return 0;
}

bool UpdatePrologue() {
    // Without a prologue the answer is "finished", so a caller can keep asking after the end.
    if (!g_prologue) return true;
    const bool finished = g_prologue->Update();
    if (g_prologue->state == kPrologueEnded && finished) {
        // Deletes the manager, so pointers from GetPrologueManager are invalid after this returns
        // true.
        ClosePrologue();
        return true;
    }
    return false;
}

void ClosePrologue() { g_prologue.reset(); }

KZT_PrologueMng* GetPrologueManager() { return g_prologue.get(); }
