// Stand-in: no layouts are drawn; the anchors answer what a test sets, and the draws and styles are noted.
#include "encyclopedia/story_window_layouts.h"

#include <array>

#include "encyclopedia/story_window_layouts_standin.h"

namespace {

// A null record marks the layout part as missing; x and y mean something only when a record is
// set.
struct StoryAnchor {
    int32_t x = 0;
    int32_t y = 0;
    SkinRecord record = nullptr;
};

// Indexed by layout number 0 to 3, the same numbers that g_lastStyle and the recorded page layout
// use.
std::array<StoryAnchor, 4> g_anchors{};
StoryAnchor g_boundsAt{};
int32_t g_boundsWidth = 0;
int32_t g_boundsHeight = 0;
int32_t g_lastStyle = -1;
standin::EncyclopediaListCall g_lastList;
int32_t g_listCount = 0;
standin::PageLayoutCall g_lastPage;

// The null check comes before the writes, so a missing part leaves the caller's x and y as they
// were. The index is not checked here; the four getters pass the constants 0 to 3.
SkinRecord AnswerAnchor(int32_t layout, int32_t& x, int32_t& y) {
    const StoryAnchor& anchor = g_anchors[static_cast<size_t>(layout)];
    if (anchor.record == nullptr) return nullptr;
    x = anchor.x;
    y = anchor.y;
    return anchor.record;
}

}  // namespace

void DrawEncyclopediaList(int32_t kind, const char* title, uint8_t marker, int32_t count, int32_t current,
                          EncyclopediaItemName itemName, uint8_t flag) {
    ++g_listCount;
    // The title is kept as a pointer, not as text, so a test that reads it later must keep the
    // string alive.
    g_lastList = {kind, title, marker, count, current, itemName, flag};
}

void DrawRobotPageLayout(const char* t0, const char* t2, const char* t4, const char* t5, uint8_t scrollUp,
                         uint8_t scrollDown, uint8_t byteA, const char* t1, uint8_t byteB) {
    // Parameters and stored texts differ in order: t1 arrives next to last but goes to index 1. As
    // there is no t3, t4 lands at index 3 and t5 at index 4.
    g_lastPage = {0, {t0, t1, t2, t4, t5}, scrollUp, scrollDown, 0, byteA, byteB};
}
void DrawCharacterPageLayout(const char* t0, const char* t3, const char* t1, const char* third, uint8_t scrollUp,
                             uint8_t scrollDown, int32_t value, uint8_t byteA) {
    // `third` goes to index 2 and t3 to index 3, although t3 is the second parameter. This is the
    // one layout that fills `value`.
    g_lastPage = {1, {t0, t1, third, t3, nullptr}, scrollUp, scrollDown, value, byteA, 0};
}
void DrawKeywordWindowLayout(const char* text, uint8_t scrollUp, uint8_t scrollDown, uint8_t byteA) {
    // Naming one text leaves the other four null.
    g_lastPage = {2, {text}, scrollUp, scrollDown, 0, byteA, 0};
}
void DrawWorksWindowLayout(const char* text, uint8_t scrollUp, uint8_t scrollDown, uint8_t byteA) {
    g_lastPage = {3, {text}, scrollUp, scrollDown, 0, byteA, 0};
}

SkinRecord GetRobotPageAnchor(int32_t& x, int32_t& y) { return AnswerAnchor(0, x, y); }
SkinRecord GetCharacterPageAnchor(int32_t& x, int32_t& y) { return AnswerAnchor(1, x, y); }
SkinRecord GetKeywordWindowAnchor(int32_t& x, int32_t& y) { return AnswerAnchor(2, x, y); }
SkinRecord GetWorksWindowAnchor(int32_t& x, int32_t& y) { return AnswerAnchor(3, x, y); }

SkinRecord GetCharacterPageBounds(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    if (g_boundsAt.record == nullptr) return nullptr;
    x = g_boundsAt.x;
    y = g_boundsAt.y;
    width = g_boundsWidth;
    height = g_boundsHeight;
    return g_boundsAt.record;
}

void ApplyRobotPageTextStyle() { g_lastStyle = 0; }
void ApplyCharacterPageTextStyle() { g_lastStyle = 1; }
void ApplyKeywordWindowTextStyle() { g_lastStyle = 2; }
void ApplyWorksWindowTextStyle() { g_lastStyle = 3; }

namespace standin {

void SetStoryWindowAnchor(int32_t layout, int32_t x, int32_t y, SkinRecord record) {
    // A layout number outside 0 to 3, such as -1 or 4, is ignored and changes no anchor.
    if (layout >= 0 && layout < static_cast<int32_t>(g_anchors.size())) {
        g_anchors[static_cast<size_t>(layout)] = {x, y, record};
    }
}

void SetCharacterPageBounds(int32_t x, int32_t y, int32_t width, int32_t height, SkinRecord record) {
    // A null record makes the bounds missing again, whatever numbers come with it.
    g_boundsAt = {x, y, record};
    g_boundsWidth = width;
    g_boundsHeight = height;
}

int32_t LastAppliedTextStyle() { return g_lastStyle; }
// The reference is to the live record, so the next draw or reset changes what it shows.
const EncyclopediaListCall& LastEncyclopediaList() { return g_lastList; }
int32_t EncyclopediaListCount() { return g_listCount; }
const PageLayoutCall& LastPageLayout() { return g_lastPage; }

void ResetStoryWindowLayouts() {
    g_anchors = {};
    g_boundsAt = {};
    g_boundsWidth = 0;
    g_boundsHeight = 0;
    g_lastStyle = -1;
    // Assigning empty braces brings back the member defaults, so kind returns to -1 and not to 0.
    g_lastList = {};
    g_listCount = 0;
    g_lastPage = {};
}

}  // namespace standin
