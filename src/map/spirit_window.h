// The spirit command window (task kind 23) of the map phase: the crew pilots of one squad's unit with their learned
// spirit commands, SP and planned SP, and the commands other pilots could cast on the unit (the others list). The
// player marks self-targeting commands into a plan executed in one go, confirms one command, or picks a caster for
// an others-list command. Every entry, mark and cast lives in the map window list cache (map/spirits); the window
// keeps only its cursor.
#pragma once
#include <cstdint>

#include "map/command_targets.h"
#include "ui/ui_task.h"

struct MapTargetDefinition;

inline constexpr int kSpiritWindowTask = 23;

// Layout modes.
inline constexpr int32_t kSpiritLayoutSingle = 0;
inline constexpr int32_t kSpiritLayoutCrewGrid = 1;
inline constexpr int32_t kSpiritLayoutOthersCaster = 2;
// State bits of the spirit windows beyond input and drawing.
inline constexpr uint16_t kSpiritKeepSlide = 0x100;
inline constexpr uint16_t kSpiritDrawOnce = 0x200;

class KZT_UIT_Com_Spirit : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int unused) override;
    // (1, 1): clearing bit 2 restarts the slide-in unless bit 0x100 says to keep it; (0, 26) resets the cache for
    // the window's squad.
    int OnMessage(int message, int operation, void* value) override;

    // One frame of input of a layout; 1 ends the window.
    static int InputSingle(KZT_UIT_Com_Spirit* window);
    static int InputCrewGrid(KZT_UIT_Com_Spirit* window);
    static int InputOthersCaster(KZT_UIT_Com_Spirit* window);
    // The entry under the cursor: every mark, the command itself, or the target selection.
    static void Confirm(KZT_UIT_Com_Spirit* window);
    // The casters of the others-list code under the cursor, in the unit search's result list.
    static void OpenOthersList(KZT_UIT_Com_Spirit* window);
    // The map target selection (kind 13) for cast 0, over this window.
    static void OpenTargetSelect(KZT_UIT_Com_Spirit* window, const MapTargetDefinition* definition, bool markFlag);

    // Whether the others list can be entered: no mark and at least one code.
    static bool OthersAvailable();

    int32_t crewPage = 0;
    int32_t layoutMode = kSpiritLayoutSingle;
    float rowPitch = 17.0f;
    int32_t focusArea = 0;  // 0 the pilot's command list, 1 the others list
    int32_t unitIndex = 0;
    int32_t row = 0;
    float smallCell[2] = {};
    float largeCell[2] = {};
    CoordinatorListMng casters;
    KZT_TagCoordSet targetLink;
    int32_t contextFlags = 0;
};

// The question whether to clear every mark (task kind 40) over a spirit window or its target selection; `yes`
// runs on its yes. Nothing more when the dialog cannot open.
void OpenMarkClearDialog(KZT_UITask* window, int (*yes)(KZT_UITask* dialog));
// Yes over the spirit window: the marks disappear and the window closes.
int OnSpiritWindowClearConfirmed(KZT_UITask* dialog);
// The grid cell (column, row) of crew pilot n in the crew-grid layout: rows of four.
struct SpiritCrewCell {
    int32_t column;
    int32_t row;
};
constexpr SpiritCrewCell SpiritCrewGridCell(int32_t n) { return {n % 4, n / 4}; }
