#include "script/bonus/bonus_select_screen.h"

#include "app/boot/system_message.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/screen_fill.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "script/addons/content_scan.h"
#include "script/bonus/bonus_reward_text.h"
#include "script/bonus/bonus_slots.h"
#include "script/flow/progression_services.h"
#include "script/presentation_scenes.h"
#include "ui/message_text.h"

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
BonusListItem g_chosen;

int32_t LanguageIndex() { return GetSystemProgress().language; }

void LockSoftReset(int32_t value) {
    if (auto lock = GetProgressionServices().setSoftResetLock) lock(value);
}

void DrawBonusList(BonusListState& list) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || !skin->IsBound()) return;
    DrawParam param;
    InitDrawParam(param);
    ResetShadersIfChanged(0, 1);
    param.userData = &list;
    skin->DrawPartByName(kBonusSelectLayout, &param, nullptr);
    ResetShadersIfChanged(1, 1);
}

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
        screen.chosen = index >= 0 && index < static_cast<int32_t>(items.listed.size()) ? items.listed[index] : nullptr;
        if (screen.chosen == nullptr) {
            GetSoundManager().PlaySe(kEmptyChoiceSe, 0);
        } else {
            ShowBonusItemMessage(*screen.chosen, LanguageIndex());
            screen.subState = kBonusScreenMessage;
        }
    }
    if (result == kRunning && IsContentRescanPending()) ReinitBonusSelectScreen(screen);
    return result;
}

int UpdateMessage(BonusSelectScreen& screen) {
    UpdateBonusList(screen.list, kListDraw);
    if (UpdateSystemMessage()) return kRunning;
    const int answer = GetSystemMessageResult();
    if (answer == kDeclinedA || answer == kDeclinedB || screen.chosen == nullptr) {
        screen.subState = kBonusScreenList;
        return kRunning;
    }
    switch (screen.chosen->stateCode) {
    case kBonusItemPlayable:
    case kBonusItemReplay:
    case kBonusItemRewardsTaken:
        return kBonusScreenChosen;
    case kBonusItemRewardsToTake: {
        const BonusScenarioRecord& record = *screen.chosen->record;
        const BonusRewardAmounts rewards = ClearRewardsOf(record);
        GrantBonusRewards(record.id, rewards.money, rewards.tacP, rewards.parts);
        char text[1024];
        PostSystemMessage(GetMessageText(kRewardsPaidKey, text, sizeof text), 1, 0);
        screen.subState = kBonusScreenRewardMessage;
        return kBonusScreenRewardsPaid;
    }
    default:
        screen.subState = kBonusScreenList;
        return kRunning;
    }
}

}  // namespace

BonusSelectScreen* CreateBonusSelectScreen() {
    g_screen = std::make_unique<BonusSelectScreen>();
    return g_screen.get();
}

void DestroyBonusSelectScreen() { g_screen.reset(); }

BonusSelectScreen* GetBonusSelectScreen() { return g_screen.get(); }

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
        ReinitBonusSelectScreen(screen);
        screen.subState = kBonusScreenList;
        return kRunning;
    default:
        screen.subState = kBonusScreenList;
        return kRunning;
    }
}

int InitBonusSelectScreen(BonusSelectScreen& screen) {
    switch (screen.initState) {
    case 0:
        BuildBonusListRows(screen, false);
        screen.initState = 1;
        break;
    case 1:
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

void ReinitBonusSelectScreen(BonusSelectScreen& screen) {
    screen.initState = 1;
    screen.initialising = 1;
    screen.keepCursor = 1;
    screen.mode = kBonusModeCreated;
}

int32_t BuildBonusListRows(BonusSelectScreen& screen, bool keepCursor) {
    BonusItemList& items = GetBonusItemList();
    RefreshBonusItemStates(items);
    const std::size_t count = items.listed.size();
    bool reset = !keepCursor;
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
        screen.list.rows = screen.rows.data();
        screen.list.count = rowCount;
    }
    return rowCount;
}

int32_t UpdateBonusList(BonusListState& list, uint32_t flags) {
    int32_t result = kBonusListNothing;
    if ((flags & kListInput) != 0) result = HandleBonusListInput(list);
    if ((flags & kListDraw) != 0) DrawBonusList(list);
    return result;
}
