#include "app/flow/road_probe.h"

#include "app/boot/debug_trace.h"
#include "app/flow/road_probe_screens.h"
#include "base/main_sequence_state.h"
#include "data/progress_display.h"
#include "data/providers/command_menu_row.h"
#include "data/providers/script_engines.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "dialogue/engine/choice.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/name_replace.h"
#include "dialogue/source/ev_src_data_manager.h"
#include "dialogue/source/ev_src_type.h"
#include "intermission/nameentry/protagonist_entry.h"
#include "intermission/topmenu/top_scene.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/sequence/map_sequence.h"
#include "save/screens/map_save_dialog.h"
#include "save/screens/save_load_session.h"
#include "save/screens/slot_screens.h"
#include "ui/menus/command_menu.h"
#include "ui/prologue/prologue_manager.h"
#include "ui/providers/battle_prepare_window.h"
#include "ui/providers/select_map_target.h"
#include "ui/task_manager.h"
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/sortie_flow.h"

#include <string>
#include <string_view>

namespace {

// A text as one bracketed field: its brackets and line breaks would split the line.
std::string Bracketed(std::string_view text) {
    std::string out = "[";
    for (const char c : text) out += (c == '\n' || c == '\r' || c == '[' || c == ']') ? ' ' : c;
    return out + "]";
}

std::string Bracketed(const char* text) { return Bracketed(std::string_view(text != nullptr ? text : "")); }

void AppendEntry(std::string& line) {
    NameEntry::ProtagonistEntry* entry = NameEntry::GetProtagonistEntry();
    if (GetMainSequence() != kSeqProtagonistEntry || entry == nullptr) return;
    NameEntry::ProtagonistName& name = entry->name;
    line += " ENTRY " + std::to_string(NameEntry::GetEntryStage()) + " SELECT " +
            std::to_string(entry->select.cursor.x) + " ITEM " + std::to_string(name.cursor.y) + " INPUT " +
            std::to_string(name.input.state) + " TEXT [" + name.input.text.data() + "]";
    if (NameEntry::GetEntryStage() == 1) {
        const NameEntry::ProtagonistSlot& slot = name.Selected();
        line += " NAMES [" + slot.familyName + "|" + slot.givenName + "|" + slot.nickname + "]";
    }
}

// A talk's line as its window shows it: the name macros expanded ("$n" the protagonist's nickname).
std::string ShownText(const char* text) {
    const CNameReplace* names = CNameReplace::Instance();
    if (names == nullptr) return text;
    char shown[1024] = {};
    names->Apply(shown, sizeof shown, text);
    return shown;
}

// A stage's opening: its prologue's crawl, the talk's line and choice, the sortie preparation's window.
void AppendOpening(std::string& line) {
    if (const KZT_PrologueMng* prologue = GetPrologueManager()) {
        line += " PROLOGUE " + std::to_string(prologue->state);
        if (prologue->state >= kPrologueRunning && prologue->data.LineCount() > 0) {
            line += " CRAWL " + Bracketed(prologue->data.Text(0));
        }
    }
    if (CScriptEngine* engine = GetActiveScriptEngine(); engine != nullptr && engine->Source() != nullptr) {
        const EvSrcRecord* record = engine->Source()->Current();
        if (record != nullptr && record->text != nullptr) line += " TALK " + Bracketed(ShownText(record->text));
        // The choice state stays set up after its answer until the next choice: it is told only while the current
        // line is a choice.
        const ChoiceState& choice = GetChoiceState();
        if (record != nullptr && EvSrcIsChoice(EvSrcTypeOf(record)) && choice.optionCount > 0) {
            line += " CHOICE " + std::to_string(choice.optionCount) + " AT " + std::to_string(choice.cursor);
        }
    }
    if (GetSortieFlowContext() != nullptr) {
        line += " SORTIE " + std::to_string(GetSortieFlowCurrentTask()) + " MARKED " +
                std::to_string(CountSelectedSquads());
    }
}

// "[<pilot>/<robot>] HP <hp>/<max> EN <en>/<max>" of a squad's unit.
std::string UnitFields(const rask::mt::TagDun* squad) {
    const vela::mt::Coordinator* unit = squad != nullptr ? squad->Unit() : nullptr;
    if (unit == nullptr) return "[]";
    return Bracketed(std::string(GetUnitPilotName(unit)) + "/" + GetUnitRobotName(unit)) + " HP " + std::to_string(GetUnitHp(unit)) + "/" +
           std::to_string(GetUnitMaxHp(unit)) + " EN " + std::to_string(GetUnitEn(unit)) + "/" +
           std::to_string(GetUnitMaxEn(unit));
}

// The map's windows by kind in their list's order ('s' after a suspended one), and the newest command menu that
// takes input, with its shown items ('-' before a greyed one) and the cursor's item.
void AppendCommandMenu(std::string& line) {
    const KZT_UI_TaskMng& tasks = GetMapTaskMng();
    const KZT_CommandMenuMng* menu = nullptr;
    std::string windows;
    for (const ListNode* node = tasks.list.First(); node != nullptr && node != &tasks.list.tail; node = node->next) {
        const KZT_UITask* task = GetListedTask(node);
        if (task == nullptr) continue;
        windows += (windows.empty() ? "" : " ") + std::to_string(task->kind) + (task->IsSuspended() ? "s" : "");
        if (task->kind == kCommandMenuTask && !task->IsSuspended()) {
            menu = dynamic_cast<const KZT_CommandMenuMng*>(task);
        }
    }
    line += " WINDOWS " + Bracketed(windows);
    if (menu == nullptr || menu->menuRow < 0) return;
    std::string items;
    const CommandMenuKind& kind = menu->Kind();
    for (int32_t item = 0; item < kind.itemCount && item < 64; ++item) {
        if (!menu->IsShown(item)) continue;
        const char* text = KZT_CommandMenuMng::GetItemText(menu, item);
        items += std::string(items.empty() ? "" : "|") + (menu->IsGreyed(item) ? "-" : "") +
                 (text != nullptr ? text : "?");
    }
    const char* atCursor = KZT_CommandMenuMng::GetItemText(menu, KZT_CommandMenuMng::GetCursorItem(menu));
    line += " MENU " + std::to_string(menu->menuRow) + " ITEMS " + Bracketed(items) + " AT " + Bracketed(atCursor);
}

// The map: the sequence's state, the turn and acting side, the cursor's cell and the squad on it, the open command
// menu, the battle preparation's display kind and the button under its cursor, and the squads in play per side
// (player, others) with their cells.
void AppendMap(std::string& line) {
    if (GetMainSequence() != kSeqMapLoop) return;
    const MapSequenceContext& context = GetMapSequenceContext();
    line += " MAPSEQ " + std::to_string(context.state) + " TURN " + std::to_string(GetTurnNumberCapped()) +
            " SIDE " + std::to_string(context.actingSide);
    int32_t players = 0;
    int32_t others = 0;
    std::string playerCells;
    std::string otherCells;
    const rask::mt::TagDun* underCursor = nullptr;
    const MapCameraCtrl* camera = GetMapCamera();
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->Unit() == nullptr || tag->State().onMap == 0) continue;
        (tag->State().side == 0 ? players : others) += 1;
        std::string& cells = tag->State().side == 0 ? playerCells : otherCells;
        cells += (cells.empty() ? "" : " ") + std::to_string(tag->State().x) + "," + std::to_string(tag->State().y);
        if (camera != nullptr && tag->State().x == camera->cursorCellX && tag->State().y == camera->cursorCellY) {
            underCursor = tag;
        }
    }
    line += " SQUADS " + std::to_string(players) + "/" + std::to_string(others) + " CELLS " +
            Bracketed(playerCells + "|" + otherCells);
    if (camera != nullptr) {
        line += " CURSOR " + std::to_string(camera->cursorCellX) + "," + std::to_string(camera->cursorCellY);
        if (underCursor != nullptr) line += " UNIT " + UnitFields(underCursor);
    }
    AppendCommandMenu(line);
    if (const auto* select =
            dynamic_cast<const KZT_UIT_SelectMapTarget*>(GetMapTaskMng().FindTaskByKind(kSelectMapTargetTask));
        select != nullptr && select->parameters != nullptr && select->definition == &AttackTargetDefinition()) {
        line += " TARGETING " + std::to_string(static_cast<const MapTargetAttackParams*>(select->parameters)->weaponSlot);
    }
    if (const auto* prepare =
            dynamic_cast<const KZT_UIT_BattlePrepare*>(GetMapTaskMng().FindTaskByKind(kBattlePrepareTask))) {
        line += " PREPARE " + std::string(prepare->params.easyDisplay != 0 ? "EASY" : "ANIMATED") + " BUTTON " +
                std::to_string(prepare->ButtonKind(prepare->buttonCursor));
    }
}

// The lead of the player's force on the map, the first of the player's squads in play (the hero's squad while it
// stands): " LEAD " and its unit's fields.
void AppendLeadSquad(std::string& line) {
    if (GetMainSequence() != kSeqMapLoop) return;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->Unit() == nullptr || tag->State().onMap == 0 || tag->State().side != 0) continue;
        line += " LEAD " + UnitFields(tag);
        return;
    }
}

// Saving: the map-save dialog's state with its selector's cursor (0 save, 1 quit, 2 cancel) while its window is
// open; the save-and-load flow's state, the slot entry chosen (slot + 1) and whether its notice is up.
void AppendSave(std::string& line) {
    if (GetMainSequence() == kSeqMapLoop && GetMapTaskMng().FindTaskByKind(kQuickSaveTask) != nullptr) {
        line += " QSAVE " + std::to_string(GetMapSaveDialog().state) + " SEL " +
                std::to_string(GetSlotListState().selector);
    }
    if (const SaveLoadSession* session = GetSaveLoadSession()) {
        line += " SAVE " + std::to_string(session->state) + " SLOT " + std::to_string(session->chosen) +
                " NOTICE " + std::to_string(session->noticeShown ? 1 : 0);
    }
}

// The intermission's top scene: its phase (18 the menu), the menu cursor's item, the scenario it leads to and the
// help line of the item under the cursor.
void AppendTopScene(std::string& line) {
    if (GetMainSequence() != kSeqTopScene) return;
    const ImTopSceneState& top = ImTopScene::State();
    line += " TOP " + std::to_string(top.currentPhase) + " ITEM " + std::to_string(top.cursor.state[0]) +
            " SCENARIO " + Bracketed(top.scenarioId.data()) + " HELP " + Bracketed(top.help);
}

}  // namespace

void TraceRoadProbe(uint32_t frame) {
    const int main = static_cast<int>(GetMainSequence());
    std::string line = "PROBE " + std::to_string(frame) + " MAIN " + std::to_string(main);
    AppendEntry(line);
    AppendOpening(line);
    AppendMap(line);
    AppendLeadSquad(line);
    AppendScreenProbe(line);
    AppendSave(line);
    AppendTopScene(line);
    DebugTrace(line.c_str());
}
