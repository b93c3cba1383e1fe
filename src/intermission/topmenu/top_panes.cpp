// The panes of the top scene's windows: the header with the 16 items (window 1, pane 1), the emblem row of the
// awarded emblems (pane 2), the marker of item 3 (pane 3) and the two sub-menus (window 2 pane 2, window 3 pane 3).
#include "intermission/topmenu/top_panes.h"

#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "draw2d/skin/skin_format.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "intermission/seams/emblems.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/parts/parts_stock.h"
#include "rules/script_rules/name_lookups.h"
#include "data/providers/sys_text.h"

#include <array>

namespace {

// Draws the panes from the shared scene state, while the DrawParam handed in is changed in place
// and shared by the contexts of one pane. A pane opens context a on its own sub-part and, where it
// has nested groups, moves a second context b through them with MoveInto. BuildImTopPaneTables has
// to run before the table getters give anything but empty tables. The helpers near the end hold
// the rules for the money, the badge number and item 15's label.
constexpr int kPaneImageType = skinfmt::kTablePartGroup;
constexpr uint32_t kBrightnessAndAlpha = 0x1E0;
constexpr uint16_t kDimmed = 128;
constexpr uint16_t kFull = 255;
constexpr int32_t kItemFrames = 16;
constexpr int32_t kFirstItemLabel = 16;
constexpr int32_t kItem15Label = 31;
constexpr int32_t kImTopEmblems = 5;

ImTopSceneState& Scene() { return ImTopScene::State(); }

// Context b moved into image sub-part n of a's part.
void MoveInto(PaneDrawContext& b, const PaneDrawContext& a, int n, DrawParam* param) {
    // b is closed before it is opened again, also on the first move, when it is still
    // default-constructed.
    b.End();
    // Without a skin, or when the skin has no sub-part n, b opens on a's own sub-part instead.
    const SkinRecord target = a.Skin() != nullptr ? a.Skin()->FindSubPart(a.Part(), kPaneImageType, n) : nullptr;
    b.BeginWithOffset(target != nullptr ? target : a.SubPart(), param);
}

void DrawGroup0(PaneDrawContext& b) {
    b.DrawText(Scene().help.c_str(), 0, 0, false);
    if (const RobotObject* robot = Scene().ace.robot; robot != nullptr && robot->definition != nullptr) {
        b.DrawElementWithValue(robot->definition->robotId, 0, 0);
    }
    if (const PilotObject* pilot = Scene().ace.pilot) {
        // A pilot lacking data or a definition gets the no-pilot text, but the kills below are
        // drawn for it all the same.
        const char* name = pilot->data != nullptr && pilot->definition != nullptr
                               ? GetPilotNameById(pilot->definition->pilotId)
                               : GetSysText("BTKW_DISPNAME_NOPILOT", 0);
        b.DrawText(name != nullptr ? name : "", 1, 0, false);
        b.DrawPilotKills(pilot, 0, 1);
    }
}

void DrawGroup1(PaneDrawContext& b) {
    const GameProgress& g = GetGameProgress();
    const bool final = Scene().finalStage != 0;
    b.DrawNumberRecordValue(g.pointCounter, 0);
    b.DrawNumberRecordValue(ImTopMoneyShown(g.money, g.carryMoney, final), 1);
    // In the final stage the carried chips replace the current ones, just as ImTopMoneyShown picks
    // the carried money.
    b.DrawNumberRecordValue(final ? g.carryChips : g.chips, 2);
    // Any background mode but 0 leaves figures 3 and 4 blank without asking for the next scenario;
    // in mode 0 a negative count is shown as 0.
    if (Scene().backgroundMode != 0) {
        b.DrawNumberBlankZero(0, 3);
        b.DrawNumberBlankZero(0, 4);
    } else {
        b.DrawNumberRecordValue(std::max(0, GetScenarioBonusCount("_next_")), 3);
        b.DrawNumberRecordValue(std::max(0, GetScenarioByte7("_next_")), 4);
    }
    b.DrawText(GetPrologueTitle("_now_"), 0, 0, false);
    b.DrawText(Scene().caption.c_str(), 1, 0, false);
    b.DrawFormatted("ImTotalTurn", g.totalTurn, 2, 0, true);
}

// Draws in layers: the 16 frames, the highlight over the current frame, labels 16 to 30 for items
// 0 to 14, and item 15's label last.
void DrawGroup2(PaneDrawContext& b, DrawParam* param) {
    const int32_t current = Scene().cursor.state[0];
    auto brightness = [](int32_t item) {
        return Scene().itemDisabled[static_cast<std::size_t>(item)] != 0 ? kDimmed : kFull;
    };
    param->flags |= kBrightnessAndAlpha;
    for (int32_t item = 0; item < kItemFrames; ++item) {
        param->brightness = brightness(item);
        b.DrawImage(0, item, false);
    }
    // Back to full brightness, or the highlight would take over the brightness of item 15's frame.
    // A cursor outside 0 to 15 gets no highlight.
    param->brightness = kFull;
    if (current >= 0 && current < kItemFrames) b.DrawImage(1, current, Scene().windows.IsCurrent(1));
    for (int32_t item = 0; item < kItemFrames - 1; ++item) {
        param->brightness = brightness(item);
        b.DrawImage(item == current ? 1 : 0, kFirstItemLabel + item, false);
    }
    param->brightness = kFull;
    param->alpha = kFull;
    // Item 15 stays out of the loop because its label depends on the background mode: 31, 32 or
    // 33. It is drawn at full brightness whatever itemDisabled[15] holds.
    b.DrawImage(current == 15 ? 1 : 0, ImTopItem15Label(Scene().backgroundMode), false);
}

void DrawGroup3(PaneDrawContext& b) {
    const int32_t n = ImTopPlaythroughBadge(GetGameProgress().playthroughCount, GetScenarioKind("_now_"));
    // For a kind other than 5, a count of 0 gives 1 and no badge, while a count of 1 gives 2 and
    // is drawn. The number stops at 99.
    if (n > 1) {
        b.DrawImage(0, 0, false);
        b.DrawNumberRecordValue(std::min(n, 99), 0);
    }
}

void HeaderPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext a(subPart, param);
    PaneDrawContext b;
    MoveInto(b, a, 0, param);
    DrawGroup0(b);
    MoveInto(b, a, 1, param);
    DrawGroup1(b);
    MoveInto(b, a, 2, param);
    DrawGroup2(b, param);
    MoveInto(b, a, 3, param);
    DrawGroup3(b);
}

// Image sub-part i in state i for every emblem i awarded.
void EmblemPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext a(subPart, param);
    for (int32_t i = 0; i < kImTopEmblems; ++i) {
        if (IsEmblemObtained(i)) a.DrawImage(i, i, false);
    }
}

void MarkerPane(SkinRecord subPart, DrawParam* param) {
    if (Scene().menuMarker == 0) return;
    PaneDrawContext a(subPart, param);
    if (a.Skin() == nullptr) return;
    // The position is zeroed in the caller's param itself, so it stays 0 after this pane.
    param->x = 0;
    param->y = 0;
    a.Skin()->DrawSubPart(subPart, 0, param, nullptr);
}

void SubMenuPane(SkinRecord subPart, DrawParam* param, bool factory) {
    PaneDrawContext a(subPart, param);
    a.DrawImage(0, 0, false);
    a.DrawImage(0, 1 + Scene().cursor.page, false);
    PaneDrawContext b;
    MoveInto(b, a, 4, param);
    b.DrawImage(0, 0, false);
    b.DrawImage(0, 2, false);
    // Entry 1 is drawn last, after entry 2, so that the dimming for an empty shop reaches it
    // alone.
    if (factory && !HasAnyPartForSale()) b.BeginDim();
    b.DrawImage(0, 1, false);
}

void SystemPane(SkinRecord subPart, DrawParam* param) { SubMenuPane(subPart, param, false); }
void FactoryPane(SkinRecord subPart, DrawParam* param) { SubMenuPane(subPart, param, true); }

std::array<SkinCallback, 4> g_menuPanes{};
std::array<SkinCallback, 4> g_systemPanes{};
std::array<SkinCallback, 4> g_factoryPanes{};
std::array<SkinCallback, 4> g_emptyPanes{};

}  // namespace

int32_t ImTopMoneyShown(int32_t money, int32_t total, bool finalStage) {
    // The cap holds outside the final stage only: 123456789 is shown as 99999999, while the
    // carried total passes unchanged.
    if (finalStage) return total;
    return std::min(money, 99999999);
}

int32_t ImTopPlaythroughBadge(int32_t playthroughCount, int32_t scenarioKind) {
    return playthroughCount + (scenarioKind == 5 ? 0 : 1);
}

int32_t ImTopItem15Label(int32_t backgroundMode) { return kItem15Label + backgroundMode; }

void BuildImTopPaneTables() {
    // The fill comes first, since it would overwrite the real panes set below with the no-op pane.
    for (auto* table : {&g_menuPanes, &g_systemPanes, &g_factoryPanes, &g_emptyPanes}) {
        FillPaneTable(*table, static_cast<int32_t>(table->size()), 1);
    }
    // The index is the pane number within the window, so moving an entry here moves it to another
    // pane.
    g_menuPanes[1] = HeaderPane;
    g_menuPanes[2] = EmblemPane;
    g_menuPanes[3] = MarkerPane;
    g_systemPanes[2] = SystemPane;
    g_factoryPanes[3] = FactoryPane;
}

PaneTable ImTopMenuPanes() { return g_menuPanes; }
PaneTable ImTopSystemPanes() { return g_systemPanes; }
PaneTable ImTopFactoryPanes() { return g_factoryPanes; }
PaneTable ImTopEmptyPanes() { return g_emptyPanes; }
