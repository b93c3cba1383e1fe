/*
 * Runs the bonus scenario selection as two nested state machines: a staged initialisation, one
 * step per frame, then the list, its message and the reward message. Initialisation waits for the
 * content scan, copies package and slot states into the items and builds the rows that the skin
 * callback draws. Paying rewards or a pending rescan sends the screen through initialisation
 * again, which is how changed states reach the list. The rows point into the item texts, so the
 * item list must outlive them. The list is drawn during initialisation and messages too, but takes
 * input only in the list state.
 */
#include "script/bonus/bonus_select_screen.h"

#include "app/boot/system_message.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/screen_fill.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "script/addons/content_scan.h"
#include "script/bonus/bonus_reward_text.h"
#include "script/bonus/bonus_slots.h"
#include "script/flow/progression_services.h"
#include "script/presentation_scenes.h"
#include "data/providers/message_text.h"

#include <array>

namespace {

constexpr int kRunning = 1;
constexpr int32_t kEmptyChoiceSe = 6;
constexpr int kScreenFillColour = 3;
constexpr int kDeclinedA = 3;
constexpr int kDeclinedB = 4;
constexpr uint32_t kListInput = 1;
constexpr uint32_t kListDraw = 2;
constexpr const char* kRewardsPaidKey = "TBT_SCEDLG_BS_BONUS_GET_MSG";

std::unique_ptr<BonusSelectScreen> g_screen;
// A copy of the chosen item, so the choice can still be read after the screen is destroyed or the
// item list released.
BonusListItem g_chosen;

int32_t LanguageIndex() { return GetSystemProgress().language; }

void LockSoftReset(int32_t value) {
    // The hook is optional; without one the lock request is dropped.
    if (auto lock = GetProgressionServices().setSoftResetLock) lock(value);
}

// English texts write the apostrophe as U+2019; while the list draws, the glyph atlases show it as the ASCII one.
constexpr int32_t kEnglishLanguage = 1;
constexpr uint32_t kRightSingleQuote = 8217;
constexpr uint32_t kApostrophe = 39;

// The remap lasts as long as the object: the constructor sets it in every atlas and the destructor
// removes it, whichever way the scope is left. With `on` false both do nothing.
class ApostropheRemap {
public:
    explicit ApostropheRemap(bool on) : on_(on) {
        if (!on_) return;
        for (GlyphAtlas& atlas : GetFontManager().atlases) atlas.SetRemap(kRightSingleQuote, kApostrophe);
    }
    ~ApostropheRemap() {
        if (!on_) return;
        for (GlyphAtlas& atlas : GetFontManager().atlases) atlas.EraseRemap(kRightSingleQuote);
    }
    // Not copyable, because a copy's destructor would remove the remap while the first object
    // still needs it.
    ApostropheRemap(const ApostropheRemap&) = delete;
    ApostropheRemap& operator=(const ApostropheRemap&) = delete;

private:
    bool on_;
};

constexpr uint16_t kPageNumberAlpha = 128;
constexpr uint32_t kRowFlags = drawflag::kBrightness;

// One row slot: the row background (dimmed unless the cursor's), then the label (drawn empty without one), the mark
// (image frame = the row's mark) and the title, at the row's alpha.
void DrawBonusRow(KZT_Skin& skin, SkinRecord rowPart, const BonusListRow& row, bool cursor, const DrawParam& at) {
    // Background and texts use separate copies, so the row's alpha does not affect the background
    // and the caller's parameters stay unchanged.
    DrawParam background = at;
    if (!cursor) background.flags |= kRowFlags;
    skin.DrawImageSubPart(0, rowPart, 0, &background);
    DrawParam texts = at;
    texts.flags |= kRowFlags | drawflag::kAlpha;
    texts.alpha = row.alpha;
    skin.DrawTextSubPart(row.label != nullptr ? row.label : "", rowPart, 1, &texts, 0);
    skin.DrawImageSubPart(row.mark, rowPart, 1, &texts);
    skin.DrawTextSubPart(row.title != nullptr ? row.title : "", rowPart, 0, &texts, 0);
}

}  // namespace

// Skin callback 1 of "KZFK_Bonus_Scenario" (its data: the list state): the page indicator, the description of the
// row under the cursor and the five row slots of the page, each at the offset of its image sub-part.
void DrawBonusListRows(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    // All of these are checked before the first draw: the list state arrives through userData, and
    // only a sub-part that leads to a part group can be followed.
    if (skin == nullptr || param == nullptr || param->userData == nullptr || subPart == nullptr ||
        subPart[14] != skinfmt::kTablePartGroup) {
        return;
    }
    SkinRecord group = skin->GetSubPartTarget(subPart);
    if (group == nullptr) return;
    const auto& list = *static_cast<const BonusListState*>(param->userData);
    // Put back at the end, since the description's draw call receives the caller's parameters by
    // pointer.
    const DrawParam saved = *param;
    ApostropheRemap remap(LanguageIndex() == kEnglishLanguage);

    // Current page counted from 1, and the page total rounded up: 11 items give (11 + 4) / 5 = 3.
    // An empty list gives 1 and 0.
    std::array<int32_t, 2> pages = {list.page + 1, (list.count + kBonusRowsPerPage - 1) / kBonusRowsPerPage};
    DrawParam pageParam = *param;
    pageParam.flags |= drawflag::kAlpha;
    pageParam.alpha = kPageNumberAlpha;
    skin->DrawSubPart21WithData(pages.data(), 0, group, 0, &pageParam);

    const int32_t first = list.page * kBonusRowsPerPage;
    // With the cursor on an empty row, or with no items at all, no description is drawn.
    if (list.rows != nullptr && first + list.cursor < list.count) {
        skin->DrawTextSubPart(list.rows[first + list.cursor].description, group, 0, param, 0);
    }
    for (int32_t i = 0; i < kBonusRowsPerPage && list.rows != nullptr; ++i) {
        // On page 1 of 7 items, rows 5 and 6 are drawn and the loop ends at 7. A slot missing from
        // the skin is only skipped.
        if (first + i >= list.count) break;
        SkinRecord slot = skin->FindSubPart(group, skinfmt::kTablePartGroup, i);
        if (slot == nullptr) continue;
        // A new copy for each row, so the slot offsets do not add up from row to row.
        DrawParam at = *param;
        AddPartOffset(skin, slot, &at);
        DrawBonusRow(*skin, skin->GetSubPartTarget(slot), list.rows[first + i], i == list.cursor, at);
    }
    *param = saved;
}

namespace {

// The position in the array is the callback number the layout uses, so the empty entry 0 must
// stay.
constexpr SkinCallback kBonusListCallbacks[] = {nullptr, DrawBonusListRows};

void DrawBonusList(BonusListState& list) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || !skin->IsBound()) return;
    DrawParam param;
    InitDrawParam(param);
    ResetShadersIfChanged(0, 1);
    // This is how DrawBonusListRows gets its list; without it the callback returns at once.
    param.userData = &list;
    skin->DrawPartByName(kBonusSelectLayout, &param, kBonusListCallbacks);
    ResetShadersIfChanged(1, 1);
}

// Any status other than loaded or failed leaves both fields 0, and the next refresh then leaves
// the item out of the list.
void ReadStagePackageStates(BonusItemList& items) {
    for (BonusListItem& item : items.items) {
        const int status = GetStagePackageStatus(item.packageCode);
        item.present = status == kContentLoaded ? 1 : 0;
        item.known = status == kContentLoaded || status == kContentFailed ? 1 : 0;
    }
}

int UpdateList(BonusSelectScreen& screen) {
    int result = kRunning;
    const int32_t index = UpdateBonusList(screen.list, kListInput | kListDraw);
    if (index == kBonusListCancel) return kBonusScreenCancelled;
    if (index != kBonusListNothing) {
        BonusItemList& items = GetBonusItemList();
        // Ok on an empty list returns index 0, which is outside `listed`; it becomes null and only
        // plays the empty-choice cue.
        screen.chosen = index >= 0 && index < static_cast<int32_t>(items.listed.size()) ? items.listed[index] : nullptr;
        if (screen.chosen == nullptr) {
            GetSoundManager().PlaySe(kEmptyChoiceSe, 0);
        } else {
            ShowBonusItemMessage(*screen.chosen, LanguageIndex());
            screen.subState = kBonusScreenMessage;
        }
    }
    // A pending rescan starts initialisation again to pick up new package states. A cancel has
    // already returned above.
    if (result == kRunning && IsContentRescanPending()) ReinitBonusSelectScreen(screen);
    return result;
}

// Draws the list without input while the message is open, and acts on the answer once it closes.
int UpdateMessage(BonusSelectScreen& screen) {
    UpdateBonusList(screen.list, kListDraw);
    if (UpdateSystemMessage()) return kRunning;
    const int answer = GetSystemMessageResult();
    // Answers 3 and 4 lead back to the list whatever the item's state.
    if (answer == kDeclinedA || answer == kDeclinedB || screen.chosen == nullptr) {
        screen.subState = kBonusScreenList;
        return kRunning;
    }
    switch (screen.chosen->stateCode) {
    case kBonusItemPlayable:
    case kBonusItemReplay:
    case kBonusItemRewardsTaken:
        return kBonusScreenChosen;
    // The rewards are paid here without starting the scenario. The reward message then has its own
    // sub-state, and its answer is not looked at.
    case kBonusItemRewardsToTake: {
        const BonusScenarioRecord& record = *screen.chosen->record;
        const BonusRewardAmounts rewards = ClearRewardsOf(record);
        GrantBonusRewards(record.id, rewards.money, rewards.tacP, rewards.parts);
        char text[1024];
        PostSystemMessage(GetMessageText(kRewardsPaidKey, text, sizeof text), 1, 0);
        screen.subState = kBonusScreenRewardMessage;
        return kBonusScreenRewardsPaid;
    }
    // Failed and locked items only had a notice to show, so closing it returns to the list.
    default:
        screen.subState = kBonusScreenList;
        return kRunning;
    }
}

}  // namespace

// The screen stays owned by this module; the returned pointer is valid until the next create or
// destroy.
BonusSelectScreen* CreateBonusSelectScreen() {
    g_screen = std::make_unique<BonusSelectScreen>();
    return g_screen.get();
}

void DestroyBonusSelectScreen() { g_screen.reset(); }

BonusSelectScreen* GetBonusSelectScreen() { return g_screen.get(); }

// Reduces the screen's results to three values; the rewards-paid result counts as still running.
// The screen is not destroyed here, so after -1 or 1 that is left to the caller.
int StepBonusSelectScreen() {
    if (g_screen == nullptr) return 0;
    const int result = UpdateBonusSelectScreen(*g_screen);
    if (result == kBonusScreenCancelled) return -1;
    if (result == kBonusScreenChosen) {
        g_chosen = g_screen->chosen != nullptr ? *g_screen->chosen : BonusListItem{};
        return 1;
    }
    return 0;
}

const BonusListItem& GetChosenBonusItem() { return g_chosen; }

int UpdateBonusSelectScreen(BonusSelectScreen& screen) {
    DrawPendingScreenFill(kScreenFillColour);
    // Initialisation comes before the sub-states, so no input is handled until it has finished.
    // The mode it returns is not used here.
    if (screen.initialising != 0) {
        InitBonusSelectScreen(screen);
        UpdateBonusList(screen.list, kListDraw);
        return kRunning;
    }
    switch (screen.subState) {
    case kBonusScreenList:
        return UpdateList(screen);
    case kBonusScreenMessage:
        return UpdateMessage(screen);
    case kBonusScreenRewardMessage:
        UpdateBonusList(screen.list, kListDraw);
        if (UpdateSystemMessage()) return kRunning;
        // Initialisation reads the slots again, and the taken state of the paid item comes from
        // there.
        ReinitBonusSelectScreen(screen);
        screen.subState = kBonusScreenList;
        return kRunning;
    default:
        screen.subState = kBonusScreenList;
        return kRunning;
    }
}

// Each call runs at most one state, so a new screen needs at least five calls and a restarted one
// four. State 3 repeats until the scan is ready.
int InitBonusSelectScreen(BonusSelectScreen& screen) {
    switch (screen.initState) {
    case 0:
        // A list left from an earlier visit can show rows at once; a newly made one has no known
        // items and gives none.
        BuildBonusListRows(screen, false);
        screen.initState = 1;
        break;
    case 1:
        // Soft reset stays locked from here until state 4 releases it, so a change to the states
        // in between must keep the two calls paired.
        LockSoftReset(1);
        GetBonusItemList();
        screen.initState = 2;
        break;
    case 2:
        ResetContentScanNotice();
        screen.mode = kBonusModeScanning;
        screen.initState = 3;
        break;
    case 3:
        if (!IsContentScanReady()) break;
        ReadStagePackageStates(GetBonusItemList());
        screen.initState = 4;
        break;
    case 4:
        // The slots have to be read before the rows are built, because building refreshes the
        // states from cleared and taken. The other way round, the rows would show the previous
        // marks.
        ReadBonusItemSlots(GetBonusItemList());
        BuildBonusListRows(screen, screen.keepCursor != 0);
        screen.subState = kBonusScreenList;
        screen.mode = kBonusModeReady;
        CloseSaveMessageBox();
        LockSoftReset(0);
        screen.initialising = 0;
        screen.initState = 5;
        break;
    default:
        break;
    }
    return screen.mode;
}

// Skips state 0, so the present rows stay on view until state 4 builds them again.
void ReinitBonusSelectScreen(BonusSelectScreen& screen) {
    screen.initState = 1;
    screen.initialising = 1;
    screen.keepCursor = 1;
    screen.mode = kBonusModeCreated;
}

// Refreshes the states first, then copies them into rows that borrow the title, label and
// description buffers of the items. The rows must be rebuilt before use once the items are
// released.
int32_t BuildBonusListRows(BonusSelectScreen& screen, bool keepCursor) {
    BonusItemList& items = GetBonusItemList();
    RefreshBonusItemStates(items);
    const std::size_t count = items.listed.size();
    bool reset = !keepCursor;
    // A changed count makes the old cursor and page unreliable, so both go back to 0 even when
    // keepCursor is set.
    if (count != screen.rows.size()) {
        screen.rows.assign(count, BonusListRow{});
        reset = true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const BonusListItem& item = *items.listed[i];
        BonusListRow& row = screen.rows[i];
        row.mark = static_cast<uint8_t>(item.mark);
        row.title = item.title;
        row.label = item.label[0] != '\0' ? item.label : nullptr;
        row.description = item.description;
        row.alpha = 256;
    }
    const auto rowCount = static_cast<int32_t>(count);
    if (reset) {
        SetupBonusList(screen.list, screen.rows.data(), rowCount);
    } else {
        // The cursor and page stay as they are; only the row pointer and the count are set again.
        screen.list.rows = screen.rows.data();
        screen.list.count = rowCount;
    }
    return rowCount;
}

int32_t UpdateBonusList(BonusListState& list, uint32_t flags) {
    int32_t result = kBonusListNothing;
    // Input comes before drawing, so a cursor move is visible in the same frame.
    if ((flags & kListInput) != 0) result = HandleBonusListInput(list);
    if ((flags & kListDraw) != 0) DrawBonusList(list);
    return result;
}
