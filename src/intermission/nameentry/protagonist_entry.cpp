// The protagonist entry's flow, its three screens and the platoon-name entry.
#include "intermission/nameentry/protagonist_entry.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "base/main_sequence_state.h"
#include "base/utf8.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_style.h"
#include "data/windows/pilot_display.h"
#include "intermission/scenekit/text_table.h"
#include "base/strings.h"
#include "intermission/nameentry/name_filter.h"
#include "intermission/protagonist_entry.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/topmenu/im_resources.h"
#include "music/bgm_requests.h"
#include "ui/dialogs/general_dialog.h"
#include "ui/sys_text.h"

#include <cstring>
#include <memory>

namespace NameEntry {
namespace {

// Sound cues.
constexpr int kCueCursor = 5;
constexpr int kCueBack = 7;
constexpr int kCueNameOrder = 16;
constexpr int kCueDecide = 18;

constexpr int kEntryBgm = 87;
constexpr int kLeftButton = 1;  // bit of the left mouse button

// The pictures of the two protagonists: entries 0..3 of the archive, loaded into the name-entry pool.
constexpr const char* kPictureArchive = "DATA\\corvan\\default.cpk";

// Rows of the protagonist picture table, by protagonist.
struct ProtagonistPictureRow {
    uint8_t id;
    uint8_t female;
    int32_t selectSlot;
    int32_t selectHandle;
    int32_t nameSlot;
    int32_t nameHandle;
    int32_t spareSlot;
};
std::array<ProtagonistPictureRow, 2> g_pictures = {{
    {0, 1, 0, -1, 2, -1, 3},
    {1, 0, 1, -1, 3, -1, 2},
}};

constexpr std::array<int32_t, 12> kDaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Lower edges of the menu rows in the menu's mouse space (each row 0.2 high).
constexpr std::array<float, 6> kMenuRowTop = {-0.635f, -0.425f, -0.22f, 0.09f, 0.29f, 0.6f};
constexpr float kBloodLeftPart = 1.6466666f;
constexpr float kBloodRightPart = 1.8233334f;

// Dictionary keys of the input titles and of the refusal message.
constexpr std::array<const char*, 3> kTitleKeys = {"\xE5\xA7\x93", "\xE5\x90\x8D", "\xE6\x84\x9B\xE7\xA7\xB0"};
constexpr const char* kPlatoonTitleKey = "\xE9\x83\xA8\xE9\x9A\x8A\xE5\x90\x8D";
constexpr const char* kRefusalKey = "CX_IME_FILTERING";

int32_t g_stage = 0;
uint8_t g_selected = 1;
std::unique_ptr<ProtagonistEntry> g_entry;
std::unique_ptr<PlatoonName> g_platoon;

void Cue(int cue) { GetSoundManager().PlaySe(cue, 0); }
bool Triggered(int action) { return GetInputManager().IsTriggered(action); }
bool Repeated(int action) { return GetInputManager().IsRepeated(action); }

bool LeftClicked(const MouseState& mouse) { return mouse.enabled != 0 && (mouse.buttonsClicked & kLeftButton) != 0; }

const char* DictionaryLine(const char* key) {
    const char* line = GetSysText(key, 0);
    return line != nullptr ? line : "";
}

bool PicturesLoaded() {
    ImageRecordPool& pool = GetNameEntryImagePool();
    for (const ProtagonistPictureRow& row : g_pictures) {
        if (!pool.IsReady(row.selectHandle) || !pool.IsReady(row.nameHandle)) {
            return false;
        }
    }
    return true;
}

// The menu row under the mouse (menu space: x / 960, y / 540 - 1), or -1.
int32_t MenuRowAt(float mx, float my) {
    if (!(mx > 1.47f && mx < 2.0f)) {
        return -1;
    }
    for (std::size_t i = 0; i < kMenuRowTop.size(); ++i) {
        if (my > kMenuRowTop[i] && my < kMenuRowTop[i] + 0.2f) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The day cell under the mouse (birthday space: x / 960 - 1, y / 540 - 1), or -1.
int32_t DayCellAt(float mx, float my, int32_t days) {
    for (int32_t i = 0; i < days; ++i) {
        int32_t c = i % 7;
        int32_t r = i / 7;
        if (mx > 0.167f * c - 0.56f && mx < 0.167f * c - 0.46f && my > 0.128f * r - 0.055f &&
            my < 0.128f * r + 0.055f) {
            return i;
        }
    }
    return -1;
}

// -1 on the back arrow, 1 on the forward arrow, else 0.
int32_t MonthArrowAt(float mx, float my) {
    if (!(my > -0.36f && my < -0.25f)) {
        return 0;
    }
    if (mx > -0.245f && mx < -0.145f) {
        return -1;
    }
    if (mx > 0.155f && mx < 0.255f) {
        return 1;
    }
    return 0;
}

// A part of the system skin, offset by (x, y) of the -1..1 screen space, pulsing when asked.
void DrawSkinPart(const char* name, float x = 0.0f, float y = 0.0f, bool pulse = false) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) {
        return;
    }
    DrawParam param;
    InitDrawParam(param);
    param.x = x;
    param.y = y;
    if (pulse) {
        DrawParam::PushPulse(&param, -1, false, false, false, 256, 0);
    }
    skin->DrawPartByName(name, &param, nullptr);
    if (pulse) {
        DrawParam::PopPulse(&param, false);
    }
}

// Item-tag positions of the menu rows (pixels of the 1920 x 1080 screen).
struct MenuItemRow {
    float x;
    float y;
    uint8_t id;
};
constexpr std::array<MenuItemRow, 7> kMenuItemRows = {{
    {1920.0f, 251.0f, 0},
    {1920.0f, 362.0f, 1},
    {1920.0f, 473.0f, 2},
    {1920.0f, 643.0f, 3},
    {1920.0f, 753.0f, 4},
    {1920.0f, 924.0f, 5},
    {-1.0f, -1.0f, 255},
}};

constexpr std::array<const char*, 4> kBloodTypeNames = {"A", "B", "AB", "O"};

constexpr uint32_t kInactiveText = 0x80FFFFFFu;
constexpr uint32_t kActiveText = 0xFFFFFFFFu;

// Text settings of the entry's screens: a size, no shadow, no outline, no slant.
void PlainText(float size) {
    SetTextSize(size, size, 0.0f, 0.0f);
    SetNumberTextSize(size, size, 0.0f);
    ClearTextShadow();
    SetTextOutline(0);
    ClearTextSlant();
}

// Line n of a scene text, or null.
const char* SceneLine(const char* key, int32_t n) {
    return TextTable::GetLine(key, n, {});
}

int32_t Wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

// The chosen protagonist's defaults as the progress record's protagonist choice writes them.
void FillDefaults(std::array<ProtagonistSlot, 2>& slots) {
    auto scratch = std::make_unique<GameProgress>();
    std::memset(scratch.get(), 0, sizeof(GameProgress));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SelectProtagonist(static_cast<int>(i), scratch.get());
        const ProtagonistNameRecord& record = scratch->protagonists[i];
        ProtagonistSlot& slot = slots[i];
        slot.editFamilyName = slot.familyName = record.secondText;
        slot.editGivenName = slot.givenName = record.thirdText;
        slot.editNickname = slot.nickname = record.name;
        slot.monthEdit = slot.month = static_cast<int8_t>(record.birthdayMonth - 1);
        slot.dayEdit = slot.day = static_cast<int8_t>(record.birthdayDay - 1);
        slot.bloodType = static_cast<int8_t>(record.profile);
        slot.nameOrder = record.flag;
    }
}

// Copies a text into a fixed field, cut on a character boundary and terminated.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
    std::size_t size = utf8::WholeCharacterPrefix(text.data(), text.size(), N - 1);
    std::memcpy(field, text.data(), size);
    field[size] = '\0';
}

void SwitchToNames() {
    ProtagonistEntry& entry = *g_entry;
    g_stage = 1;
    if (auto* select = entry.select.scenes.Entry(0)) {
        select->enableA = select->enableB = 0;
    }
    entry.name.SetEnabled(kNameBackdropEntry, true, false);
    entry.name.SetEnabled(kNameMenuEntry, true, true);
}

void SwitchToSelection() {
    ProtagonistEntry& entry = *g_entry;
    g_stage = 0;
    entry.name.SetEnabled(kNameBackdropEntry, false, false);
    entry.name.SetEnabled(kNameMenuEntry, false, false);
    if (auto* select = entry.select.scenes.Entry(0)) {
        select->enableA = select->enableB = 1;
    }
}

}  // namespace

int32_t DaysInMonth(int32_t month) { return kDaysInMonth[static_cast<std::size_t>(Wrap(month, 12))]; }

std::array<int32_t, 3> BirthdayHeaderMonths(int32_t month) {
    return {Wrap(month - 1, 12) + 1, Wrap(month, 12) + 1, Wrap(month + 1, 12) + 1};
}

int32_t GetEntryStage() { return g_stage; }
uint8_t GetSelectedProtagonist() { return g_selected; }
ProtagonistEntry* GetProtagonistEntry() { return g_entry.get(); }

// ---- Selection ----

ProtagonistSelect::ProtagonistSelect() {
    g_stage = 0;
    cursor.Reset();
    g_selected = 1;
    cursor.x = 1;
    ImageRecordPool& pool = GetNameEntryImagePool();
    g_pictures[0].selectHandle = pool.Request(kPictureArchive, 0, nullptr);
    g_pictures[1].selectHandle = pool.Request(kPictureArchive, 1, nullptr);
    g_pictures[0].nameHandle = pool.Request(kPictureArchive, 2, nullptr);
    g_pictures[1].nameHandle = pool.Request(kPictureArchive, 3, nullptr);
    pelk::tools::SceneC<ProtagonistSelect> entry;
    entry.key = 0;
    entry.owner = this;
    entry.callbackA = &ProtagonistSelect::SelectDraw;
    entry.callbackB = &ProtagonistSelect::SelectInput;
    entry.enableA = entry.enableB = 1;
    scenes.AddScene(entry, true);
}

ProtagonistSelect::~ProtagonistSelect() { ClearWordLists(); }

int32_t ProtagonistSelect::SelectDraw() {
    DrawIntermissionBgAt(0);
    if (!PicturesLoaded()) {
        return 0;
    }
    DrawSkinPart("KZFK_HERO_Select_Top_Back");
    DrawSkinPart("KZIK_HERO_Select_Cursor_page", 0.0f, 0.0f, true);
    GetNameEntryImagePool().Draw(g_pictures[static_cast<std::size_t>(cursor.x)].selectHandle);
    DrawSkinPart("KZFK_HERO_Select_Top_Cover");
    const bool male = cursor.x == 1;
    PlainText(36.0f);
    SetTextColorIndex(2);
    SetTextSlant(36.0f);
    if (const char* title = SceneLine(male ? "CX_ProtagonistTitle_M" : "CX_ProtagonistTitle_F", 0)) {
        DrawTextCentered(title, 960.0f, 900.0f, 0.0f, 0);
    }
    ClearTextSlant();
    SetTextColorIndex(0);
    const char* textKey = male ? "CX_ProtagonistText_M" : "CX_ProtagonistText_F";
    if (const char* line = SceneLine(textKey, 0)) DrawTextCentered(line, 960.0f, 947.0f, 0.0f, 0);
    if (const char* line = SceneLine(textKey, 1)) DrawTextCentered(line, 960.0f, 990.0f, 0.0f, 0);
    return 0;
}

int32_t ProtagonistSelect::SelectInput() {
    const MouseState& mouse = GetMouseState();
    const float mx = static_cast<float>(mouse.posX) / 960.0f;
    const bool click = LeftClicked(mouse);
    if (click) {
        cursor.x = mx < 1.0f ? 1 : 0;
    }
    if (Triggered(kActionOk) || click) {
        Cue(kCueDecide);
        const uint8_t female = g_pictures[static_cast<std::size_t>(cursor.x)].female;
        if (female > 1) {
            g_selected = 1;
            return 0;
        }
        g_selected = static_cast<uint8_t>(cursor.x);
        SwitchToNames();
        return 0;
    }
    if (Repeated(kActionLeft) || Repeated(kActionRight)) {
        Cue(kCueCursor);
        cursor.x = Wrap(cursor.x + (Repeated(kActionLeft) ? -1 : 1), 2);
    } else if (mouse.enabled != 0 && mouse.moved != 0) {
        int32_t hovered = mx < 1.0f ? 1 : mx > 1.0f ? 0 : cursor.x;
        if (hovered != cursor.x) {
            cursor.x = hovered;
            Cue(kCueCursor);
        }
    }
    return 1;
}

// ---- Name menu ----

ProtagonistName::ProtagonistName() {
    cursor.Reset();
    cursor.y = 0;
    birthdayPanel = 0;
    messageHandle = 0;
    struct Row {
        int32_t key;
        int32_t (ProtagonistName::*a)();
        int32_t (ProtagonistName::*b)();
        bool enableA;
        bool enableB;
    };
    const Row rows[] = {
        {kNameBackdropEntry, &ProtagonistName::NameBackdropDraw, &ProtagonistName::ReturnOne, true, false},
        {kNameMenuEntry, &ProtagonistName::NameMenuDraw, &ProtagonistName::NameMenuInput, true, true},
        {kBirthdayEntry, &ProtagonistName::BirthdayDraw, &ProtagonistName::BirthdayInput, false, false},
        {kUnusedEntry, &ProtagonistName::DoNothing, &ProtagonistName::ReturnOne, false, false},
        {kFilterMessageEntry, &ProtagonistName::DoNothing, &ProtagonistName::ReturnOne, false, false},
    };
    for (const Row& row : rows) {
        pelk::tools::SceneC<ProtagonistName> entry;
        entry.key = row.key;
        entry.owner = this;
        entry.callbackA = row.a;
        entry.callbackB = row.b;
        entry.enableA = row.enableA ? 1 : 0;
        entry.enableB = row.enableB ? 1 : 0;
        scenes.AddScene(entry);
    }
    FillDefaults(slots);
}

ProtagonistName::~ProtagonistName() { GetNameEntryImagePool().RequestReleaseAll(); }

ProtagonistSlot& ProtagonistName::Selected() { return slots[g_selected == 0 ? 0 : 1]; }

void ProtagonistName::SetEnabled(int32_t key, bool a, bool b) {
    if (auto* entry = scenes.Entry(key)) {
        entry->enableA = a ? 1 : 0;
        entry->enableB = b ? 1 : 0;
    }
}

void ProtagonistName::SetEnabledB(int32_t key, bool b) {
    if (auto* entry = scenes.Entry(key)) {
        entry->enableB = b ? 1 : 0;
    }
}

int32_t ProtagonistName::DoNothing() { return 0; }
int32_t ProtagonistName::ReturnOne() { return 1; }

void ProtagonistName::DrawPicture() {
    DrawIntermissionBgAt(0);
    if (PicturesLoaded()) {
        GetNameEntryImagePool().Draw(g_pictures[g_selected == 0 ? 0 : 1].nameHandle);
    }
}

void ProtagonistName::DrawMenu() {
    DrawSkinPart("KZFK_HERO_SetUp_WAKU_TOP");
    const MenuItemRow& row = kMenuItemRows[static_cast<std::size_t>(Wrap(cursor.y, 6))];
    DrawSkinPart("KZIK_HERO_Set_TAG_A", row.x / 960.0f - 1.0f, row.y / 540.0f - 1.0f);
    DrawSkinPart("KZFK_HERO_SetUp_WAKU_TOP_cov");
    if (cursor.y == kItemBloodType) {
        DrawSkinPart("KZIK_HERO_Set_Cursor_page", 0.0f, 0.0f, true);
    }
    const ProtagonistSlot& slot = Selected();
    PlainText(40.0f);
    std::array<char, 192> fullName{};
    ComposeNameToBuffer(slot.nameOrder, slot.familyName.c_str(), slot.givenName.c_str(), fullName.data(),
                        static_cast<int32_t>(fullName.size()));
    SetTextColor(kActiveText);
    DrawTextCentered(fullName.data(), 1516.0f, 41.0f, 0.0f, 0);
    const bool names = cursor.y <= kItemNickname;
    SetTextColor(names ? kActiveText : kInactiveText);
    DrawTextCentered(slot.familyName.c_str(), 1672.0f, 230.0f, 0.0f, 0);
    DrawTextCentered(slot.givenName.c_str(), 1672.0f, 339.0f, 0.0f, 0);
    DrawTextCentered(slot.nickname.c_str(), 1672.0f, 453.0f, 0.0f, 0);
    std::array<char, 16> date{};
    FormatString(date, "%d/%d", slot.month + 1, slot.day + 1);
    SetTextColor(cursor.y == kItemBirthday ? kActiveText : kInactiveText);
    DrawTextCentered(date.data(), 1672.0f, 622.0f, 0.0f, 0);
    SetTextColor(cursor.y == kItemBloodType ? kActiveText : kInactiveText);
    DrawTextCentered(kBloodTypeNames[static_cast<std::size_t>(Wrap(slot.bloodType, 4))], 1672.0f, 734.0f, 0.0f, 0);
    SetTextColorIndex(16);
    if (cursor.y != kItemGameStart) {
        SetTextColor(kInactiveText);
    }
    SetTextSlant(40.0f);
    DrawTextCentered("GAME START!", 1672.0f, 901.0f, 0.0f, 0);
    ClearTextSlant();
}

int32_t ProtagonistName::NameBackdropDraw() {
    DrawPicture();
    return 0;
}

int32_t ProtagonistName::NameMenuDraw() {
    DrawMenu();
    const int32_t r = PollTextInput();
    if (r == kInputConfirmed) {
        ProtagonistSlot& slot = Selected();
        std::string text = input.text.data();
        if (cursor.y == kItemFamilyName) {
            slot.familyName = text;
        } else if (cursor.y == kItemGivenName) {
            slot.givenName = text;
        } else if (cursor.y == kItemNickname) {
            slot.nickname = text;
        }
        SetEnabledB(kNameMenuEntry, true);
    } else if (r == kInputClosed) {
        if (birthdayPanel != 0) {
            return 0;
        }
        if (messageHandle == -1) {
            messageHandle = RunNameDialogStep(kDialogCaution, DictionaryLine(kRefusalKey), nullptr);
        } else if (resultCode == kInputRefused) {
            messageHandle = -1;
            SetEnabledB(kNameMenuEntry, false);
            SetEnabledB(kFilterMessageEntry, true);
            resultCode = kInputClosed;
        } else {
            SetEnabledB(kFilterMessageEntry, false);
            SetEnabledB(kNameMenuEntry, true);
        }
    } else {
        SetEnabledB(kNameMenuEntry, false);
    }
    return 0;
}

void ProtagonistName::ActivateMenuItem() {
    ProtagonistSlot& slot = Selected();
    switch (cursor.y) {
    case kItemFamilyName:
        OpenTextInput(DictionaryLine(kTitleKeys[0]), slot.editFamilyName.c_str(), slot.familyName.c_str(),
                      kFieldFamilyName);
        break;
    case kItemGivenName:
        OpenTextInput(DictionaryLine(kTitleKeys[1]), slot.editGivenName.c_str(), slot.givenName.c_str(),
                      kFieldGivenName);
        break;
    case kItemNickname:
        OpenTextInput(DictionaryLine(kTitleKeys[2]), slot.editNickname.c_str(), slot.nickname.c_str(),
                      kFieldNickname);
        break;
    case kItemBirthday:
        birthdayPanel = 1;
        SetEnabledB(kNameMenuEntry, false);
        SetEnabled(kBirthdayEntry, true, true);
        break;
    default:
        break;
    }
}

int32_t ProtagonistName::NameMenuInput() {
    const MouseState& mouse = GetMouseState();
    const float mx = static_cast<float>(mouse.posX) / 960.0f;
    const float my = static_cast<float>(mouse.posY) / 540.0f - 1.0f;
    ProtagonistSlot& slot = Selected();
    if (Triggered(kActionCancel)) {
        Cue(kCueBack);
        SwitchToSelection();
        return 1;
    }
    if (Triggered(kActionStart)) {
        Cue(kCueNameOrder);
        slot.nameOrder = slot.nameOrder == 0 ? 1 : 0;
    }
    if (Triggered(kActionOk)) {
        Cue(kCueDecide);
        ActivateMenuItem();
        if (cursor.y == kItemGameStart) {
            return kEntryFinished;
        }
    } else if (LeftClicked(mouse)) {
        const int32_t row = MenuRowAt(mx, my);
        if (row >= 0) {
            cursor.y = row;
            ActivateMenuItem();
            if (row == kItemGameStart) {
                Cue(kCueDecide);
                return kEntryFinished;
            }
            if (row == kItemBloodType) {
                if (mx < kBloodLeftPart) {
                    slot.bloodType = static_cast<int8_t>(Wrap(slot.bloodType - 1, 4));
                    Cue(kCueCursor);
                } else if (mx > kBloodRightPart) {
                    slot.bloodType = static_cast<int8_t>(Wrap(slot.bloodType + 1, 4));
                    Cue(kCueCursor);
                }
            } else {
                Cue(kCueDecide);
            }
        }
    }
    if (Triggered(kActionPrevious) || Triggered(kActionNext) || Triggered(kActionPrevCatPage) ||
        Triggered(kActionNextCatPage)) {
        Cue(kCueCursor);
    }
    if (Repeated(kActionUp) || Repeated(kActionDown)) {
        Cue(kCueCursor);
        cursor.y = Wrap(cursor.y + (Repeated(kActionUp) ? -1 : 1), 6);
    } else if (mouse.enabled != 0 && mouse.moved != 0) {
        const int32_t row = MenuRowAt(mx, my);
        if (row >= 0 && row != cursor.y) {
            cursor.y = row;
            Cue(kCueCursor);
        }
    }
    if (cursor.y == kItemBloodType) {
        if (Repeated(kActionLeft)) {
            slot.bloodType = static_cast<int8_t>(Wrap(slot.bloodType - 1, 4));
            Cue(kCueCursor);
        }
        if (Repeated(kActionRight)) {
            slot.bloodType = static_cast<int8_t>(Wrap(slot.bloodType + 1, 4));
            Cue(kCueCursor);
        }
    }
    return 1;
}

// ---- Birthday panel ----

int32_t ProtagonistName::BirthdayDraw() {
    DrawSkinPart("KZFK_HERO_SetUp_WAKU_BirthDay");
    const ProtagonistSlot& slot = Selected();
    // The month header: previous, current and next month numbers.
    PlainText(50.0f);
    const std::array<int32_t, 3> months = BirthdayHeaderMonths(slot.monthEdit);
    constexpr std::array<float, 3> kOneDigitX = {778.0f, 973.0f, 1163.0f};
    constexpr std::array<float, 3> kTwoDigitX = {790.0f, 990.0f, 1175.0f};
    for (std::size_t i = 0; i < months.size(); ++i) {
        const bool current = i == 1;
        SetNumberTextSize(current ? 60.0f : 50.0f, current ? 60.0f : 50.0f, 0.0f);
        SetTextColorIndex(current ? 12 : 0);
        const float x = months[i] < 10 ? kOneDigitX[i] : kTwoDigitX[i];
        DrawNumberText(months[i], x, current ? 339.0f : 345.0f, 0, 0.0f, 0, 0, 0);
    }
    const int32_t c = slot.dayEdit % 7;
    const int32_t r = slot.dayEdit / 7;
    DrawSkinPart("KZIK_HERO_Set_Cursor_C1", 0.16770834f * static_cast<float>(c) - 0.56145835f,
                 0.12777779f * static_cast<float>(r) - 0.055555556f);
    // The calendar: day positions in 7 columns, not weekdays.
    SetNumberTextSize(46.0f, 46.0f, 161.0f);
    for (int32_t i = 0; i < DaysInMonth(slot.monthEdit); ++i) {
        SetTextColorIndex(i == slot.dayEdit ? 12 : 0);
        DrawNumberText(i + 1, 490.0f + 161.0f * static_cast<float>(i % 7), 510.0f + 69.0f * static_cast<float>(i / 7),
                       0, 0.0f, 0, 0, 0);
    }
    SetNumberTextSize(12.0f, 12.0f, 12.0f);
    return 0;
}

void ProtagonistName::CloseBirthday(bool commit) {
    SetEnabled(kBirthdayEntry, false, false);
    SetEnabledB(kNameMenuEntry, true);
    birthdayPanel = 0;
    if (commit) {
        ProtagonistSlot& slot = Selected();
        slot.month = slot.monthEdit;
        slot.day = slot.dayEdit;
    }
}

int32_t ProtagonistName::BirthdayInput() {
    ProtagonistSlot& slot = Selected();
    int32_t month = slot.monthEdit;
    int32_t d = slot.dayEdit;
    auto last = [&] { return DaysInMonth(month) - 1; };
    auto clamp = [&] {
        if (d > last()) d = last();
    };
    auto stepMonth = [&](int32_t delta) {
        Cue(kCueCursor);
        month = Wrap(month + delta, 12);
        clamp();
    };
    auto store = [&] {
        slot.monthEdit = static_cast<int8_t>(month);
        slot.dayEdit = static_cast<int8_t>(d);
    };
    if (Triggered(kActionCancel)) {
        Cue(kCueBack);
        CloseBirthday(false);
        return 1;
    }
    if (Triggered(kActionSpecial1) || Triggered(kActionSpecial2)) {
        Cue(kCueDecide);
    }
    if (Triggered(kActionOk)) {
        Cue(kCueDecide);
        CloseBirthday(true);
        return 1;
    }
    if (Triggered(kActionPrevious)) stepMonth(-1);
    if (Triggered(kActionNext)) stepMonth(1);
    if (Triggered(kActionPrevCatPage) || Triggered(kActionNextCatPage)) {
        Cue(kCueCursor);
    }
    if (Repeated(kActionUp)) {
        Cue(kCueCursor);
        d -= 7;
        if (d < 0) {
            d += 35;
            if (d > last()) d -= 7;
        }
    }
    if (Repeated(kActionDown)) {
        Cue(kCueCursor);
        d += 7;
        if (d > last()) d %= 7;
    }
    if (Repeated(kActionLeft)) {
        Cue(kCueCursor);
        d -= 1;
        if (d < 0) {
            d = 6;
        } else if (d % 7 == 6) {
            d += 7;
            clamp();
        }
    }
    if (Repeated(kActionRight)) {
        Cue(kCueCursor);
        d += 1;
        if (d > last()) {
            d = 28;
        } else if (d % 7 == 0) {
            d -= 7;
        }
    }
    const MouseState& mouse = GetMouseState();
    if (mouse.enabled != 0) {
        const float mx = static_cast<float>(mouse.posX) / 960.0f - 1.0f;
        const float my = static_cast<float>(mouse.posY) / 540.0f - 1.0f;
        if (LeftClicked(mouse)) {
            const int32_t arrow = MonthArrowAt(mx, my);
            const int32_t cell = DayCellAt(mx, my, DaysInMonth(month));
            if (arrow != 0) {
                stepMonth(arrow);
            } else if (cell >= 0) {
                d = cell;
                store();
                Cue(kCueDecide);
                CloseBirthday(true);
                return 1;
            }
        } else if (mouse.wheel != 0) {
            stepMonth(mouse.wheel > 0 ? 1 : -1);
        } else {
            const int32_t cell = DayCellAt(mx, my, DaysInMonth(month));
            if (cell >= 0 && cell != d) {
                d = cell;
                Cue(kCueCursor);
            }
        }
    }
    store();
    return 1;
}

// ---- Commit ----

void CommitProtagonistNames(ProtagonistName& scene) {
    const int s = g_selected == 0 ? 0 : 1;
    const ProtagonistSlot& p = scene.slots[static_cast<std::size_t>(s)];
    if (s == 1) {
        GameFlagSet(67);
    } else {
        GameFlagClear(67);
    }
    SelectProtagonist(s, nullptr);
    GameProgress& progress = GetGameProgress();
    ProtagonistNameRecord& record = progress.protagonists[s];
    const bool defaults = p.familyName == record.secondText && p.givenName == record.thirdText &&
                          p.nickname == record.name && p.nameOrder == record.flag;
    if (defaults) {
        GameFlagSet(2);
    } else {
        GameFlagClear(2);
    }
    CopyField(record.secondText, p.familyName);
    CopyField(record.thirdText, p.givenName);
    CopyField(record.name, p.nickname);
    record.birthdayDay = static_cast<uint8_t>(p.day + 1);
    record.birthdayMonth = static_cast<uint8_t>(p.month + 1);
    record.profile = static_cast<uint8_t>(p.bloodType);
    record.flag = p.nameOrder;
    progress.protagonistKey = static_cast<uint8_t>(s);
    progress.protagonistVariant = s == 0 ? 1 : 0;
}

// ---- Platoon name ----

PlatoonName::PlatoonName() {
    pelk::tools::SceneC<PlatoonName> entry;
    entry.key = 1;
    entry.owner = this;
    entry.callbackA = &PlatoonName::DoNothing;
    entry.callbackB = &PlatoonName::ReturnOne;
    scenes.AddScene(entry, true);
    const char* stored = GetGameProgress().affiliationName;
    std::size_t size = strnlen(stored, sizeof(GameProgress::affiliationName));
    startText.assign(stored, size);
    initialText = startText;
}

int32_t PlatoonName::DoNothing() { return 0; }
int32_t PlatoonName::ReturnOne() { return 1; }

void OpenPlatoonName() {
    g_platoon = std::make_unique<PlatoonName>();
    g_platoon->OpenTextInput(DictionaryLine(kPlatoonTitleKey), g_platoon->startText.c_str(),
                             g_platoon->initialText.c_str(), kFieldPlatoonName);
}

int32_t PollPlatoonName() { return g_platoon != nullptr ? g_platoon->PollTextInput() : kInputClosed; }

int32_t FinishPlatoonName() {
    if (g_platoon == nullptr) {
        return kInputClosed;
    }
    CopyField(GetGameProgress().affiliationName, std::string(g_platoon->input.text.data()));
    const int32_t result = g_platoon->resultCode;
    g_platoon.reset();
    return result;
}

}  // namespace NameEntry

// ---- Flow ----

void ReleaseNameEntryScenes() {
    NameEntry::g_platoon.reset();
    NameEntry::g_entry.reset();
    NameEntry::ClearWordLists();
}

int CreateProtagonistEntry() {
    using namespace NameEntry;
    PlayBgmByIdAt(kEntryBgm, 0, 0);
    g_entry = std::make_unique<ProtagonistEntry>();
    g_entry->select.owner = g_entry.get();
    g_entry->name.owner = g_entry.get();
    return 0;
}

int RunProtagonistEntry(char*) {
    using namespace NameEntry;
    if (g_entry == nullptr) {
        return 0;
    }
    if (g_stage == 0) {
        return pelk::tools::RunSceneList(g_entry->select.scenes);
    }
    if (g_stage != 1) {
        return 0;
    }
    const int32_t r = pelk::tools::RunSceneList(g_entry->name.scenes);
    if (r != kEntryFinished) {
        return r;
    }
    CommitProtagonistNames(g_entry->name);
    GetSoundManager().StopBgm(0);
    g_entry.reset();
    SetMainSequence(kSeqFirstScenarioStart);
    return kEntryFinished;
}
