// The small windows of the battle preparation: the action menu of a side's member (kind 16), the weapon selection
// (kind 10, also the unit command "Attack"), the support selection (kind 15) and the formation selection (kind 11).
// Each suspends its owner while it runs and resumes it with 3 when it ends; every choice is a request to the
// preparation state.
#pragma once
#include <array>
#include <cstdint>

#include "battle/prep/battle_action_menus.h"
#include "ui/providers/battle_prepare_window.h"
#include "battle/prep/battle_weapon_select.h"
#include "ui/providers/select_map_target.h"
#include "ui/ui_task.h"

inline constexpr int kActionMenuTask = 16;
inline constexpr int kAssistSelectTask = 15;
inline constexpr int kFormationSelectTask = 11;
// Messages between the windows (message 0): the weapon chosen (value the slot), the weapon selection cancelled.
inline constexpr int kWeaponChosenMessage = 23;
inline constexpr int kWeaponCancelledMessage = 24;

class KZT_UIT_BP_ActionMenu : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}
    // (0, 23) with a weapon slot: the menu is done and applies the weapon for its member.
    int OnMessage(int message, int operation, void* value) override;

    bool IsItemEnabled(int32_t item) const;
    // The item under a point of the 1920 x 1080 frame; -1 for none.
    int32_t ItemAt(float x, float y) const;

    ActionMenuOpenRecord record;
    int32_t cursor = 0;
    float itemPitch = 0;

private:
    int Decide();
    void Draw();
};

class KZT_UIT_BattleWeaponSelect : public KZT_UITask {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}
    // Resumed: the weapon list is set up again on the chosen slot.
    int OnMessage(int message, int operation, void* value) override;

    // The list style of a mode (1, 5, 3, 4, 6, 7 for modes 0 to 5).
    static int32_t ListStyle(int32_t mode);

    BattleWeaponSelectParams record;
    std::array<int32_t, 21> slots{};
    int32_t slotCount = 0;
    bool showAll = false;
    // The attack targeting's parameter block (modes 0 and 5).
    MapTargetAttackParams targetBlock;

private:
    void SetUpList(int32_t startSlot);
};

class KZT_UIT_AssistSelect : public KZT_UITask_Wnd {
public:
    // The parameter is the battle preparation window.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    // The owner's button cursor back to 0.
    void Close(int unused) override;

    // The row under a point of the 1920 x 1080 frame; -1 for none.
    int32_t RowAt(float x, float y) const;
    // Row tops: row 0 (no support), then the candidates of the attacker's or the defender's list.
    static float RowTop(bool attackerList, int32_t row);

    KZT_UIT_BattlePrepare* owner = nullptr;
    bool attackerList = false;
    int32_t row = 0;
    int32_t rowCount = 1;
    int32_t rememberedSupport = -1;
    int32_t supportWeaponSlot = -1;

private:
    int Decide();
    void Draw();
};

// The formation selection's open record: the preparation window's record and one more value.
struct FormationSelectParams {
    BattlePrepareParams prepare;
    uint64_t extra = 0;
};

class KZT_UIT_BattleFormationSelect : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}
    // Resumed: the camera goes to the linked squad unless it stands on the cursor cell.
    int OnMessage(int message, int operation, void* value) override;

    FormationSelectParams record;
    int32_t choice = 0;
    float rowPitch = 0;
};

// The support list layouts' callback 1: one row a list row at its row top, unselected rows at alpha 128. The
// callback's part holds the no-support row (image sub-part 0) and the candidate row template (image sub-part 1):
// attacker list texts 0 robot, 1 weapon, 2 ammunition label; numbers 0 hit rate, 1 shots left, 2 EN cost, 3 EN,
// 4 power; image sub-part 0 weapon kind icon; programs 0 panel flags, 1 the pilot's support-attack pair {attacks
// left, skill level}. Defender list: text 0 robot, image sub-parts 0 to 2 the defence marks, number 0 the first
// combat stat, program 0 the pilot's support-defence pair {defences left, skill level}.
void AssistListRowsPane(SkinRecord record, DrawParam* param);
inline constexpr SkinCallback kAssistPanes[] = {nullptr, AssistListRowsPane};

// The formation layout's callback 1: the cursor image, moved down by the choice x the row pitch.
void FormationCursorPane(SkinRecord record, DrawParam* param);
inline constexpr SkinCallback kFormationPanes[] = {nullptr, FormationCursorPane};

// The support rows of a list: row 0 and one a candidate, at most 6 for the attacker's list and 5 for the defender's.
int32_t AssistRowCount(bool attackerList, int32_t candidates);
