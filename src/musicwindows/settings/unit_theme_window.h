// The unit theme window (UI task kind 53): the BGM assignments of one unit, its robot's main theme and the BGM of
// each of its listed weapons, each with the title that would play. Ok opens the chooser (kind 51) for the row under
// the cursor, Special1 resets the row, Special2 previews it, Start offers to copy the row's setting to the unit's
// theme and to every weapon of every robot sharing its theme slot, Previous and Next step through the caller's unit
// list. Leaving reports op 12 after changes, then op 33 with the unit shown last. Main thread only.
#pragma once
#include "data/records/unit_objects.h"
#include "music/slots/bgm_choice.h"
#include "musicwindows/settings/bgm_target_list.h"
#include "ui/core/paged_list_cursor.h"
#include "ui/ui_task.h"

#include <cstdint>

inline constexpr int kUnitThemeRowsPerPage = 10;

// One weapon row: the weapon's number in the unit's table (-1 an empty row), its record and runtime record.
struct UnitThemeRow {
    int32_t weaponNumber = -1;
    const WeaponRecord* weapon = nullptr;
    const uint16_t* runtime = nullptr;
};

// Whether a unit's weapon (number 0..20) gets a row of the unit theme window: the weapon is usable now for an
// attack of the unit's own (ammunition, EN, Will, pilot skill, reserved pilot, not stunned) and, for a combination
// weapon, every member robot has a unit and this robot may start it.
bool IsWeaponListedForUnit(const vela::mt::Coordinator* unit, int32_t weaponNumber);

class KZT_UIT_RobotBGMSelect : public KZT_UITask_Wnd {
public:
    // `parameters` points at a UnitThemeOpenParams.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int) override;
    void Close(int) override {}
    int OnMessage(int message, int operation, void* value) override;

    void SetUnit(vela::mt::Coordinator* shown);
    void OpenChoice();
    void ApplyChoice();
    // Writes the setting of the row under the cursor into the unit's theme and the weapons of every robot sharing
    // its theme slot; true when anything was written.
    bool ApplyToSameRobots();
    static int OnApplyToSameRobotsConfirmed(KZT_UITask* dialog);

    // The weapon row behind a cursor index (1 on); null for the main row and past the rows.
    const UnitThemeRow* WeaponRowAt(int32_t index) const;

    float rowPitch = 0;
    int32_t rowCount = 0;
    uint8_t changed = 0;
    uint8_t secondChanged = 0;
    BgmChoiceResult choice;
    PagedListCursor cursor{};
    CoordinatorListMng* units = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    UnitThemeRow rows[kWeaponSlotCount];

private:
    void Preview();
    void ResetRow();
    void StepUnit(bool forward);
    void Leave();
};
