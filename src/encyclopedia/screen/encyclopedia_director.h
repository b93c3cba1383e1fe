// The encyclopedia's director and page factory: the director owns the page on screen (built by the factory, which
// keeps at most one page per dictionary), opens it as an index or for one entry, steps it once a frame and draws the
// back walls at most once a frame. The page kinds: 0 characters, 1 robots, 2 keywords index; 3 character, 4 robot,
// 5 keyword entry; 6 the characters named in the message on screen; 7 works index; 9 no page.
#pragma once
#include <array>
#include <cstdint>

template <class T>
class HeapSingleton;

namespace MtA::Ency {

class Object;

inline constexpr int32_t kNoPage = 9;

class Director {
public:
    static Director* Instance();
    static void DestroyInstance();
    virtual ~Director() = default;

    // Builds the page of the kind -> false for kind 9 or when the factory builds none.
    bool OpenPage(int32_t pageKind, int32_t argument);
    // An entry page opened for the entry `argument`.
    bool OpenPageWithArgument(int32_t pageKind, int32_t argument);
    // An index page from its first page.
    bool OpenIndexPage(int32_t pageKind);
    // One frame of the page -> false without a page or once it has ended.
    bool Step();
    // Forgets the page (the factory still owns it).
    void Clear();

    // Each draws its back wall unless it was drawn already this frame.
    void DrawCharacterBackWallOnce();
    void DrawRobotBackWallOnce();
    // A new frame: both back walls may be drawn again.
    void ClearBackWallFlags() { characterWallDrawn_ = robotWallDrawn_ = 0; }

    uint8_t hasPage = 0;
    // The page on screen (not owned).
    Object* page = nullptr;
    // True for an entry page opened for one entry, false for an index page.
    uint8_t openedWithArgument = 0;

private:
    friend class HeapSingleton<Director>;
    Director() = default;
    uint8_t characterWallDrawn_ = 0;
    uint8_t robotWallDrawn_ = 0;
};

// The page factory: one page per dictionary (characters, robots, keywords, works); building a page deletes the one
// its dictionary held.
class CreatorObject {
public:
    static CreatorObject* Instance();
    virtual ~CreatorObject();
    CreatorObject(const CreatorObject&) = delete;
    CreatorObject& operator=(const CreatorObject&) = delete;

    enum Dictionary { kCharacters, kRobots, kKeywords, kWorks, kDictionaryCount };
    std::array<Object*, kDictionaryCount> pages{};

private:
    friend class HeapSingleton<CreatorObject>;
    CreatorObject() = default;
};

// The page of a kind, built by the factory (the description data's entry is the argument for kinds 3 to 5); null
// for kinds 8, 9 and any outside 0..9.
Object* CreatePage(CreatorObject& factory, int32_t pageKind, int32_t argument);
// Deletes the factory and its pages.
void ReleaseCreatorObject();

// Deletes every singleton of the screen that exists, the director last; each step is traced (debug trace).
void ReleaseEncyclopediaSingletons();

// The name of slot `slot` of the index on screen; null without a page or for an empty slot; the fault text for a
// slot before the current page.
const char* GetIndexEntryName(int32_t slot);
inline constexpr char kMissingEntryText[] = "エントリ無し。不具合の修正を。";

}  // namespace MtA::Ency
