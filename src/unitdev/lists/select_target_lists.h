// The map's target list windows: a command that offers its candidates as a list opens kind 49 over squads (each
// shown by its first unit) or kind 50 over units, both on the layout "KZFK_List_TaishouDcom_UNIT". Each shows its
// own copy of the candidates, so sorting and closing never touch the command's list; Ok hands the entry at the
// cursor to the opener's callback; closing keeps the map view shown and empties the window's own list.
#pragma once
#include "map/targets/target_list_request.h"
#include "ui/providers/list_window.h"

// The definitions of the two layouts: squad targets and unit targets.
inline constexpr int32_t kTargetSquadListDefinition = 17;
inline constexpr int32_t kTargetUnitListDefinition = 18;

class KZT_UIT_SelectTargetList : public KZT_UIT_SF_ListWindow {
public:
    // `parameters` is a SelectTargetListParams (null: an empty list).
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    void Close(int unused) override;

    const char* title = nullptr;
    TargetListCallback onChoose = nullptr;

protected:
    explicit KZT_UIT_SelectTargetList(bool squads) : squadList_(squads) {}

private:
    static int Choose(KZT_UIT_SF_ListWindow* window, void* parameter);
    bool squadList_;
};

class KZT_UIT_SelectTargetList_Tag : public KZT_UIT_SelectTargetList {
public:
    KZT_UIT_SelectTargetList_Tag() : KZT_UIT_SelectTargetList(true) {}
};

class KZT_UIT_SelectTargetList_Unit : public KZT_UIT_SelectTargetList {
public:
    KZT_UIT_SelectTargetList_Unit() : KZT_UIT_SelectTargetList(false) {}
};

// The title of a target list window (null for any other list window).
const char* GetTargetListTitle(const KZT_UIT_SF_ListWindow* window);
