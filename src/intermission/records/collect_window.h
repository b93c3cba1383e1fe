// The carrier's collection: the collect command opens this window (task kind 38) under the unit menu and the map
// squad selector under it. The window holds the squads the carrier can collect, which the selector offers, and the
// ones the player chose; when the selector confirms, every chosen squad goes aboard the carrier.
#pragma once
#include <cstdint>

#include "data/tag_lists.h"
#include "map/targets/target_commands.h"
#include "ui/ui_task.h"

inline constexpr int kCollectTask = 38;

class KZT_UIT_Collect : public KZT_UITask, public CollectTargetOwner {
public:
    // The link (the carrier) copied, both lists emptied, the carrier's collectable squads as candidates in tag
    // mode 1.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // 1 once the window is asked to close (the parent told with 3).
    int Update(int unused) override;
    // The chosen list emptied.
    void Close(int unused) override;

    TagListMng& ChosenCollectTags() override { return chosen; }
    // The selector's confirmation: the chosen squads aboard; refused when there was none.
    bool CheckCollect() override { return ApplyCollection() > 0; }
    // Every chosen squad recovered in the carrier and put aboard; the number of squads.
    int32_t ApplyCollection();

    TagListMng candidates;
    TagListMng chosen;
};

void RegisterCollectTaskClass();
