// Two small settings windows: the quick commands (kind 34), which choose the command the map's two quick buttons run
// (one for the map, one for a unit), and the screen size (kind 45), the screen-size step 1..10.
#pragma once
#include "ui/dialogs/list_dialogs.h"

#include <cstdint>

inline constexpr int32_t kQuickMapChoices = 5;
inline constexpr int32_t kQuickUnitChoices = 4;
inline constexpr int32_t kScreenSizeSteps = 10;

// The description key of a choice of list 0 (map) or 1 (unit); null outside.
const char* GetQuickCommandKey(int32_t list, int32_t choice);

class KZT_UIT_SystemWindow_Quick : public KZT_UIT_MultiLineSelectDlg {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int argument) override;
    // Stores 4 - map choice and 3 - unit choice.
    void Close(int argument) override;

    int32_t& CurrentList() { return Cursor(); }

    int32_t choices[2] = {};
    int32_t choicesAtOpen[2] = {};
};

class KZT_UIT_SystemWindow_ScreenSize : public KZT_UIT_MultiLineSelectDlg {
public:
    // `parameters` points at the 32-bit mode word (null reads 0): non-zero uses layout A, else B.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int argument) override;
    void Close(int) override {}

    int32_t mode = 0;
    int32_t index = 0;
    int32_t indexAtOpen = 0;
};

int HandleQuickCommandInput(KZT_UIT_SystemWindow_Quick& window);
int HandleScreenSizeInput(KZT_UIT_SystemWindow_ScreenSize& window);

// The static screen-size window the boot opens without parameters and steps until it reports non-zero.
KZT_UIT_SystemWindow_ScreenSize& GetBootScreenSizeWindow();
