// Stand-in of the encyclopedia's director for its pages: the opened-with-argument flag, the back walls counted (drawn
// at most once between two ClearBackWallFlags) instead of drawn, and the page whose index names the list's items.
#include "encyclopedia/encyclopedia_director_standin.h"

#include "encyclopedia/page_data.h"
#include "encyclopedia/page_object.h"

namespace MtA::Ency {

namespace {
Director* g_director = nullptr;
standin::BackWallDraws g_walls;
}  // namespace

Director* Director::Instance() {
    if (g_director == nullptr) g_director = new Director();
    return g_director;
}

void Director::DestroyInstance() {
    delete g_director;
    g_director = nullptr;
    g_walls = {};
}

void Director::DrawCharacterBackWallOnce() {
    if (characterWallDrawn_ != 0) return;
    characterWallDrawn_ = 1;
    ++g_walls.character;
}

void Director::DrawRobotBackWallOnce() {
    if (robotWallDrawn_ != 0) return;
    robotWallDrawn_ = 1;
    ++g_walls.robot;
}

const char* GetIndexEntryName(int32_t slot) {
    const Object* page = g_director != nullptr ? g_director->page : nullptr;
    const Data* data = page != nullptr ? page->PageData() : nullptr;
    if (data == nullptr || slot < 0) return nullptr;
    const int32_t perPage = data->Cursor().PageSize();
    const IndicesEntry::Entry* entry = data->Entries().GetEntry(perPage > 0 ? slot % perPage : slot);
    return entry != nullptr ? entry->name : nullptr;
}

}  // namespace MtA::Ency

const standin::BackWallDraws& standin::BackWallsDrawn() { return MtA::Ency::g_walls; }
