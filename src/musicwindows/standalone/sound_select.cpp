// The sound select screen: its objects, its states from set-up to tear-down, and its input. Drawing is
// sound_select_draw.cpp.
#include "base/design_screen.h"
#include "music/screens/sound_select.h"

#include "musicwindows/standalone/sound_select_internal.h"

#include "app/boot/debug_trace.h"
#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/battle_bgm.h"
#include "app/sound/sound_manager.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/extra_text_dictionary.h"

#include <memory>
#include <span>

namespace soundselect {
namespace {

constexpr int kCursorCue = 5;
constexpr int kCancelCue = 7;
constexpr int kDecideCue = 18;
constexpr int kFadeFrames = 30;
constexpr uint8_t kTearDownFrames = 5;
constexpr uint8_t kPackageByteValue = 3;
constexpr int32_t kAllRowsKind = 1;
constexpr FadeColor kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr FadeColor kClear{0.0f, 0.0f, 0.0f, 0.0f};

// The layout in normalised screen units.
constexpr float kRowAreaTop = -0.7f;
// Row k starts at kRowAreaTop + k * kRowHeight, so row 2 spans -0.4668 to -0.3502. The button band
// ends at -0.81, before the first row begins. These values serve the mouse only; the drawing takes
// its row places from SoundSelectRowOffset.
constexpr float kRowHeight = 0.1166f;
constexpr float kButtonTop = -0.91f;
constexpr float kButtonHeight = 0.1f;
constexpr float kPrevButtonLeft = 0.55f;
constexpr float kNextButtonLeft = 0.76f;
constexpr float kButtonWidth = 0.08f;

// Adds nothing of its own: the base class methods defined further down already reach the sound
// manager, the loaders and the effects.
class DefaultServices final : public SoundSelectServices {};

DefaultServices g_defaultServices;
// Not owned. A replacement set through SetSoundSelectServices has to outlive its use here, or be
// taken out again by passing null.
SoundSelectServices* g_services = &g_defaultServices;
std::unique_ptr<Manager> g_manager;
std::unique_ptr<Work> g_work;
// The trace names the screen's opening, each state as it is entered, each frame that takes input after one that did
// not, each track started and the end with the music as it leaves it (the end-to-end test steers the screen by them).
int32_t g_tracedState = -1;
bool g_inputTraced = false;

int StartPackageEffect() {
    return ::StartEffect(kSoundSelectEffect, 1, 0.0f, 0.0f, 0.0f, 1, 0, 0, -1, 0, nullptr, 1.0f, 255, 255, 255, 255);
}

// Starts one effect per slot and sets its frame range. All start paused and stay so until
// ReleaseSlots, so no animation runs on behind the black screen. The slot number is stored even
// when it has no slot object, since TearDown goes through all of them.
void StartSlots(Work& work) {
    for (int32_t n = 0; n < kSlotCount; ++n) {
        const SlotFrames& frames = kSlotFrames[static_cast<std::size_t>(n)];
        const int slot = Services().StartEffect();
        work.slots[static_cast<std::size_t>(n)] = slot;
        EffectSlot* s = GetEffectSlot(slot);
        if (s == nullptr) continue;
        s->pause = 1;
        if (frames.packageByte && s->header != nullptr) s->header[15] = kPackageByteValue;
        s->loop = frames.loop ? 1 : 0;
        s->frame = static_cast<int16_t>(frames.first);
        s->loopStart = frames.first;
        // The table names the last frame itself and the limit is one past it: a last frame of 179
        // gives a limit of 180.
        s->frameLimit = frames.last + 1;
    }
}

void ReleaseSlots(Work& work) {
    for (int32_t& slot : work.slots) {
        if (EffectSlot* s = GetEffectSlot(slot)) {
            s->pause = 0;
            s->hold = 0;
        }
    }
}

// Back to the first frame of the slot, its finish flag cleared.
void Rewind(const Work& work, Slot n) {
    if (EffectSlot* s = GetEffectSlot(work.slots[n])) {
        s->frame = static_cast<int16_t>(kSlotFrames[n].first);
        s->hold = 0;
    }
}

// The position must lie inside the list, as StartOrStop checks: IdAt gives -1 for others, which
// would index far outside the rows. Both animations are rewound so that a second track starts them
// from their first frame.
void StartPosition(Manager& manager, Work& work, int32_t position) {
    // The row's own id: the copied table is indexed by id, so the row of the list's id is its row.
    const int32_t id = IdAt(manager, position);
    Services().PlayBgm(work.rows[static_cast<std::size_t>(id)].id);
    DebugTraceF("SOUND SELECT PLAY %d", work.rows[static_cast<std::size_t>(id)].id);
    Services().PlayCue(kDecideCue);
    manager.startAnimation = 1;
    manager.nowPlaying = 1;
    manager.playingPosition = position;
    manager.stoppedMarker = 0;
    Rewind(work, kStart);
    Rewind(work, kNowPlaying);
}

// Starts the position, or stops it when it is the one playing. A position past the list starts nothing.
void StartOrStop(Manager& manager, Work& work) {
    // The position counts through the whole list, not the page. It is the form playingPosition is
    // kept in, so the comparison holds after a page change.
    const int32_t position = work.pages.row + kSoundSelectRowsPerPage * work.pages.page;
    if (position != manager.playingPosition || manager.stoppedMarker != 0) {
        if (position < manager.count) StartPosition(manager, work, position);
        return;
    }
    // Both markers go to -1, so the next Ok on this row finds no playing position and starts the
    // track again.
    manager.playingPosition = -1;
    manager.stoppedMarker = -1;
    Services().StopBgm();
    Services().PlayCue(kDecideCue);
    manager.startAnimation = 0;
    manager.nowPlaying = 0;
}

// The page functions report whether something moved, so a step that changes nothing stays silent.
void CueWhen(bool changed) {
    if (changed) Services().PlayCue(kCursorCue);
}

// Begins the exit but frees nothing: the objects are still drawn while the fade runs. With a track
// to resume (0 counts as one) state 3 first waits for the music to stop; otherwise state 4 does
// that wait itself.
void Leave(Manager& manager, Work& work) {
    StartScreenFade(kClear, kOpaqueBlack, kFadeFrames, 1.0f, 1);
    Services().PlayCue(kCancelCue);
    manager.startAnimation = 0;
    manager.nowPlaying = 0;
    Services().StopBgm();
    work.state = manager.resumeBgm >= 0 ? 3 : 4;
}

// Takes one action per frame: a click goes before the wheel, and the wheel before hovering. The
// position is converted to the centred units of the layout constants first.
void HandleMouse(Manager& manager, Work& work) {
    const MouseState& mouse = GetMouseState();
    if (mouse.enabled == 0) return;
    const float x = DesignXToSkinCentred(static_cast<float>(mouse.posX));
    const float y = DesignYToSkinCentred(static_cast<float>(mouse.posY));
    int32_t rowUnderMouse = -1;
    for (int32_t k = 0; k < kSoundSelectRowsPerPage; ++k) {
        const float top = kRowAreaTop + kRowHeight * static_cast<float>(k);
        // Rows past the end of the list can't be hit, so a short last page offers only its filled
        // rows. Both borders are exclusive.
        if (k + kSoundSelectRowsPerPage * work.pages.page < manager.count && x > -1.0f && x < 1.0f && y > top &&
            y < top + kRowHeight) {
            rowUnderMouse = k;
            break;
        }
    }
    if ((mouse.buttonsClicked & 1u) != 0) {
        // A click in the button band never reaches the rows, even when it misses both buttons.
        if (y > kButtonTop && y < kButtonTop + kButtonHeight) {
            if (x > kPrevButtonLeft && x < kPrevButtonLeft + kButtonWidth) CueWhen(SoundSelectPrevPage(work.pages));
            if (x > kNextButtonLeft && x < kNextButtonLeft + kButtonWidth) CueWhen(SoundSelectNextPage(work.pages));
        } else if (rowUnderMouse >= 0) {
            work.pages.row = rowUnderMouse;
            StartOrStop(manager, work);
        }
    } else if (mouse.wheel != 0) {
        // A negative wheel value turns to the next page, a positive one to the previous page.
        CueWhen(mouse.wheel < 0 ? SoundSelectNextPage(work.pages) : SoundSelectPrevPage(work.pages));
    } else if (mouse.moved != 0 && rowUnderMouse >= 0 && rowUnderMouse != work.pages.row) {
        work.pages.row = rowUnderMouse;
        Services().PlayCue(kCursorCue);
    }
}

// Handles the first matching action only, so the mouse is read when none of the keys is active.
// Cancel is the one action that does not ask for idle here, though UpdateSoundSelect calls this
// only while playback is idle.
void Input(Manager& manager, Work& work) {
    InputManager& input = GetInputManager();
    const bool idle = Services().IsBgmPlayIdle();
    if (input.IsTriggered(kActionOk)) {
        if (idle) StartOrStop(manager, work);
    } else if (input.IsRepeated(kActionRight)) {
        if (idle) CueWhen(SoundSelectNextPage(work.pages));
    } else if (input.IsRepeated(kActionLeft)) {
        if (idle) CueWhen(SoundSelectPrevPage(work.pages));
    } else if (input.IsRepeated(kActionDown)) {
        if (idle) CueWhen(SoundSelectRowDown(work.pages));
    } else if (input.IsRepeated(kActionUp)) {
        if (idle) CueWhen(SoundSelectRowUp(work.pages));
    } else if (input.IsTriggered(kActionCancel)) {
        Leave(manager, work);
    } else if (idle) {
        HandleMouse(manager, work);
    }
}

bool BgmStillPlaying() { return Services().IsBgmPlaying() && !Services().IsBgmStopped(); }

// Both objects go together, since UpdateSoundSelect takes the screen as ended when either is
// missing. References to them are dead afterwards.
void Free() {
    g_work.reset();
    g_manager.reset();
}

// The tear-down's last frame: every slot stopped and idle.
bool TearDown(Manager& manager, Work& work) {
    // Set to 5 by state 4, the countdown lets four calls pass and the fifth go on. It then stays
    // at 0, so the stops below repeat each frame until all effects report idle.
    if (manager.countdown > 0) --manager.countdown;
    if (manager.countdown != 0) return false;
    Services().StopEffect(manager.backgroundSlot);
    for (int32_t slot : work.slots) Services().StopEffect(slot);
    manager.effectStates[0] = Services().GetEffectState(manager.backgroundSlot);
    for (int32_t n = 0; n < kSlotCount; ++n) {
        manager.effectStates[static_cast<std::size_t>(n + 1)] = Services().GetEffectState(work.slots[static_cast<std::size_t>(n)]);
    }
    for (int32_t state : manager.effectStates) {
        if (state != 0) return false;
    }
    // Copied out because Free destroys the manager, and the stopped flag is read before PlayBgm so
    // the trace tells how the screen left the music.
    const int32_t resumed = manager.resumeBgm;
    const bool stopped = Services().IsBgmStopped();
    if (resumed >= 0) Services().PlayBgm(resumed);
    Free();
    StopScreenFade();
    DebugTraceF("SOUND SELECT END %s RESUMES %d", stopped ? "STOPPED" : "PLAYING", resumed);
    return true;
}

}  // namespace

SoundSelectServices& Services() { return *g_services; }

// Gives -1 for a position outside the list, which callers use as the sign of an empty row.
int32_t IdAt(const Manager& manager, int32_t position) {
    if (position < 0 || position >= manager.count) return -1;
    return manager.ids[static_cast<std::size_t>(position)];
}

// Gives -1 when the playing track is on another page. A position of -1, nothing playing, falls
// below every page's first position and ends the same way.
int32_t PlayingRowOnPage(const Manager& manager, const Work& work) {
    const int32_t first = work.pages.page * kSoundSelectRowsPerPage;
    if (manager.playingPosition < first || manager.playingPosition >= first + kSoundSelectRowsPerPage) return -1;
    return manager.playingPosition - first;
}

}  // namespace soundselect

using namespace soundselect;

bool SoundSelectServices::IsBgmPlaying() { return GetSoundManager().IsBgmPlaying() != 0; }
bool SoundSelectServices::IsBgmStopped() { return GetSoundManager().IsBgmStopped() != 0; }
bool SoundSelectServices::IsBgmPlayIdle() { return GetSoundManager().IsBgmPlayIdle() != 0; }
void SoundSelectServices::StopBgm() { GetSoundManager().StopBgm(0); }
void SoundSelectServices::PlayBgm(int32_t id) { PlayBuiltInBgm(id, 0, 0); }
void SoundSelectServices::PlayCue(int32_t cue) { GetSoundManager().PlaySe(cue, 0); }
// Files and the effect package load separately, so both have to be finished.
bool SoundSelectServices::IsLoading() { return IsFileLoadBusy() != 0 || GetEffectPackageLoaderState() != 0; }
int SoundSelectServices::StartEffect() { return StartPackageEffect(); }
void SoundSelectServices::StopEffect(int slot) {
    if (slot >= 0) StopEffectSlot(slot, 0);
}
// A negative slot reads as idle, so TearDown does not wait for an effect that has no slot.
int SoundSelectServices::GetEffectState(int slot) { return slot >= 0 ? ::GetEffectState(slot) : 0; }

void SetSoundSelectServices(SoundSelectServices* services) {
    g_services = services != nullptr ? services : &g_defaultServices;
}

void PrepareSoundSelectDefaults() { LoadExtraTextDictionary(); }

void ReloadSoundSelectDefaults() {
    LoadExtraTextDictionary();
}

// Builds the screen in state order from the start: any earlier objects are dropped, the track rows
// are copied by id and the list of ids is collected. The returned background slot stays with the
// manager, and TearDown stops it.
int CreateSoundSelectManager(int resumeBgm) {
    BlackOut();
    Free();
    g_manager = std::make_unique<Manager>();
    g_manager->resumeBgm = resumeBgm;
    g_work = std::make_unique<Work>();
    // Rows are stored at their own id, gaps included, because StartPosition and the title line
    // look them up by id and not by list position.
    for (int32_t id = 0; id < kBgmRowCount; ++id) {
        if (const BgmRow* row = GetBgmRow(id)) g_work->rows[static_cast<std::size_t>(id)] = *row;
    }
    g_manager->count = CollectBgmIds(std::span<uint8_t>(g_manager->ids), kAllRowsKind);
    // The count goes in before InitSoundSelectPages, which is handed nothing but the page object.
    g_work->pages.count = g_manager->count;
    InitSoundSelectPages(g_work->pages);
    g_work->pages.row = 0;
    g_tracedState = -1;
    g_inputTraced = false;
    DebugTraceF("SOUND SELECT OPEN %d", g_manager->count);
    g_manager->backgroundSlot = Services().StartEffect();
    return g_manager->backgroundSlot;
}

// Runs one frame and returns 1 when the screen is over, 0 while it goes on. The states go from 0
// (wait and start effects) over 1 (fade in) and 2 (input) to 3 and 4 (music and fade end) and 5
// (tear-down). Called without objects, it ends any fade and reports the end.
int UpdateSoundSelect() {
    if (g_manager == nullptr || g_work == nullptr) {
        StopScreenFade();
        return 1;
    }
    Manager& manager = *g_manager;
    Work& work = *g_work;
    if (work.state != g_tracedState) {
        g_tracedState = work.state;
        DebugTraceF("SOUND SELECT STATE %d", work.state);
    }
    switch (work.state) {
    case 0:
        BlackOut();
        // The black screen is redrawn each frame until the previous music has ended and loading is
        // done; only then are the effects started.
        if (BgmStillPlaying() || Services().IsLoading()) return 0;
        StartSlots(work);
        work.state = 1;
        return 0;
    case 1:
        if (!BgmStillPlaying()) {
            if (GetEffectPackageLoaderState() != 0) {
                BlackOut();
                return 0;
            }
            ReleaseSlots(work);
            StartScreenFade(kOpaqueBlack, kClear, kFadeFrames, 1.0f, 0);
            work.state = 2;
        }
        Draw(manager, work);
        return 0;
    case 2:
        // Input waits for the fade-in and for a track start to settle. Drawing goes on either way.
        if (Services().IsBgmPlayIdle() && !IsScreenFadeRunning()) {
            if (!g_inputTraced) DebugTrace("SOUND SELECT INPUT");
            g_inputTraced = true;
            Input(manager, work);
        } else {
            g_inputTraced = false;
        }
        // Input may have left the screen; Draw runs on what is still there.
        Draw(manager, work);
        return 0;
    case 3:
        Draw(manager, work);
        if (Services().IsBgmStopped()) work.state = 4;
        return 0;
    case 4:
        Draw(manager, work);
        if (IsScreenFadeRunning()) return 0;
        // Only without a track to resume is the stop still open here, as state 3 has already
        // waited for it otherwise.
        if (manager.resumeBgm < 0 && !Services().IsBgmStopped()) return 0;
        work.state = 5;
        manager.countdown = kTearDownFrames;
        return 0;
    default:
        return TearDown(manager, work) ? 1 : 0;
    }
}

void DestroySoundSelectManager() { Free(); }

bool IsScreenFadeRunning() { return GetScreenFadeState() == kScreenFadeRunning; }

// A copy of the state, so the caller can't change the screen through it. Without a screen it holds
// the view's defaults.
SoundSelectView GetSoundSelectView() {
    SoundSelectView view;
    if (g_manager == nullptr || g_work == nullptr) return view;
    view.state = g_work->state;
    view.pages = g_work->pages;
    view.playingPosition = g_manager->playingPosition;
    view.stoppedMarker = g_manager->stoppedMarker;
    view.resumeBgm = g_manager->resumeBgm;
    view.startAnimation = g_manager->startAnimation;
    view.nowPlaying = g_manager->nowPlaying;
    return view;
}

int32_t GetSoundSelectId(int32_t position) { return g_manager != nullptr ? IdAt(*g_manager, position) : -1; }
