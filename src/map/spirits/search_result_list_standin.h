// The unit search's result list (task kind 28) and its spirit list lookup, as the spirit window's others list uses
// them. Stand-in until the unit search lands (search_result_list_standin.cpp).
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "ui/ui_task.h"

struct SearchResultListParams {
    const char* layoutKey = nullptr;
    int32_t layoutValue = 0;
    CoordinatorListMng* units = nullptr;
};

class KZT_UIT_SearchResultList : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}
    void SetSearchKind(int32_t kind) { searchKind = kind; }

    SearchResultListParams params;
    int32_t searchKind = 0;
    const char* keyHelpKey = nullptr;
    int32_t spiritIndex = -1;
    vela::mt::Coordinator* targetUnit = nullptr;
    int32_t cursor = 0;
    int32_t listMode = 0;
};

// The position of a code in the unit search's spirit list `row`; -1 when absent.
int32_t GetSearchSpiritIndex(int32_t row, int32_t code);
