/*
 * Lets the player choose the BGM for a unit's robot or for one of two global slots. Opening the
 * window builds a flat list of captions, random picks, BGMs and the user's music, cuts it into
 * fixed-size pages and puts the cursor on the current setting. Input then moves page and row,
 * previews an item or writes the choice to the slot, while the skin callbacks draw from the same
 * list, page and target. The list is laid out so that a group running over a page end gets its
 * caption again, and the cursor movement relies on that. Closing empties the list.
 */
#include "music/screens/bgm_select_window.h"

#include "app/sound/sound_manager.h"
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "data/windows/bgm_numbers.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_format.h"
#include "music/slots/bgm_display.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "music/screens/bgm_title_draw.h"
#include "music/library/user_music_library.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"

#include <array>
#include <cstring>

namespace {

using namespace dialoginput;

constexpr int kSpecial2 = 26;
constexpr int kStart = 12;
constexpr int kHelp = 24;
constexpr int kCursorPulse = 6;
constexpr int32_t kPreviewUserMusicId = 130;
// The BGM table has 131 rows, so its ids run 0..130.
constexpr int32_t kHighestBgmId = 130;
constexpr int kFinished = 3;  // NotifyParent's finish

// True when the next item pushed would open a new page: with 10 rows per page, at 10 or 20 items.
// The empty list is left out because the first group pushes its own caption.
bool AtPageTop(const std::vector<BgmSelectItem>& items) {
    return !items.empty() && items.size() % kBgmSelectRowsPerPage == 0;
}
// True when the next item pushed would take the last row of a page: with 10 rows per page, at 9 or
// 19 items.
bool OnLastRow(const std::vector<BgmSelectItem>& items) {
    return items.size() % kBgmSelectRowsPerPage == kBgmSelectRowsPerPage - 1;
}

BgmSelectItem GroupCaption(int32_t group) {
    BgmSelectItem item;
    item.text = GetBgmGroupName(group);
    item.group = group;
    return item;
}

BgmSelectItem UserMusicCaption() {
    BgmSelectItem item;
    // The custom mark makes DrawRows take the text from caption instead of from text.
    item.custom = 1;
    item.caption = GetSysText("BTKW_CUSTOMBGM_GROUPNAME", 0);
    return item;
}

// The cast holds only for dialogs that really are this window; HandleInput, its user, is
// registered solely with this window's own list definition.
KZT_UIT_BGMSelectWindow* Window(KZT_UIT_MultiLineSelectDlg* dialog) {
    return static_cast<KZT_UIT_BGMSelectWindow*>(dialog);
}

// ---- drawing ----------------------------------------------------------------------------------------------------

constexpr std::size_t kSubPartTargetOffset = 12;
constexpr std::size_t kSubPartTypeOffset = 14;
constexpr std::size_t kLongCaptionBytes = 60;

// The window a skin callback draws for (the base dialog hands itself over as user data).
const KZT_UIT_BGMSelectWindow* DrawnWindow(const DrawParam* param) {
    if (param == nullptr || param->userData == nullptr) return nullptr;
    // A void pointer has to go back to the type it was made from before the downcast, so the base
    // dialog comes first.
    return static_cast<const KZT_UIT_BGMSelectWindow*>(static_cast<KZT_UIT_MultiLineSelectDlg*>(param->userData));
}

// The target's group caption (a long one in text 1), its title in text 2 (coloured when a replaced built-in) and,
// for a unit, the robot's picture.
void DrawCurrentSetting(const KZT_UIT_BGMSelectWindow& w, KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    if (w.unit != nullptr) {
        int32_t robotId = vela::mt::Coordinator::GetRobotId(w.unit);
        // The picture is drawn with a copy, so whatever that call changes does not reach the texts
        // drawn after it.
        DrawParam picture = *param;
        skin.DrawSubPart21WithData(&robotId, 0, part, 0, &picture);
    }
    // This is the same choice as in Source(): a unit comes before the slot flag, which only tells
    // the two global slots apart.
    const int32_t source = w.unit != nullptr ? kBgmSourceRobotTheme : (w.slotFlag != 0 ? kBgmSourceGlobal0 : kBgmSourceGlobal1);
    if (const char* caption = GetBgmGroupCaption(source, w.unit, nullptr, -1)) {
        // The length is in bytes, not characters, so a caption with multi-byte characters reaches
        // the limit sooner. Exactly 60 bytes still go to text 0, 61 to text 1.
        skin.DrawTextSubPart(caption, part, std::strlen(caption) > kLongCaptionBytes ? 1 : 0, param, 0);
    }
    uint8_t custom = 0;
    const char* title = GetBgmDisplayText(w.unit, &custom, w.slotFlag, nullptr, nullptr, -1, nullptr);
    // The colour goes into a copy, which leaves the caller's parameters as they were.
    DrawParam coloured = *param;
    ApplyReplacedMarkColour(custom != 0, ResolveBgmId(source, w.unit, false, nullptr, 0), &coloured);
    DrawBgmTitle(custom != 0, title, part, 2, &coloured, 0.0f, nullptr);
}

// The rows of the current page, one text pitch apart: captions in text 0, entries and random picks in text 1 with
// the music mark in text 2.
void DrawRows(const KZT_UIT_BGMSelectWindow& w, KZT_Skin& skin, SkinRecord part, DrawParam* param) {
    const float pitch = GetLayoutLinePitch(skin.FindSubPart(part, skinfmt::kTableText, 1));
    const int32_t first = w.page * kBgmSelectRowsPerPage;
    DrawParam row = *param;
    // The row position moves on in the loop header, so a caption row that leaves through continue
    // still takes up its line.
    for (int32_t n = 0; n < w.ItemsOnPage(); ++n, row.y += pitch) {
        const BgmSelectItem& item = w.items[static_cast<std::size_t>(first + n)];
        if (item.kind == kBgmItemCaption) {
            const char* text = item.custom != 0 ? item.caption : item.text;
            if (text != nullptr) skin.DrawTextSubPart(text, part, 0, &row, 0);
            continue;
        }
        DrawParam title = row;
        DrawBgmTitle(item.custom != 0, item.text != nullptr ? item.text : "", part, 1, &title, 0.0f, nullptr);
        DrawParam::ClearFitWidth(&title);
        DrawMusicMark(false, skin.FindSubPart(part, skinfmt::kTableText, 2), &row);
    }
}

// Skin callback 2: {page + 1, page count} through the sub-part's program row.
void DrawPageNumbers(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BGMSelectWindow* w = DrawnWindow(param);
    if (skin == nullptr || w == nullptr || subPart == nullptr ||
        subPart[kSubPartTypeOffset] != skinfmt::kTableProgramPart) {
        return;
    }
    // The first page of three gives 1 and 3, as the page is counted from 0 inside the window.
    std::array<int32_t, 2> values = {w->page + 1, w->pageCount};
    void* saved = param->userData;
    // The program row reads its numbers through the user data, which normally leads to the window.
    // The pointer is put back before returning because values is a local array and DrawnWindow
    // expects the dialog there.
    param->userData = values.data();
    skin->DrawProgramRow(skinfmt::Read<uint16_t>(subPart, kSubPartTargetOffset), param);
    param->userData = saved;
}

// Skin callback 3: image sub-part 20/0 the current setting, 20/1 the rows, each at its own offset.
void DrawPanes(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BGMSelectWindow* w = DrawnWindow(param);
    if (skin == nullptr || w == nullptr) return;
    SkinRecord part = ImagePartOf(skin, subPart);
    if (part == nullptr) return;
    for (int m = 0; m < 2; ++m) {
        SkinRecord pane = skin->FindSubPart(part, skinfmt::kTablePartGroup, m);
        // A layout without one of the panes still gets the other one drawn.
        if (pane == nullptr) continue;
        // Each pane starts from a fresh copy, so the offset of the first is not added to that of
        // the second.
        DrawParam moved = *param;
        AddPartOffset(skin, pane, &moved);
        SkinRecord target = skin->GetSubPartTarget(pane);
        if (m == 0) {
            DrawCurrentSetting(*w, *skin, target, &moved);
        } else {
            DrawRows(*w, *skin, target, &moved);
        }
    }
}

// The skin callbacks by index: 1 the list dialogs' common cursor row (the robot choice's table holds it), 2 and 3
// the window's.
SkinCallbacks BgmSelectPanes() {
    // The table is static so that it stays alive after the return. Index 0 holds no callback.
    static const std::array<SkinCallback, 4> panes = {nullptr, kRobotChoicePaneTable[1], DrawPageNumbers, DrawPanes};
    return panes;
}

}  // namespace

// Fills the list and returns how many items come before the user's music, which is where
// PlaceCursorOnCurrentSetting splits its search. Three BGMs of one group at the start give
// caption, random pick and three entries; a group with a single BGM gets no random pick. Groups
// are told apart by comparing neighbours, so a group that came back later in the source list would
// get a second caption.
int32_t BuildBgmSelectItems(std::vector<BgmSelectItem>& items) {
    items.clear();
    std::array<const BgmRow*, kBgmListCapacity> rows{};
    std::array<int32_t, kBgmListCapacity> ids{};
    const int32_t count = ListSelectableBgm(rows.data(), kBgmRowCount, ids.data(), 0);
    int32_t group = -1;
    for (int32_t i = 0; i < count; ++i) {
        const BgmRow& row = *rows[static_cast<std::size_t>(i)];
        // This repeats the caption only for a group that goes on over the page end. A new group
        // pushes its own caption just below, so the two never double up.
        if (AtPageTop(items) && row.group == group) items.push_back(GroupCaption(group));
        if (row.group != group) {
            const bool firstGroup = group == -1;
            items.push_back(GroupCaption(row.group));
            // A caption on a page's last row is repeated on the next page, where its BGMs are.
            if (!firstGroup && items.size() % kBgmSelectRowsPerPage == 0) items.push_back(GroupCaption(row.group));
            group = row.group;
            // The random pick needs at least two BGMs in the group, and a look at the next row
            // shows that. The bound is tested first because the last BGM has no next row.
            if (i + 1 < count && rows[static_cast<std::size_t>(i) + 1]->group == group) {
                // This is taken before the random pick goes in. With 10 rows per page and 9 items,
                // the pick becomes the tenth and fills the page, so the caption pushed after it
                // opens the next one.
                const bool lastRow = OnLastRow(items);
                BgmSelectItem random;
                random.text = GetSysText("BTKW_BSTL_RANDOM_GROUP", 0);
                random.kind = kBgmItemRandom;
                random.group = group;
                // The group is folded into the value, so a random pick is stored and found again
                // like a plain BGM id.
                random.value = kBgmValueFirstGroup + group;
                random.alternate = row.alternate != 0 ? 1 : 0;
                items.push_back(random);
                if (lastRow) items.push_back(GroupCaption(group));
            }
        }
        BgmSelectItem entry;
        entry.text = GetBgmRowName(row);
        entry.kind = kBgmItemEntry;
        entry.group = row.group;
        entry.value = ids[static_cast<std::size_t>(i)];
        entry.alternate = row.alternate != 0 ? 1 : 0;
        items.push_back(entry);
    }
    // The count is taken before the user's music caption goes in, so items from this index on
    // belong to the user's music.
    const auto builtIn = static_cast<int32_t>(items.size());
    const int32_t records = GetUserMusicCount();
    if (records > 0) {
        items.push_back(UserMusicCaption());
        for (int32_t n = 0; n < records; ++n) {
            // On the first pass this also covers a caption that has just taken the last row of a
            // page.
            if (AtPageTop(items) && group != -1) items.push_back(UserMusicCaption());
            const BgmSettingsRecord* record = GetUserMusicRecord(n);
            BgmSelectItem entry;
            entry.text = GetUserMusicTitle(record);
            entry.kind = kBgmItemEntry;
            entry.custom = 1;
            // The item keeps the pointer, not a copy, so the record has to stay in place for as
            // long as the list is in use.
            entry.record = record;
            items.push_back(entry);
        }
    }
    return builtIn;
}

void RegisterBgmSelectList() {
    // The definition is static because its address is handed over for registration; it is filled
    // once, on the first call.
    static const ListDialogDefinition definition = [] {
        ListDialogDefinition d;
        d.id = kBgmSelectListId;
        d.layoutKey = "KZFK_DL_Select_Sys_BGM";
        d.panes = BgmSelectPanes();
        d.itemCount = kBgmSelectRowsPerPage;  // the cursor's pitch is then its own part's height
        d.input = KZT_UIT_BGMSelectWindow::HandleInput;
        return d;
    }();
    AddListDialogDefinition(&definition);
}

// Sets the window up in a fixed order: target, list, page counts, cursor. Without parameters the
// unit is null and the slot flag 0, which makes the second global slot the target.
int KZT_UIT_BGMSelectWindow::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    OpenDefinition(kBgmSelectListId);
    const auto* params = static_cast<const BgmSelectOpenParams*>(parameters);
    unit = params != nullptr ? params->unit : nullptr;
    slotFlag = params != nullptr ? params->slotFlag : 0;
    page = 0;
    // Row 0 holds the first caption, so the cursor starts on the row below it.
    RowRef() = 1;
    builtInCount = BuildBgmSelectItems(items);
    const auto total = static_cast<int32_t>(items.size());
    itemCount = total;
    // The division is rounded up. With 10 rows per page, 25 items give 3 pages and a last page of
    // 5; 30 items also give 3 pages, and the remainder 0 then stands for a full last page.
    pageCount = total / kBgmSelectRowsPerPage + (total % kBgmSelectRowsPerPage != 0 ? 1 : 0);
    lastPageCount = total % kBgmSelectRowsPerPage;
    // This needs the finished list and the built-in count, and it replaces the start position only
    // when it finds the setting.
    PlaceCursorOnCurrentSetting();
    StartSlide(*this, 1, 0.0f, -32.0f, 0.0f, 16.0f, 0);
    return 0;
}

int KZT_UIT_BGMSelectWindow::Update(int argument) { return KZT_UIT_MultiLineSelectDlg::Update(argument); }

void KZT_UIT_BGMSelectWindow::Close(int) {
    items.clear();
    // clear() alone keeps the capacity; this asks the vector to give the memory back as well.
    items.shrink_to_fit();
}

int32_t KZT_UIT_BGMSelectWindow::ItemsOnPage() const {
    // A remainder of 0 is not an empty last page but a full one, so it falls through to the full
    // row count. An empty list has no pages and gives 0.
    if (page == pageCount - 1 && lastPageCount != 0) return lastPageCount;
    return pageCount == 0 ? 0 : kBgmSelectRowsPerPage;
}

// The pointer leads into the item list and is valid only until the list is rebuilt or closed. A
// cursor outside the list gives null, which the input code tests for.
const BgmSelectItem* KZT_UIT_BGMSelectWindow::CursorItem() const {
    const int32_t index = page * kBgmSelectRowsPerPage + Row();
    if (index < 0 || index >= static_cast<int32_t>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(index)];
}

bool KZT_UIT_BGMSelectWindow::IsCaptionRow(int32_t row) const {
    const int32_t index = page * kBgmSelectRowsPerPage + row;
    // A row outside the list counts as no caption, which ends the loops that skip captions.
    if (index < 0 || index >= static_cast<int32_t>(items.size())) return false;
    return items[static_cast<std::size_t>(index)].kind == kBgmItemCaption;
}

int32_t KZT_UIT_BGMSelectWindow::Source() const {
    if (unit != nullptr) return kBgmSourceRobotTheme;
    return slotFlag != 0 ? kBgmSourceGlobal0 : kBgmSourceGlobal1;
}

int32_t KZT_UIT_BGMSelectWindow::SlotKind() const { return SourceToSlotKind(Source()); }

// This returns the address of the definition field, not the definition, so the result can be
// non-null while the field itself is null. Null means no unit or a unit without a robot.
const RobotDefinition* const* KZT_UIT_BGMSelectWindow::RobotRef() const {
    if (unit == nullptr || unit->robot == nullptr) return nullptr;
    return &unit->robot->definition;
}

const char* KZT_UIT_BGMSelectWindow::TargetFile() const {
    // A unit without a robot has no reference to pass on, and a null reference is also what the
    // global slots pass, so the case is settled before the lookup.
    if (unit != nullptr && RobotRef() == nullptr) return nullptr;
    return GetSlotFile(SlotKind(), RobotRef(), false, -1);
}

void KZT_UIT_BGMSelectWindow::PlaceCursorOnCurrentSetting() {
    int32_t value = 0;
    if (unit != nullptr) {
        value = GetRobotBgmId(unit->robot);
    } else {
        value = slotFlag != 0 ? GetGlobalSlot0BgmId() : GetGlobalSlot1BgmId();
    }
    // The choice of all BGMs at random has no row of its own in the list, so the cursor stays at
    // its start position.
    if (value == kBgmValueRandomAll) return;
    int32_t hit = -1;
    // A slot with a file is looked up by path among the user's music only; without one, the value
    // is looked up among the built-in items, random picks included.
    if (const char* file = TargetFile()) {
        for (int32_t n = builtInCount; n < static_cast<int32_t>(items.size()); ++n) {
            const BgmSelectItem& item = items[static_cast<std::size_t>(n)];
            if (item.kind != kBgmItemCaption && item.record != nullptr && SameText(item.record->path, file)) {
                hit = n;
                break;
            }
        }
    } else {
        for (int32_t n = 0; n < builtInCount; ++n) {
            const BgmSelectItem& item = items[static_cast<std::size_t>(n)];
            if (item.kind != kBgmItemCaption && item.value == value) {
                hit = n;
                break;
            }
        }
    }
    // A setting that is not in the list, such as a file whose record is gone, leaves the start
    // position alone.
    if (hit < 0) return;
    // With 10 rows per page, item 23 lands on page 2, row 3, both counted from 0.
    page = hit / kBgmSelectRowsPerPage;
    RowRef() = hit % kBgmSelectRowsPerPage;
}

void KZT_UIT_BGMSelectWindow::Finish(int cue) {
    if (parent != nullptr) NotifyParent(this, kFinished);
    PlayCue(cue);
}

void KZT_UIT_BGMSelectWindow::AssignItem(const BgmSelectItem& item) {
    const char* file = TargetFile();
    const bool hasFile = file != nullptr;
    // Three tests decide whether the choice differs: a switch between file and built-in, another
    // id when both are built-in, and another path when both are files. Each later test runs only
    // if the ones before found no difference.
    bool changed = hasFile != (item.custom != 0);
    if (!changed && !hasFile) changed = ResolveBgmId(Source(), unit, false, nullptr, 0) != item.value;
    if (!changed && hasFile) changed = item.record == nullptr || !SameText(item.record->path, file);
    // The message goes out before the slot is written, so a parent that reads the slot while
    // handling it still sees the old setting.
    if (changed && parent != nullptr) parent->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    if (item.custom != 0 && item.kind != kBgmItemCaption) {
        SetSlotFromRecord(SlotKind(), item.record, RobotRef(), -1);
        return;
    }
    // The old file has to go, or TargetFile would still report it and the next opening would
    // search the user's music instead of the new value. A unit without a robot has no slot
    // reference, so nothing is cleared for it.
    if (unit == nullptr || RobotRef() != nullptr) ClearSlotFile(SlotKind(), RobotRef());
    if (unit != nullptr) {
        SetUnitThemeValue(unit, item.value);
    } else if (slotFlag != 0) {
        SetGlobalSlot0BgmId(item.value);
    } else {
        SetGlobalSlot1BgmId(item.value);
    }
}

void KZT_UIT_BGMSelectWindow::AssignRandomAll() {
    if (unit == nullptr || RobotRef() != nullptr) ClearSlotFile(SlotKind(), RobotRef());
    if (unit != nullptr) {
        // Only a robot object with definition and runtime record keeps a theme value.
        if (unit->robot != nullptr && unit->robot->definition != nullptr && unit->robot->data != nullptr) {
            SetUnitThemeValue(unit, kBgmValueRandomAll);
        }
    } else if (slotFlag != 0) {
        SetGlobalSlot0BgmId(kBgmValueRandomAll);
    } else {
        SetGlobalSlot1BgmId(kBgmValueRandomAll);
    }
    // The message goes out after the slot has been written here, and without a comparison with the
    // old setting.
    if (parent != nullptr) parent->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
}

// Plays the item without assigning it. User music needs a record, so a caption among it plays
// nothing.
void KZT_UIT_BGMSelectWindow::Preview(const BgmSelectItem& item) {
    if (item.custom != 0) {
        if (item.record != nullptr) PlayUserMusicAsBgm(item.record->path, kPreviewUserMusicId, 0, 0);
        return;
    }
    // The running BGM stops before the value is tested, so a refused value also ends it. Id 130 is
    // still played; 131 and above only give the refusal cue.
    GetSoundManager().StopBgm(0);
    if (item.value > kHighestBgmId) {
        PlayCue(kCueRefuse);
        return;
    }
    PlayBgmById(item.value, 0, 0);
}

// Moves up past captions and wraps to the last row. On a page of 5 items with its caption in row
// 0, going up from row 1 passes 0 and lands on 4. Coming back to the start row ends the search,
// and the cue sounds only if the row has changed.
void KZT_UIT_BGMSelectWindow::MoveUp() {
    const int32_t count = ItemsOnPage();
    if (count <= 0) return;
    const int32_t start = Row();
    int32_t row = start;
    do {
        row = row <= 0 ? count - 1 : row - 1;
    } while (IsCaptionRow(row) && row != start);
    RowRef() = row;
    if (row != start) PlayCue(kCueCursor);
}

void KZT_UIT_BGMSelectWindow::MoveDown() {
    const int32_t count = ItemsOnPage();
    if (count <= 0) return;
    const int32_t start = Row();
    int32_t row = start;
    do {
        // Row 0 of a page is always a caption: past the last item the cursor goes on at row 1.
        row = row + 1 >= count ? std::min(1, count - 1) : row + 1;
    } while (IsCaptionRow(row) && row != start);
    RowRef() = row;
    if (row != start) PlayCue(kCueCursor);
}

void KZT_UIT_BGMSelectWindow::PageBack() {
    if (page <= 0) return;
    // A page before another one is always full, so the row needs no clamping here; it only has to
    // move up off a caption, to row 0 at most.
    --page;
    while (RowRef() > 0 && IsCaptionRow(Row())) --RowRef();
    PlayCue(kCueCursor);
}

void KZT_UIT_BGMSelectWindow::PageForward() {
    if (page >= pageCount - 1) return;
    ++page;
    // The last page can be shorter: coming from row 8 to a page of 5 items, the cursor goes to row
    // 4. The clamp comes first so that the caption test looks at a row that exists.
    RowRef() = std::min(Row(), ItemsOnPage() - 1);
    while (RowRef() > 0 && IsCaptionRow(Row())) --RowRef();
    PlayCue(kCueCursor);
}

void KZT_UIT_BGMSelectWindow::JumpHomeOrEnd() {
    const int32_t savedPage = page;
    // ItemsOnPage and IsCaptionRow work on the current page, so page 0 is set for a moment to find
    // the first row that is no caption. The real page is restored before the comparison.
    page = 0;
    const int32_t last = ItemsOnPage() - 1;
    int32_t first = 0;
    while (first < last && IsCaptionRow(first)) ++first;
    page = savedPage;
    // The first press goes to the first choosable row of the list; pressed again from there, the
    // cursor goes to the last item of the last page.
    if (page != 0 || Row() != first) {
        page = 0;
        RowRef() = first;
    } else {
        page = pageCount > 0 ? pageCount - 1 : 0;
        RowRef() = ItemsOnPage() - 1;
        while (RowRef() > 0 && IsCaptionRow(Row())) --RowRef();
    }
    PlayCue(kCueCursor);
}

// Returns 1 once the window has been finished and 0 while it stays open. The keys are tested in a
// fixed order, and the first match ends the call's work, so cancel wins over a decision in the
// same frame.
int KZT_UIT_BGMSelectWindow::HandleInput(KZT_UIT_MultiLineSelectDlg* dialog) {
    KZT_UIT_BGMSelectWindow& w = *Window(dialog);
    // While a sound is not idle, all input is left alone, cancel included.
    if (GetSoundManager().IsSoundIdle() == 0) return 0;
    if (Triggered(kCancel)) {
        w.Finish(kCueCancel);
        return 1;
    }
    if (Triggered(kOk)) {
        // Without an item under the cursor nothing is assigned, but the window still closes with
        // the decision cue.
        if (const BgmSelectItem* item = w.CursorItem()) w.AssignItem(*item);
        w.Finish(kCueDecide);
        return 1;
    }
    if (Triggered(kSpecial2)) {
        // A preview keeps the window open, so several BGMs can be tried before one is assigned.
        if (const BgmSelectItem* item = w.CursorItem()) w.Preview(*item);
        return 0;
    }
    if (Triggered(kSpecial1)) {
        w.AssignRandomAll();
        w.Finish(kCueDecide);
        return 1;
    }
    // One call makes at most one movement, with up tested before down, left and right. The four
    // directions repeat while held; the jump and the help need a new press.
    if (Repeated(kUp)) {
        w.MoveUp();
        ResetPulseTimer(kCursorPulse);
    } else if (Repeated(kDown)) {
        w.MoveDown();
        ResetPulseTimer(kCursorPulse);
    } else if (Repeated(kLeft)) {
        w.PageBack();
        ResetPulseTimer(kCursorPulse);
    } else if (Repeated(kRight)) {
        w.PageForward();
        ResetPulseTimer(kCursorPulse);
    } else if (Triggered(kStart)) {
        w.JumpHomeOrEnd();
    } else if (Triggered(kHelp)) {
        OpenHelpMessage("KHKW_BGM_SELECT");
    }
    return 0;
}
