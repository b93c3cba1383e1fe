// The crystal customisation scene's states and input; see crystal_scene.h. Panes in crystal_panes.cpp.
#include "base/design_screen.h"
#include "unitdev/training/crystal_scene.h"

#include <array>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "data/providers/im_resources.h"
#include "ui/key_help.h"
#include "unitdev/progress/production_unlocks.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"

namespace {

// Runs the crystal scene as a set of five windows over one effect backdrop. Setup begins the
// backdrop and opens the crystal window; the per-frame step then waits for the backdrop, fades in
// and runs the current window. Choosing an option opens a question, and a yes records the option,
// takes its chips and moves the backdrop on. Two wait windows then hold the player until the
// backdrop is steady and a pending production notice is finished. Cursor, answer, input lock and
// asked-about option live in one static state shared with the panes and the options list, so setup
// must run before stepping.
constexpr int kCrystalSePurchase = 54;
constexpr int32_t kCrystalTierSize = 3;
constexpr uint32_t kCrystalClickBit = 1u;

// Rows are found by the kCrystal...Window indices, so their order must match those constants. The
// last two have no panes and differ only in the callback that does the waiting.
std::array<SceneWindowDef, kCrystalWindowCount> g_crystalRows = {{
    {"KZFK_Z_Crystal", kCrystalPanes, CrystalInput},
    {"KZFK_DL_Hanyo_Q_ZCx3", kCrystalQuestionPanes, CrystalQuestionInput},
    {"KZFK_DL_Hanyo_Q_ZCx4", kCrystalQuestionPanes, CrystalQuestionInput},
    {"KZFK_DL_Hanyo_Report", nullptr, CrystalPurchaseWait},
    {"KZFK_DL_Hanyo_Report", nullptr, CrystalNoticeWait},
}};

CrystalSceneState g_crystal;
SceneWindowSet g_crystalWindows;

SceneWindowSet& CrystalSet() {
    // The local static runs Init once, on first access, whichever function asks for the window set
    // first.
    static const bool bound = [] {
        g_crystalWindows.Init(g_crystalRows.data(), kCrystalWindowCount, -1);
        return true;
    }();
    (void)bound;
    return g_crystalWindows;
}

InputManager& CrystalKeys() { return GetInputManager(); }
int32_t& CrystalCursor() { return g_crystal.cursor.Position(); }
bool CrystalPointerOn() { return GetMouseState().enabled != 0; }
bool CrystalClicked() { return CrystalPointerOn() && (GetMouseState().buttonsClicked & kCrystalClickBit) != 0; }
bool CrystalMoved() { return CrystalPointerOn() && GetMouseState().moved != 0; }
float CrystalPointerX() { return DesignXToSkin(static_cast<float>(GetMouseState().posX)); }
float CrystalPointerY() { return DesignYToSkin(static_cast<float>(GetMouseState().posY)); }
bool CrystalInputIgnored() { return !EffectBackdrop::IsSteady() || g_crystal.inputLock > 0; }

// Up and Down move the cursor over the twelve positions with wrap-around.
bool StepCrystalCursor() {
    const bool up = CrystalKeys().IsRepeated(kActionUp);
    if (!up && !CrystalKeys().IsRepeated(kActionDown)) return false;
    // Up adds 11 instead of subtracting 1, which keeps the remainder from going negative: 0 goes
    // to 11, and Down takes 11 back to 0.
    CrystalCursor() = (CrystalCursor() + (up ? kCrystalPositions - 1 : 1)) % kCrystalPositions;
    PlaySe(kImSeMove);
    return true;
}

// The position under the pointer in a grid of boxes: x from left to right, y (in the given space) from d to d +
// height with d = rowStep (p mod 3) + tierStep (p / 3) + origin; -1 when none.
int32_t CrystalPositionAt(float left, float right, float y, float rowStep, float tierStep, float origin, float height) {
    const float x = CrystalPointerX();
    if (!(left < x && x < right)) return -1;
    for (int32_t p = 0; p < kCrystalPositions; ++p) {
        // With the crystal window's values, p = 4 gives 0.1 * 1 + 0.38 * 1 - 0.7 = -0.22, so its
        // box runs from -0.22 to -0.12. Edges are excluded.
        const float d = rowStep * static_cast<float>(p % kCrystalTierSize) +
                        tierStep * static_cast<float>(p / kCrystalTierSize) + origin;
        if (d < y && y < d + height) return p;
    }
    return -1;
}

void ChooseCrystal(int32_t p) {
    // One refusal sound covers a wrong tier, an option already obtained and too few chips.
    if (!CanChooseCrystalPosition(p)) {
        PlaySe(kImSeRefuse);
        return;
    }
    const int32_t option = p + 1;
    // Every question starts on yes, whatever was answered last time.
    g_crystal.yesNo = 0;
    g_crystal.purchased = option;
    PlaySe(kImSeConfirm);
    const int32_t tier = kTacOptions[option].tier;
    // The window opened here also decides how many lines PaneQuestionLines draws.
    CrystalSet().Open(CountTacTierMissing(tier) == 1 ? kCrystalQuestion3Window : kCrystalQuestion4Window);
}

// Hides both questions, so callers needn't know which one was open, then passes input to the given
// window.
void LeaveCrystalQuestion(int32_t next) {
    CrystalSet().Hide(kCrystalQuestion3Window);
    CrystalSet().Hide(kCrystalQuestion4Window);
    CrystalSet().SetCurrent(next);
}

// Relies on ChooseCrystal having checked price and tier before the question opened; neither is
// checked again here.
void PurchaseTacOption() {
    const int32_t option = g_crystal.purchased;
    PlaySe(kCrystalSePurchase);
    GetTacState().obtained[option] = 1;
    SubtractChips(GetTacOptionCost(option));
    // Read before SelectVariant, because a successful change moves the stage itself and reading it
    // afterwards would count one too many.
    const int32_t next = GetTacStage() + 1;
    // The stage follows every purchase: a refused backdrop change must not leave the tier buyable again.
    if (EffectBackdrop::SelectVariant(next) < 0 && next <= kTacTierMax) SetTacStage(GetTacState(), next);
    LeaveCrystalQuestion(kCrystalPurchaseWaitWindow);
}

}  // namespace

CrystalSceneState& GetCrystalSceneState() { return g_crystal; }
SceneWindowSet& GetCrystalWindows() { return CrystalSet(); }

// At stage 2 the search covers positions 3 to 5; if option 5 was taken there, the cursor starts on
// 4. Position 0 is the fallback when nothing in the tier was obtained.
int32_t CrystalStartPosition(int32_t stage) {
    if (stage <= 0) return 0;
    const int32_t first = kCrystalTierSize * stage - kCrystalTierSize;
    for (int32_t step = 0; step < kCrystalTierSize; ++step) {
        const int32_t p = first + step;
        if (p < kCrystalPositions && !IsTacOptionOpen(p + 1)) return p;
    }
    return 0;
}

bool CanChooseCrystalPosition(int32_t p) {
    if (p < 0 || p >= kCrystalPositions) return false;
    const int32_t option = p + 1;
    // Position / 3 counts tiers from 0 and so equals the stage for the buyable tier: stage 1
    // allows positions 3 to 5. At stage 4 no position matches any more.
    return IsTacOptionOpen(option) && CanAffordTacOption(option) && p / kCrystalTierSize == GetTacStage();
}

const char* CrystalCursorTextKey(int32_t p) {
    const int32_t option = p + 1;
    if (IsTacOptionOpen(option) && p / kCrystalTierSize > GetTacStage() + 1) return "Com_Q5";
    return GetTacOptionTextKey(option);
}

int32_t SetupCrystalScene() {
    // Comes first so that a refusal returns with the cursor and windows untouched.
    if (EffectBackdrop::Begin() < 0) return -1;
    g_crystal.cursor.Reset();
    CrystalCursor() = CrystalStartPosition(GetTacStage());
    g_crystal.cursor.Waiting() = 0;
    g_crystal.inputLock = 0;
    g_crystal.yesNo = 0;
    // The window set is static and outlives a visit, so windows left open earlier must be hidden
    // first.
    CrystalSet().HideAll();
    CrystalSet().Open(kCrystalWindow);
    return 0;
}

int32_t StepCrystalScene() {
    if (!EffectBackdrop::IsReady()) {
        // Remembers that the scene had to wait, so the first ready frame starts the fade; if the
        // backdrop is ready at once, there is neither fade nor lock.
        g_crystal.cursor.Waiting() = 1;
        return 0;
    }
    if (g_crystal.cursor.Waiting() != 0) {
        g_crystal.cursor.Waiting() = 0;
        g_crystal.inputLock = kCrystalInputLockFrames;
        StartFadeFromBlack(kCrystalInputLockFrames);
    }
    EffectBackdrop::StartOrStep();
    const int32_t result = CrystalSet().Draw();
    // Counted down after the windows have run, so a lock of 6 blocks input for six full frames,
    // the length of the fade.
    if (g_crystal.inputLock > 0) --g_crystal.inputLock;
    return result;
}

int32_t CrystalInput() {
    if (CrystalInputIgnored()) return 0;
    if (CrystalKeys().IsTriggered(kActionOk)) {
        ChooseCrystal(CrystalCursor());
        return 0;
    }
    // Leaving also needs the sound manager to report BGM play as idle; otherwise the press is not
    // consumed and the checks below still run.
    if (CrystalKeys().IsTriggered(kActionCancel) && GetSoundManager().IsBgmPlayIdle() != 0) {
        PlaySe(kImSeCancel);
        return -1;
    }
    if (CrystalKeys().IsTriggered(kActionHelp)) {
        OpenHelpMessage("KHKW_PRODUCTLIST");
        return 0;
    }
    // A key step ends the frame's input, so a pointer over another box can't pull the cursor back
    // at once.
    if (StepCrystalCursor()) return 0;
    // Three rows of 0.1 fill 0.3 of each 0.38 tier step; the pointer hits nothing in the gaps
    // between tiers.
    const int32_t p = CrystalPositionAt(1.4f, 2.0f, CrystalPointerY() - 1.0f, 0.1f, 0.38f, -0.7f, 0.1f);
    if (p < 0 || !CrystalPointerOn()) return 0;
    if (CrystalClicked()) {
        CrystalCursor() = p;
        ChooseCrystal(p);
    } else if (CrystalMoved() && p != CrystalCursor()) {
        // Hovering needs actual pointer movement, so a resting mouse leaves a cursor moved by keys
        // alone.
        CrystalCursor() = p;
        PlaySe(kImSeMove);
    }
    return 0;
}

int32_t CrystalQuestionInput() {
    if (CrystalKeys().IsRepeated(kActionLeft) || CrystalKeys().IsRepeated(kActionRight)) {
        // Left and Right both flip between 0 and 1, so the choice wraps at either end.
        g_crystal.yesNo = 1 - g_crystal.yesNo;
        PlaySe(kImSeMove);
        return 0;
    }
    if (CrystalKeys().IsTriggered(kActionCancel)) {
        PlaySe(kImSeCancel);
        LeaveCrystalQuestion(kCrystalWindow);
        return 0;
    }
    if (CrystalKeys().IsTriggered(kActionOk)) {
        if (g_crystal.yesNo == 0) {
            PurchaseTacOption();
        } else {
            PlaySe(kImSeConfirm);
            LeaveCrystalQuestion(kCrystalWindow);
        }
        return 0;
    }
    if (!CrystalPointerOn()) return 0;
    const float x = CrystalPointerX();
    const float y = CrystalPointerY();
    if (!(1.25f < y && y < 1.34f)) return 0;
    // The gap from 0.98 to 1.02 between the buttons belongs to neither: x = 0.9 is yes, x = 1.1 is
    // no and x = 1.0 gives -1.
    const int32_t button = 0.81f < x && x < 0.98f ? 0 : 1.02f < x && x < 1.19f ? 1 : -1;
    if (button < 0) return 0;
    // A click answers at once with the button under the pointer, whichever answer was highlighted
    // before.
    if (CrystalClicked()) {
        g_crystal.yesNo = button;
        if (button == 0) {
            PurchaseTacOption();
        } else {
            PlaySe(kImSeConfirm);
            LeaveCrystalQuestion(kCrystalWindow);
        }
    } else if (CrystalMoved() && button != g_crystal.yesNo) {
        g_crystal.yesNo = button;
        PlaySe(kImSeMove);
    }
    return 0;
}

int32_t CrystalPurchaseWait() {
    if (!EffectBackdrop::IsSteady()) return 0;
    // Sent before the pending check, so that a notice raised by the stage change is picked up in
    // the same frame.
    NotifyTacStageChanged();
    CrystalSet().SetCurrent(IsProductionNoticePending() ? kCrystalNoticeWaitWindow : kCrystalWindow);
    return 0;
}

int32_t CrystalNoticeWait() {
    // Steps the notice each frame until it returns a negative value, then gives input back to the
    // crystal window.
    if (StepProductionUnlockNotice() < 0) CrystalSet().SetCurrent(kCrystalWindow);
    return 0;
}

int32_t TacOptionsListInput() {
    if (CrystalInputIgnored()) return 0;
    if (StepCrystalCursor()) return 0;
    if (CrystalKeys().IsTriggered(kActionHelp)) {
        OpenHelpMessage("KHKW_PRODUCTLIST_2");
        return 0;
    }
    if (CrystalKeys().IsTriggered(kActionCancel)) {
        if (EffectBackdrop::IsReady()) {
            PlaySe(kImSeCancel);
            return -1;
        }
        PlaySe(kImSeRefuse);
        return 0;
    }
    const int32_t wheel = CrystalPointerOn() ? GetMouseState().wheel : 0;
    // Both actions and either wheel direction do the same thing here, as the list has just one
    // place to hand input back to.
    if (CrystalKeys().IsTriggered(kActionPrevious) || CrystalKeys().IsTriggered(kActionNext) || wheel != 0) {
        PlaySe(kImSeMove);
        return kTacOptionsListBack;
    }
    // From here on the pointer can only move the shared cursor; clicks do nothing because the list
    // is read-only.
    if (!CrystalMoved()) return 0;
    const int32_t p = CrystalPositionAt(1.41f, 1.83f, CrystalPointerY() - 1.0f, 0.075f, 0.27f, -0.67f, 0.075f);
    if (p >= 0 && p != CrystalCursor()) {
        CrystalCursor() = p;
        PlaySe(kImSeMove);
    }
    return 0;
}
