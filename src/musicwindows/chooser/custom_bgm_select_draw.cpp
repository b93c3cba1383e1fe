/*
 * Draws the custom BGM chooser, its reload and track popups and the music option dialog from skin
 * layouts. DrawChooserPart and DrawTrackActionPopup start a layout by name with a callback table,
 * and the callbacks find their data again through DrawParam::userData. That pointer holds the
 * window, except in the track popup, where it holds the cursor number. Changes to a received
 * DrawParam are made on a copy or undone before returning, so dimming, offsets and swapped user
 * data do not reach the next element. The list bodies also write back to the window: they store
 * the row pitch measured from the layout.
 */
#include "musicwindows/chooser/custom_bgm_select_draw.h"

#include "data/master/runtime_build.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "music/slots/bgm_display.h"
#include "music/screens/bgm_title_draw.h"
#include "music/library/custom_bgm_lists.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "musicwindows/chooser/custom_bgm_select.h"
#include "musicwindows/chooser/music_option_dialog.h"
#include "data/providers/sys_text.h"
#include "ui/providers/list_rows.h"
#include "unitdev/training/action_glyph.h"

#include <array>
#include <cstring>

namespace {

using bgmwindows::DrawnTask;
using bgmwindows::TextOf;

constexpr uint16_t kDimAlpha = 96;
constexpr uint8_t kReplacedRowColour = 5;
// Byte offsets inside a sub-part record: the target is read as 16 bits at 12, the type as a single
// byte at 14.
constexpr std::size_t kSubPartTargetOffset = 12;
constexpr std::size_t kSubPartTypeOffset = 14;
// Used for the popup cursor's step when the layout's text record cannot be found.
constexpr float kDefaultPopupPitchPixels = 40.0f;
constexpr const char* kTrackPopupLayout = "KZFK_DL_Hanyo_Q_BGM_CustomList";

using Chooser = KZT_UIT_CustomBGMSelect;

// Changes the parameters in place and overwrites their alpha, so callers pass a copy whenever
// something after it must stay bright.
void DimChooserPart(DrawParam* param) {
    param->flags |= drawflag::kBrightness | drawflag::kAlpha;
    param->alpha = kDimAlpha;
}

// Passes null through, so lookups can be chained and the result tested once at the end.
SkinRecord ChooserTarget(const KZT_Skin& skin, SkinRecord subPart) {
    return subPart != nullptr ? skin.GetSubPartTarget(subPart) : nullptr;
}

// Image sub-part n (20/n) of a part: the sub-part record and the part it designates.
SkinRecord ChooserGroupSub(const KZT_Skin& skin, SkinRecord part, int n) {
    return skin.FindSubPart(part, skinfmt::kTablePartGroup, n);
}

void DrawChooserImage(KZT_Skin& skin, SkinRecord part, int n, int variant, DrawParam* param, bool dimmed) {
    DrawParam p = *param;
    if (dimmed) DimChooserPart(&p);
    skin.DrawImageSubPart(variant, part, n, &p);
}

// ---- the chooser's callbacks ----

// The music selector's header and cursor bar elements, handed the window's field record.
template <SkinCallback Element>
void WithSelectorFields(SkinRecord subPart, DrawParam* param) {
    // The elements expect a CustomBgmSelectFields pointer in userData, not the window. Those
    // fields are a second base class, so their address can differ from the window's; the
    // static_cast makes the adjustment that a plain void pointer would lose. The old pointer is
    // put back because later callbacks look for the window there.
    Chooser* w = DrawnTask<Chooser>(param);
    if (w == nullptr) return;
    void* saved = param->userData;
    param->userData = static_cast<CustomBgmSelectFields*>(w);
    Element(subPart, param);
    param->userData = saved;
}

void DrawCustomBgmPageNumbers(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const Chooser* w = DrawnTask<Chooser>(param);
    // Only a sub-part that designates a program part is accepted, because its target number is
    // handed straight to DrawProgramRow below.
    if (skin == nullptr || w == nullptr || subPart == nullptr ||
        subPart[kSubPartTypeOffset] != skinfmt::kTableProgramPart) {
        return;
    }
    const PagedListCursor& cursor = w->ActiveCursor();
    // The cursor counts pages from 0 and the display from 1: page 2 of 5 pages gives {3, 5}. The
    // array lives on the stack, so userData may point at it only during the draw call.
    std::array<int32_t, 2> values = {cursor.page + 1, cursor.pageCount};
    void* saved = param->userData;
    param->userData = values.data();
    skin->DrawProgramRow(skinfmt::Read<uint16_t>(subPart, kSubPartTargetOffset), param);
    param->userData = saved;
}

void DrawCustomBgmKeyHints(SkinRecord subPart, DrawParam* param) {
    const Chooser* w = DrawnTask<Chooser>(param);
    if (w == nullptr || param == nullptr) return;
    // Glyphs 0 to 4 each have their own action. Glyphs 2 to 4 are dimmed while listShown is 0,
    // each on its own copy, so glyphs 5 to 9, which share action 12, are drawn with the untouched
    // parameters.
    constexpr std::array<int32_t, 5> kActions = {0, 26, 25, 7, 6};
    for (int m = 0; m < 5; ++m) {
        DrawParam p = *param;
        if (m >= 2 && w->listShown == 0) DimChooserPart(&p);
        DrawActionGlyph(subPart, &p, m, kActions[static_cast<std::size_t>(m)]);
    }
    for (int m = 5; m < 10; ++m) DrawActionGlyph(subPart, param, m, 12);
}

void DrawBuiltInRows(Chooser& w, KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    SkinRecord trackText = TextOf(skin, part, 2);
    // The pitch comes from the layout's text record and is kept in the window, where the cursor
    // bar reads it too. A layout without a usable pitch leaves the previous value in place.
    if (const float pitch = GetLayoutLinePitch(trackText); pitch > 0.0f) w.builtInRowPitch = pitch;
    // With 33 rows, page 2 starts at row 28 and draws rows 28 to 32; the rowCount test ends the
    // short last page. The y step sits in the loop header so that the continue statements below
    // still move down one line.
    const int32_t first = w.builtInCursor.page * kCustomBgmBuiltInRowsPerPage;
    DrawParam row = *param;
    for (int32_t n = 0; n < kCustomBgmBuiltInRowsPerPage && first + n < w.rowCount; ++n, row.y += w.builtInRowPitch) {
        const CustomBgmRow& r = w.rows[static_cast<std::size_t>(first + n)];
        if (r.kind == kCustomBgmCaption) {
            if (r.text != nullptr) skin.DrawTextSubPart(r.text, part, 0, &row, 0);
            continue;
        }
        DrawParam text = row;
        // Only mode 1 recolours replaced BGMs. The colour goes into the text copy, so the music
        // mark drawn from row further down keeps its normal colour.
        if (w.mode == 1 && (r.userFile != 0 || r.replaced != 0)) {
            text.flags |= drawflag::kPaletteOverride;
            text.paletteIndex = kReplacedRowColour;
        }
        if (r.kind == kCustomBgmRandom) {
            if (r.text != nullptr) skin.DrawTextSubPart(r.text, part, 1, &text, 0);
            continue;
        }
        DrawBgmTitle(false, r.text != nullptr ? r.text : "", part, 1, &text, 0.0f, nullptr);
        DrawMusicMark(r.alternate != 0, trackText, &row);
    }
}

void DrawUserRows(Chooser& w, KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    // Measured from the track column's text, but used as the line step of both columns.
    if (const float pitch = GetLayoutLinePitch(TextOf(skin, part, 1)); pitch > 0.0f) {
        w.userRowPitch = pitch;
    }
    skin.DrawImageSubPart(w.tab, part, 0, param);
    skin.DrawImageSubPart(0, part, 1, param);
    const CustomBgmListSet& lists = GetCustomBgmLists();
    // Tab 0 has no groups and lists the root's children directly. The other tabs point this at the
    // group under the group cursor further down.
    const MusicTreeNode* shown = &lists.trees[kAllTracksTree].root;
    if (w.tab != 0) {
        const PagedListCursor& groups = w.groupCursors[w.tab];
        const MusicTreeNode& root = lists.trees[w.tab].root;
        const float width = GetSubPartWidth(part, 0);
        DrawParam row = *param;
        const int32_t first = groups.page * kCustomBgmUserRowsPerPage;
        for (int32_t n = 0; n < kCustomBgmUserRowsPerPage; ++n, row.y += w.userRowPitch) {
            // The end of the list is found by a missing child or record, not by a count, so a
            // short last page simply stops here.
            const MusicTreeNode* group = MusicTreeChild(&root, first + n);
            if (group == nullptr || group->record == nullptr) break;
            DrawParam p = row;
            // At track level the group under the cursor stays bright to show whose tracks are
            // listed, while the other groups are dimmed. Both n and groups.row count within the
            // page, so no page offset is needed.
            if (w.trackLevel != 0 && n != groups.row) DimChooserPart(&p);
            // A group node has no name of its own here: artist, album or tag is read from the
            // record attached to it.
            const UserMusicRecord& r = *group->record;
            const char* name = nullptr;
            if (w.tab == kArtistTree) {
                name = GetArtistName(UserMusicArtistIndex(r));
            } else if (w.tab == kAlbumTree) {
                name = GetAlbumName(UserMusicAlbumIndex(r));
            } else {
                name = GetMusicTagName(UserMusicTagKey(r));
                DrawMusicTagIcon(skin, part, 2, UserMusicTagKey(r), &p);
            }
            DrawBgmTitle(true, name != nullptr ? name : "", part, 0, &p, width, nullptr);
        }
        // Runs at group level as well, so the track column follows the group cursor before the
        // group is entered.
        shown = MusicTreeChild(&root, groups.Index());
    }
    const PagedListCursor& tracks = w.trackCursors[w.tab];
    const float width = GetSubPartWidth(part, 1);
    DrawParam row = *param;
    // Dims the whole track column while the cursor is still among the groups. Every row below is
    // copied from these parameters and inherits it.
    if (w.trackLevel == 0) DimChooserPart(&row);
    const int32_t first = tracks.page * kCustomBgmUserRowsPerPage;
    for (int32_t n = 0; n < kCustomBgmUserRowsPerPage; ++n, row.y += w.userRowPitch) {
        const MusicTreeNode* track = MusicTreeChild(shown, first + n);
        if (track == nullptr || track->record == nullptr) break;
        DrawParam p = row;
        DrawMusicTagIcon(skin, part, 3, UserMusicTagKey(*track->record), &p);
        DrawBgmTitle(true, GetUserMusicTitle(track->record), part, 1, &p, width, nullptr);
    }
}

// Group sub-part m of a part, its target and the draw parameters moved by its offset.
SkinRecord ChooserPane(KZT_Skin& skin, SkinRecord part, int m, const DrawParam* param, DrawParam* moved) {
    SkinRecord pane = ChooserGroupSub(skin, part, m);
    *moved = *param;
    // The callers draw the pane's target directly, so the offset held by the sub-part has to be
    // added here. The moved parameters are filled in even when the returned target is null.
    AddPartOffset(&skin, pane, moved);
    return ChooserTarget(skin, pane);
}

// ---- the reload popup ----

void DrawReloadProgressText(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const Chooser* w = DrawnTask<Chooser>(param);
    SkinRecord part = skin != nullptr ? ChooserTarget(*skin, subPart) : nullptr;
    if (w == nullptr || part == nullptr) return;
    // One static buffer serves every call, which relies on drawing staying on the main thread. The
    // dots step every 30 frames from 0 to 5 and start over: frame 179 gives 5, frame 200 gives 6 -
    // 6 = 0.
    static char text[512];
    FormatReloadProgress(w->reloadFrames, text, sizeof text);
    skin->DrawTextSubPart(text, part, 0, param, 0);
}

void DrawReloadProgressMarks(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = skin != nullptr ? ChooserTarget(*skin, subPart) : nullptr;
    if (part == nullptr) return;
    skinprog::Element(*skin, part, 0, param);
    skinprog::Element(*skin, part, 1, param);
}

// ---- the track popup ----

void DrawTrackActionCursor(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || param == nullptr) return;
    // In this popup userData is the cursor number itself, stored by DrawTrackActionPopup, so
    // DrawnTask must not be used in its callbacks.
    const int32_t cursor = skinprog::UserWord(param);
    SkinRecord layout = skin->FindByName(2, kTrackPopupLayout);
    // Walks from the layout through group sub-part 2 and its text 1 to the text record whose line
    // height sets the cursor's step.
    SkinRecord text = skin->GetSubPartTarget(TextOf(*skin, ChooserTarget(*skin, ChooserGroupSub(*skin, layout, 2)), 1));
    int32_t width = 0, height = 0;
    skin->GetScreenSize(width, height);
    const float pixels = text != nullptr ? static_cast<float>(text[37]) : kDefaultPopupPitchPixels;
    // Converts pixels to layout units, where the screen height spans 2.0: 40 pixels on a 1080
    // pixel screen give 2 / 1080 * 40, about 0.074. A height of 0 gives no step instead of a
    // division by zero.
    const float step = height > 0 ? 2.0f / static_cast<float>(height) * pixels : 0.0f;
    DrawListImageShifted(subPart, param, cursor, step);
}

void DrawTrackActionTexts(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = skin != nullptr ? ChooserTarget(*skin, subPart) : nullptr;
    if (part == nullptr) return;
    if (const char* title = GetSysTextLine("BTKW_MP3SELECTACTION_TITLE", 0)) skin->DrawTextSubPart(title, part, 0, param, 0);
    if (const char* select = GetSysTextLine("BTKW_MP3SELECTACTION_SELECT", 0)) {
        skin->DrawTextSubPart(select, part, 1, param, 0);
    }
}

const SkinCallback kTrackPopupCallbacks[3] = {nullptr, DrawTrackActionCursor, DrawTrackActionTexts};

// ---- the music option dialog ----

using Dialog = KZT_UIT_MusicOptionDialog;

void DrawMusicOptionRowCursor(SkinRecord subPart, DrawParam* param) {
    const Dialog* d = DrawnTask<Dialog>(param);
    if (d == nullptr) return;
    DrawParam p = *param;
    // On the tag page the row cursor stays visible but dimmed, marking the row the page belongs
    // to.
    if (d->page == kMusicOptionTagPage) DimChooserPart(&p);
    DrawListImageShifted(subPart, &p, MusicOptionMainRow(), d->rowPitch);
}

void DrawMusicOptionTagCursor(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const Dialog* d = DrawnTask<Dialog>(param);
    if (skin == nullptr || d == nullptr || d->page != kMusicOptionTagPage || d->gridTarget == nullptr) return;
    // The cursor is laid out on cell 0 and moved by the distance from cell 0 to the current cell.
    const skinprog::ImageBounds origin = skinprog::ElementBounds(*skin, d->gridTarget, 0);
    // Both cells are measured from the layout, so no column count or cell size is needed here: if
    // cell 0 starts at x -0.5 and the current one at -0.3, the cursor moves by 0.2.
    const skinprog::ImageBounds cell = skinprog::ElementBounds(*skin, d->gridTarget, d->currentTag);
    SkinRecord part = ChooserTarget(*skin, subPart);
    if (part == nullptr) return;
    DrawParam p = *param;
    p.x += cell.minX - origin.minX;
    p.y += cell.minY - origin.minY;
    skin->RunPart(part, &p);
}

void DrawMusicOptionRecord(const Dialog& d, KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    // The title uses its own undimmed copy and stays bright on both pages; the gauge, image and
    // last part below use the dimmed one.
    DrawParam title = *param;
    DrawBgmTitle(true, GetUserMusicTitle(d.record), part, 1, &title, GetSubPartWidth(part, 0), nullptr);
    DrawParam p = *param;
    if (d.page == kMusicOptionTagPage) DimChooserPart(&p);
    const int32_t volume = d.record != nullptr ? UserMusicVolume(*d.record) : 0;
    // The gauge takes its value from userData, shifted left by 8 bits, so a volume of 100 is
    // passed as 25600. A separate copy keeps that number out of the parts drawn afterwards.
    // Without a record the gauge shows 0.
    DrawParam gauge = p;
    gauge.userData = skinprog::WordData(volume << 8);
    skin.DrawSubPart21(0, part, 0, &gauge);
    DrawParam image = p;
    // While the tag row is selected on the main page, the image takes the colour of the part's
    // text record 0.
    if (d.page == 0 && MusicOptionMainRow() == 1) skin.ApplyTextRecordColor(TextOf(skin, part, 0), &image);
    skin.DrawImageSubPart(d.page == kMusicOptionTagPage ? 0 : 1, part, 1, &image);
    skin.DrawSubPart21(0, part, 1, &p);
}

void DrawMusicOptionBody(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const Dialog* d = DrawnTask<Dialog>(param);
    SkinRecord part = skin != nullptr ? ChooserTarget(*skin, subPart) : nullptr;
    if (d == nullptr || part == nullptr) return;
    const bool tagPage = d->page == kMusicOptionTagPage;
    // Panes 0 and 1 are dimmed in opposition, so the one not in use is always the dark one.
    DrawChooserImage(*skin, part, 0, 0, param, tagPage);
    DrawChooserImage(*skin, part, 1, 0, param, !tagPage);
    DrawParam moved;
    if (SkinRecord description = ChooserPane(*skin, part, 2, param, &moved)) {
        if (tagPage) {
            if (const char* name = GetMusicTagName(d->currentTag)) skin->DrawTextSubPart(name, description, 1, &moved, 0);
        } else {
            const char* key = MusicOptionMainRow() == 1 ? "BTKW_MUSICOPTION_TAG_DESC" : "BTKW_MUSICOPTION_VOLUME_DESC";
            if (const char* text = GetSysTextLine(key, 0)) skin->DrawTextSubPart(text, description, 0, &moved, 0);
        }
    }
    if (SkinRecord record = ChooserPane(*skin, part, 3, param, &moved)) DrawMusicOptionRecord(*d, *skin, record, &moved);
    if (SkinRecord grid = ChooserPane(*skin, part, 4, param, &moved)) {
        if (!tagPage) {
            // Only alpha is set here, not through DimChooserPart, because the brightness flag is
            // decided cell by cell below: the current tag goes without it and stands out even
            // while the grid is inactive.
            moved.flags |= drawflag::kAlpha;
            moved.alpha = kDimAlpha;
        }
        for (int32_t n = 0; n < kMusicOptionTagCells; ++n) {
            DrawParam cell = moved;
            if (n != d->currentTag) cell.flags |= drawflag::kBrightness;
            // Tags from kBuiltInMusicTagCount on stand for robots and need the robot's id as the
            // element's value. Built-in tags, and robot tags without a code, pass -1.
            int32_t robot = -1;
            if (n >= kBuiltInMusicTagCount) {
                const char* code = GetMusicTagRobotCode(n);
                robot = code != nullptr ? GetRobotIdByCode(code) : -1;
            }
            skinprog::ValueElement(*skin, grid, n, robot, &cell);
        }
    }
}

void DrawMusicOptionFrame(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = skin != nullptr ? ChooserTarget(*skin, subPart) : nullptr;
    if (part == nullptr) return;
    for (int n = 1; n <= 3; ++n) skinprog::Element(*skin, part, n, param);
}

}  // namespace

// The selector elements are wrapped because they read the field record; the page numbers and key
// hints look up the window themselves. Slot 0 is empty in this and the other callback tables.
const SkinCallback kCustomBgmWindowCallbacks[7] = {nullptr,
                                                   WithSelectorFields<DrawBuiltInCursorBar>,
                                                   DrawCustomBgmPageNumbers,
                                                   WithSelectorFields<DrawMusicSelectHeader>,
                                                   WithSelectorFields<DrawUserCursorBarFirst>,
                                                   WithSelectorFields<DrawUserCursorBarSecond>,
                                                   DrawCustomBgmKeyHints};

// Unlike the callbacks above, the two list bodies receive the part itself, not a sub-part to
// resolve. They still need the chooser window in userData.
void DrawBuiltInListBody(SkinRecord part, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    Chooser* w = DrawnTask<Chooser>(param);
    if (skin != nullptr && w != nullptr && part != nullptr) DrawBuiltInRows(*w, *skin, part, param);
}

void DrawUserListBody(SkinRecord part, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    Chooser* w = DrawnTask<Chooser>(param);
    if (skin != nullptr && w != nullptr && part != nullptr) DrawUserRows(*w, *skin, part, param);
}
const SkinCallback kReloadPopupCallbacks[3] = {nullptr, DrawReloadProgressText, DrawReloadProgressMarks};
const SkinCallback kMusicOptionCallbacks[5] = {nullptr, DrawMusicOptionRowCursor, DrawMusicOptionTagCursor,
                                               DrawMusicOptionBody, DrawMusicOptionFrame};

void DrawChooserPart(KZT_UITask_Wnd& window, const char* layoutKey, SkinCallbacks callbacks) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    // While the window's input is off, as during a reload, its layouts are drawn with the pulse
    // lock flag.
    if ((window.stateFlags & kTaskInputOff) != 0) param.flags |= drawflag::kPulseLock;
    KZT_UITask_Wnd::ApplySlide(window, param.x, param.y, 0, 0);
    // Stored as the KZT_UITask base because a void pointer keeps no type: readers must convert
    // from the same base that was put in.
    param.userData = static_cast<KZT_UITask*>(&window);
    skin->DrawPartByName(layoutKey, &param, callbacks);
}

void DrawTrackActionPopup(int32_t cursor) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    param.userData = skinprog::WordData(cursor);
    // The two shader calls bracket the draw, with 0 before and 1 after, so no return may be added
    // between them.
    ResetShadersIfChanged(0, 1);
    skin->DrawPartByName(kTrackPopupLayout, &param, kTrackPopupCallbacks);
    ResetShadersIfChanged(1, 1);
}

void DrawMusicTagIcon(KZT_Skin& skin, SkinRecord part, int m, int32_t key, DrawParam* param) {
    if (param == nullptr) return;
    DrawParam p = *param;
    // Built-in tags use the image variant with their own number. Any other key, negative ones
    // included, uses the variant just after them, with the robot id in userData or -1 when the key
    // has no robot code. The copy keeps that id away from the caller, which goes on to draw the
    // title with its own parameters.
    if (key >= 0 && key < kBuiltInMusicTagCount) {
        skin.DrawImageSubPart(key, part, m, &p);
        return;
    }
    const char* code = GetMusicTagRobotCode(key);
    p.userData = skinprog::WordData(code != nullptr ? GetRobotIdByCode(code) : -1);
    skin.DrawImageSubPart(kBuiltInMusicTagCount, part, m, &p);
}
