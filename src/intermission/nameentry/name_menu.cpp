// The name menu of the protagonist entry: six items (family name, given name, nickname, birthday, blood type,
// "GAME START!") over the text input, with keyboard, pad and mouse.
#include "base/design_screen.h"
#include "intermission/nameentry/protagonist_entry.h"

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/strings.h"
#include "data/windows/pilot_display.h"
#include "draw2d/text/text_style.h"
#include "intermission/nameentry/entry_screens.h"
#include "intermission/pictures/image_record_pool.h"
#include "data/providers/im_resources.h"
#include "map/windows/intermission_panes.h"
#include "ui/dialogs/general_dialog.h"

#include <array>
#include <cstring>
#include <memory>

namespace NameEntry {
namespace {

using namespace screens;

// Lower edges of the menu rows in the menu's mouse space (each row 0.2 high).
constexpr std::array<float, 6> kMenuRowTop = {-0.635f, -0.425f, -0.22f, 0.09f, 0.29f, 0.6f};
// The blood type row is split in three for the mouse. On the x / 960 scale these edges lie at
// about 1580.8 and 1750.4 pixels: a click left of the first steps back, one right of the second
// steps forward, and one between them leaves the value alone.
constexpr float kBloodLeftPart = 1.6466666f;
constexpr float kBloodRightPart = 1.8233334f;

// Dictionary keys of the input titles and of the refusal message.
constexpr std::array<const char*, 3> kTitleKeys = {"\xE5\xA7\x93", "\xE5\x90\x8D", "\xE6\x84\x9B\xE7\xA7\xB0"};
constexpr const char* kRefusalKey = "CX_IME_FILTERING";

// Item-tag positions of the menu rows (pixels of the 1920 x 1080 screen).
struct MenuItemRow {
    float x;
    float y;
    uint8_t id;
};
// Indexed by the wrapped cursor row, so the order has to match the item constants and kMenuRowTop.
// The birthday tag at y 643, for example, is 643 / 540 - 1 = 0.19 in menu space, inside the mouse
// row from 0.09 to 0.29.
constexpr std::array<MenuItemRow, 7> kMenuItemRows = {{
    {1920.0f, 251.0f, 0},
    {1920.0f, 362.0f, 1},
    {1920.0f, 473.0f, 2},
    {1920.0f, 643.0f, 3},
    {1920.0f, 753.0f, 4},
    {1920.0f, 924.0f, 5},
    {-1.0f, -1.0f, 255},
}};

// The index is the number kept in slot.bloodType and written to the progress record, so reordering
// the names would change what stored values mean.
constexpr std::array<const char*, 4> kBloodTypeNames = {"A", "B", "AB", "O"};

constexpr uint32_t kInactiveText = 0x80FFFFFFu;
constexpr uint32_t kActiveText = 0xFFFFFFFFu;
// The menu row under the mouse (menu space: x / 960, y / 540 - 1), or -1.
int32_t MenuRowAt(float mx, float my) {
    if (!(mx > 1.47f && mx < 2.0f)) {
        return -1;
    }
    // The rows do not fill the column. A pointer at y 0.0 falls between the end of the nickname
    // row (-0.02) and the start of the birthday row (0.09) and gives -1.
    for (std::size_t i = 0; i < kMenuRowTop.size(); ++i) {
        if (my > kMenuRowTop[i] && my < kMenuRowTop[i] + 0.2f) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The chosen protagonist's defaults as the progress record's protagonist choice writes them.
void FillDefaults(std::array<ProtagonistSlot, 2>& slots) {
    auto scratch = std::make_unique<GameProgress>();
    // The memset overwrites the constructed object, so GameProgress has to stay plain data; a
    // member that owns memory would be destroyed here.
    std::memset(scratch.get(), 0, sizeof(GameProgress));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SelectProtagonist(static_cast<int>(i), scratch.get());
        const ProtagonistNameRecord& record = scratch->protagonists[i];
        ProtagonistSlot& slot = slots[i];
        // Both texts start as the default. A confirmed input replaces only the second one, so the
        // edit text still holds the default when the field is opened again.
        slot.editFamilyName = slot.familyName = record.secondText;
        slot.editGivenName = slot.givenName = record.thirdText;
        slot.editNickname = slot.nickname = record.name;
        // The record counts months and days from 1, the slot from 0: a stored month 5 becomes 4
        // here, is drawn as 4 + 1, and gets the 1 back at the commit.
        slot.monthEdit = slot.month = static_cast<int8_t>(record.birthdayMonth - 1);
        slot.dayEdit = slot.day = static_cast<int8_t>(record.birthdayDay - 1);
        slot.bloodType = static_cast<int8_t>(record.profile);
        slot.nameOrder = record.flag;
    }
}

}  // namespace

using namespace screens;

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
    // Callback a draws and callback b takes input, each with its own switch. The birthday entry
    // starts with both off until ActivateMenuItem turns them on.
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
        // The entry keeps a pointer to this object and calls its members through it, so the object
        // has to stay at one address while the list is in use.
        entry.owner = this;
        entry.callbackA = row.a;
        entry.callbackB = row.b;
        entry.enableA = row.enableA ? 1 : 0;
        entry.enableB = row.enableB ? 1 : 0;
        scenes.AddScene(entry);
    }
    FillDefaults(slots);
}

// The pictures were requested by the selection scene's constructor, but both scenes draw from the
// same pool, so they are given back here for both.
ProtagonistName::~ProtagonistName() { GetNameEntryImagePool().RequestReleaseAll(); }

// Follows the global choice at each call. The two slots are separate, so going back to the
// selection and taking the other protagonist does not lose what was entered for the first.
ProtagonistSlot& ProtagonistName::Selected() { return slots[GetSelectedProtagonist() == 0 ? 0 : 1]; }

void ProtagonistName::SetEnabled(int32_t key, bool a, bool b) {
    if (auto* entry = scenes.Entry(key)) {
        entry->enableA = a ? 1 : 0;
        entry->enableB = b ? 1 : 0;
    }
}

// Switches input alone and leaves drawing as it is. NameMenuDraw depends on this: it also steps
// the text input, so it has to keep running while the menu takes no keys.
void ProtagonistName::SetEnabledB(int32_t key, bool b) {
    if (auto* entry = scenes.Entry(key)) {
        entry->enableB = b ? 1 : 0;
    }
}

int32_t ProtagonistName::DoNothing() { return 0; }
int32_t ProtagonistName::ReturnOne() { return 1; }

void ProtagonistName::DrawPicture() {
    DrawIntermissionBgAt(0);
    // The background is drawn from the first frame; the picture waits until all four pictures of
    // the entry are ready.
    if (PicturesLoaded()) {
        GetNameEntryImagePool().Draw(PictureHandle(GetSelectedProtagonist(), true));
    }
}

void ProtagonistName::DrawMenu() {
    DrawSkinPart("KZFK_HERO_SetUp_WAKU_TOP");
    // Wrap keeps the index within 0 to 5.
    const MenuItemRow& row = kMenuItemRows[static_cast<std::size_t>(Wrap(cursor.y, 6))];
    DrawSkinPart("KZIK_HERO_Set_TAG_A", DesignXToSkinCentred(row.x), DesignYToSkinCentred(row.y));
    DrawSkinPart("KZFK_HERO_SetUp_WAKU_TOP_cov", 0.0f, 0.0f, false, HeroSetUpTopParts());  // the Start key glyph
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
    // The three name rows light up together when the cursor is on any of them. This relies on the
    // name items being numbered before the others.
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
    // The indexed colour lasts only while the cursor is on this row; otherwise the dimmed colour
    // replaces it before the text is drawn.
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

// Draws the menu, then steps the text input and acts on its state. Input stays off while a text is
// being entered, a confirmed text goes to the field under the cursor, and a closed input leads
// through the refusal message, if there is one, back to the menu.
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
        // The menu's input comes back with the next frame (the idle branch below enables it): run now, it would
        // take the "Ok" that decided the text as a new choice and open the same field again.
    } else if (r == kInputClosed) {
        // Without this return the last branch would turn the menu's input back on beneath the open
        // birthday panel.
        if (birthdayPanel != 0) {
            return 0;
        }
        // A handle of -1 means the refusal message is showing. Its step runs once a frame until it
        // returns another value; the frame after that reaches the last branch and the menu takes
        // input again.
        if (messageHandle == -1) {
            messageHandle = RunNameDialogStep(kDialogCaution, DictionaryLine(kRefusalKey), nullptr);
        } else if (resultCode == kInputRefused) {
            messageHandle = -1;
            SetEnabledB(kNameMenuEntry, false);
            SetEnabledB(kFilterMessageEntry, true);
            // Marks the refusal as handled. Left as it was, it would open the message again as
            // soon as the player closed it.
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

// Opens the editor of the row under the cursor. Blood type and game start have none and fall to
// the default; NameMenuInput deals with them itself.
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
        // The flag has to be set together with the switches below, because NameMenuDraw checks it
        // before turning the menu's input on again.
        birthdayPanel = 1;
        SetEnabledB(kNameMenuEntry, false);
        SetEnabled(kBirthdayEntry, true, true);
        break;
    default:
        break;
    }
}

// One frame of menu control. It returns 1 to go on and kEntryFinished to make RunProtagonistEntry
// commit the names.
int32_t ProtagonistName::NameMenuInput() {
    const MouseState& mouse = GetMouseState();
    const float mx = DesignXToSkin(static_cast<float>(mouse.posX));
    const float my = DesignYToSkinCentred(static_cast<float>(mouse.posY));
    ProtagonistSlot& slot = Selected();
    // Leaves at once, so no other key of this frame acts on the menu. The slots stay in memory and
    // the edits are still there on return.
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
                // Example: a click at x 1500 is 1.5625, left of the first edge, so type A (0)
                // becomes Wrap(-1, 4) = 3, which is O.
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
        // Up wins when both directions repeat in one frame. From the first row, up gives Wrap(-1,
        // 6) = 5, the last row.
        cursor.y = Wrap(cursor.y + (Repeated(kActionUp) ? -1 : 1), 6);
    } else if (mouse.enabled != 0 && mouse.moved != 0) {
        const int32_t row = MenuRowAt(mx, my);
        if (row >= 0 && row != cursor.y) {
            cursor.y = row;
            Cue(kCueCursor);
        }
    }
    // Tested after the cursor has moved, so a row reached in this frame already reacts to left and
    // right.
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
}  // namespace NameEntry
