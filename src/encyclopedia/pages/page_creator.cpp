// The page factory: each page kind's description data, comment lines, drawers, starting bindings and page data.
#include <array>
#include <memory>

#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/entries/desc_data.h"
#include "encyclopedia/entries/dictionary_descriptors.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/pages/page_bindings.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_drawers.h"
#include "encyclopedia/pages/page_object.h"

namespace MtA::Ency {

namespace {

CreatorObject* g_creator = nullptr;

constexpr char kCharacterTitle[] = "キャラクター事典";
constexpr char kRobotTitle[] = "ロボット大図鑑";
constexpr char kKeywordTitle[] = "用語事典";
constexpr char kWorksTitle[] = "作品紹介";

// The list layouts of the dictionaries.
constexpr int32_t kRobotList = 0;
constexpr int32_t kCharacterList = 1;
constexpr int32_t kKeywordList = 2;
constexpr int32_t kWorksList = 3;

constexpr int32_t kShortComment = 4;
constexpr int32_t kKeywordComment = 11;
constexpr int32_t kWorksComment = 12;

// The comment drawer with no text, the page's visible lines and the dictionary's style (its descriptor kind).
void SetUpComment(int32_t style, int32_t lines) { CommentDrawer::Instance()->Setup(nullptr, style, lines, 0); }

std::unique_ptr<Data> MakeData(int32_t descriptorKind, const char* title, DescData* desc, int32_t listLayout) {
    return std::make_unique<Data>(*GetDictionaryDescriptor(descriptorKind), title, desc, GetIndexListLayout(listLayout));
}

// Deletes the dictionary's page (before its successor is built).
void Drop(CreatorObject& factory, CreatorObject::Dictionary dictionary) {
    delete factory.pages[dictionary];
    factory.pages[dictionary] = nullptr;
}

Object* Keep(CreatorObject& factory, CreatorObject::Dictionary dictionary, std::unique_ptr<Object> page) {
    factory.pages[dictionary] = page.release();
    return factory.pages[dictionary];
}

std::unique_ptr<UserIF> IndexInput(int32_t pageKind) { return std::make_unique<UserIF>(pageKind); }
std::unique_ptr<UserIF> DirectInput(int32_t pageKind) {
    return std::make_unique<UserIF>(pageKind, GetEntryBindingsDirect(pageKind));
}

Object* CreateCharacterPage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    Drop(factory, CreatorObject::kCharacters);
    DescDataPilot* desc = DescDataPilot::Instance();
    if (pageKind == 3) desc->entryIndex = argument;
    SetUpComment(0, kShortComment);
    std::unique_ptr<Data> data = std::make_unique<DataPilot>(desc);
    std::unique_ptr<Drawer> index = pageKind == 0 ? std::make_unique<DrawerIndices>() : nullptr;
    std::unique_ptr<UserIF> input = pageKind == 0 ? IndexInput(pageKind) : DirectInput(pageKind);
    return Keep(factory, CreatorObject::kCharacters,
                std::make_unique<Object>(std::move(data), std::move(input), std::move(index),
                                         std::make_unique<DrawerDescPilot>()));
}

Object* CreateCharacterIndexPage(CreatorObject& factory, int32_t, int32_t argument) {
    return CreateCharacterPage(factory, 0, argument);
}
Object* CreateCharacterEntryPage(CreatorObject& factory, int32_t, int32_t argument) {
    return CreateCharacterPage(factory, 3, argument);
}

Object* CreateRuntimeCharacterIndexPage(CreatorObject& factory, int32_t pageKind, int32_t) {
    Drop(factory, CreatorObject::kCharacters);
    DescDataPilot* desc = DescDataPilot::Instance();
    SetUpComment(0, kShortComment);
    return Keep(factory, CreatorObject::kCharacters,
                std::make_unique<Object>(MakeData(6, kCharacterTitle, desc, kCharacterList), IndexInput(pageKind),
                                         std::make_unique<DrawerIndicesOfNonexistence>(),
                                         std::make_unique<DrawerDescPilot>()));
}

Object* CreateRobotPage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    Drop(factory, CreatorObject::kRobots);
    DescDataRobot* desc = DescDataRobot::Instance();
    if (pageKind == 4) desc->entryIndex = argument;
    SetUpComment(1, kShortComment);
    const bool index = pageKind == 1;
    return Keep(factory, CreatorObject::kRobots,
                std::make_unique<Object>(MakeData(1, kRobotTitle, desc, kRobotList),
                                         index ? IndexInput(pageKind) : DirectInput(pageKind),
                                         index ? std::make_unique<DrawerIndices>() : nullptr,
                                         std::make_unique<DrawerDescRobot>()));
}

Object* CreateKeywordPage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    Drop(factory, CreatorObject::kKeywords);
    DescDataKeyword* desc = DescDataKeyword::Instance();
    if (pageKind == 5) desc->entryIndex = argument;
    SetUpComment(2, kKeywordComment);
    const bool index = pageKind == 2;
    return Keep(factory, CreatorObject::kKeywords,
                std::make_unique<Object>(MakeData(2, kKeywordTitle, desc, kKeywordList),
                                         index ? IndexInput(pageKind) : DirectInput(pageKind),
                                         index ? std::make_unique<DrawerIndices>() : nullptr,
                                         std::make_unique<DrawerDescKeyword>()));
}

Object* CreateRobotIndexPage(CreatorObject& factory, int32_t, int32_t argument) {
    return CreateRobotPage(factory, 1, argument);
}
Object* CreateRobotEntryPage(CreatorObject& factory, int32_t, int32_t argument) {
    return CreateRobotPage(factory, 4, argument);
}
Object* CreateKeywordIndexPage(CreatorObject& factory, int32_t, int32_t argument) {
    return CreateKeywordPage(factory, 2, argument);
}
Object* CreateKeywordEntryPage(CreatorObject& factory, int32_t, int32_t argument) {
    return CreateKeywordPage(factory, 5, argument);
}

Object* CreateWorksIndexPage(CreatorObject& factory, int32_t pageKind, int32_t) {
    Drop(factory, CreatorObject::kWorks);
    DescDataProductName* desc = DescDataProductName::Instance();
    SetUpComment(7, kWorksComment);
    return Keep(factory, CreatorObject::kWorks,
                std::make_unique<Object>(MakeData(7, kWorksTitle, desc, kWorksList), IndexInput(pageKind),
                                         std::make_unique<DrawerIndices>(), std::make_unique<DrawerDescProductName>()));
}

using PageBuilder = Object* (*)(CreatorObject&, int32_t pageKind, int32_t argument);
// By page kind; 8 and 9 build nothing.
constexpr std::array<PageBuilder, 10> kPageBuilders = {
    CreateCharacterIndexPage, CreateRobotIndexPage,   CreateKeywordIndexPage,          CreateCharacterEntryPage,
    CreateRobotEntryPage,     CreateKeywordEntryPage, CreateRuntimeCharacterIndexPage, CreateWorksIndexPage,
    nullptr,                  nullptr};

}  // namespace

CreatorObject* CreatorObject::Instance() {
    if (g_creator == nullptr) g_creator = new CreatorObject();
    return g_creator;
}

CreatorObject::~CreatorObject() {
    for (Object*& page : pages) {
        delete page;
        page = nullptr;
    }
}

void ReleaseCreatorObject() {
    delete g_creator;
    g_creator = nullptr;
}

Object* CreatePage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    if (pageKind < 0 || pageKind >= static_cast<int32_t>(kPageBuilders.size())) return nullptr;
    const PageBuilder builder = kPageBuilders[static_cast<std::size_t>(pageKind)];
    return builder != nullptr ? builder(factory, pageKind, argument) : nullptr;
}

}  // namespace MtA::Ency
