// The map target selection window (task kind 12) as other windows read it: the units it offers and the command it
// goes on with once a unit or its squads are chosen.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "ui/ui_task.h"

#include <cstdint>

class KZT_UITask;

inline constexpr int kSelectMapTargetTask = 12;
inline constexpr int kSelectMapTagTask = 13;

// The first int of the window's selection record (2: choosing a squad on the map).
int32_t GetSelectMapTargetMode(const KZT_UITask* window);

class KZT_UIT_SelectMapTarget : public KZT_UITask_Wnd {
public:
    // The candidate at the stored index of the window's candidate list; null for no window or list, or an index
    // out of range.
    static vela::mt::Coordinator* GetSelectedCandidate(const KZT_UITask* task);
    // The squads the window has chosen on the map (never null).
    static TagListMng* GetSelectedTags(KZT_UITask* task);

    // The window's command goes on with the chosen unit, or with its chosen squads; false when it has nothing to
    // go on with.
    virtual bool ContinueWithUnit(vela::mt::Coordinator* unit);
    virtual bool ContinueWithTags(TagListMng* tags);

    CoordinatorListMng* candidates = nullptr;
    int32_t candidateIndex = 0;
    TagListMng selectedTags;
};
