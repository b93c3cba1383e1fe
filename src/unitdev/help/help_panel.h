// The weapon list's help panel: "Help" opens a data page that explains the requirements and the special effects of
// the listed weapons (or, for a singing pilot, the song layout), and "Ok" on it shows the key help of the screen.
// One panel state and one help record for the process; the weapon list drives them. Main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "draw2d/skin/skin.h"

// Panel states.
inline constexpr int32_t kHelpPanelClosed = 0;
inline constexpr int32_t kHelpPanelDataPage = 1;
inline constexpr int32_t kHelpPanelKeyHelp = 2;

// The help kind of the weapon data help.
inline constexpr int32_t kWeaponDataHelp = 3;
// The help record of the requirement row.
inline constexpr int32_t kRequirementHelpRecord = 91;
inline constexpr int32_t kHelpRows = 6;
inline constexpr float kHelpRowHeight = 0.12222222f;

struct HelpPanelState {
    int32_t state = kHelpPanelClosed;
    int32_t kind = 0;              // of the last opening
    int32_t closedThisFrame = 0;   // set when the key help steps back to the data page
};

struct HelpPanelRecord {
    int32_t helpKind = 0;
    int32_t reserved = 0;
    int32_t page = 0;   // 0 requirements, 1 effects
    int32_t spare = 0;
    int32_t row = 0;    // 0..5
    int32_t songFlag = 0;
};

// The row tables the rows callback fills.
struct HelpPanelRows {
    std::array<int32_t, kHelpRows> page0{};   // help record ids
    std::array<uint8_t, kHelpRows> page1{};   // effect kinds
    std::array<float, kHelpRows> positions{}; // drawing positions of the rows
};

HelpPanelState& GetHelpPanelState();
HelpPanelRecord& GetHelpPanelRecord();
const HelpPanelRows& GetHelpPanelRows();

// Puts the panel into its closed state (the weapon list's Open).
void CloseHelpPanel();
// Closed: the data page with a fresh record of the kind (sound 18), 1. Data page: closed (sound 7). Key help: back
// to the data page (sound 7). The new state.
int32_t ToggleHelpPanel(int32_t kind);
// 1 when closed (nothing done), else 0. Data page: the key-help message of the key, sound 18, key help shown. Key
// help: closed, sound 7.
int32_t HelpPanelOk(const char* keyHelpKey);
// -1 when closed, else 0. Data page: closed, sound 7. Key help: back to the data page with the closed-this-frame
// marker, sound 7.
int32_t HelpPanelCancel();
// The data page's input and drawing, once a frame while it is shown; nothing unless the record's kind is the weapon
// data help. 0.
int32_t DrawHelpDataPage();

// The description text key of an effect kind 0..11 ("Com_Blank" outside).
const char* GetEffectHelpKey(int32_t kind);
