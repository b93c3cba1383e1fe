/*
 * Draws and measures the encyclopedia's lists and pages and the story commentary windows from
 * named parts of the system skin. A draw function fills a data struct on its stack and hands it,
 * with a callback table, to StoryLayoutDraw::Part; the skin draws the part and its callbacks read
 * the struct back through the draw parameters' data pointer to add texts, cursors and marks. The
 * anchor and bounds functions look up the same parts and turn their layout positions into pixels.
 * The one state kept between draws is the character page's frame flag.
 */
#include "data/providers/story_window_layouts.h"

#include <cstring>

#include "draw2d/renderer2d.h"
#include "draw2d/glib.h"
#include "draw2d/skin/skin_programs.h"
#include "ui/providers/map_window_services.h"
#include "data/providers/sys_text.h"

namespace {

using skinfmt::Read;

constexpr int kTextKind = skinfmt::kTableText;
constexpr int kImageKind = skinfmt::kTablePartGroup;
constexpr int kProgramKind = skinfmt::kTableProgramPart;

// A sub-part record: position at 4 and 8, target index at 12, target kind at 14, callback index at 15.
constexpr uint32_t kSubPartX = 4;
constexpr uint32_t kSubPartY = 8;
constexpr uint32_t kSubPartTarget = 12;
constexpr uint32_t kSubPartKind = 14;
constexpr uint32_t kSubPartCallback = 15;
// A text record: position at 20 and 24, line spacing (pixels) at 37.
constexpr uint32_t kTextX = 20;
constexpr uint32_t kTextY = 24;
constexpr uint32_t kTextLineSpacing = 37;

// The items of a list are this many design pixels apart when the layout gives no line spacing.
constexpr float kDefaultLineSpacing = 16.0f;

constexpr const char* kRobotPage = "KZFK_Zukann_Main_Robo";
constexpr const char* kCharacterPage = "KZFK_Zukann_Main_Chara";
constexpr const char* kKeywordWindow = "KZFK_DL_Hanyo_Sinario_KeyWord";
constexpr const char* kKeywordOverlay = "KZFK_DL_Hanyo_Sinario_KeyWord_p";
constexpr const char* kWorksWindow = "KZFK_DL_Hanyo_Sinario_Works";
constexpr const char* kWorksOverlay = "KZFK_DL_Hanyo_Sinario_Works_p";
// The placeholder of an unknown third text on the character page.
constexpr const char* kThreeBarsKey = "BTKW_3BAR";

// The cursor callbacks start at entry 2, one for each column, and DrawListCursor relies on that
// numbering. Table A therefore has room for three columns and table B for four; a layout row with
// more columns needs a longer table.
constexpr SkinCallback kListTableA[] = {nullptr, DrawListPage, DrawListCursor, DrawListCursor, DrawListCursor,
                                        DrawListMarker};
constexpr SkinCallback kListTableB[] = {nullptr, DrawListPageNoTitle, DrawListCursor, DrawListCursor, DrawListCursor,
                                        DrawListCursor};
constexpr SkinCallback kRobotPageTable[] = {nullptr, DrawRobotPageTexts};
constexpr SkinCallback kCharacterPageTable[] = {nullptr, DrawCharacterPageTexts, DrawCharacterPageMarks};
constexpr SkinCallback kWindowTable[] = {nullptr, DrawWindowText};
constexpr SkinCallback kWindowOverlayTable[] = {nullptr, DrawWindowScrollArrows};

// The page sizes are columns times rows: 24, 36, 24 and 13 items. The text sub-part number agrees
// with the first item text that DrawListItems uses, 2 in the titled lists and 0 in the untitled
// one, so that the line spacing is read from the items' own text.
constexpr std::array<EncyclopediaListLayoutRow, kEncyclopediaListKindCount> kListLayout = {{
    {2, 12, "KZFK_Zukann_List_Robo", 4, 2, kListTableA},
    {3, 12, "KZFK_Zukann_List_Chara", 5, 2, kListTableA},
    {2, 12, "KZFK_Zukann_List_Word", 4, 2, kListTableA},
    {1, 13, "KZFK_Zukann_List_Work_Introduction", 3, 0, kListTableB},
}};

// The input actions whose glyphs the marks' kind-21 sub-parts show (the key items {1, 1, action, 1}).
constexpr int32_t kListMarkAction = 12;
constexpr int32_t kCharacterMarkActionA = 0;
constexpr int32_t kCharacterMarkActionB = 25;

// Whether the character page framed its third text last time.
bool g_characterFrameShown = false;

// The part group a callback's sub-part refers to; none for a sub-part of another kind or without a skin.
SkinRecord TargetGroup(const KZT_Skin* skin, SkinRecord element) {
    if (skin == nullptr || element == nullptr || element[kSubPartKind] != kImageKind) return nullptr;
    return skin->GetSubPartTarget(element);
}

float DesignHeight(const KZT_Skin& skin) {
    int32_t width = 0, height = 0;
    skin.GetScreenSize(width, height);
    return static_cast<float>(height);
}

// 2 / design height x pixels; 0 for a skin without a height.
float PixelsToLayoutY(const KZT_Skin& skin, float pixels) {
    // The layout's height spans 2 units. At a design height of 1080, 16 pixels become about
    // 0.0296; the test for 0 avoids a division by zero.
    const float height = DesignHeight(skin);
    return height == 0.0f ? 0.0f : 2.0f / height * pixels;
}

// The line spacing of the list's item text: the part's row in the named-part dictionary (row 0 when the name is not
// there), its element `element` (a sub-part) gives a part group, whose text sub-part gives the text record.
float ListLineStep(const KZT_Skin& skin, const EncyclopediaListLayoutRow& row) {
    int32_t index = 0;
    if (skin.FindByName(2, row.part, &index) == nullptr) index = 0;
    int32_t kind = -1;
    SkinRecord element = skin.GetElementTarget(skin.GetNamedRow(index), row.element, &kind);
    SkinRecord group = nullptr;
    // Other element kinds have no part group behind them to follow here, so the group stays null
    // for them.
    if (element != nullptr && (kind == skinfmt::kTableSubPart || kind == skinfmt::kTableSubPartEx)) {
        group = skin.GetSubPartTarget(element);
    }
    SkinRecord text = skin.GetSubPartTarget(skin.FindSubPart(group, kTextKind, row.textSubPart));
    // The default replaces a missing text record, not a spacing of 0: a record that holds 0 gives
    // a step of 0.
    const float pixels = text != nullptr ? static_cast<float>(text[kTextLineSpacing]) : kDefaultLineSpacing;
    return PixelsToLayoutY(skin, pixels);
}

// The smallest whole number not below count / size (size > 0).
int32_t PagesFor(int32_t count, int32_t size) {
    // With 24 to a page, 24 items give 1 page, 25 give 2 and 0 give 0.
    int32_t pages = count / size;
    if (count % size > 0) ++pages;
    return pages;
}

// The page's items, column j in text sub-part firstText + j, each item one line step below the one before; the
// first item without a text ends them all.
void DrawListItems(KZT_Skin& skin, SkinRecord group, const EncyclopediaListDrawData& data, int firstText,
                   DrawParam* param) {
    if (data.itemName == nullptr || data.columns == 0) return;
    // 64-bit values keep the index products below from overflowing.
    const int64_t columns = data.columns, rows = data.rowsPerColumn;
    const float top = param->y;
    for (int64_t j = 0; j < columns; ++j) {
        param->y = top;
        // Items run down a column before going on to the next. With 2 columns of 12 rows, page 1
        // and column 1 start at 2 * 1 * 12 + 1 * 12 = 36 and show items 36 to 47, or fewer when
        // the list ends sooner.
        const int64_t start = columns * data.page * rows + j * rows;
        for (int64_t i = start; i < data.count && i < start + rows; ++i) {
            const char* text = data.itemName(static_cast<int32_t>(i));
            // A null name ends the whole page, not just this column. The start height is put back
            // first, as on the normal way out, because the caller goes on drawing with the same
            // parameters.
            if (text == nullptr) {
                param->y = top;
                return;
            }
            skin.DrawTextSubPart(text, group, firstText + static_cast<int>(j), param, 0);
            // Only the height moves; a column's horizontal place comes from its own text sub-part.
            param->y += data.lineStep;
        }
    }
    param->y = top;
}

void DrawListPageWith(SkinRecord element, DrawParam* param, bool titled) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord group = TargetGroup(skin, element);
    if (group == nullptr || param == nullptr || param->userData == nullptr) return;
    const auto& data = *static_cast<const EncyclopediaListDrawData*>(param->userData);
    // Pages are counted from 0 in the data and shown from 1.
    std::array<int32_t, 2> pageNumber = {data.page + 1, data.pageCount};
    skin->DrawSubPart21WithData(pageNumber.data(), 0, group, 0, param);
    if (titled) {
        skin->DrawSubPart(skin->FindSubPart(group, kTextKind, 0), data.marker, param, nullptr);
        skin->DrawTextSubPart(data.title, group, 1, param, 0);
    }
    // In a titled list, text sub-parts 0 and 1 are taken by the marker and the title, so the items
    // start at 2.
    DrawListItems(*skin, group, data, titled ? 2 : 0, param);
}

void DrawMarks(KZT_Skin& skin, SkinRecord group, int n, int32_t action, DrawParam* param) {
    // The key item needs a name so that it lives through the draw; an unnamed temporary would be
    // destroyed at the end of this statement.
    const ScopedKeyItem key(*param, ActionKeyItem(action));
    skin.DrawSubPart21(0, group, n, param);
}

// A text in a text sub-part of the group when it is present.
void DrawPresentText(KZT_Skin& skin, SkinRecord group, int n, const char* text, DrawParam* param) {
    if (text != nullptr) skin.DrawTextSubPart(text, group, n, param, 0);
}

bool IsThreeBars(const char* text) {
    // The text must not be null, which the caller checks. If the system text is missing, nothing
    // counts as the placeholder and the text is drawn like an ordinary one.
    const char* bars = GetSysText(kThreeBarsKey, 0);
    return bars != nullptr && std::strcmp(text, bars) == 0;
}

void DrawCommentaryWindow(const char* window, const char* overlay, const char* text, uint8_t scrollUp,
                          uint8_t scrollDown, uint8_t byteA) {
    // One scope covers both parts, so the shader resets enclose the pair rather than each part.
    const StoryLayoutDraw draw;
    // Both parts get the same record: DrawWindowText reads its text and DrawWindowScrollArrows its
    // two scroll flags.
    CommentaryWindowDrawData data{scrollUp, scrollDown, text, byteA};
    ClearDepthStencil2D();
    draw.Part(window, 0, 0, &data, kWindowTable);
    draw.Part(overlay, 0, 0, &data, kWindowOverlayTable);
}

void ApplyAnchorStyle(SkinRecord (*anchor)(int32_t&, int32_t&)) {
    int32_t x = 0, y = 0;
    // The lookup is made for the text record; the pixel position it also yields is dropped.
    SkinRecord text = anchor(x, y);
    KZT_Skin* skin = GetSystemSkin();
    if (text != nullptr && skin != nullptr) skin->ApplyTextRecordStyle(text, nullptr);
}

}  // namespace

// ---- common ------------------------------------------------------------------------------------------------------

StoryLayoutDraw::StoryLayoutDraw() { ResetShadersIfChanged(0, 1); }
// Pairs with the reset in the constructor on every return path of a drawing function, early ones
// included. The object has to outlive the last Part call of its scope.
StoryLayoutDraw::~StoryLayoutDraw() { ResetShadersIfChanged(1, 1); }

// The user data is untyped: it must point to the struct that the callbacks in the given table cast
// it to, and must stay alive until this returns. Without a skin nothing is drawn.
void StoryLayoutDraw::Part(const char* part, float x, float y, void* userData, SkinCallbacks callbacks) const {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    param.alpha = 256;
    param.brightness = 256;
    param.x = x;
    param.y = y;
    param.userData = userData;
    skin->DrawPartByName(part, &param, callbacks);
}

// Adds the text record's own offset to the position found on the way to it, then converts the sum
// to pixels. On failure the result is null and x and y keep their old values, so callers must test
// the result before using them.
SkinRecord FindStoryTextAnchor(const char* part, int32_t a, int32_t b, int32_t c, int32_t& x, int32_t& y) {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return nullptr;
    float sx = 0, sy = 0;
    SkinRecord text = skin->FindTextInGroupByName(part, a, b, c, &sx, &sy);
    if (text == nullptr) return nullptr;
    x = SkinPixelX(sx + Read<float>(text, kTextX));
    y = SkinPixelY(sy + Read<float>(text, kTextY));
    return text;
}

// Measures element 0 of the group that the path leads to. With throughImageSubPart the path goes
// one step further, through image sub-part 1, whose offset is added to the position. The result is
// the record first found, not the measured one, and is null when any step fails; the outputs are
// then untouched. A null output pointer is skipped.
SkinRecord FindStoryRect(const char* part, int32_t a, int32_t b, int32_t c, bool throughImageSubPart, int32_t* x,
                         int32_t* y, int32_t* width, int32_t* height) {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return nullptr;
    float sx = 0, sy = 0;
    SkinRecord found = skin->FindTextInGroupByName(part, a, b, c, &sx, &sy);
    SkinRecord group = found;
    if (found != nullptr && throughImageSubPart) {
        SkinRecord image = skin->FindSubPart(found, kImageKind, 1);
        if (image == nullptr) return nullptr;
        sx += Read<float>(image, kSubPartX);
        sy += Read<float>(image, kSubPartY);
        group = skin->GetSubPartTarget(image);
    }
    int32_t kind = -1;
    SkinRecord bounded = skin->GetElementTarget(group, 0, &kind);
    if (found == nullptr || bounded == nullptr) return nullptr;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    skin->GetPartBounds(bounded, kind, minX, minY, maxX, maxY);
    if (x != nullptr) *x = SkinPixelX(sx + minX);
    if (y != nullptr) *y = SkinPixelY(sy + minY);
    // A size is a difference, so it is only scaled and needs no origin: 2 layout units across are
    // 1920 pixels, 2 down are 1080. A width of 0.5 gives 480.
    if (width != nullptr) *width = PixelFromFloat((maxX - minX) * 960.0f);
    if (height != nullptr) *height = PixelFromFloat((maxY - minY) * 540.0f);
    return found;
}

// ---- index lists -------------------------------------------------------------------------------------------------

const std::array<EncyclopediaListLayoutRow, kEncyclopediaListKindCount>& EncyclopediaListLayout() {
    return kListLayout;
}

void DrawEncyclopediaList(int32_t kind, const char* title, uint8_t marker, int32_t count, int32_t current,
                          EncyclopediaItemName itemName, uint8_t flag) {
    // An unknown kind draws nothing and keeps the table index below in range.
    if (kind < 0 || kind >= kEncyclopediaListKindCount) return;
    const EncyclopediaListLayoutRow& row = kListLayout[static_cast<std::size_t>(kind)];
    const auto columns = static_cast<uint8_t>(row.columns);
    const auto rows = static_cast<uint8_t>(row.rowsPerColumn);
    int32_t pageSize = columns * rows;
    // Keeps the divisions below defined for a layout row without columns or rows.
    if (pageSize == 0) pageSize = 1;
    EncyclopediaListDrawData data;
    data.marker = marker;
    data.count = count;
    // For the character list, with 3 * 12 = 36 items to a page, item 40 of 100 lies on page 40 /
    // 36 = 1, the second, and the page count is 3.
    data.page = current / pageSize;
    data.pageCount = PagesFor(count, pageSize);
    data.columns = columns;
    data.rowsPerColumn = rows;
    data.current = current;
    data.itemName = itemName;
    data.title = title;
    data.flag = flag;
    const StoryLayoutDraw draw;
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    // Must be set before the part is drawn: the item texts and the cursor both move by this step,
    // which keeps the cursor level with its item.
    data.lineStep = ListLineStep(*skin, row);
    draw.Part(row.part, 0, 0, &data, row.callbacks);
}

void DrawListPage(SkinRecord element, DrawParam* param) { DrawListPageWith(element, param, true); }

void DrawListPageNoTitle(SkinRecord element, DrawParam* param) { DrawListPageWith(element, param, false); }

void DrawListCursor(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (TargetGroup(skin, element) == nullptr || param == nullptr || param->userData == nullptr) return;
    const auto& data = *static_cast<const EncyclopediaListDrawData*>(param->userData);
    const int32_t columns = data.columns, rows = data.rowsPerColumn;
    // Has to come before the divisions by rows and columns below.
    if (columns == 0 || rows == 0) return;
    // The callback is shared by all the cursor sub-parts, and just the one numbered 2 plus the
    // current column goes on. With 3 columns of 12 rows, item 40 gives 40 / 12 % 3 = 0, so number
    // 2 draws, lowered by 40 % 12 = 4 steps to the fifth row.
    if (element[kSubPartCallback] != (data.current / rows) % columns + 2) return;
    const float y = param->y;
    param->y += static_cast<float>(data.current % rows) * data.lineStep;
    skin->DrawPartGroup(Read<uint16_t>(element, kSubPartTarget), param);
    param->y = y;
}

void DrawListMarker(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (SkinRecord group = TargetGroup(skin, element); group != nullptr) DrawMarks(*skin, group, 0, kListMarkAction, param);
}

// ---- pages and commentary windows --------------------------------------------------------------------------------

void DrawRobotPageLayout(const char* t0, const char* t2, const char* t4, const char* t5, uint8_t scrollUp,
                         uint8_t scrollDown, uint8_t byteA, const char* t1, uint8_t byteB) {
    const StoryLayoutDraw draw;
    // Filled by position in the struct's order, which differs from the parameters' order: t2 comes
    // after t5. The texts share one type, so a swap would compile and put them in the wrong
    // places.
    RobotPageDrawData data{scrollUp, scrollDown, t0, t1, t4, t5, t2, byteA, byteB};
    draw.Part(kRobotPage, 0, 0, &data, kRobotPageTable);
}

void DrawCharacterPageLayout(const char* t0, const char* t3, const char* t1, const char* third, uint8_t scrollUp,
                             uint8_t scrollDown, int32_t value, uint8_t byteA) {
    const StoryLayoutDraw draw;
    CharacterPageDrawData data{scrollUp, scrollDown, t0, t1, third, t3, value, byteA};
    draw.Part(kCharacterPage, 0, 0, &data, kCharacterPageTable);
}

void DrawKeywordWindowLayout(const char* text, uint8_t scrollUp, uint8_t scrollDown, uint8_t byteA) {
    DrawCommentaryWindow(kKeywordWindow, kKeywordOverlay, text, scrollUp, scrollDown, byteA);
}

void DrawWorksWindowLayout(const char* text, uint8_t scrollUp, uint8_t scrollDown, uint8_t byteA) {
    DrawCommentaryWindow(kWorksWindow, kWorksOverlay, text, scrollUp, scrollDown, byteA);
}

void DrawRobotPageTexts(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord group = TargetGroup(skin, element);
    if (group == nullptr || param == nullptr || param->userData == nullptr) return;
    const auto& data = *static_cast<const RobotPageDrawData*>(param->userData);
    DrawSubPart21WithState(group, 0, data.scrollUp != 0, data.scrollDown != 0, param);
    // A null text leaves its place undrawn. Number 3 is not drawn here; GetRobotPageAnchor asks
    // for a text of that number to give its position to the caller.
    DrawPresentText(*skin, group, 0, data.t0, param);
    DrawPresentText(*skin, group, 1, data.t1, param);
    DrawPresentText(*skin, group, 4, data.t4, param);
    DrawPresentText(*skin, group, 5, data.t5, param);
    DrawPresentText(*skin, group, 2, data.t2, param);
}

void DrawCharacterPageTexts(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord group = TargetGroup(skin, element);
    if (group == nullptr || param == nullptr || param->userData == nullptr) return;
    const auto& data = *static_cast<const CharacterPageDrawData*>(param->userData);
    DrawSubPart21WithState(group, 0, data.scrollUp != 0, data.scrollDown != 0, param);
    skin->DrawTextSubPart(data.t0, group, 0, param, 0);
    skin->DrawTextSubPart(data.t1, group, 1, param, 0);
    // Three cases: an ordinary text is drawn in its frame and the flag set; the three-bar
    // placeholder draws neither and clears the flag; a null text repeats the previous choice, so
    // the frame stays, empty, if it was there last time.
    if (data.third != nullptr) {
        if (IsThreeBars(data.third)) {
            g_characterFrameShown = false;
        } else {
            skin->DrawImageSubPart(0, group, 0, param);
            skin->DrawTextSubPart(data.third, group, 2, param, 0);
            g_characterFrameShown = true;
        }
    } else if (g_characterFrameShown) {
        skin->DrawImageSubPart(0, group, 0, param);
    }
    skin->DrawTextSubPart(data.t3, group, 3, param, 0);
}

void DrawCharacterPageMarks(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord group = TargetGroup(skin, element);
    if (group == nullptr) return;
    DrawMarks(*skin, group, 0, kCharacterMarkActionA, param);
    DrawMarks(*skin, group, 1, kCharacterMarkActionB, param);
}

// The flag outlives a page. Without this call, a null third text on the next character's page
// would still show the frame left by the one before.
void ResetCharacterFrameFlag() { g_characterFrameShown = false; }

void DrawWindowText(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord group = TargetGroup(skin, element);
    if (group == nullptr || param == nullptr || param->userData == nullptr) return;
    const auto& data = *static_cast<const CommentaryWindowDrawData*>(param->userData);
    skin->DrawTextSubPart(data.text, group, 0, param, 0);
}

void DrawWindowScrollArrows(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    // This callback sits on a program sub-part, which TargetGroup would reject, so it makes its
    // own checks.
    if (skin == nullptr || element == nullptr || element[kSubPartKind] != kProgramKind || param == nullptr ||
        param->userData == nullptr) {
        return;
    }
    const auto& data = *static_cast<const CommentaryWindowDrawData*>(param->userData);
    std::array<int32_t, 2> arrows = SubPart21StateValues(data.scrollUp != 0, data.scrollDown != 0);
    void* saved = param->userData;
    // The flags were read from the window's data before the pointer is replaced. It is put back
    // after the draw, since the array ends with this function.
    param->userData = arrows.data();
    skin->DrawProgramRow(Read<uint16_t>(element, kSubPartTarget), param);
    param->userData = saved;
}

// ---- anchors and text styles -------------------------------------------------------------------------------------

SkinRecord GetRobotPageAnchor(int32_t& x, int32_t& y) { return FindStoryTextAnchor(kRobotPage, 2, kTextKind, 3, x, y); }
SkinRecord GetCharacterPageAnchor(int32_t& x, int32_t& y) {
    return FindStoryTextAnchor(kCharacterPage, 1, kTextKind, 4, x, y);
}
SkinRecord GetKeywordWindowAnchor(int32_t& x, int32_t& y) {
    return FindStoryTextAnchor(kKeywordWindow, 2, kTextKind, 1, x, y);
}
SkinRecord GetWorksWindowAnchor(int32_t& x, int32_t& y) {
    return FindStoryTextAnchor(kWorksWindow, 2, kTextKind, 1, x, y);
}

// Measures the page's group directly, without the step through an image sub-part.
SkinRecord GetCharacterPageBounds(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    return FindStoryRect(kCharacterPage, 1, kImageKind, 0, false, &x, &y, &width, &height);
}

// These four apply the style of the same text record whose position the matching anchor function
// reports, so place and style agree for text the caller draws itself.
void ApplyRobotPageTextStyle() { ApplyAnchorStyle(GetRobotPageAnchor); }
void ApplyCharacterPageTextStyle() { ApplyAnchorStyle(GetCharacterPageAnchor); }
void ApplyKeywordWindowTextStyle() { ApplyAnchorStyle(GetKeywordWindowAnchor); }
void ApplyWorksWindowTextStyle() { ApplyAnchorStyle(GetWorksWindowAnchor); }
