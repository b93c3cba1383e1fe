// The battle preparation window (task kind 14): its open record, and the window as the map sequence opens it for a
// computer's attack and runs its manager.
#pragma once
#include <array>
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "data/windows/weapon_evaluation.h"
#include "ui/ui_task.h"

namespace rask::mt {
class TagDun;
}

struct BattlePrepareParams {
    int32_t swapped = 0;  // the target's side ranks before the attacker's
    rask::mt::TagDun* attacker = nullptr;
    rask::mt::TagDun* target = nullptr;
    int32_t weaponSlot = -1;
    int32_t rowValue = 0;
    int32_t rowData = 0;
    int32_t easyDisplay = 0;  // 1: the simplified battle display
    int32_t planValue = 0;
    int32_t valueA = 0;           // the attack's two mode values, handed to the preparation state with the attacker
    int32_t valueB = 0;
    int32_t targetMember = 0;     // 2: the defender's member 1 is the attacked member; else member 0
    uint8_t keepResponse = 0;     // 0: the counter-weapon command first sets the defender's response to counter
    int32_t formationChoice = 0;  // carried by the formation selection
};

inline constexpr int kBattlePrepareTask = 14;

// Button kinds of the window's five positions.
enum BattlePrepareButton : int32_t {
    kPrepButtonEmpty = 0,
    kPrepButtonStart = 1,
    kPrepButtonScene = 2,
    kPrepButtonSupport = 3,
    kPrepButtonSpirit = 4,
    kPrepButtonResponse = 5,
};
inline constexpr int32_t kPrepButtonCount = 5;
inline constexpr int32_t kBattleStartFrames = 60;

// The window's commands (what the input of a frame asks for).
enum BattlePrepareCommand : int32_t {
    kPrepToggleSupport = 1,
    kPrepToggleScene = 2,
    kPrepPreviousButton = 5,
    kPrepNextButton = 6,
    kPrepCancel = 7,
    kPrepStart = 8,
    kPrepPress = 11,
    kPrepSpirit = 12,
    kPrepCounterWeapon = 13,
    kPrepHelp = 14,
    kPrepNextResponse = 15,
    kPrepPreviousResponse = 16,
    kPrepNextTarget = 17,
    kPrepLastTarget = 18,
    kPrepHover = 19,
    kPrepClick = 20,
};

// Messages the child windows send (message 0): recompute the forecast, back to the button bar, cursor to 0.
inline constexpr int kPrepRecomputeMessage = 9;
inline constexpr int kPrepButtonBarMessage = 21;
inline constexpr int kPrepCursorHomeMessage = 22;

struct ActionMenuDefinition;

// The battle preparation window: both sides of one attack with their forecasts and supports; the player's side
// adjusts the preparation state (response, counter weapon, support, battle scene), uses spirit commands, and starts
// the battle. Every value shown is read from the preparation state; every change is a request to it.
class KZT_UIT_BattlePrepare : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // 0 keeps the window, 1 ends it (cancelled), 2 ends it and every task of its manager (battle started).
    int Update(int unused) override;
    void Close(int unused) override;
    int OnMessage(int message, int operation, void* value) override;

    // The disabled buttons and the support count again (at open and after a spirit command).
    void Refresh();
    // Runs one command; the update result.
    int RunCommand(int32_t command);
    // The button position under a point of the 1920 x 1080 frame (enabled, not empty); -1 for none.
    int32_t ButtonAt(float x, float y) const;
    // The action menu for a member of a side (0 attacker, 1 defender): a refusal is reported, else the menu opens.
    void OpenActionMenu(int32_t side, int32_t row);
    bool PlayerAttacks() const { return playerSide == 0; }
    bool PlayerDefends() const { return playerSide == 1; }
    // Whether the defending squad's response is locked (map-state flag 0x400000).
    bool IsResponseLocked() const;
    int32_t ButtonKind(int32_t position) const;
    bool IsButtonEnabled(int32_t position) const;

    BattlePrepareParams params;
    // The six participants, three a side (side 0 the attacker): member 0, member 1 and the support unit.
    KZT_TagCoordSet participants[2][3];
    int32_t playerSide = -1;
    std::array<const char*, 4> refusalTexts{};
    int32_t rememberedSupport = -1;
    int32_t buttonCursor = 0;
    std::array<uint8_t, kPrepButtonCount> buttonDisabled{};
    const int32_t* buttonKinds = nullptr;
    int32_t supportCount = 0;
    std::array<WeaponEvaluationRow, kWeaponEvaluationRowCount> supportRows{};
    std::array<int32_t, 2> sideGroups{};
    int32_t countdown = 0;
    bool armed = false;
    float buttonLeft = 0, buttonWidth = 0, buttonHeight = 0;
    std::array<float, kPrepButtonCount> buttonTops{};
    TagListMng mapViewSquads;
    bool forComputerAttack = false;
    const ActionMenuDefinition* menuDefinition = nullptr;

private:
    int32_t ReadCommand();
    void MeasureButtons();
    int StartBattle();
    void MoveCursor(int32_t step);
    int Cancel();
    void OpenMapView();
    void ArmStart();
    int PressButton();
    void OpenSpiritWindow();
    void CounterWeapon();
    void QuickStepResponse(int32_t step);
    void StepTargetMember(bool next);
    void Draw();
};

// The participant slots as the result readers know them (piece 8's BattlePrepareRecord): slot [side][n].
using BattlePrepareRecord = KZT_TagCoordSet[2][3];

// The open window of a manager, or null.
KZT_UIT_BattlePrepare* FindBattlePrepareWindow();

// Opens the window for a computer's attack on the battle-preparation manager: the live state is reset and filled
// with the attacker, its weapon and the defender; "Cancel" then never ends the window.
void OpenBattlePrepareForAttack(const BattlePrepareParams& params);
// Runs the battle-preparation manager one frame; 1 when the window started the battle (its update returned 2).
int32_t UpdateBattlePrepareWindows();
// Closes every task of the battle-preparation manager.
void CloseGlobalWindowList();
// The attacker and defender squads of the battle the window started.
void GetBattlePair(rask::mt::TagDun*& attacker, rask::mt::TagDun*& defender);
// After a spirit command took effect: the supports re-applied, then Refresh of the open window.
void RefreshBattlePrepareAfterSpirit(KZT_UITask* window);
// The header's state icon of a side's squad: 1 without squad; 3 on space terrain; 2 in the water and 1 elsewhere
// while the squad's action byte is set; else 3 when the current side's sky is space; else 0.
int32_t BattlePrepareStateIcon(const rask::mt::TagDun* squad);
// The background row after the window's first background row: 4 x the left side's side group + the right side's.
int32_t BattlePrepareBackgroundRow(const KZT_UIT_BattlePrepare& window);
// Forgets the battle pair (tests and soft reset).
void ResetBattlePair();

