/*
 * Runs the title: its opening, the item menu, the library with the screens opened from it, the
 * consent page and the fade into the attract demo. TitleEnter or TitleReturn picks the layout and
 * item and sets the main sequence; TitleScreen then runs once a frame and branches on subState: 0
 * sets up, 1 opens, 2 runs the menu and 3 the consent page. Within 2, RunTitle is a state machine
 * on menuState whose clock is mostly the menu effect's frame number: input sets a range of frames
 * to play, and a later state waits for its end. Everything shares g_title, and the title is left
 * by setting another main sequence.
 */
#include "app/flow/title_screen.h"

#include "draw2d/providers/boot_logo.h"
#include "app/flow/consent_screen.h"
#include "app/boot/debug_trace.h"
#include "app/boot/frame_clock.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "base/design_screen.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/texture_group.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "data/providers/im_resources.h"
#include "intermission/screens/hints_screen.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/sound_select.h"
#include "platform/os/heap.h"
#include "ui/providers/save_operations.h"
#include "script/flow_chart.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// These index g_title.slots, not the effect system itself. The two logo entries trade places
// during the opening, and index 3 is started and stopped with the rest without a name of its own.
constexpr int kTitleLogoSlotA = 0;
constexpr int kTitleLogoSlot = 1;
constexpr int kTitleMenuSlot = 2;
constexpr int kTitleLibrarySlot = 4;
constexpr int kTitleSlotCount = 5;
// The group of the title's effect slots, stepped once a frame.
constexpr int kTitleEffectGroup = 4;
constexpr double kTitleIdleSeconds = 10.0;
// About 0.13 seconds, or 8 frames at 60 a second, waited after a fade or a decision before the
// title is left.
constexpr double kTitleLeaveSeconds = 2.0 / 15.0;
constexpr double kTitleMenuIdle = 600.0;
constexpr int kTitleFadeFrames = 30;
// The menu effect's opening runs up to this frame, then loops from it.
constexpr int32_t kMenuLoopStart = 70;
constexpr int kTitleBgm = 127;
constexpr int kTitleSystemBgm = 121;
constexpr int kTitleLibraryBgm = 123;
// Left edge of each library row for the mouse, in the row's own coordinates.
constexpr double kLibraryRowLeft[kLibraryRowCount] = {-0.86, -0.735, -0.645, -0.55, -0.645, -0.735, -0.86};
// Encyclopedia types (dictionaries) of library rows 0 to 3, opened in the library's kind 1.
constexpr int kLibraryEncyclopediaKinds[4] = {2, 1, 3, 4};

// Kept after the title is left, so that TitleReturn can find the item that was chosen.
TitleState g_title;
// Whether this visit of the title gave the freed heap back yet.
bool g_heapReturned = false;
// The last state the trace named: a menu state, or kTraceConsent / kTraceConsentInput; kTraceNone before any.
constexpr int kTraceConsent = -1;
constexpr int kTraceConsentInput = -2;
constexpr int kTraceNone = -3;
int g_tracedMenuState = kTraceNone;
TextureGroup g_titleImage;
// Present only while consent is still to be given; RunTitle takes its absence as leave to show the
// menu.
std::optional<ConsentScreen> g_titleConsent;

// The layout decides the frame tables, the library row starts, the effect numbers and the
// library's closing frames, so these have to change together.
bool IsSevenItemLayout() { return g_title.itemCount == 7; }

const TitleItemFrames& ItemFrames(int item) {
    return IsSevenItemLayout() ? kTitleFramesSeven[item] : kTitleFramesSix[item];
}

int32_t LibraryRowStart(int row) {
    return IsSevenItemLayout() ? kLibraryRowStartSeven[row] : kLibraryRowStartSix[row];
}

// The effect plays from frame to lastFrame and then repeats from loopStart. With 0, 70 and 269,
// the opening plays once and 70 to 269 repeat. Where loopStart equals lastFrame there is nothing
// to repeat and the effect rests on its end, which the states waiting for that frame rely on.
void SetSlotFrames(int titleSlot, int32_t frame, int32_t loopStart, int32_t lastFrame) {
    const int slot = g_title.slots[titleSlot];
    SetEffectFrame(slot, frame);
    SetEffectLoopStart(slot, loopStart);
    SetEffectFrameLimit(slot, lastFrame);
}

int MenuFrame() { return GetEffectFrame(g_title.slots[kTitleMenuSlot]); }

void SelectItemFrames() {
    const TitleItemFrames& f = ItemFrames(g_title.item);
    SetSlotFrames(kTitleMenuSlot, f.selectStart, f.selectLoop, f.selectEnd);
}

// The music belongs to the menu state: MenuInput takes stopped music as the sign to start the
// attract demo, so the menu is entered with its music started.
void ShowMenu() {
    SelectItemFrames();
    g_title.menuState = 4;
    g_title.timer = kTitleMenuIdle;
    PlayBgmById(kTitleBgm, 0, 0);
}

// A row owns 40 frames from its start: 0 to 19 loop while it is selected, and 20 to 39 play once
// when it is decided.
void SelectRowFrames() {
    const int32_t start = LibraryRowStart(g_title.libraryRow);
    SetSlotFrames(kTitleMenuSlot, start, start, start + 19);
}

void StopTitleSlots() {
    for (int& slot : g_title.slots) {
        if (slot >= 0) StopEffectSlot(slot, 0);
        // The -1 marks the slot as given up, so a second call skips it.
        slot = -1;
    }
}

// Fade to black; the attract demo follows once the fade and a short wait are over.
void StartAttract() {
    StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, kTitleFadeFrames, 0.0f, 1);
    g_title.attract = true;
    g_title.timer = kTitleLeaveSeconds;
    g_title.menuState = 7;
}

void ReleaseTitleConsent() {
    if (!g_titleConsent) return;
    ConsentRelease(*g_titleConsent);
    g_titleConsent.reset();
}

void SetUpTitle() {
    LoadLanguageTexture(kTitleImageId, &g_titleImage);
    // Set-up runs again on each entry to the title, so a consent screen left from an earlier visit
    // is released before a new one may be made.
    ReleaseTitleConsent();
    if (!IsConsentGiven()) {
        g_titleConsent.emplace();
        ConsentLoad(*g_titleConsent);
        ConsentSetFades(*g_titleConsent, 10, 5);
    }
    g_title.consentGiven = IsConsentGiven();
    // The five effects have consecutive numbers: 286 to 290 for the seven-item layout, 281 to 285
    // for the other.
    const int firstEffect = IsSevenItemLayout() ? 286 : 281;
    // The title's effects are loaded on demand, and a start waits for the loader to be idle: each is loaded at once.
    for (int k = 0; k < kTitleSlotCount; ++k) {
        g_title.slots[k] = StartEffectNoExtra(firstEffect + k, 0, 0.0f, 0.0f, 0.0f, 1, kTitleEffectGroup, 1, -1, 0,
                                              nullptr, 1.0f, 255, 255, 255, 255);
        LoadEffectPackagesNow();
    }
    // Needs the slot number that the loop has just stored, so it cannot move above it.
    SetEffectImageSet(g_title.slots[0], &g_titleImage);
    g_title.timer = kTitleIdleSeconds;
    g_title.subState = 1;
    g_heapReturned = false;
}

void OpenTitle() {
    // Coming back from another screen skips the logo and goes straight to the menu with its item
    // selected.
    if (g_title.returning) {
        ShowMenu();
        g_title.returning = false;
    } else {
        SetSlotFrames(kTitleLogoSlot, 0, 60, 300);
        SetSlotFrames(kTitleMenuSlot, 0, kMenuLoopStart, 269);
        SetSlotFrames(kTitleLibrarySlot, 0, 5, 5);
        g_title.menuState = 0;
    }
    g_title.subState = 2;
}

// Only starts the movement. The item stays the old one until FinishItemMove, because the frames of
// the movement are looked up under the item it leaves.
void MoveItem(int direction) {
    PlaySystemSe(kSeCursor);
    const TitleItemFrames& f = ItemFrames(g_title.item);
    if (direction > 0) {
        SetSlotFrames(kTitleMenuSlot, f.nextStart, f.nextEnd, f.nextEnd);
        g_title.menuState = 5;
    } else {
        SetSlotFrames(kTitleMenuSlot, f.previousStart, f.previousEnd, f.previousEnd);
        g_title.menuState = 6;
    }
}

void DecideItem() {
    PlaySystemSe(kSeDecide);
    // Stopping the music here does not trigger the attract demo, since the state changes to 8
    // below and MenuInput is no longer run.
    GetMainSequenceServices().stopBgm(0);
    const TitleItemFrames& f = ItemFrames(g_title.item);
    SetSlotFrames(kTitleMenuSlot, f.decideStart, f.decideEnd, f.decideEnd);
    // The library replaces the range just set with its own, which goes on from the decision into
    // the library's frames.
    if (g_title.item == kTitleLibrary) SetSlotFrames(kTitleMenuSlot, 816, 821, 1130);
    g_title.menuState = 8;
}

void MenuInput() {
    const MainSequenceServices& services = GetMainSequenceServices();
    // The music serves as the menu's idle clock, checked before any input of the same frame.
    if (services.isBgmStopped()) {
        StartAttract();
        return;
    }
    if (services.isTriggered(kActionBitOk)) {
        DecideItem();
        return;
    }
    // A held arrow keeps moving, but not faster than the animation: input is read in state 4 only,
    // and states 5 and 6 last until the movement has played.
    if (services.isRepeated(kActionBitRight)) {
        MoveItem(1);
        return;
    }
    if (services.isRepeated(kActionBitLeft)) {
        MoveItem(-1);
        return;
    }
    const MouseSnapshot mouse = services.readMouse();
    if (!mouse.enabled) return;
    const SkinSpacePoint at = DesignToSkin(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    const double x = at.x;
    const double y = at.y;
    if ((mouse.buttonsPressed & 1) != 0) {
        // The box around x 1.0 is the selected item, and a click in it decides. Elsewhere in the
        // wider band the side counts: a click at x 0.5, y 1.6 moves back and one at x 1.5, y 1.6
        // moves forward.
        if (x > 0.63 && x < 1.37 && y > 1.5 && y < 1.7) {
            DecideItem();
        } else if (y > 1.0 && y < 1.7) {
            MoveItem(x > 1.0 ? 1 : -1);
        }
    } else if (mouse.wheel > 0) {
        MoveItem(-1);
    } else if (mouse.wheel < 0) {
        MoveItem(1);
    }
}

void FinishItemMove(int direction) {
    const TitleItemFrames& f = ItemFrames(g_title.item);
    if (MenuFrame() < (direction > 0 ? f.nextEnd : f.previousEnd)) return;
    // Adding the count first keeps the remainder from going negative: with seven items, moving
    // back from 0 gives (0 - 1 + 7) % 7 = 6, and moving forward from 6 gives 14 % 7 = 0.
    g_title.item = (g_title.item + direction + g_title.itemCount) % g_title.itemCount;
    SelectItemFrames();
    g_title.menuState = 4;
}

// Leaves the title for the chosen item's sequence. The effects stop first, and subState 0 makes
// the next visit set them up again. The library does not come through here, as RunTitle keeps it
// inside the title.
void EnterItem() {
    StopTitleSlots();
    g_title.subState = 0;
    switch (g_title.item) {
    case kTitleNewGame: SetMainSequence(kSeqModeSelectionOpen); break;
    case kTitleLoad: SetMainSequence(kSeqTitleLoadStart); break;
    case kTitleContinue: SetMainSequence(kSeqContinueStart); break;
    case kTitleSystem: SetMainSequence(kSeqTitleSystemOpen); break;
    case kTitleQuit: SetMainSequence(kSeqQuitConfirm); break;
    case kTitleLanguage: SetMainSequence(kSeqTitleLanguageStart); break;
    default: break;
    }
}

// The library row under the mouse, -1 when none.
int LibraryRowAt(const MouseSnapshot& mouse) {
    const SkinSpacePoint at = DesignToSkinCentred(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    const double x = at.x;
    const double y = at.y;
    for (int c = 0; c < kLibraryRowCount; ++c) {
        // Rows are 0.234 high and begin at -0.83. For y 0.0, row 3 matches, since it spans -0.128
        // to 0.106, and x must then lie between -0.55 and 0.15. Both ends are exclusive, so a
        // point exactly on a border hits no row.
        if (y > 0.234 * c - 0.83 && y < 0.234 * (c + 1) - 0.83 && x > kLibraryRowLeft[c] &&
            x < kLibraryRowLeft[c] + 0.7) {
            return c;
        }
    }
    return -1;
}

void SelectRow(int row) {
    g_title.libraryRow = row;
    SelectRowFrames();
    PlaySystemSe(kSeCursor);
}

void DecideRow() {
    PlaySystemSe(kSeDecide);
    const int32_t start = LibraryRowStart(g_title.libraryRow);
    // The second half of the row's 40 frames; state 12 opens the screen when start + 39 is
    // reached.
    SetSlotFrames(kTitleMenuSlot, start + 20, start + 39, start + 39);
    SetSlotFrames(kTitleLibrarySlot, 376, 390, 390);
    g_title.menuState = 12;
}

void LibraryInput() {
    const MainSequenceServices& services = GetMainSequenceServices();
    if (services.isTriggered(kActionBitCancel)) {
        PlaySystemSe(kSeCancel);
        // State 11 waits for closing + 4, which it holds as 1216 and 1136, so a change here has to
        // be made there too.
        const int32_t closing = IsSevenItemLayout() ? 1212 : 1132;
        SetSlotFrames(kTitleMenuSlot, closing, closing + 4, closing + 4);
        SetSlotFrames(kTitleLibrarySlot, 1131, 1135, 1135);
        g_title.menuState = 11;
        return;
    }
    if (services.isRepeated(kActionBitUp)) {
        // Adding the count less one steps back without going negative: from row 0, (0 + 7 - 1) % 7
        // gives 6.
        SelectRow((g_title.libraryRow + kLibraryRowCount - 1) % kLibraryRowCount);
        return;
    }
    if (services.isRepeated(kActionBitDown)) {
        SelectRow((g_title.libraryRow + 1) % kLibraryRowCount);
        return;
    }
    if (services.isTriggered(kActionBitOk)) {
        DecideRow();
        return;
    }
    const MouseSnapshot mouse = services.readMouse();
    if (!mouse.enabled) return;
    const int row = LibraryRowAt(mouse);
    if (row < 0) return;
    if ((mouse.buttonsPressed & 1) != 0) {
        if (row != g_title.libraryRow) {
            // Set without SelectRow, so that a click on another row plays the decide sound alone
            // and not the cursor sound as well.
            g_title.libraryRow = row;
            SelectRowFrames();
        }
        DecideRow();
    } else if (mouse.moved && row != g_title.libraryRow) {
        // Only a moving mouse selects. A pointer lying still over a row would otherwise undo each
        // step made with the arrows.
        SelectRow(row);
    }
}

// Rows 0 to 3 open the encyclopedia, 4 the sound select, 5 the flow chart and 6 the hints.
// RunLibraryScreen branches on the same numbers, so both have to change together.
void OpenLibraryScreen() {
    const int row = g_title.libraryRow;
    if (row == 4) GetMainSequenceServices().stopBgm(0);
    if (row < 4) {
        if (!StartEncyclopedia(1, kLibraryEncyclopediaKinds[row], -1)) {
            // When the encyclopedia does not start, it is closed again and the library takes input
            // at once, without passing through state 13.
            CloseEncyclopedia();
            SelectRowFrames();
            g_title.menuState = 10;
            return;
        }
    } else if (row == 4) {
        CreateSoundSelectManager(-1);
    } else if (row == 5) {
        InitFlowChartScreen(0);
    } else {
        CreateHintsScreen();
    }
    g_title.menuState = 13;
}

void RunLibraryScreen() {
    const int row = g_title.libraryRow;
    bool ended = false;
    if (row < 4) {
        // Drawn before the step, so that the page comes out on top of the background.
        DrawIntermissionBgAt(0);
        ended = StepEncyclopedia();
        if (ended) CloseEncyclopedia();
    } else if (row == 4) {
        ended = UpdateSoundSelect() == 1;
    } else if (row == 5) {
        ended = UpdateFlowChartScreen();
        if (ended) DestroyFlowChartScreen();
    } else {
        // The end is reported differently by each kind of screen: the hints return false when
        // over, the encyclopedia and the flow chart return true, and the sound select returns 1.
        ended = !UpdateHintsScreen();
        if (ended) DestroyHintsScreen();
    }
    if (!ended) return;
    SelectRowFrames();
    SetSlotFrames(kTitleLibrarySlot, 301, 311, 311);
    // Rows 0 to 3 leave the music as it is; the others start the library's music again when they
    // close.
    if (row >= 4) PlayBgmById(kTitleLibraryBgm, 0, 0);
    g_title.menuState = 10;
}

// One frame of the menu. The opening goes 0, 1, 2 and then 4, the menu's input, with the consent
// page in between if needed. From 4, states 5 and 6 move the item and return, and 8 plays a
// decision, followed by 9 to leave or 10 for the library. From 10, 11 closes back to 4, and 12
// leads to 13, a library screen, which returns to 10. State 7 fades out to the attract demo, from
// 1 or 4.
void RunTitle(double elapsed) {
    TitleState& t = g_title;
    const MainSequenceServices& services = GetMainSequenceServices();
    switch (t.menuState) {
    case 0:
        t.menuState = 1;
        break;
    case 1:
        if (!g_heapReturned && MenuFrame() >= kMenuLoopStart) {
            // The opening is over and the title waits on the player: what start-up, the title's loads and the
            // driver's first builds of the opening's programs freed goes back to the system.
            plat::os::ReturnFreedHeapPages();
            g_heapReturned = true;
        }
        t.timer -= elapsed;
        // Checked before the input, so a press in the very frame the time runs out is not taken.
        // The time runs from set-up and is not renewed by OpenTitle.
        if (t.timer < 0.0) {
            StartAttract();
        } else if (services.isTriggered(kActionBitAnyInput) && MenuFrame() > 51) {
            services.playSeInBank(1, 2, 0);
            SetSlotFrames(kTitleMenuSlot, 270, 330, 330);
            t.passed290 = t.passed301 = false;
            t.menuState = 2;
        }
        break;
    case 2: {
        const int frame = MenuFrame();
        // The counter may step over a frame, so the test is for having reached it, and the flag
        // keeps the range from being set again in each later frame.
        if (!t.passed290 && frame >= 290) {
            t.passed290 = true;
            SetSlotFrames(kTitleLibrarySlot, 290, 311, 311);
        }
        if (!t.passed301 && frame >= 301) {
            t.passed301 = true;
            // From here on the logo index names the effect that was started under the other one.
            // Stopping still reaches both, because it walks the whole array.
            std::swap(t.slots[kTitleLogoSlotA], t.slots[kTitleLogoSlot]);
        }
        if (frame >= 313) {
            // With consent outstanding, menuState stays 2 while subState 3 runs the page. Once
            // consent is given, this state is entered again with its frame already past 313 and
            // shows the menu.
            if (t.consentGiven || !g_titleConsent) {
                ShowMenu();
            } else {
                t.subState = 3;
            }
        }
        break;
    }
    case 4:
        MenuInput();
        break;
    case 5:
        FinishItemMove(1);
        break;
    case 6:
        FinishItemMove(-1);
        break;
    case 7:
        // The short wait is counted only after the fade has ended, and the fade is stopped before
        // the sequence changes.
        if (GetScreenFadeState() == kScreenFadeRunning) break;
        t.timer -= elapsed;
        if (t.timer >= 0.0) break;
        StopScreenFade();
        StopTitleSlots();
        t.subState = 0;
        if (t.attract) SetMainSequence(kSeqDemoBattleRequest);
        break;
    case 8:
        if (MenuFrame() < ItemFrames(t.item).decideEnd) break;
        if (t.item == kTitleLibrary) {
            PlayBgmById(kTitleLibraryBgm, 0, 0);
            SelectRowFrames();
            DebugTrace("TITLE LIBRARY");
            t.menuState = 10;
        } else {
            // DecideItem stopped the menu's music; of the items that leave the title, only the
            // system screen has new music started here.
            if (t.item == kTitleSystem) PlayBgmById(kTitleSystemBgm, 0, 0);
            t.timer = kTitleLeaveSeconds;
            t.menuState = 9;
        }
        break;
    case 9:
        t.timer -= elapsed;
        if (t.timer < 0.0) EnterItem();
        break;
    case 10:
        LibraryInput();
        break;
    case 11:
        if (MenuFrame() < (IsSevenItemLayout() ? 1216 : 1136)) break;
        // The same steps as ShowMenu, with a trace line added between them.
        SelectItemFrames();
        t.menuState = 4;
        t.timer = kTitleMenuIdle;
        DebugTrace("TITLE LIBRARY");
        PlayBgmById(kTitleBgm, 0, 0);
        break;
    case 12:
        if (MenuFrame() >= LibraryRowStart(t.libraryRow) + 39) OpenLibraryScreen();
        break;
    case 13:
        RunLibraryScreen();
        break;
    default:
        break;
    }
}

// The consent screen; true while it runs.
// The debug log shows, once a run, how the consent page came out as drawn: along a row through the first line of its
// first tile (y 181 of the 1280 x 720 layout, x 540 to 740), the count of dark and of light points.
constexpr int kConsentProbeY = 181;
constexpr int kConsentProbeLeft = 540;
constexpr int kConsentProbeRight = 740;
bool g_consentProbed = false;

void TraceConsentPagePixels(const ConsentScreen& consent) {
    const ConsentPage& page = consent.pages[static_cast<std::size_t>(consent.page)];
    // Waits until the first tile is loaded, so that the points are read from a page with text on
    // it.
    if (!IsDebugLogEnabled() || g_consentProbed || page.tileCount == 0 || !page.tiles[0].loaded) return;
    // Set before the points are read, so a failed read ends the probe for this run instead of
    // repeating it each frame.
    g_consentProbed = true;
    // The layout is fitted to the target about its centre, keeping its 16:9 shape.
    const int width = GetOffScreenTargetWidth(0);
    const int height = GetOffScreenTargetHeight(0);
    const double scale = std::min(width / 1280.0, height / 720.0);
    // At 1920 x 1080 the scale is 1.5, so y becomes 540 + int(-179 * 1.5) = 272, and the first x
    // is 960 - 150 = 810.
    const int y = height / 2 + static_cast<int>((kConsentProbeY - 360) * scale);
    int dark = 0;
    int light = 0;
    for (int designX = kConsentProbeLeft; designX < kConsentProbeRight; designX += 2) {
        std::array<uint8_t, 4> rgba{};
        if (!ReadOffScreenPixel(0, width / 2 + static_cast<int>((designX - 640) * scale), y, rgba)) return;
        const int low = std::min({rgba[0], rgba[1], rgba[2]});
        const int high = std::max({rgba[0], rgba[1], rgba[2]});
        // A point is dark if its brightest channel is below 96 and light if its darkest is above
        // 200. Points between count as neither, so the two may add up to less than the 100 read.
        dark += high < 96 ? 1 : 0;
        light += low > 200 ? 1 : 0;
    }
    DebugTraceF("CONSENT PAGE PIXELS %d %d", dark, light);
}

bool RunConsent(double elapsed) {
    TitleState& t = g_title;
    if (!g_titleConsent) {
        t.subState = 2;
        return false;
    }
    const bool running = ConsentStep(*g_titleConsent, elapsed);
    TraceConsentPagePixels(*g_titleConsent);
    if (running) return true;
    // Result 0 goes back to the logo: the effects are kept and only their frames start over, and
    // the reset consent screen waits for the next key press. Any other result stores the consent
    // and resumes state 2, which then shows the menu.
    if (g_titleConsent->result == 0) {
        t.subState = 1;
        t.menuState = 0;
        ConsentReset(*g_titleConsent);
    } else {
        SetConsentGiven(1);
        t.consentGiven = true;
        t.subState = 2;
        t.menuState = 2;
        ReleaseTitleConsent();
    }
    return false;
}

// Both entries into the title: the layout by language, set-up from the start.
void EnterTitle(int item, bool returning) {
    g_title.itemCount = TitleItemCount(GetLanguageIndex());
    // An item kept from a longer layout may not exist in this one, so the count is set first and
    // an item beyond it becomes 0.
    g_title.item = item < g_title.itemCount ? item : 0;
    g_title.subState = 0;
    g_title.attract = false;
    g_title.returning = returning;
    SetMainSequence(kSeqTitle);
}

// The debug log shows points of the title's effects as drawn, on one frame of the logo once it is steady: the
// logo band and its upper gold line (points in the effects' 960 x 544 screen about its centre).
constexpr int kTitleProbeFrame = 61;
struct TitleProbe {
    const char* name;
    int x, y;
};
constexpr TitleProbe kTitleProbes[] = {{"BAND", 0, -200}, {"LINE", 0, -218}};

void TraceTitleEffectPixels() {
    // Read after the effects have stepped, hence one more than the frame that was drawn.
    if (!IsDebugLogEnabled() || GetEffectFrame(g_title.slots[kTitleLogoSlot]) != kTitleProbeFrame + 1) return;
    // The picture is fitted to the target about its centre, keeping its 16:9 shape.
    const int width = GetOffScreenTargetWidth(0);
    const int height = GetOffScreenTargetHeight(0);
    const double scale = std::min(width / 960.0, height / 540.0);
    for (const TitleProbe& probe : kTitleProbes) {
        const int x = width / 2 + static_cast<int>(probe.x * scale);
        // Negative y lies above the centre: at 1920 x 1080 the scale is 2, and LINE is read at 540
        // - 436 = 104.
        const int y = height / 2 + static_cast<int>(probe.y * scale);
        std::array<uint8_t, 4> rgba{};
        if (ReadOffScreenPixel(0, x, y, rgba)) {
            DebugTraceF("TITLE EFFECT %s PIXEL %d %d %d", probe.name, rgba[0], rgba[1], rgba[2]);
        }
    }
}

}  // namespace

void TitleEnter() {
    g_title.menuState = 0;
    g_title.libraryRow = 0;
    const int kind = GetSlotSaveKind();
    // The save kind picks the item first offered: 1 continue, 2 load, anything else a new game.
    EnterTitle(kind == 1 ? kTitleContinue : kind == 2 ? kTitleLoad : kTitleNewGame, false);
}

void TitleReturn() {
    // Only the seven-item layout comes back to the item that was left; the other begins at the new
    // game. The library row is kept, unlike in TitleEnter.
    EnterTitle(TitleItemCount(GetLanguageIndex()) == 7 ? g_title.item : kTitleNewGame, true);
}

void TitleScreen(double elapsedSeconds) {
    SetVirtualScreen(2);
    bool consentRunning = false;
    bool libraryScreen = false;
    switch (g_title.subState) {
    case 0:
        SetUpTitle();
        break;
    case 1:
        OpenTitle();
        break;
    case 2:
        // A library screen draws over the title: the title's effects step (and draw) before it.
        if (g_title.menuState == 13) UpdateEffectSlots(kTitleEffectGroup);
        // Taken before RunTitle, which may leave state 13 in this frame. Read afterwards, it would
        // let the effects be stepped a second time below.
        libraryScreen = g_title.menuState == 13;
        RunTitle(elapsedSeconds);
        break;
    default:
        consentRunning = RunConsent(elapsedSeconds);
        break;
    }
    const int menu = g_title.menuState;
    // The trace names each menu state as it is entered, the consent screen, and the moment the consent screen
    // takes input (the end-to-end test steers the title by them).
    int traced = menu;
    if (g_title.subState == 3) {
        const bool input = g_titleConsent && !g_titleConsent->closed &&
                           (g_titleConsent->fadeStep == 2 || g_titleConsent->fadeStep == 3);
        traced = input ? kTraceConsentInput : kTraceConsent;
    }
    if (traced != g_tracedMenuState) {
        g_tracedMenuState = traced;
        char line[32];
        // Only the last format uses the number; the two fixed texts ignore the extra argument,
        // which snprintf allows.
        std::snprintf(line, sizeof line,
                      traced == kTraceConsentInput ? "TITLE CONSENT INPUT"
                      : traced == kTraceConsent    ? "TITLE CONSENT"
                                                   : "TITLE MENU %d",
                      menu);
        DebugTrace(line);
    }
    const bool fast = g_title.subState == 3 || consentRunning || menu == 7 || menu == 9 || menu == 13;
    SetFrameRate(fast ? 1 : 2);
    // While the consent page runs, the title's effects stand still, which keeps the menu effect at
    // the frame state 2 had reached.
    if (!consentRunning && !libraryScreen) {
        UpdateEffectSlots(kTitleEffectGroup);
        TraceTitleEffectPixels();
    }
}

bool IsConsentGiven() { return GetSystemProgress().consentGiven != 0; }
void SetConsentGiven(uint8_t value) { GetSystemProgress().consentGiven = value; }

const TitleState& GetTitleState() { return g_title; }

void ResetTitleScreen() {
    ReleaseTitleConsent();
    ReleaseTextureGroup(&g_titleImage);
    g_title = TitleState{};
    // Forgetting the traced state makes the next title name its first state again, even if it is
    // the same one.
    g_tracedMenuState = kTraceNone;
}
