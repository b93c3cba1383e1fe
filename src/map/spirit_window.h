// The spirit command window (task kind 23) of the map phase.
#pragma once
#include "map/command_targets.h"
#include "ui/ui_task.h"

class KZT_UIT_Com_Spirit : public KZT_UITask_Wnd {
public:
    // `parameters` points at a SpiritWindowParams (or is null).
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}

    SpiritWindowParams params;
};

inline constexpr int kSpiritWindowTask = 23;
