// The flow chart screen: its states from the fade-in through the loads to the chart and back, the page's images and
// synopsis data, and the drawing of the chart.
#include "script/flow_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "data/services/scaled_rect.h"
#include "data/services/story_services.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_style.h"
#include "draw2d/text/text_style_presets.h"
#include "draw2d/texture_group.h"
#include "script/addons/content_checks.h"
#include "script/events/event_picture_loader.h"
#include "script/flow/story_bonus.h"
#include "script/flowchart/flow_chart_synopsis.h"
#include "script/flowchart/flow_chart_view.h"
#include "script/script_fades.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"

namespace {

// A sprite of the chart: a part of one of the page's five images (1 to 5).
struct FlowSprite {
    ImagePartRecord part;
    uint8_t image;
};

// The first four numbers cut the part out of the image, ox and oy shift it from the draw position
// and dw and dh give its drawn size. The cursor frame, 80x128 at -8, -16, thus surrounds a 64x96
// node box with 8 pixels at each side and 16 above and below.
constexpr FlowSprite FlowSpriteOf(int16_t u, int16_t v, int16_t w, int16_t h, int16_t ox, int16_t oy, int16_t dw,
                                  int16_t dh, int8_t blend, uint8_t image) {
    return FlowSprite{{u, v, w, h, ox, oy, dw, dh, blend, 0}, image};
}
constexpr FlowSprite FlowLineOf(int16_t u, int16_t v) { return FlowSpriteOf(u, v, 32, 32, 0, 0, 32, 32, 1, 2); }

// The position in this table is the sprite's number, which the drawing code below uses as a
// literal and the link grid's pieces are looked up by. Inserting or reordering entries means
// changing those numbers too.
constexpr std::array<FlowSprite, 35> kFlowSprites{{
    FlowSpriteOf(0, 0, 80, 128, -8, -16, 80, 128, 1, 3),        // 0 cursor frame
    FlowSpriteOf(192, 128, 22, 20, 25, 20, 22, 20, 0, 2),       // 1 current-scenario marker
    FlowSpriteOf(0, 0, 64, 96, 0, 0, 64, 96, 0, 2),             // 2 node box, kind 0
    FlowSpriteOf(64, 0, 64, 96, 0, 0, 64, 96, 0, 2),            // 3 node box, kind 1
    FlowSpriteOf(192, 0, 64, 96, 0, 0, 64, 96, 0, 2),           // 4 node box, closed
    FlowSpriteOf(128, 0, 64, 96, 16, 0, 64, 96, 0, 2),          // 5 node box, kind 3
    FlowSpriteOf(128, 0, 100, 140, 0, -48, 100, 140, 1, 3),     // 6 cursor frame, first benefit
    FlowSpriteOf(192, 128, 22, 20, 44, 20, 22, 20, 0, 2),       // 7 marker, kind 2
    FlowSpriteOf(0, 128, 70, 108, 16, -32, 70, 108, 0, 2),      // 8 node box, kind 2, playable
    FlowSpriteOf(96, 128, 70, 108, 16, -32, 70, 108, 0, 2),     // 9 node box, kind 2, not playable
    FlowSpriteOf(0, 0, 80, 128, 8, -16, 80, 128, 1, 3),         // 10 cursor frame, extra scenario
    FlowSpriteOf(192, 128, 22, 20, 41, 20, 22, 20, 0, 2),       // 11 marker, kind 3
    FlowSpriteOf(192, 256, 16, 32, 0, 0, 16, 32, 1, 2),         // 12 line pieces: left half
    FlowSpriteOf(192, 256, 16, 32, 16, 0, 16, 32, 1, 2),        // 13 right half
    FlowLineOf(192, 256), FlowLineOf(384, 0), FlowLineOf(0, 384),    // 14-16
    FlowLineOf(128, 384), FlowLineOf(256, 416), FlowLineOf(320, 416),  // 17-19
    FlowLineOf(0, 256), FlowLineOf(128, 256), FlowLineOf(0, 480),    // 20-22
    FlowLineOf(128, 480), FlowLineOf(64, 384),                        // 23-24
    FlowSpriteOf(256, 320, 32, 96, 0, -64, 32, 96, 1, 2),       // 25 upward arrow
    FlowSpriteOf(320, 448, 32, 64, 0, 0, 32, 64, 1, 2),         // 26 downward arrow
    FlowSpriteOf(0, 0, 1920, 1080, 0, 0, 1920, 1080, 0, 1),     // 27 background
    FlowSpriteOf(0, 672, 1728, 176, 0, 0, 1728, 176, 1, 4),     // 28 bottom panel
    FlowSpriteOf(0, 672, 1728, 176, 0, 0, 1728, 176, 1, 5),     // 29 bottom panel, first benefit
    FlowSpriteOf(0, 0, 1728, 512, 0, 0, 1728, 512, 1, 4),       // 30 synopsis panel, upper part
    FlowSpriteOf(0, 256, 1728, 400, 0, 0, 1728, 400, 1, 4),     // 31 synopsis panel, lower part
    FlowSpriteOf(128, 864, 1472, 32, 0, 0, 1472, 32, 0, 5),     // 32 start-prompt bar
    FlowSpriteOf(0, 0, 1728, 512, 0, 0, 1728, 512, 1, 5),       // 33 upper part, first benefit
    FlowSpriteOf(0, 256, 1728, 400, 0, 0, 1728, 400, 1, 5),     // 34 lower part, first benefit
}};

constexpr int kVirtualScreenChart = 4;
// The wait ends when the counter exceeds this, so state 8 lasts six steps.
constexpr int kEndWaitFrames = 5;
constexpr float kFlowDrawDepth = 0.5f;
constexpr float kFlowCellSize = 32.0f;
constexpr float kFlowScreenWidth = 1920.0f;
constexpr const char* kKeyHelpLayout = "KZFK_PLAX_HINTS_SELECT_BACK";

// The page state of page 0 and the screen state.
struct FlowChartScreen {
    // State 10 is the ended state, so a screen that was not opened reports its end at the first
    // update.
    int state = 10;
    int mode = 0;
    bool startRequest = false;
    std::unique_ptr<EventPictureLoader> loader;
    std::unique_ptr<FlowChart> chart;
    // The slots hold loader requests; -1 means nothing is requested or the data has already been
    // taken.
    int nodeSlot = -1;
    int synopsisSlot = -1;
    std::array<int, kFlowImageCount> imageSlots{-1, -1, -1, -1, -1};
    std::array<TextureGroup, kFlowImageCount> images{};
    // Set once the page has been taken over, even if some image failed to load. It allows drawing
    // and tells DestroyFlowChartScreen that there may be textures to release.
    bool imagesLoaded = false;
    std::vector<uint8_t> synopsis;
    FlowSynopsis cachedSynopsis;
    // False also after a failed lookup, which makes SynopsisText search again on its next call.
    bool hasCachedSynopsis = false;
    int wait = 0;
};
FlowChartScreen g_screen;

// Gathers one frame of input into a plain struct, so that the chart's HandleInput gets everything
// as an argument. Left and right are passed both as single presses and as repeats, up and down as
// repeats.
FlowChartInput ReadFlowChartInput() {
    InputManager& input = GetInputManager();
    const MouseState& mouse = GetMouseState();
    const dialoginput::Pointer pointer = dialoginput::ReadPointer();
    FlowChartInput in;
    in.ok = dialoginput::Triggered(dialoginput::kOk);
    in.cancel = dialoginput::Triggered(dialoginput::kCancel);
    in.left = dialoginput::Triggered(dialoginput::kLeft);
    in.right = dialoginput::Triggered(dialoginput::kRight);
    in.repeatUp = dialoginput::Repeated(dialoginput::kUp);
    in.repeatDown = dialoginput::Repeated(dialoginput::kDown);
    in.repeatLeft = dialoginput::Repeated(dialoginput::kLeft);
    in.repeatRight = dialoginput::Repeated(dialoginput::kRight);
    in.turbo = input.IsHeld(kActionCursorTurbo);
    // Both the mouse and the input manager must be enabled; otherwise the wheel is reported as 0.
    in.mouseEnabled = mouse.enabled != 0 && input.enabled != 0;
    in.mouseMoved = pointer.moved;
    in.mouseClick = pointer.click;
    in.mouseX = pointer.x;
    in.mouseY = pointer.y;
    in.wheel = in.mouseEnabled ? mouse.wheel : 0;
    return in;
}

// Image numbers start at 1 and the array at 0, so image 3 is images[2]. Null before the page is
// loaded or when that image holds no textures.
TextureGroup* ImageOf(const FlowSprite& sprite) {
    if (!g_screen.imagesLoaded || sprite.image < 1 || sprite.image > kFlowImageCount) return nullptr;
    TextureGroup* group = &g_screen.images[sprite.image - 1u];
    return group->count > 0 ? group : nullptr;
}

void DrawFlowSprite(int entry, float x, float y, float r = 1.0f, float g = 1.0f, float b = 1.0f, float a = 1.0f) {
    const FlowSprite& sprite = kFlowSprites[static_cast<std::size_t>(entry)];
    TextureGroup* group = ImageOf(sprite);
    if (group == nullptr) return;  // a missing image draws nothing
    // Culling looks at x alone; a sprite above or below the screen is still passed on.
    if (x + sprite.part.drawWidth < 0.0f || x + sprite.part.offsetX > kFlowScreenWidth) return;
    DrawScaledRect(group, &sprite.part, x, y, kFlowDrawDepth, r, g, b, a, 1.0f);
}

constexpr int kFlowGlyphSize = 40;

void DrawFlowText(const char* text, float x, float y) {
    if (text != nullptr) DrawTextAligned(text, x, y, 0.0f, 0);
}

// The text style of one text: 40x40 glyphs of a style entry, with the given spacings; `alpha` below 256 sets it.
void UseFlowTextStyle(int styleEntry, int charSpacing, int lineSpacing, int alpha = 256) {
    // The reset comes first so that nothing set for the previous text carries over. The default
    // alpha of 256 lies outside the byte range and means that the alpha left by the reset is kept.
    ResetTextStyleWithSize(kFlowGlyphSize, styleEntry);
    SetTextStyleExtraFlag(1);
    SetTextCharSpacing(charSpacing);
    SetTextLineSpacing(lineSpacing);
    if (alpha < 256) SetTextAlpha(static_cast<uint8_t>(alpha));
}

// Draws the line pieces of one grid in the given colour. The chart is scrolled, so grid cells are
// turned into screen positions here and columns outside the screen are left out.
void DrawGridLines(const FlowLinkGrid& grid, const FlowChart& chart, float r, float g, float b) {
    for (int cx = 0; cx < FlowLinkGrid::kCellsAcross; ++cx) {
        const float x = static_cast<float>(cx) * kFlowCellSize - chart.scrollX;
        // x grows with cx, so the first column past the right edge ends the loop, while columns
        // left of the screen are skipped one by one.
        if (x > kFlowScreenWidth) break;
        if (x + kFlowCellSize < 0.0f) continue;
        for (int cy = 0; cy < FlowLinkGrid::kCellsDown; ++cy) {
            const int32_t piece = grid.Sprite(cx, cy);
            if (piece < 0) continue;
            // Each row takes four cells and the grid starts at row -2, so the first cell of row 0
            // is cy = 8: 32 + (8 - 8) * 32 = 32 before scrolling.
            const float y = kFlowCellSize + static_cast<float>(cy + kFlowRowFirst * 4) * kFlowCellSize - chart.scrollY;
            DrawFlowSprite(piece, x, y, r, g, b, 1.0f);
        }
    }
}

// Picks the box sprite by the node's kind. A special scenario above the main line is looked up on
// each draw, so its box follows its availability. The node must be a valid index.
int BoxOf(int node) {
    const FlowChartNode& n = GetFlowChartNodes()[static_cast<std::size_t>(node)];
    switch (n.kind) {
    case 1: return 3;
    case 2: return IsBonusScenarioPlayable(n.id) ? 8 : 9;
    case 3: return 5;
    default: return 2;
    }
}

// Runs twice per frame, first for the closed grid and then for the open one, so open boxes are
// drawn over closed ones. Hidden and flag-locked nodes are left out in both passes.
void DrawFlowNodes(const FlowLinkGrid& grid, const FlowChart& chart, bool closedGrid) {
    const auto nodes = GetFlowChartNodes();
    // The progress field may hold 8 characters without a terminator; the ninth, zeroed byte makes
    // it usable with strcmp.
    char current[9] = {};
    std::copy_n(GetGameProgress().currentScenario, 8, current);
    for (int n = 0; n < static_cast<int>(nodes.size()); ++n) {
        const FlowChartNode& node = nodes[static_cast<std::size_t>(n)];
        if (node.shown == 0 || IsNodeFlagLocked(n)) continue;
        // A node unlocked by its flag is drawn even when the grid does not show it, but with the
        // closed box (4) chosen below.
        if (!grid.IsShown(n) && !IsNodeFlagUnlocked(n)) continue;
        // The special scenarios are left out of the closed pass, so no closed box hints at them
        // before they are open or unlocked.
        if (closedGrid && (node.kind == 2 || node.kind == 3)) continue;
        const float x = static_cast<float>(GetNodeColumn(n)) * kFlowColumnWidth - chart.scrollX;
        const float y = static_cast<float>(node.row) * kFlowRowHeight - chart.scrollY;
        DrawFlowSprite(closedGrid || !grid.IsShown(n) ? 4 : BoxOf(n), x, y);
        if (closedGrid || std::strcmp(node.id, current) != 0) continue;
        // The marker's sprite depends on the kind because boxes sit at different offsets: 25
        // pixels in for an ordinary node, 41 for kind 3 and 44 for kind 2.
        DrawFlowSprite(node.kind == 2 ? 7 : node.kind == 3 ? 11 : 1, x, y);
    }
}

// Writes the scenario's number and its title in brackets, plus a blinking note when the scenario
// can be started. An invalid node returns before the text style is saved, so save and restore stay
// paired.
void DrawTitleLine(int node, float x, float y, const FlowChart& chart) {
    if (node < 0 || static_cast<std::size_t>(node) >= GetFlowChartNodes().size()) return;
    const char* id = GetFlowChartNodes()[static_cast<std::size_t>(node)].id;
    char caption[256] = {};
    FormatScenarioNumberTitle(id, caption, sizeof caption);
    const char* open = GetSysText("TBT_APPUI_TITLE_OPEN_BRACKETS", 0);
    const char* close = GetSysText("TBT_APPUI_TITLE_CLOSE_BRACKETS", 0);
    char line[512] = {};
    // The brackets are cut to 31 bytes each and snprintf limits the whole line to the buffer. A
    // missing bracket text becomes an empty string.
    std::snprintf(line, sizeof line, "%s\u3000%.31s%s%.31s", caption, open != nullptr ? open : "",
                  ScenarioRecord::GetTitle(GetScenarioRecord(node)), close != nullptr ? close : "");
    SaveTextStyleExtras();
    UseFlowTextStyle(2, 0, 0);
    DrawFlowText(line, x, y);
    if (chart.startable != 0) {
        UseFlowTextStyle(3, 0, 0, chart.blinkAlpha);
        DrawFlowText(GetSysText("TBT_APPUI_FC_SPSCENARIO_PLAYABLE", 0), x + 1280.0f, y);
    }
    RestoreTextStyleBackup();
}

// Finds the synopsis of a node, with the last one found kept so that drawing the same node each
// frame does not search the file data again. The returned text may point into that cache, so it
// should be used before the next lookup. Null when there is no synopsis.
const char* SynopsisText(int node) {
    if (node < 0 || static_cast<std::size_t>(node) >= GetFlowChartNodes().size()) return nullptr;
    const char* code = GetScenarioRecord(node)->id;
    // Four characters are compared, which is enough to tell "068a" from "068d".
    if (!g_screen.hasCachedSynopsis || std::strncmp(g_screen.cachedSynopsis.code, code, 4) != 0) {
        g_screen.hasCachedSynopsis = FindSynopsis(g_screen.synopsis, code, g_screen.cachedSynopsis);
    }
    if (!g_screen.hasCachedSynopsis) return nullptr;
    char key[64];
    std::snprintf(key, sizeof key, "LQA_FLOW_CHART_%s", code);
    const char* replaced = GetSysText(key, 0);
    // A non-empty system text under the scenario's key takes precedence over the file's text. It
    // is looked up after the file search has succeeded, so it cannot stand in for an entry the
    // file lacks.
    return replaced != nullptr && replaced[0] != '\0' ? replaced : g_screen.cachedSynopsis.text;
}

void DrawSynopsis(const FlowChart& chart) {
    DrawFlowSprite(chart.benefit != 0 ? 33 : 30, 96.0f, 128.0f);
    DrawFlowSprite(chart.benefit != 0 ? 34 : 31, 96.0f, 640.0f);
    // Comes before the save below, because DrawTitleLine saves and restores the text style itself.
    DrawTitleLine(chart.cursor, 192.0f, 190.0f, chart);
    SaveTextStyleExtras();
    UseFlowTextStyle(0, 0, 70);
    DrawFlowText(SynopsisText(chart.cursor), 400.0f, 300.0f);
    if (chart.startable != 0) {
        DrawFlowSprite(32, 224.0f, 512.0f);
        UseFlowTextStyle(0, 40, 60);
        DrawFlowText(GetSysText("TBT_APPUI_FC_DLG_WHETHER_TO_START", 0), 576.0f, 568.0f);
        DrawFlowText("／", 896.0f, 628.0f);
        // Choice 1 is yes and 0 is no. The selected answer takes style 3 and the blinking alpha,
        // the other style 0 at its normal alpha.
        UseFlowTextStyle(chart.choice == 1 ? 3 : 0, 40, 60, chart.choice == 1 ? chart.blinkAlpha : 256);
        DrawFlowText(GetSysText("TBT_APPUI_FC_DLG_ANSWER_YES", 0), 776.0f, 628.0f);
        UseFlowTextStyle(chart.choice == 0 ? 3 : 0, 40, 60, chart.choice == 0 ? chart.blinkAlpha : 256);
        DrawFlowText(GetSysText("TBT_APPUI_FC_DLG_ANSWER_NO", 0), 976.0f, 628.0f);
        UseFlowTextStyle(1, 40, 60);
        DrawFlowText(GetSysText("TBT_APPUI_FC_DLG_SPSCENARIO_CAUTION", 0), 256.0f, 748.0f);
    }
    RestoreTextStyleBackup();
}

// Moves the finished loads into the screen: nodes into the shared table, synopsis bytes into a
// buffer, images into textures. Each slot is released once its data has been used and set to -1 so
// that it is not taken twice. It must run when the loader is idle and before the chart is created.
void TakeLoadedPage() {
    FlowChartScreen& s = g_screen;
    if (s.nodeSlot >= 0) {
        std::vector<FlowChartNode> nodes;
        const uint8_t* data = s.loader->GetLoadedData(s.nodeSlot);
        // A missing or refused node file leaves the table already in use as it was.
        if (data != nullptr && ReadFlowChartNodes({data, s.loader->GetLoadedSize(s.nodeSlot)}, nodes)) {
            SetFlowChartNodes(std::move(nodes));
        }
        s.loader->ReleaseSlot(s.nodeSlot);
        s.nodeSlot = -1;
    }
    if (s.synopsisSlot >= 0) {
        if (const uint8_t* data = s.loader->GetLoadedData(s.synopsisSlot)) {
            // Copied because the slot that holds the data is released just below, while
            // SynopsisText reads it for as long as the screen is open.
            s.synopsis.assign(data, data + s.loader->GetLoadedSize(s.synopsisSlot));
        }
        s.loader->ReleaseSlot(s.synopsisSlot);
        s.synopsisSlot = -1;
    }
    for (int i = 0; i < kFlowImageCount; ++i) {
        int& slot = s.imageSlots[static_cast<std::size_t>(i)];
        if (slot < 0) continue;
        if (const uint8_t* data = s.loader->GetLoadedData(slot)) {
            LoadTextureGroupFromMemory(data, s.loader->GetLoadedSize(slot), &s.images[static_cast<std::size_t>(i)]);
        }
        s.loader->ReleaseSlot(slot);
        slot = -1;
    }
    s.imagesLoaded = true;
}

// Whether the cleared bit is set for at least one valid record that starts a scenario group. Bits
// of other records do not count.
bool HasFinishedScenario() {
    for (int n = 0; n < static_cast<int>(GetScenarioTable().size()) && n < kFlowNodeCapacity; ++n) {
        const ScenarioRecord* record = GetScenarioRecord(n);
        if (IsScenarioRecordValid(record) && IsScenarioGroupStart(n, record->number) && TestProgressBit320(n) != 0) {
            return true;
        }
    }
    return false;
}

// Advances the screen by one frame, true while it is running. The normal path is 0 to 4 for setup
// and the chart, 6 for the fade-out, 7 for unloading and 8 to 10 for the end.
bool StepFlowChartScreen() {
    FlowChartScreen& s = g_screen;
    switch (s.state) {
    case 0:
        StartScriptFade(kScriptFadeBlack, kScriptFadeBlack, 1, true);
        // Cleared before SyncSpecialNodeFlags, so that it starts without flags left from an
        // earlier visit.
        for (int flag = kFlowSpecialFlagFirst; flag <= kFlowSpecialFlagLast; ++flag) GameFlagClear(flag);
        SyncSpecialNodeFlags();
        // Without the benefit flag the screen runs in mode 0, whatever mode it was opened with.
        if (GetBenefitFlag() == 0) s.mode = 0;
        s.state = 1;
        return true;
    case 1:
        s.state = 2;
        return true;
    case 2:
        s.loader = std::make_unique<EventPictureLoader>();
        s.loader->Init();
        s.nodeSlot = s.loader->RequestDataFile(kStageDataFlowChartNodes);
        s.synopsisSlot = s.loader->RequestDataFile(kStageDataFlowChartSynopsis);
        for (int i = 0; i < kFlowImageCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            s.imageSlots[k] = s.loader->RequestDataFile(kStageDataFlowChartImages[k]);
        }
        s.state = 3;
        return true;
    case 3:
        s.loader->UpdateLoader();
        if (s.loader->IsLoaderBusy()) return true;
        // The nodes have to be in place before the chart is created on the next lines.
        TakeLoadedPage();
        s.chart = std::make_unique<FlowChart>();
        s.chart->Create(s.mode);
        StartScriptFade(kScriptFadeBlack, kScriptFadeClear, 30, false);
        s.state = 4;
        return true;
    case 4: {
        // Drawn before the input is handled, so the effect of a key press shows from the next
        // frame.
        s.chart->Draw();
        const int result = s.chart->HandleInput(ReadFlowChartInput());
        if (result < 0) {
            StartScriptFade(kScriptFadeClear, kScriptFadeBlack, 30, true);
            // Remembered here and acted on in state 7, after the picture has faded out and the
            // loader is gone.
            if (result == kFlowInputStart) s.startRequest = true;
            s.state = 6;
        }
        return true;
    }
    case 6:
        // The chart is still drawn while the fade runs, so it stays visible until the screen is
        // black.
        s.chart->Draw();
        if (IsScriptFadeRunning()) return true;
        s.loader->ReleaseAllSlots();
        s.state = 7;
        return true;
    case 7:
        s.loader->UpdateLoader();
        // The released slots must be worked off before the loader is destroyed. The textures stay
        // until DestroyFlowChartScreen.
        if (s.loader->IsLoaderBusy()) return true;
        s.loader.reset();
        s.chart.reset();
        s.wait = 0;
        s.state = 8;
        if (s.startRequest) {
            StopScriptFade();
            // Takes the stage backup and requests the soft reset that enters the scenario. The
            // screen still goes through its own closing states if it is updated further.
            StartBonusScenario();
        }
        return true;
    case 8:
        if (++s.wait > kEndWaitFrames) s.state = 9;
        return true;
    case 9:
        StopScriptFade();
        s.state = 10;
        // Falling through reports the end in the same call that sets state 10.
        [[fallthrough]];
    default:
        return false;
    }
}

}  // namespace

void FlowChart::Draw() {
    blinkPhase = (blinkPhase + 1) % 80;
    // One blink takes 80 draws. The wave runs from -16 to 272 and is clamped to 0 to 255: phase 20
    // gives full alpha, phase 60 gives 0, and the clamping holds both ends for a few draws. It is
    // computed first because the texts below use it.
    const float blink = std::sin(static_cast<float>(blinkPhase) * std::numbers::pi_v<float> / 40.0f) * 144.0f + 128.0f;
    blinkAlpha = static_cast<uint8_t>(std::clamp(blink, 0.0f, 255.0f));
    DrawFlowSprite(27, 0.0f, 0.0f);
    // The order is the layering: background, dim closed lines, bright open lines, boxes, cursor,
    // panel and key help. Moving a step changes what covers what.
    DrawGridLines(closed, *this, 0.3f, 0.4f, 0.3f);
    DrawGridLines(open, *this, 1.0f, 1.0f, 1.0f);
    DrawFlowNodes(closed, *this, true);
    DrawFlowNodes(open, *this, false);
    pulse = pulse + 1 > 128 ? 0 : pulse + 1;
    const float wave = std::sin(static_cast<float>(pulse) * std::numbers::pi_v<float> / 64.0f);
    // At rest the cursor pulses between 0.2 and 1.0: pulse 32 gives 1.0 and pulse 96 gives 0.2.
    // While it moves it stays faint at 0.1.
    const float alpha = moving ? 0.1f : wave * 0.4f + 0.6f;
    // The benefit frame wins over the one for an extra scenario when both apply.
    const int frame = benefit != 0 ? 6 : extra != 0 ? 10 : 0;
    // The cursor is kept in chart coordinates, so the scroll offset is subtracted as for the
    // nodes.
    DrawFlowSprite(frame, cursorX - scrollX, cursorY - scrollY, 1.0f, 1.0f, 1.0f, alpha);
    if (view == 1) {
        DrawSynopsis(*this);
    } else {
        DrawFlowSprite(benefit != 0 ? 29 : 28, 96.0f, 864.0f);
        DrawTitleLine(cursor, 192.0f, 928.0f, *this);
    }
    if (KZT_Skin* skin = GetSystemSkin()) {
        DrawParam param;
        InitDrawParam(param);
        skin->DrawPartByName(kKeyHelpLayout, &param, nullptr);
    }
}

void InitFlowChartScreen(int mode) {
    // Releases the textures of an earlier opening before the assignment below overwrites the
    // records that refer to them.
    DestroyFlowChartScreen();
    FlowChartScreen& s = g_screen;
    s = FlowChartScreen{};
    s.mode = mode;
    s.state = 0;
    // Without a completed lap or a finished scenario there is nothing to show; the screen starts
    // out ended and its first update reports it closed.
    if (GetClearCount() < 1 && !HasFinishedScenario()) s.state = 10;
}

bool UpdateFlowChartScreen() {
    SetVirtualScreen(kVirtualScreenChart);
    // The step returns true while running and this function true when closed, hence the negation.
    return !StepFlowChartScreen();
}

// Can be called repeatedly: the flag and the reset pointers make a second call do nothing. The
// state and the start request are kept, so they can still be read afterwards.
void DestroyFlowChartScreen() {
    FlowChartScreen& s = g_screen;
    if (s.imagesLoaded) {
        for (TextureGroup& group : s.images) {
            // A group with a slot but no textures is released as well, so the slot is not left
            // occupied.
            if (group.count > 0 || group.slot >= 0) ReleaseTextureGroup(&group);
        }
    }
    s.imagesLoaded = false;
    s.chart.reset();
    s.loader.reset();
}

void ResetFlowChartScreen() {
    // Must come before the assignment, which would otherwise discard the texture records
    // unreleased.
    DestroyFlowChartScreen();
    g_screen = FlowChartScreen{};
}

int GetFlowChartScreenState() { return g_screen.state; }
int GetFlowChartScreenMode() { return g_screen.mode; }
// Null until the loads have been taken over, and again after state 7 or a destroy. The screen
// keeps ownership, so the pointer should not be held across updates.
FlowChart* GetOpenFlowChart() { return g_screen.chart.get(); }
bool IsFlowChartStartRequested() { return g_screen.startRequest; }
