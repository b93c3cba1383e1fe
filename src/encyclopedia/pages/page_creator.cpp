// The page factory: each page kind's description data, comment lines, drawers, starting bindings and page data.
#include <array>
#include <memory>

#include "data/heap_singleton.h"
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

constexpr char kCharacterTitle[] = "キャラクター事典";
constexpr char kRobotTitle[] = "ロボット大図鑑";
constexpr char kKeywordTitle[] = "用語事典";
constexpr char kWorksTitle[] = "作品紹介";

// The list layouts of the dictionaries.
constexpr int32_t kRobotList = 0;
// Layout numbers are not page kinds: characters are layout 1 but page kind 0, and robots the
// reverse.
constexpr int32_t kCharacterList = 1;
constexpr int32_t kKeywordList = 2;
constexpr int32_t kWorksList = 3;

// Visible comment lines, handed to the comment drawer. Characters and robots share the short box.
constexpr int32_t kShortComment = 4;
constexpr int32_t kKeywordComment = 11;
constexpr int32_t kWorksComment = 12;

// The comment drawer with no text, the page's visible lines and the dictionary's style (its descriptor kind).
void SetUpComment(int32_t style, int32_t lines) { CommentDrawer::Instance()->Setup(nullptr, style, lines, 0); }

// The descriptor is dereferenced at once, so descriptorKind must be one that has a descriptor. The
// kinds passed from the page tables below are 1, 2, 6 and 7.
std::unique_ptr<Data> MakeData(int32_t descriptorKind, const char* title, DescData* desc, int32_t listLayout) {
    return std::make_unique<Data>(*GetDictionaryDescriptor(descriptorKind), title, desc, GetIndexListLayout(listLayout));
}

// Deletes the dictionary's page (before its successor is built).
void Drop(CreatorObject& factory, CreatorObject::Dictionary dictionary) {
    delete factory.pages[dictionary];
    // Clearing the pointer keeps the factory's destructor from deleting the page a second time if
    // building the successor throws. Deleting a null page is harmless.
    factory.pages[dictionary] = nullptr;
}

// Takes ownership for the factory and hands back a borrowed pointer, valid until the same
// dictionary gets a new page or the factory is destroyed. Drop must have run before, or the old
// page would leak.
Object* Keep(CreatorObject& factory, CreatorObject::Dictionary dictionary, std::unique_ptr<Object> page) {
    factory.pages[dictionary] = page.release();
    return factory.pages[dictionary];
}

std::unique_ptr<UserIF> IndexInput(int32_t pageKind) { return std::make_unique<UserIF>(pageKind); }
std::unique_ptr<UserIF> DirectInput(int32_t pageKind) {
    return std::make_unique<UserIF>(pageKind, GetEntryBindingsDirect(pageKind));
}

// Serves kinds 0 (index) and 3 (entry opened directly). It stays apart from CreateDictionaryPage
// because its data is a DataPilot, which fills pages in its own way for one of the two orders.
Object* CreateCharacterPage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    Drop(factory, CreatorObject::kCharacters);
    DescDataPilot* desc = DescDataPilot::Instance();
    // Kind 0 ignores the argument and leaves the entry index as it was.
    if (pageKind == 3) desc->entryIndex = argument;
    SetUpComment(0, kShortComment);
    std::unique_ptr<Data> data = std::make_unique<DataPilot>(desc);
    // A page opened directly has no index to draw, so its index drawer is null.
    std::unique_ptr<Drawer> index = pageKind == 0 ? std::make_unique<DrawerIndices>() : nullptr;
    std::unique_ptr<UserIF> input = pageKind == 0 ? IndexInput(pageKind) : DirectInput(pageKind);
    return Keep(factory, CreatorObject::kCharacters,
                std::make_unique<Object>(std::move(data), std::move(input), std::move(index),
                                         std::make_unique<DrawerDescPilot>()));
}

// A dictionary's pages built from its descriptor: the index's and the entry page's kinds (-1: none), the comment,
// the descriptor and the list layout.
struct DictionaryPages {
    CreatorObject::Dictionary dictionary;
    // The page kind being created is compared with these two to choose between index and entry
    // page; -1 matches nothing because CreatePage refuses negative kinds.
    int32_t indexKind;
    int32_t entryKind;
    int32_t commentStyle;
    int32_t commentLines;
    int32_t descriptorKind;
    const char* title;
    int32_t listLayout;
};

// Read in field order: index kind 1, entry kind 4, comment style 1 with 4 lines, descriptor 1,
// then title and list layout 0.
constexpr DictionaryPages kRobotPages = {CreatorObject::kRobots, 1, 4, 1, kShortComment, 1, kRobotTitle, kRobotList};
constexpr DictionaryPages kKeywordPages = {
    CreatorObject::kKeywords, 2, 5, 2, kKeywordComment, 2, kKeywordTitle, kKeywordList};
// Uses the kCharacters place as well, so creating the runtime character page deletes an ordinary
// character page, and the other way round. Comment style and title match the ordinary page; the
// descriptor is 6.
constexpr DictionaryPages kRuntimeCharacterPages = {
    CreatorObject::kCharacters, 6, -1, 0, kShortComment, 6, kCharacterTitle, kCharacterList};
constexpr DictionaryPages kWorksPages = {CreatorObject::kWorks, 7, -1, 7, kWorksComment, 7, kWorksTitle, kWorksList};

// The index page (with the index drawer) or the entry page (opened on the argument's entry) of the dictionary.
template <class Desc, class DescDrawer, class IndexDrawer = DrawerIndices>
Object* CreateDictionaryPage(CreatorObject& factory, const DictionaryPages& pages, int32_t pageKind, int32_t argument) {
    Drop(factory, pages.dictionary);
    Desc* desc = Desc::Instance();
    // For the runtime characters and the works the entry kind is -1, so their argument is never
    // used.
    if (pageKind == pages.entryKind) desc->entryIndex = argument;
    SetUpComment(pages.commentStyle, pages.commentLines);
    // One flag settles both the input and the drawer: kind 1 gets the index bindings and an index
    // drawer, kind 4 the direct bindings and none.
    const bool index = pageKind == pages.indexKind;
    return Keep(factory, pages.dictionary,
                std::make_unique<Object>(MakeData(pages.descriptorKind, pages.title, desc, pages.listLayout),
                                         index ? IndexInput(pageKind) : DirectInput(pageKind),
                                         index ? std::make_unique<IndexDrawer>() : nullptr,
                                         std::make_unique<DescDrawer>()));
}

Object* CreateRobotPage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    return CreateDictionaryPage<DescDataRobot, DrawerDescRobot>(factory, kRobotPages, pageKind, argument);
}

Object* CreateKeywordPage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    return CreateDictionaryPage<DescDataKeyword, DrawerDescKeyword>(factory, kKeywordPages, pageKind, argument);
}

Object* CreateRuntimeCharacterIndexPage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    // The third template argument replaces the default index drawer; the entry drawer is the one
    // ordinary characters use.
    return CreateDictionaryPage<DescDataPilot, DrawerDescPilot, DrawerIndicesOfNonexistence>(
        factory, kRuntimeCharacterPages, pageKind, argument);
}

Object* CreateWorksIndexPage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    return CreateDictionaryPage<DescDataProductName, DrawerDescProductName>(factory, kWorksPages, pageKind, argument);
}

using PageBuilder = Object* (*)(CreatorObject&, int32_t pageKind, int32_t argument);
// By page kind: the character, robot and keyword indices, their entry pages, the runtime character index and the
// works index; 8 and 9 build nothing.
constexpr std::array<PageBuilder, 10> kPageBuilders = {
    CreateCharacterPage, CreateRobotPage, CreateKeywordPage, CreateCharacterPage, CreateRobotPage, CreateKeywordPage,
    CreateRuntimeCharacterIndexPage, CreateWorksIndexPage, nullptr, nullptr};

}  // namespace

CreatorObject* CreatorObject::Instance() { return HeapSingleton<CreatorObject>::Get(); }

CreatorObject::~CreatorObject() {
    // Pages still held at this point end with the factory; places already emptied hold null, which
    // delete accepts.
    for (Object*& page : pages) {
        delete page;
        page = nullptr;
    }
}

// Page pointers returned by CreatePage dangle after this, because the factory owns the pages.
void ReleaseCreatorObject() { HeapSingleton<CreatorObject>::Destroy(); }

// Returns null for kinds outside 0..9 and for 8 and 9. No builder runs then, so the existing pages
// stay alive. On success the previous page of the same dictionary is gone, and pointers to it must
// be dropped.
Object* CreatePage(CreatorObject& factory, int32_t pageKind, int32_t argument) {
    if (pageKind < 0 || pageKind >= static_cast<int32_t>(kPageBuilders.size())) return nullptr;
    const PageBuilder builder = kPageBuilders[static_cast<std::size_t>(pageKind)];
    return builder != nullptr ? builder(factory, pageKind, argument) : nullptr;
}

}  // namespace MtA::Ency
