// The map windows' world for the unit command windows: the task system reset with the free cursor, the scripted
// services for the cues, and the queries the command window tests share.
#pragma once
#include <vector>

#include <string>

#include "app/flow/main_sequence_wiring.h"
#include "map/windows/map_window_world.h"
#include "support/scripted_services.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/task_manager.h"

namespace mapwindowtest {

class CommandWindowWorld : public MapWindowWorld {
protected:
    void SetUp() override {
        MapWindowWorld::SetUp();
        ResetUITasks();
        testsupport::InstallScriptedServices();
    }
    void TearDown() override {
        SetMainSequenceServices(DefaultMainSequenceServices());
        MapWindowWorld::TearDown();
    }

    // The cues played since the last call.
    static std::vector<int> Cues() {
        std::vector<int> cues;
        for (const auto& [bank, cue] : testsupport::Scripted().soundEffects) cues.push_back(cue);
        testsupport::Scripted().soundEffects.clear();
        return cues;
    }
    static KZT_UITask* Root() { return GetMapTaskMng().FindTaskByKind(kFreeCursorTask); }
    // The squad's command menu of the row (the unit command menu by default) over the free cursor.
    static KZT_UITask* CommandMenu(rask::mt::TagDun* tag, int32_t row = kFreeCursorMenuRow) {
        CommandMenuOpenParams menuParams{row, nullptr};
        KZT_TagCoordSet link;
        link.tag = tag;
        KZT_UITask* menu = OpenUITask(GetMapTaskMng(), kCommandMenuTask, &menuParams, &link);
        EXPECT_NE(menu, nullptr);
        if (menu != nullptr) menu->parent = Root();
        return menu;
    }
    // The list dialog of a definition for the squad, as the unit command menu opens it: its parent (the free cursor
    // unless another is given) suspended under it. Not yet stepped.
    static KZT_UIT_ListDialog* OpenSquadList(int32_t id, rask::mt::TagDun* tag, KZT_UITask* parent = nullptr) {
        ListDialogOpenParams params{id, tag, -1, 0};
        KZT_TagCoordSet link;
        link.tag = tag;
        auto* list = dynamic_cast<KZT_UIT_ListDialog*>(OpenUITask(GetMapTaskMng(), kListDialogTask, &params, &link));
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return nullptr;
        list->parent = parent != nullptr ? parent : Root();
        list->parent->AddStateFlags(kTaskSuspended);
        return list;
    }
    // "D" a disabled row, "." an enabled one, for each row of the list.
    static std::string DisabledRows(const KZT_UIT_ListDialog& list) {
        std::string rows;
        for (int32_t i = 0; i < list.itemCount; ++i) rows += (list.itemFlags[i] & kListItemDisabled) != 0 ? 'D' : '.';
        return rows;
    }
    static bool Listed(const KZT_UITask* task) { return GetMapTaskMng().IsListed(task); }
};

}  // namespace mapwindowtest
