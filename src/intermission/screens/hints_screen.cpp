/*
 * Runs the list of seen hints as a state machine that takes one step per UpdateHintsScreen call.
 * CreateHintsScreen takes a snapshot of the list. The steps then load three effects behind a black
 * fade, read input, and either play the chosen hint's scene and return to the list or fade out and
 * release the effects. Drawing happens before the step and only while the visible flag is set, so
 * the steps clear that flag before anything the list draws with goes away. One global pointer owns
 * the screen, and DestroyHintsScreen must still be called after an update returns false.
 */
#include "base/design_screen.h"
#include "intermission/screens/hints_screen.h"

#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_style.h"
#include "draw2d/texture_group.h"
#include "intermission/scenekit/scene_text_format.h"
#include "intermission/screens/hints_list.h"
#include "ui/providers/bgm_requests.h"
#include "script/events/event_picture_loader.h"
#include "script/script_messages.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"

#include <algorithm>
#include <memory>

namespace {

using namespace dialoginput;
using State = HintsScreenState;

constexpr int32_t kHintsEffectPackage = 107;
constexpr int32_t kHintsListBgm = 123;
// Fade lengths are counted in steps of StepHintsScreen; the same number goes to the fade and to
// the countdown, so the state changes as the fade ends.
constexpr int32_t kHintsFadeFrames = 10;
constexpr int32_t kHintsLeaveFrames = 15;
constexpr std::size_t kHintsCaptionSize = 129;
constexpr FadeColor kHintsClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr FadeColor kHintsBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The effect table: {sub id, mode, first frame, last frame} of package 107.
struct HintsEffectRow {
    int32_t subId;
    int32_t mode;
    int32_t firstFrame;
    int32_t lastFrame;
};
// The first two rows play the same sub effect over neighbouring frame ranges, 0 to 89 for the
// highlight and 90 to 179 for the flash.
constexpr HintsEffectRow kHintsEffects[3] = {{3, 1, 0, 89}, {3, 1, 90, 179}, {1, 0, -1, -1}};
// These indices address kHintsEffects, holderSlots and handles alike, so the table's order and
// these values must change together.
constexpr int kHintsHighlight = 0;
constexpr int kHintsFlash = 1;
constexpr int kHintsBackground = 2;

// Layout in the -1..1 space of a 1920 x 1080 screen.
constexpr float kHintsRowLeft = -1.0f, kHintsRowTop = -0.7f, kHintsRowWidth = 2.0f, kHintsRowHeight = 0.117f;
constexpr float kHintsPrevLeft = 0.61f, kHintsNextLeft = 0.82f, kHintsButtonWidth = 0.08f;
constexpr float kHintsButtonTop = -0.91f, kHintsButtonHeight = 0.1f;

// Everything one opening of the screen needs. The cursor indexes the whole list, not the page, and
// page and row are derived from it. The holder keeps the effects; holderSlots are its request
// numbers and handles the effect slots they resolve to once loading ends, with -1 for none. The
// background pointer is borrowed from an effect slot and is not freed here.
struct HintsScreen {
    State state = State::HoldBlack;
    int32_t countdown = 0;
    EventPictureLoader holder;
    int32_t rowsPerPage = kHintsRowsPerPage;
    int32_t cursor = 0;
    HintsList list;
    char caption[kHintsCaptionSize] = {};
    uint8_t visible = 0;
    int32_t secondEffect = 0;
    TextureGroup* background = nullptr;
    int32_t holderSlots[3] = {-1, -1, -1};
    int32_t handles[3] = {-1, -1, -1};
};

// Null while no screen is open; the other entry points test this.
std::unique_ptr<HintsScreen> g_hintsScreen;

int32_t HintsPage(const HintsScreen& screen) { return screen.cursor / kHintsRowsPerPage; }

// Unlike the rows value in MoveHintsCursor, this counts the filled rows of the current page: with
// 30 hints and the cursor on page 2, 30 - 24 gives 6.
int32_t RowsOnPage(const HintsScreen& screen) {
    const int32_t first = HintsPage(screen) * kHintsRowsPerPage;
    return std::clamp(screen.list.count - first, 0, kHintsRowsPerPage);
}

// The cue sounds only on a real change, so a move that is blocked at the first or last page stays
// silent.
void MoveHintsCursorTo(HintsScreen& screen, int32_t cursor) {
    if (cursor == screen.cursor) return;
    screen.cursor = cursor;
    PlayCue(kCueCursor);
}

// Restarts an effect from the given frame and lets it run; an effect that failed to load is
// skipped.
void RunHintsEffect(const HintsScreen& screen, int row, int32_t frame) {
    const int32_t handle = screen.handles[row];
    if (handle < 0) return;
    SetEffectFrame(handle, frame);
    SetEffectPaused(handle, 0);
}

// Highlight and flash restart together so that they run in step, and secondEffect makes the
// drawing include the flash. The cursor must already be on the chosen row, because FadeToHint
// later reads the hint number from it.
void SelectHintRow(HintsScreen& screen) {
    RunHintsEffect(screen, kHintsHighlight, kHintsEffects[kHintsHighlight].firstFrame);
    RunHintsEffect(screen, kHintsFlash, kHintsEffects[kHintsFlash].firstFrame);
    screen.secondEffect = 1;
    PlayCue(kCueDecide);
    screen.state = State::Flash;
}

// The row of the current page under a normalised point; -1 outside.
int32_t HintsRowAt(const HintsScreen& screen, float x, float y) {
    // The bounds are exclusive here and for the rows, so a point exactly on an edge hits nothing.
    if (!(x > kHintsRowLeft && x < kHintsRowLeft + kHintsRowWidth)) return -1;
    for (int32_t row = 0; row < RowsOnPage(screen); ++row) {
        const float top = kHintsRowTop + static_cast<float>(row) * kHintsRowHeight;
        if (y > top && y < top + kHintsRowHeight) return row;
    }
    return -1;
}

// Handles at most one action per frame, in the order directions, Cancel, OK, pointer; each branch
// returns so that a later one cannot act on the same frame.
void HintsInput(HintsScreen& screen) {
    static constexpr struct {
        int key;
        HintsCursorMove move;
    } kMoves[] = {{kUp, HintsCursorMove::Up},
                  {kDown, HintsCursorMove::Down},
                  {kLeft, HintsCursorMove::Left},
                  {kRight, HintsCursorMove::Right}};
    for (const auto& m : kMoves) {
        if (!Repeated(m.key)) continue;
        MoveHintsCursorTo(screen, MoveHintsCursor(screen.cursor, screen.list.count, m.move));
        return;
    }
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        screen.state = State::Leave;
        return;
    }
    if (Triggered(kOk)) {
        SelectHintRow(screen);
        return;
    }
    const Pointer pointer = ReadPointer();
    const MouseState& mouse = GetMouseState();
    const int32_t wheel = mouse.enabled != 0 ? mouse.wheel : 0;
    const float x = DesignXToSkinCentred(pointer.x);
    const float y = DesignYToSkinCentred(pointer.y);
    const int32_t first = HintsPage(screen) * kHintsRowsPerPage;
    // Without a click the wheel wins over hovering. Hovering moves the cursor only in a frame
    // where the pointer moved, so a resting mouse does not pull the cursor back after a key press.
    if (!pointer.click) {
        if (wheel != 0) {
            const HintsCursorMove move = wheel > 0 ? HintsCursorMove::Left : HintsCursorMove::Right;
            MoveHintsCursorTo(screen, MoveHintsCursor(screen.cursor, screen.list.count, move));
        } else if (pointer.moved) {
            const int32_t row = HintsRowAt(screen, x, y);
            if (row >= 0) MoveHintsCursorTo(screen, first + row);
        }
        return;
    }
    // The page buttons span y -0.91 to -0.81, clear of the rows that start at -0.7. A click in
    // this band ends here even when it misses both buttons.
    if (y > kHintsButtonTop && y < kHintsButtonTop + kHintsButtonHeight) {
        if (x > kHintsPrevLeft && x < kHintsPrevLeft + kHintsButtonWidth) {
            MoveHintsCursorTo(screen, MoveHintsCursor(screen.cursor, screen.list.count, HintsCursorMove::Left));
        } else if (x > kHintsNextLeft && x < kHintsNextLeft + kHintsButtonWidth) {
            MoveHintsCursorTo(screen, MoveHintsCursor(screen.cursor, screen.list.count, HintsCursorMove::Right));
        }
        return;
    }
    if (const int32_t row = HintsRowAt(screen, x, y); row >= 0) {
        // Set directly instead of through MoveHintsCursorTo, so a click sounds only the decide cue
        // and not the cursor cue as well.
        screen.cursor = first + row;
        SelectHintRow(screen);
    }
}

// The flash is done once its last frame is reached (looping) or it has stopped.
bool FlashDone(const HintsScreen& screen) {
    const EffectSlot* flash = GetEffectSlot(screen.handles[kHintsFlash]);
    // A flash that never loaded counts as done; otherwise the screen would wait in Flash for ever.
    if (flash == nullptr || flash->inUse == 0) return true;
    // A looping effect does not stop by itself, so its last frame is the signal: with a limit of
    // 180, frame 179 ends the wait.
    if (flash->loop != 0) return flash->frame + 1 >= flash->frameLimit;
    return flash->state == kEffectStateIdle || flash->state == kEffectStateFinishing;
}

// ---- drawing ----------------------------------------------------------------------------------------------------

struct HintsPageNumbers {
    int32_t page;
    int32_t pages;
};

// Draws the current page and the page count from the HintsPageNumbers behind userData. They live
// on the stack of DrawHintsScreen, so the pointer holds only during that draw call.
void HintsPageNumberCallback(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || param == nullptr || param->userData == nullptr) return;
    const auto* numbers = static_cast<const HintsPageNumbers*>(param->userData);
    skin->DrawSubPart21(numbers->page, record, 0, param);
    skin->DrawSubPart21(numbers->pages, record, 1, param);
}

// Positions an effect and also steps it, so this must run once per drawn frame; a second call in
// the same frame would step it twice.
void PlaceHintsEffect(int32_t handle, float y) {
    EffectSlot* slot = GetEffectSlot(handle);
    if (slot == nullptr || slot->inUse == 0) return;
    slot->x = 0.0f;
    slot->y = y;
    StepEffectSlot(slot);
}

void DrawHintsScreen(const HintsScreen& screen) {
    ResetShadersIfChanged(1, 0);
    if (screen.background != nullptr) {
        // Texture 1 serves language 0 and texture 2 every other language.
        BindTextureGroupTexture(screen.background, GetSystemProgress().language == 0 ? 1 : 2);
        SetVirtualScreen(0);
        if (Quad2D* quad = GetPrimitiveBuffer(4)) {
            SetQuadRect(quad, 0.0f, 2.0f, 960.0f, 544.0f, 0.0f);
            quad->SetUvRect(0.0f, 0.0f, 1280.0f, 720.0f);
            quad->SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
            DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
        }
    }
    SetVirtualScreen(6);
    // The row within the page: cursor 29 is row 5, which puts the effects at y 160 and the title
    // at y 113 + 210 = 323.
    const int32_t row = screen.cursor % kHintsRowsPerPage;
    PlaceHintsEffect(screen.handles[kHintsHighlight], static_cast<float>(32 * row));
    if (screen.secondEffect != 0) PlaceHintsEffect(screen.handles[kHintsFlash], static_cast<float>(32 * row));
    SetTextSize(30, 30, 30, 30);
    GetTextStyle().atlasIndex = 0;
    const int32_t first = HintsPage(screen) * kHintsRowsPerPage;
    for (int32_t i = 0; i < RowsOnPage(screen); ++i) {
        const HintRecord* record = screen.list.entries[static_cast<std::size_t>(first + i)].record;
        // A hint without a title draws an empty line, so the rows below keep their places.
        const char* title = record != nullptr && record->title != nullptr ? record->title : "";
        DrawTextAligned(title, 112.0f, 113.0f + 42.0f * static_cast<float>(i), 1.0f, 0);
    }
    SetTextSize(24, 30, 24, 30);
    GetTextStyle().atlasIndex = 2;
    DrawTextAligned(screen.caption, 640.0f, 653.0f, 1.0f, 0);
    // The text style is shared, so the caption's atlas is switched back before anything else draws
    // text.
    GetTextStyle().atlasIndex = 0;
    if (KZT_Skin* skin = GetSystemSkin()) {
        HintsPageNumbers numbers{HintsPage(screen) + 1, HintsPageCount(screen.list.count)};
        DrawParam param;
        InitDrawParam(param);
        param.x = -0.02f;
        param.userData = &numbers;
        const SkinCallback callbacks[2] = {nullptr, HintsPageNumberCallback};
        skin->DrawPartByName("KZFK_PLAX_HINTS_SELECT_BACK_PAGE", &param, callbacks);
    }
}

// One step of the screen; false once it has closed.
bool StepHintsScreen(HintsScreen& screen) {
    switch (screen.state) {
    case State::HoldBlack:
        // Black to black keeps the screen covered while the effects load.
        StartScreenFade(kHintsBlack, kHintsBlack, 1, 0.0f, 1);
        screen.state = State::LoadEffects;
        break;
    case State::LoadEffects:
        screen.holder.Init();
        for (int i = 0; i < 3; ++i) {
            const HintsEffectRow& row = kHintsEffects[i];
            screen.holderSlots[i] = screen.holder.RequestPicture(kHintsEffectPackage, row.subId, 1, kEffectGroupAll,
                                                                 row.firstFrame, row.lastFrame, -1, row.mode);
        }
        screen.state = State::StartEffects;
        break;
    case State::StartEffects:
        screen.holder.UpdateLoader();
        // The handles can be fetched only when the loader is idle, so this state repeats until
        // then.
        if (screen.holder.IsLoaderBusy()) break;
        for (int i = 0; i < 3; ++i) {
            screen.handles[i] = screen.holder.GetPictureHandle(screen.holderSlots[i]);
            // The effects stay paused until RunHintsEffect starts them on a selection.
            if (screen.handles[i] >= 0) SetEffectPaused(screen.handles[i], 1);
        }
        if (const EffectSlot* background = GetEffectSlot(screen.handles[kHintsBackground])) {
            screen.background = background->set1;
        }
        screen.state = State::Show;
        break;
    case State::Show:
        // Also the way back from a hint: the effects are still loaded and the cursor is kept, so
        // only the fade in is repeated.
        screen.visible = 1;
        screen.countdown = kHintsFadeFrames;
        StartScreenFade(kHintsBlack, kHintsClear, kHintsFadeFrames, 0.0f, 0);
        screen.state = State::FadeIn;
        break;
    case State::FadeIn:
        if (--screen.countdown <= 0) screen.state = State::Input;
        break;
    case State::Input: HintsInput(screen); break;
    case State::Flash:
        if (!FlashDone(screen)) break;
        if (screen.handles[kHintsFlash] >= 0) SetEffectPaused(screen.handles[kHintsFlash], 1);
        screen.secondEffect = 0;
        screen.countdown = kHintsFadeFrames;
        StartScreenFade(kHintsClear, kHintsBlack, kHintsFadeFrames, 0.0f, 1);
        screen.state = State::FadeToHint;
        break;
    case State::FadeToHint:
        if (--screen.countdown > 0) break;
        // Hidden before the scene opens, so the list is not drawn over the hint.
        screen.visible = 0;
        OpenScenePackage700(screen.list.entries[static_cast<std::size_t>(screen.cursor)].number);
        screen.state = State::ShowHint;
        break;
    case State::ShowHint:
        if (StepPackage700Scene()) break;
        // The list's music is started again after the hint's scene has ended.
        PlayBgmById(kHintsListBgm, 0, 0);
        screen.state = State::Show;
        break;
    case State::Leave:
        screen.countdown = kHintsLeaveFrames;
        StartScreenFade(kHintsClear, kHintsBlack, kHintsLeaveFrames, 0.0f, 1);
        screen.state = State::FadeOut;
        break;
    case State::FadeOut:
        if (--screen.countdown > 0) break;
        // Drawing stops one step before the release, so DrawHintsScreen no longer touches the
        // background or the handles when they go.
        screen.visible = 0;
        screen.state = State::ReleaseEffects;
        break;
    case State::ReleaseEffects:
        screen.holder.ReleaseAllSlots();
        screen.state = State::WaitRelease;
        break;
    case State::WaitRelease:
        // The loader is polled until the release has finished; only then may the screen report
        // itself closed.
        screen.holder.UpdateLoader();
        if (!screen.holder.IsLoaderBusy()) screen.state = State::Done;
        break;
    case State::Done:
        StopScreenFade();
        return false;
    }
    return true;
}

}  // namespace

int CreateHintsScreen() {
    HintsList list = BuildHintsList();
    // Leaving here for an empty list means that an open screen has at least one row and cursor 0
    // is valid.
    if (list.count == 0) return 0;
    g_hintsScreen = std::make_unique<HintsScreen>();
    // A snapshot: hints seen while the screen is open appear only when it is created again.
    g_hintsScreen->list = list;
    if (const char* caption = GetSysTextLine("TBT_APPUI_EM_UNDER_CAPTION", 0)) {
        CopySceneText(g_hintsScreen->caption, caption);
    }
    return 1;
}

bool UpdateHintsScreen() {
    if (g_hintsScreen == nullptr) return false;
    HintsScreen& screen = *g_hintsScreen;
    // Drawing shows the state the previous call left, so a cursor move appears one frame later.
    if (screen.visible != 0) DrawHintsScreen(screen);
    return StepHintsScreen(screen);
}

void DestroyHintsScreen() { g_hintsScreen.reset(); }

HintsScreenView GetHintsScreenView() {
    if (g_hintsScreen == nullptr) return {};
    return {static_cast<int32_t>(g_hintsScreen->state), g_hintsScreen->cursor, g_hintsScreen->list.count,
            g_hintsScreen->visible != 0};
}
