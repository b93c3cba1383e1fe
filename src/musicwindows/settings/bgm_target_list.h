// The BGM target list (UI task kind 32): the first screen of the BGM settings. On the list window it shows a
// reset-all row, the whole-team row (global slot 1) and one row per unit of the player's forces, each with the title
// it plays now. Ok opens the reset question, the chooser for the whole team (kind 51) or the unit's theme window
// (kind 53); Special1 puts a row back to its default; Special2 previews it; Previous and Next change the sort key,
// keeping the cursor on its unit. Leaving asks for the scene's own music and, after changes, shows a report that
// cannot close before that request was taken. Main thread only.
#pragma once
#include "music/slots/bgm_choice.h"
#include "ui/providers/list_window.h"

#include <cstdint>

inline constexpr int kBgmTargetListKind = 32;
inline constexpr int kUnitThemeWindowKind = 53;
inline constexpr int32_t kBgmTargetFixedRows = 2;  // the reset-all row and the whole-team row
inline constexpr int kBgmSettingsByteChangedOp = 28;
inline constexpr int kBgmShowUnitOp = 33;

// The open parameter word: bit 0 set in the intermission, clear under a map command menu.
inline constexpr int32_t kBgmOpenInIntermission = 1;

// The open parameters of the unit theme window: the list it steps through and the unit it shows first.
struct UnitThemeOpenParams {
    CoordinatorListMng* units = nullptr;
    vela::mt::Coordinator* unit = nullptr;
};

class KZT_UIT_BGMTargetList : public KZT_UIT_SF_ListWindow {
public:
    // `parameters` points at an int32 word (kBgmOpenInIntermission); null reads as the map.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int) override;
    int OnMessage(int message, int operation, void* value) override;

    static int HandleInput(KZT_UIT_SF_ListWindow* window, void* parameter);
    static int OnBgmChangedReportClosed(KZT_UITask* report);
    static int OnResetAllBgmConfirmed(KZT_UITask* dialog);
    void OpenTeamChoice();

    // The unit of a list row (rows 2 on); null for the fixed rows and past the list.
    vela::mt::Coordinator* UnitAtRow(int32_t row) const;
    bool InIntermission() const { return (flags & 1) != 0; }
    bool Closing() const { return (flags & 4) != 0; }

    uint8_t flags = 0;  // bit 0 intermission, bit 2 closing
    uint8_t changed = 0;
    int32_t soundIdle = 0;  // the changed report's close gate
    uint8_t rememberedSettingsByte = 0;
    BgmChoiceResult choice;

private:
    void ResetRow(int32_t row);
    void PreviewRow(int32_t row);
    void ChooseRow(int32_t row);
    void Leave();
    void ResortKeepingCursor();
    void NotifySettingsByte();
};

// The remembered sort key index and column block of the list, kept for the process.
struct BgmTargetListMemory {
    uint8_t sortKeyIndex = 0;
    uint8_t columnBlock = 0;
};
BgmTargetListMemory& GetBgmTargetListMemory();

// The BGM settings windows' classes into the task factory.
void RegisterBgmSettingsTaskClasses();
