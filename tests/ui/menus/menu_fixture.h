// The command menus' fixture: the dialogs' fixture (scripted input, sound cues, task managers) with the menus'
// stand-ins reset, a menu opened in the fixture's manager and a small kind table of scripted items.
#pragma once
#include "data/records/data_model_state.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "intermission/topmenu/top_scene.h"
#include "map/map_phase_context.h"
#include "rules/squads/squad_phases.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/menus/command_menu.h"

#include <deque>
#include <string>
#include <vector>

namespace menutest {

// The items a scripted handler ran, by item number, and the result it gives.
inline std::vector<int>& HandlerCalls() {
    static std::vector<int> calls;
    return calls;
}
inline int32_t& HandlerResult() {
    static int32_t result = 0;
    return result;
}
inline int32_t RecordingHandler(KZT_CommandMenuMng*, int32_t item, void*) {
    HandlerCalls().push_back(item);
    return HandlerResult();
}

// Three items, each handler told its own number; item 2 is silent.
inline std::array<CommandMenuItem, 3> g_threeItems = {{
    {"T0", 0, RecordingHandler, 0},
    {"T1", 1, RecordingHandler, 1},
    {"T2", 2, RecordingHandler, 2, nullptr, 0, 0, 0, nullptr, 1},
}};
// A toggle item first, then a plain one.
inline int32_t g_toggleTarget = -1;
inline std::array<CommandMenuItem, 2> g_toggleItems = {{
    {"TOGGLE", 0, RecordingHandler, 0, nullptr, 0, 0, 1, &g_toggleTarget},
    {"PLAIN", 1, RecordingHandler, 1},
}};

// Squads in play for the party counts: counts[g] squads on a side of side group g (sides 0, 12, 4 and 8), then
// `actionable` squads of side 0 with an action left. Taken out of play again by Clear or the destructor.
class InPlaySquads {
public:
    ~InPlaySquads() { Clear(); }
    void Set(const int32_t (&counts)[4], int32_t actionable = 0) {
        Clear();
        constexpr uint8_t kGroupSides[4] = {0, 12, 4, 8};
        for (int group = 0; group < 4; ++group) {
            for (int32_t i = 0; i < counts[group]; ++i) Add(kGroupSides[group], 0);
        }
        for (int32_t i = 0; i < actionable; ++i) Add(0, 0x08);
    }
    void Clear() {
        rask::mt::InPlayTagList().Clear();
        tags_.clear();
    }

private:
    void Add(uint8_t side, uint32_t flags) {
        rask::mt::TagDun& tag = tags_.emplace_back();
        tag.State().side = side;
        tag.State().stateFlags = flags;
        ASSERT_TRUE(rask::mt::InPlayTagList().Append(&tag));
    }
    std::deque<rask::mt::TagDun> tags_;
};

class MenuFixture : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The squad lists in play are built on the unit-list node pool: a fresh pool for every test.
        rask::mt::ResetGlobalTagListsKeepingNodes();
        InitUnitListNodePool();
        GetDataModelState().gameStateFlags &= ~kCommand18Used;
        ResetMapPhaseContext();
        ResetImTopScene();
        HandlerCalls().clear();
        HandlerResult() = 0;
        GetMapTaskMng().targetMenuLock = 0;
        for (auto& kind : testKinds) kind = {"NO_LAYOUT", g_threeItems.data(), 3, nullptr, nullptr};
    }
    void TearDown() override {
        ResetImTopScene();
        GetMapTaskMng().targetMenuLock = 0;
        DialogFixture::TearDown();
    }

    KZT_CommandMenuMng* OpenMenu(int32_t row, KZT_UITask* parent = nullptr, const KZT_TagCoordSet* link = nullptr) {
        CommandMenuOpenParams params{row, nullptr};
        auto* menu = static_cast<KZT_CommandMenuMng*>(OpenUITask(manager, kCommandMenuTask, &params, link));
        if (menu != nullptr) menu->parent = parent;
        return menu;
    }
    // A menu on the test kind table (every row the three scripted items), masks as given; the open delay is over.
    KZT_CommandMenuMng* OpenTestMenu(int32_t row, uint64_t selectable, uint64_t greyed = 0,
                                     KZT_UITask* parent = nullptr) {
        KZT_CommandMenuMng* menu = OpenMenu(row, parent);
        if (menu == nullptr) return nullptr;
        menu->kinds = testKinds.data();
        menu->selectable = selectable;
        menu->greyed = greyed;
        LayoutCommandMenu(menu);
        menu->openDelay = 0;
        return menu;
    }
    // The tasks of a kind in the fixture's manager, in order.
    std::vector<KZT_UITask*> TasksOfKind(int kind) const {
        std::vector<KZT_UITask*> tasks;
        for (ListNode* node = manager.list.head.next; node != nullptr && node != &manager.list.tail; node = node->next) {
            KZT_UITask* task = GetListedTask(node);
            if (task != nullptr && task->kind == kind) tasks.push_back(task);
        }
        return tasks;
    }
    // One update of the menu, then the frame's input is gone.
    int Frame(KZT_CommandMenuMng* menu) {
        const int result = menu->Update(0);
        ClearInput();
        return result;
    }

    std::array<CommandMenuKind, 9> testKinds{};
};

}  // namespace menutest
