// The probe fields of the screens between two maps and around a load: the title's menu, the save-and-load flow, the
// intermission's top scene with its upgrade scene and shop, and the encyclopedia.
#include "app/flow/road_probe_screens.h"

#include "app/flow/title_screen.h"
#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "data/unit_rules.h"
#include "data/window_queries.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "intermission/topmenu/top_scene.h"
#include "save/screens/save_load_session.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/shop/factory_shop.h"
#include "unitdev/topmenu/top_phases.h"

namespace {

constexpr int32_t kPhaseShopBuy = 23;  // the factory's buy entry, after its opening events

std::string Text(const char* text) {
    std::string out = "[";
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        out += (*c == '\n' || *c == '\r' || *c == '[' || *c == ']') ? ' ' : *c;
    }
    return out + "]";
}

void AppendTitle(std::string& line) {
    if (GetMainSequence() != kSeqTitle) return;
    const TitleState& title = GetTitleState();
    line += " TITLE " + std::to_string(title.menuState) + " ITEM " + std::to_string(title.item);
}

// The slot list's cursor and the folder of the slot under it, the last question asked and whether its notice is up.
void AppendSaveLoad(std::string& line) {
    const SaveLoadSession* session = GetSaveLoadSession();
    if (session == nullptr) return;
    std::string folder;
    if (session->listCursor >= 0 && session->listCursor < kListedSlotCount) {
        if (const SlotEntry* entry = session->listed[static_cast<std::size_t>(session->listCursor)]) {
            folder = "SLOT0" + std::to_string(entry - session->entries.data() - 1);
        }
    }
    line += " SAVELOAD " + std::to_string(session->state) + " SLOTAT " + std::to_string(session->listCursor) +
            " FOLDER " + Text(folder.c_str()) +
            " CHOSEN " + std::to_string(session->chosen) + " QUESTION " + Text(session->questionKey) + " NOTICE " +
            std::to_string(session->noticeShown ? 1 : 0);
}

// The top scene's phase and menu item, the funds, and what its upgrade scene and shop show.
void AppendIntermission(std::string& line) {
    if (GetMainSequence() != kSeqTopScene) return;
    const ImTopSceneState& scene = ImTopScene::State();
    line += " IMPHASE " + std::to_string(scene.currentPhase) + " IMITEM " + std::to_string(scene.cursor.state[0]) +
            " IMCURSOR " + std::to_string(scene.cursor.x) + "," + std::to_string(scene.cursor.y) +
            " SUBMENU " + std::to_string(scene.cursor.state[1]) + "," + std::to_string(scene.cursor.page) +
            " MONEY " + std::to_string(GetGameProgress().money) + " CHIPS " + std::to_string(GetChips());
    const vela::mt::Coordinator* unit = GetUpgradeSceneUnit();
    if (scene.currentPhase == kPhaseUpgradeScene && unit != nullptr) {
        line += " UPGRADE " + Text(GetUnitRobotName(unit)) +
                " HPLEVEL " + std::to_string(GetUnitUpgradeLevel(unit, 0)) + " MAXHP " +
                std::to_string(GetUnitMaxHp(unit));
    }
    const FactoryShopState& shop = GetFactoryShopState();
    if (scene.currentPhase == kPhaseShopBuy && shop.selected != nullptr) {
        line += " PRODUCT " + Text(shop.selected->name) + " BOUGHT " + std::to_string(shop.selected->bought);
    }
}

// The top scene's current window (1 its menu, 2 and 3 the system's and the factory's sub-menus): a scene left back to
// the menu phase can leave the sub-menu it was opened from current, and the arrows move the menu's cursor only while
// the menu itself is.
void AppendIntermissionWindow(std::string& line) {
    if (GetMainSequence() != kSeqTopScene) return;
    line += " IMWINDOW " + std::to_string(ImTopScene::State().windows.Current());
}

// The encyclopedia's page: its kind of start, its open layers, the entry at its cursor and the description shown of it.
void AppendEncyclopedia(std::string& line) {
    if (GetEncyclopediaOpenKind() == 0) return;  // the director is asked for only while the screen is open
    const MtA::Ency::Director* director = MtA::Ency::Director::Instance();
    if (director == nullptr || director->hasPage == 0 || director->page == nullptr) return;
    const MtA::Ency::Object& page = *director->page;
    line += " ENCY " + std::to_string(GetEncyclopediaOpenKind()) + " LAYERS " + std::to_string(page.openCount);
    if (const MtA::Ency::Data* data = page.PageData()) {
        line += " ENTRY " + std::to_string(data->SelectedId()) + " READY " + std::to_string(data->block.ready) +
                " DESC " + Text(data->block.texts[1]);
    }
}

}  // namespace

void AppendScreenProbe(std::string& line) {
    AppendTitle(line);
    AppendSaveLoad(line);
    AppendIntermission(line);
    AppendIntermissionWindow(line);
    AppendEncyclopedia(line);
}
