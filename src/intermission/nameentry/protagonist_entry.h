// The protagonist entry of a new game: the selection between the two protagonists (stage 0), then the name menu of
// the chosen one with its text input and birthday panel (stage 1); "GAME START!" commits the entered values into
// the progress record. Also the platoon-name entry that event scripts and settings windows open on their own.
// Main thread only.
#pragma once
#include "intermission/nameentry/scene_list.h"
#include "intermission/nameentry/text_input.h"
#include "intermission/scenekit/cursor_base.h"

#include <array>
#include <cstdint>
#include <string>

namespace NameEntry {

class ProtagonistEntry;

// The values edited for one protagonist. Months and days count from 0.
struct ProtagonistSlot {
    std::string editFamilyName;
    std::string editGivenName;
    std::string editNickname;
    std::string familyName;
    std::string givenName;
    std::string nickname;
    int8_t monthEdit = 0;
    int8_t dayEdit = 0;
    int8_t month = 0;
    int8_t day = 0;
    int8_t bloodType = 0;
    uint8_t nameOrder = 0;
};

class Screen {
public:
    virtual ~Screen() = default;
    ProtagonistEntry* owner = nullptr;
};

// Stage 0: the cursor's x is the protagonist under it (0 the female protagonist, 1 the male one).
class ProtagonistSelect : public Screen {
public:
    ProtagonistSelect();
    ~ProtagonistSelect() override;
    int32_t SelectDraw();
    int32_t SelectInput();

    pelk::tools::SceneCManager<ProtagonistSelect> scenes;
    pelk::CursorBase cursor;
};

// Name-list keys.
inline constexpr int32_t kNameBackdropEntry = 0;
inline constexpr int32_t kNameMenuEntry = 1;
inline constexpr int32_t kBirthdayEntry = 5;
inline constexpr int32_t kUnusedEntry = 6;
inline constexpr int32_t kFilterMessageEntry = 7;

// Menu items (the cursor's y).
inline constexpr int32_t kItemFamilyName = 0;
inline constexpr int32_t kItemGivenName = 1;
inline constexpr int32_t kItemNickname = 2;
inline constexpr int32_t kItemBirthday = 3;
inline constexpr int32_t kItemBloodType = 4;
inline constexpr int32_t kItemGameStart = 5;

// What NameMenuInput answers on "GAME START!", and RunProtagonistEntry after the commit.
inline constexpr int32_t kEntryFinished = 99;

// Stage 1.
class ProtagonistName : public NamePrimer, public Screen {
public:
    ProtagonistName();
    ~ProtagonistName() override;

    void DrawPicture() override;
    void DrawMenu() override;

    int32_t NameBackdropDraw();
    int32_t NameMenuDraw();
    int32_t NameMenuInput();
    int32_t BirthdayDraw();
    int32_t BirthdayInput();
    int32_t DoNothing();
    int32_t ReturnOne();
    void ActivateMenuItem();

    ProtagonistSlot& Selected();
    void SetEnabled(int32_t key, bool a, bool b);
    void SetEnabledB(int32_t key, bool b);

    pelk::tools::SceneCManager<ProtagonistName> scenes;
    pelk::CursorBase cursor;
    std::array<ProtagonistSlot, 2> slots;
    int32_t messageHandle = 0;  // -1 while the filter message is shown
    uint8_t birthdayPanel = 0;

private:
    void CloseBirthday(bool commit);
};

class ProtagonistEntry {
public:
    ProtagonistSelect select;
    ProtagonistName name;
};

// The stage (0 selection, 1 names) and the chosen protagonist (0 female, 1 male).
int32_t GetEntryStage();
uint8_t GetSelectedProtagonist();
// The entry while it exists, else null.
ProtagonistEntry* GetProtagonistEntry();

// Writes the slot of the selected protagonist into the progress record (flags 67 and 2, both name records, 657,
// 658).
void CommitProtagonistNames(ProtagonistName& scene);

// Days of a month 0..11 (February always 29).
int32_t DaysInMonth(int32_t month);
// The month numbers (1..12) the birthday panel's header shows for an edit month 0..11: previous, current, next.
std::array<int32_t, 3> BirthdayHeaderMonths(int32_t month);

// The platoon-name entry.
class PlatoonName : public NamePrimer {
public:
    PlatoonName();
    int32_t DoNothing();
    int32_t ReturnOne();

    pelk::tools::SceneCManager<PlatoonName> scenes;
    pelk::CursorBase cursor;
    std::string startText;
    std::string initialText;
};

// Opens the text input over the stored platoon name (field 3).
void OpenPlatoonName();
// 1 open, 2 accepted, 4 cancelled, -1 refused, 5 idle after one of these (also when no entry is open).
int32_t PollPlatoonName();
// Stores the current text as the platoon name (at most 32 bytes of whole characters), ends the entry and returns
// its result code (5, or -1 after a refusal); 5 when no entry is open.
int32_t FinishPlatoonName();

}  // namespace NameEntry
