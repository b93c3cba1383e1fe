// The crystal customisation scene: TacP spent on the TAC options, four tiers of three decided in order. Position p
// (0..11) shows option p + 1; its tier is p / 3 + 1, and the tier that can be bought is the one after the last
// decided, p / 3 == the TAC stage. Buying an option decides its tier and moves the effect backdrop (and with it the
// TAC stage) to the next variant. The same tiers are shown read-only as the TAC options list of the product list.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"
#include "intermission/scenekit/cursor_base.h"
#include "intermission/scenekit/scene_window_set.h"

inline constexpr int32_t kCrystalPositions = 12;
inline constexpr int32_t kCrystalWindow = 0;
inline constexpr int32_t kCrystalQuestion3Window = 1;
inline constexpr int32_t kCrystalQuestion4Window = 2;
inline constexpr int32_t kCrystalPurchaseWaitWindow = 3;
inline constexpr int32_t kCrystalNoticeWaitWindow = 4;
inline constexpr int32_t kCrystalWindowCount = 5;
inline constexpr int32_t kCrystalInputLockFrames = 6;
// TacOptionsListInput: Previous, Next or the wheel hands the input back to the product list's first list.
inline constexpr int32_t kTacOptionsListBack = 1;

namespace pelk::scene::symbolcustomize {

// The scene's cursor object: state int 0 the cursor position, state int 1 the waiting flag.
class LocalInfo : public pelk::CursorBase {
public:
    ~LocalInfo() override = default;
    void Reset() override { CursorBase::Reset(); }
    int32_t& Position() { return state[0]; }
    int32_t& Waiting() { return state[1]; }
};

}  // namespace pelk::scene::symbolcustomize

struct CrystalSceneState {
    pelk::scene::symbolcustomize::LocalInfo cursor;
    int32_t yesNo = 0;  // 0 yes, 1 no
    int32_t inputLock = 0;
    int32_t purchased = 0;  // the option whose purchase the question asks about
};

CrystalSceneState& GetCrystalSceneState();
SceneWindowSet& GetCrystalWindows();

// -1 when the effect backdrop refuses to begin; else the cursor on the option taken in the last decided tier (0
// for stage 0), the crystal window open, 0.
int32_t SetupCrystalScene();
// One frame: 0 while the backdrop is not ready; else the current window's result (-1: the player left).
int32_t StepCrystalScene();

// The window callbacks (crystal, the two questions, the purchase and notice waits) and the TAC options list's
// input, which shares the cursor: 0 staying, -1 closing the product list, kTacOptionsListBack.
int32_t CrystalInput();
int32_t CrystalQuestionInput();
int32_t CrystalPurchaseWait();
int32_t CrystalNoticeWait();
int32_t TacOptionsListInput();

// The position the cursor of the setup takes for a stage.
int32_t CrystalStartPosition(int32_t stage);
// Position p can be chosen: its option is not obtained, the TacP covers it and its tier is the buyable one.
bool CanChooseCrystalPosition(int32_t p);
// The text key shown for the option under the cursor: its own, or "Com_Q5" while it is neither obtained nor within
// one tier above the buyable one.
const char* CrystalCursorTextKey(int32_t p);

// Pane tables: the crystal window, the question windows and the TAC options list.
extern const SkinCallback kCrystalPanes[11];
extern const SkinCallback kCrystalQuestionPanes[3];
extern const SkinCallback kTacOptionsListPanes[7];
