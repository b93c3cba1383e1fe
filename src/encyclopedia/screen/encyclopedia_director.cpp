// The director: the page on screen, opened as an index or for one entry, stepped once a frame; the back walls; the
// release of the screen's singletons; the names of the index drawer's list.
#include "encyclopedia/screen/encyclopedia_director.h"

#include "app/boot/debug_trace.h"
#include "data/heap_singleton.h"
#include "dialogue/files/message_files.h"
#include "dialogue/windows/draw_misc.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/text_style.h"
#include "encyclopedia/pages/back_wall_icon.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/entries/desc_data.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_fading.h"
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/entries/raw_data.h"

namespace MtA::Ency {

Director* Director::Instance() { return HeapSingleton<Director>::Get(); }

void Director::DestroyInstance() { HeapSingleton<Director>::Destroy(); }

bool Director::OpenPage(int32_t pageKind, int32_t argument) {
    hasPage = 0;
    page = nullptr;
    if (pageKind == kNoPage) return false;
    page = CreatePage(*CreatorObject::Instance(), pageKind, argument);
    if (page == nullptr) return false;
    hasPage = 1;
    return true;
}

bool Director::OpenPageWithArgument(int32_t pageKind, int32_t argument) {
    openedWithArgument = 1;
    if (!OpenPage(pageKind, argument)) return false;
    return page->OpenDescription(argument);
}

bool Director::OpenIndexPage(int32_t pageKind) {
    openedWithArgument = 0;
    if (!OpenPage(pageKind, -1)) return false;
    return page->OpenIndex(pageKind);
}

bool Director::Step() {
    if (hasPage == 0 || page == nullptr) return false;
    ClearBackWallFlags();
    const TextStyleState saved = GetTextStyleState();
    const bool alive = page->Step();
    GetTextStyleState() = saved;
    return alive;
}

void Director::Clear() {
    hasPage = 0;
    page = nullptr;
}

void Director::DrawCharacterBackWallOnce() {
    if (characterWallDrawn_ != 0) return;
    characterWallDrawn_ = 1;
    ResetShadersIfChanged(0, 1);
    DrawBackWallIcon(kCharacterBackWall);
    ResetShadersIfChanged(1, 1);
}

void Director::DrawRobotBackWallOnce() {
    if (robotWallDrawn_ != 0) return;
    robotWallDrawn_ = 1;
    ResetShadersIfChanged(0, 1);
    DrawBackWallIcon(kRobotBackWall);
}

namespace {

struct SingletonRelease {
    const char* name;
    void (*release)();
};

// The order of the release: the description data before the factory that holds their pages, the director last.
// Each step passes "ENCYCLOPEDIA RELEASE <name>" to the debug trace; a singleton that does not exist is skipped by
// its own release.
constexpr std::array<SingletonRelease, 13> kReleaseOrder = {{
    {"FADING", Fading::DestroyInstance},
    {"DESC KEYWORD", DescDataKeyword::DestroyInstance},
    {"DESC PILOT", DescDataPilot::DestroyInstance},
    {"DESC PRODUCT NAME", DescDataProductName::DestroyInstance},
    {"DESC ROBOT", DescDataRobot::DestroyInstance},
    {"CREATOR", ReleaseCreatorObject},
    {"RAW DATA", RawData::DestroyInstance},
    {"PILOT PICTURE", PilotPicture::DestroyInstance},
    {"COMMENT DRAWER", CommentDrawer::DestroyInstance},
    {"ROBOT PICTURE", RobotPicture::DestroyInstance},
    {"PACKED FILE", MtA::PackedFile::DestroyInstance},
    {"DRAW MISC", MtA::DrawMisc::DestroyInstance},
    {"DIRECTOR", Director::DestroyInstance},
}};

}  // namespace

void ReleaseEncyclopediaSingletons() {
    for (const SingletonRelease& step : kReleaseOrder) {
        DebugTraceF("ENCYCLOPEDIA RELEASE %s", step.name);
        step.release();
    }
}

const char* GetIndexEntryName(int32_t slot) {
    const Director* director = HeapSingleton<Director>::Find();
    const Object* page = director != nullptr ? director->page : nullptr;
    const Data* data = page != nullptr ? page->PageData() : nullptr;
    if (data == nullptr) return nullptr;
    const IndicesItem& cursor = data->Cursor();
    const int32_t onPage = slot - cursor.page * cursor.PageSize();
    if (onPage < 0) return kMissingEntryText;
    const IndicesEntry::Entry* entry = data->Entries().GetEntry(onPage);
    return entry != nullptr ? entry->name : nullptr;
}

}  // namespace MtA::Ency
