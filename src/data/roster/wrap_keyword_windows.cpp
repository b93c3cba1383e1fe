/*
 * Dispatches keyword-window calls by a layout kind and hands their values to the story window
 * layouts. Style and anchor calls go through two function tables, page requests through a switch
 * that puts the request's texts into each layout's argument order. Kinds outside 0..3 fall through
 * without a draw or a write.
 */
#include "data/roster/wrap_keyword_windows.h"

#include "data/providers/story_window_layouts.h"

namespace vela::mt {

namespace {

constexpr int32_t kLayoutCount = 4;
constexpr int32_t kKeywordListKind = 2;
// Byte of a skin text record that holds its line spacing in pixels.
constexpr int32_t kTextRecordLineSpacing = 37;

using LayoutStyle = void (*)();
using LayoutAnchor = SkinRecord (*)(int32_t& x, int32_t& y);

// Indexed by kind, so the order must match kAnchors and the cases of DrawKeywordWindowRequest; a
// new layout needs an entry at the same position in each, and a larger kLayoutCount.
constexpr LayoutStyle kStyles[kLayoutCount] = {ApplyRobotPageTextStyle, ApplyCharacterPageTextStyle,
                                              ApplyKeywordWindowTextStyle, ApplyWorksWindowTextStyle};
constexpr LayoutAnchor kAnchors[kLayoutCount] = {GetRobotPageAnchor, GetCharacterPageAnchor, GetKeywordWindowAnchor,
                                           GetWorksWindowAnchor};

bool IsLayout(int32_t kind) { return kind >= 0 && kind < kLayoutCount; }

}  // namespace

void DrawKeywordWindowByKind(int32_t kind) {
    if (IsLayout(kind)) kStyles[kind]();
}

void DrawKeywordWindowRequest(const KeywordPageRequest& r) {
    const auto& t = r.texts;
    switch (r.kind) {
    // The texts are not passed in array order: t[1] goes near the end, between the two bytes.
    case 0: DrawRobotPageLayout(t[0], t[2], t[3], t[4], r.scrollUp, r.scrollDown, r.byteA, t[1], r.byteB); break;
    case 1: DrawCharacterPageLayout(t[0], t[3], t[1], t[2], r.scrollUp, r.scrollDown, r.value, r.byteA); break;
    case 2: DrawKeywordWindowLayout(t[0], r.scrollUp, r.scrollDown, r.byteA); break;
    case 3: DrawWorksWindowLayout(t[0], r.scrollUp, r.scrollDown, r.byteA); break;
    default: break;
    }
}

void GetKeywordWindowAnchorByKind(int32_t& x, int32_t& y, int32_t& step, int32_t kind) {
    if (!IsLayout(kind)) return;
    // The step is a single byte of the returned text record, so it is read only when there is a
    // record.
    if (SkinRecord text = kAnchors[kind](x, y); text != nullptr) step = text[kTextRecordLineSpacing];
}

void DrawKeywordWindowEntry(const KeywordRequest& request) {
    DrawEncyclopediaList(request.kind, request.title, request.marker, request.count, request.current,
                         request.itemName, request.kind == kKeywordListKind ? 1 : 0);
}

bool GetKeywordWindowMetrics(int16_t& x, int16_t& y, int16_t& width, int16_t& height) {
    // The bounds go into 32-bit locals first, so the caller's 16-bit outputs change only after the
    // lookup succeeded.
    int32_t bx = 0, by = 0, bw = 0, bh = 0;
    if (GetCharacterPageBounds(bx, by, bw, bh) == nullptr) return false;
    x = static_cast<int16_t>(bx);
    y = static_cast<int16_t>(by);
    width = static_cast<int16_t>(bw);
    height = static_cast<int16_t>(bh);
    return true;
}

void CopyKeywordRequest(KeywordRequest& destination, const KeywordRequest& source) { destination = source; }

}  // namespace vela::mt
