// The lecture plate: the game tips as a list of titles (a short list, or a paged one of twelve a page) and, once an
// entry is chosen, its page of text scrolled eleven lines at a time and closed with an OK button. The combat record
// window opens the paged list; the event scripts open one page directly. One static window serves both.
#pragma once
#include <array>
#include <cstdint>

#include "base/sys_text_dictionary.h"
#include "ui/dialogs/list_dialogs.h"

class KZT_UIT_OkButton;

inline constexpr int32_t kLectureShortListId = 22;
inline constexpr int32_t kLecturePagedListId = 23;
inline constexpr int32_t kLectureMaxEntries = 48;
inline constexpr int32_t kLectureShortEntries = 9;
inline constexpr int32_t kLectureRowsPerPage = 12;
inline constexpr int32_t kLecturePageLines = 11;
// Entry 6 (a skill lecture) is only open with game flag 207.
inline constexpr int32_t kLectureSkillEntry = 6;
inline constexpr int32_t kLectureSkillFlag = 207;

class KZT_UIT_LecturePlate : public KZT_UIT_MultiLineSelectDlg {
public:
    struct OpenParams {
        int32_t kind = 0;
        int32_t definitionId = kLecturePagedListId;
    };
    // `parameters`: OpenParams. The list of the definition, no page, the OK button made.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // Without a page the list's input and drawing (1 when it ends); with one the page's, closing it when asked.
    int Update(int argument) override;
    void Close(int) override;

    // The page of an entry: its text is line `entry` of the kind's key list, when there is one.
    void LoadLecturePage(int32_t entry);
    // One frame of the open page; true when it closes.
    bool LecturePageInput();

    int32_t pageOpen = 0;
    int32_t kind = 0;
    int32_t shownEntry = -1;
    int32_t entryCount = 0;
    int32_t pageCount = 0;
    int32_t firstLine = 0;
    int32_t lineCount = 0;
    std::array<const char*, kLectureMaxEntries> titles{};
    std::array<uint8_t, kLectureMaxEntries> enabled{};
    SysTextRef pageText;
    KZT_UIT_OkButton* okButton = nullptr;
};

// Enters definitions 22 and 23 in the selection dialogs' definition list.
void RegisterLectureDialogs();
KZT_UIT_LecturePlate& GetLecturePlate();
// The list of a kind: kind 1 the short list (22), any other the paged one (23).
void OpenLecturePlate(int32_t kind);
