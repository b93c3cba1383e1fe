/*
 * Shows a list of lecture titles and, for the chosen entry, a page of text that scrolls line by
 * line. One static plate serves both list forms: the definition id given to Open selects the short
 * or the paged list with its own fill, input and drawing callbacks. While pageOpen is 0, Update
 * leaves the frame to the base list dialog; OpenPageOf sets it, and LecturePageInput then has the
 * frame until the page closes. OpenLecturePage skips the list and is stepped by StepLecturePage,
 * which ends with the page. The drawing callbacks read the plate through the user data of their
 * DrawParam.
 */
#include "base/design_screen.h"
#include "unitdev/records/lecture_plate.h"

#include <algorithm>
#include <string>

#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/pulse_timers.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "unitdev/lists/list_row_draw.h"
#include "ui/window_layout.h"
#include "unitdev/training/action_glyph.h"
#include "script/presentation_scenes.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"
#include "data/providers/sys_text.h"

using namespace dialoginput;

namespace {

constexpr const char* kTitleKey = "COMB_REC_LEC_TITLE";
constexpr const char* kNoLevelSkillKey = "BTKW_NOLEVEL_SKILL";
constexpr const char* kFrameTopKey = "BTKW_KK_TOP";
constexpr const char* kFrameBottomKey = "BTKW_KK_BOTTOM";
// Line n of the kind's key list names entry n's page text.
constexpr const char* kPageKeyLists[2] = {"COMB_REC_LEC_DESC_KW_LIST", "BTKW_CR_IM_LECTUREPLATE_DESC_KW_LIST"};
constexpr const char* kPageLayout = "KZFK_DL_Hanyo_Tipix";
constexpr const char* kScrollLayout = "KZFK_DL_Hanyo_Tipix_page";
constexpr int kListPulse = 1;
constexpr int32_t kOkButtonStyle = 2;
constexpr float kOkButtonX = 0.07f;
constexpr float kSlideFromY = -0.1f;
constexpr uint16_t kDisabledBrightness = 96;
// Pointer bands of the paged list's rows and the page's scroll arrows (reference pixels over 960 and 540).
constexpr float kRowBandX0 = 0.5f, kRowBandX1 = 1.5f;
// Row i starts at i x 0.11 - 0.51, so row 3 covers -0.18 to -0.07. These heights are centred,
// unlike those of the arrows below, and each set needs its matching conversion of the pointer.
constexpr float kRowBandTop = -0.51f, kRowBandHeight = 0.11f;
constexpr float kArrowX0 = 1.78f, kArrowX1 = 1.84f;
constexpr float kArrowUpY0 = 0.31f, kArrowUpY1 = 0.43f;
constexpr float kArrowDownY0 = 1.6f, kArrowDownY1 = 1.72f;

KZT_UIT_LecturePlate g_plate;

// The cast holds only for a real plate, so kDef22 and kDef23 must not be opened through another
// dialog class.
KZT_UIT_LecturePlate* PlateOf(KZT_UIT_MultiLineSelectDlg* dialog) { return static_cast<KZT_UIT_LecturePlate*>(dialog); }
const KZT_UIT_LecturePlate* PlateOf(const DrawParam* param) {
    return param != nullptr ? static_cast<const KZT_UIT_LecturePlate*>(param->userData) : nullptr;
}

// Clears both arrays first, so a shorter list leaves no title or enabled mark from an earlier
// fill. The count is limited to `most` and is also the item count that Open stores.
int32_t LoadTitles(KZT_UIT_LecturePlate& plate, int32_t most) {
    const int32_t count = std::min(GetSysTextLineCount(kTitleKey), most);
    plate.titles.fill(nullptr);
    plate.enabled.fill(0);
    for (int32_t i = 0; i < count; ++i) {
        plate.titles[static_cast<std::size_t>(i)] = GetSysTextLine(kTitleKey, i);
        plate.enabled[static_cast<std::size_t>(i)] = 1;
    }
    plate.entryCount = count;
    return count;
}

int32_t LoadLectureTitlesShort(KZT_UIT_MultiLineSelectDlg* dialog, void**, void*) {
    return LoadTitles(*PlateOf(dialog), kLectureShortEntries);
}

int32_t LoadLectureTitlesPaged(KZT_UIT_MultiLineSelectDlg* dialog, void**, void*) {
    KZT_UIT_LecturePlate& plate = *PlateOf(dialog);
    const int32_t count = LoadTitles(plate, kLectureMaxEntries);
    // The locked entry keeps its place with a substitute title, so the indices of the entries
    // after it still match the lines of the page key list. The count check leaves a shorter list
    // untouched.
    if (count > kLectureSkillEntry && GameFlagGet(kLectureSkillFlag) == 0) {
        plate.enabled[kLectureSkillEntry] = 0;
        plate.titles[kLectureSkillEntry] = GetSysTextLine(kNoLevelSkillKey, 0);
    }
    // Rounds up: one entry beyond a full page adds a page, and an empty list has none.
    plate.pageCount = (count + kLectureRowsPerPage - 1) / kLectureRowsPerPage;
    return count;
}

// The one way into a page, for both lists and for OpenLecturePage. Setting pageOpen is what turns
// Update from the list to the page.
void OpenPageOf(KZT_UIT_LecturePlate& plate, int32_t entry) {
    plate.LoadLecturePage(entry);
    plate.pageOpen = 1;
    KZT_UITask_Wnd::StartSlide(plate, 1, 0.0f, kSlideFromY, 0.0f, 0.0f, 1);
}

// Without a cancel callback the result is 1. A callback's own result replaces it, so it can decide
// otherwise.
int CancelPlate(KZT_UIT_MultiLineSelectDlg* dialog) {
    int result = 1;
    if (const ListItemCallback cancel = dialog->definitionCopy.cancel) result = cancel(dialog, dialog->Cursor(), 0);
    PlayCue(kCueCancel);
    return result;
}

void MovedCursor() {
    PlayCue(kCueCursor);
    RestartPulseTimer(kListPulse, true);
}

int LectureListInput(KZT_UIT_MultiLineSelectDlg* dialog) {
    KZT_UIT_LecturePlate& plate = *PlateOf(dialog);
    const int32_t count = plate.entryCount;
    // Adding count before the remainder keeps it from going negative: Up on entry 0 of 5 gives (0
    // - 1 + 5) % 5 = 4. The zero check prevents a division by zero. A move ends the frame, so Ok
    // or Cancel pressed with it is not read.
    for (const int delta : {-1, 1}) {
        if (!Repeated(delta < 0 ? kUp : kDown) || count == 0) continue;
        dialog->Cursor() = (dialog->Cursor() + delta + count) % count;
        MovedCursor();
        return 0;
    }
    if (Triggered(kCancel)) return CancelPlate(dialog);
    // No check of the enabled mark is needed, as the short fill enables each entry it loads.
    if (Triggered(kOk) && count > 0) {
        OpenPageOf(plate, dialog->Cursor());
        PlayCue(kCueDecide);
    }
    return 0;
}

// Splits the cursor into page and row, lets keys and pointer change them separately, and joins
// them again at the end. Up and Down stay within the page, Left and Right keep the row and stop at
// the first and last page.
int LecturePagedInput(KZT_UIT_MultiLineSelectDlg* dialog) {
    KZT_UIT_LecturePlate& plate = *PlateOf(dialog);
    const int32_t count = plate.entryCount;
    const int32_t last = count - 1;
    const int32_t before = dialog->Cursor();
    int32_t page = before / kLectureRowsPerPage;
    int32_t row = before % kLectureRowsPerPage;
    if (Repeated(kUp)) {
        // On a page that is not full this may name a row without an entry; the limit on the joined
        // position below corrects it.
        row = row == 0 ? kLectureRowsPerPage - 1 : row - 1;
    } else if (Repeated(kDown)) {
        ++row;
        if (row >= kLectureRowsPerPage || page * kLectureRowsPerPage + row > last) row = 0;
    } else if (Repeated(kLeft)) {
        page = std::max(page - 1, 0);
    } else if (Repeated(kRight)) {
        page = std::min(page + 1, std::max(plate.pageCount - 1, 0));
    }
    bool clicked = false;
    const Pointer pointer = ReadPointer();
    const float px = DesignXToSkin(pointer.x);
    const float py = DesignYToSkinCentred(pointer.y);
    // As with the keys, only the row on the current page changes. A click counts only inside the
    // band, so one elsewhere opens nothing.
    if ((pointer.moved || pointer.click) && px > kRowBandX0 && px < kRowBandX1) {
        for (int32_t i = 0; i < kLectureRowsPerPage; ++i) {
            const float top = static_cast<float>(i) * kRowBandHeight + kRowBandTop;
            if (py >= top && py < top + kRowBandHeight) {
                row = i;
                clicked = pointer.click;
            }
        }
    }
    // Pulls a row past the end back to the last entry. If a page had 6 rows, Up from entry 6 of 10
    // would give 6 + 5 = 11, limited to 9. The inner maximum covers an empty list, where last is
    // -1.
    int32_t position = std::min(page * kLectureRowsPerPage + row, std::max(last, 0));
    if (count == 0) position = 0;
    if (position != before) {
        dialog->Cursor() = position;
        MovedCursor();
    }
    if (Triggered(kCancel)) return CancelPlate(dialog);
    if ((Triggered(kOk) || clicked) && count > 0) {
        // The cursor may rest on a disabled entry, but choosing it only plays the refusal cue.
        if (plate.enabled[static_cast<std::size_t>(position)] != 0) {
            OpenPageOf(plate, position);
            PlayCue(kCueDecide);
        } else {
            PlayCue(kCueRefuse);
        }
    }
    return 0;
}

// ---- drawing -----------------------------------------------------------------------------------------------------

// A title between the frame texts, text 0..2 of the row.
void DrawFramedTitle(KZT_Skin& skin, SkinRecord part, const char* title, DrawParam* param) {
    if (const char* top = GetSysTextLine(kFrameTopKey, 0)) skin.DrawTextSubPart(top, part, 0, param, 0);
    if (title != nullptr) skin.DrawTextSubPart(title, part, 1, param, 0);
    if (const char* bottom = GetSysTextLine(kFrameBottomKey, 0)) skin.DrawTextSubPart(bottom, part, 2, param, 0);
}

// The glyphs of Ok and Cancel in kind-21 sub-parts 0 and 1 of both lists.
void DrawListGlyphs(SkinRecord element, DrawParam* param) {
    DrawActionGlyph(element, param, 0, kOk);
    DrawActionGlyph(element, param, 1, kCancel);
}

// The cursor image at list row `row` and the glyphs, over a list of the plate's row pitch.
void DrawListCursor(KZT_Skin& skin, SkinRecord part, SkinRecord element, DrawParam* param, int32_t row, float pitch) {
    // Only the copy moves down to the row; the glyphs are drawn with the original parameters and
    // stay in place.
    DrawParam cursor = *param;
    cursor.y += static_cast<float>(row) * pitch;
    skin.DrawImageSubPart(0, part, 0, &cursor);
    DrawListGlyphs(element, param);
}

void DrawShortList(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    const KZT_UIT_LecturePlate* plate = PlateOf(param);
    if (part == nullptr || plate == nullptr) return;
    DrawParam row = *param;
    // Draws the whole list without paging; the limit in LoadLectureTitlesShort is what bounds its
    // length.
    for (int32_t i = 0; i < plate->entryCount; ++i) {
        DrawFramedTitle(*skin, part, plate->titles[static_cast<std::size_t>(i)], &row);
        row.y += plate->rowPitch;
    }
    DrawListCursor(*skin, part, element, param, plate->cursors[0], plate->rowPitch);
}

void DrawPagedList(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    const KZT_UIT_LecturePlate* plate = PlateOf(param);
    if (part == nullptr || plate == nullptr) return;
    const int32_t page = plate->cursors[0] / kLectureRowsPerPage;
    // The page numbers appear only when the entries need more than one page, and the current page
    // counts from 1.
    if (plate->entryCount > kLectureRowsPerPage) {
        skin->DrawNumberSubPart(page + 1, part, 0, param);
        skin->DrawNumberSubPart(plate->pageCount, part, 1, param);
    }
    DrawParam row = *param;
    for (int32_t i = 0; i < kLectureRowsPerPage; ++i) {
        const int32_t entry = page * kLectureRowsPerPage + i;
        if (entry >= plate->entryCount) break;
        // A fresh copy for each row, so the dimming of a disabled entry does not pass on to the
        // rows after it.
        DrawParam shown = row;
        if (plate->enabled[static_cast<std::size_t>(entry)] == 0) {
            shown.flags |= drawflag::kBrightness;
            shown.brightness = kDisabledBrightness;
        }
        DrawFramedTitle(*skin, part, plate->titles[static_cast<std::size_t>(entry)], &shown);
        row.y += plate->rowPitch;
    }
    DrawListCursor(*skin, part, element, param, plate->cursors[0] % kLectureRowsPerPage, plate->rowPitch);
}

// The page: the entry's title in text 0, then up to eleven lines from the first visible one in text 1, one line
// pitch apart.
void DrawPage(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    const KZT_UIT_LecturePlate* plate = PlateOf(param);
    if (part == nullptr || plate == nullptr) return;
    // Open sets shownEntry to -1, and the title is left out as long as no valid entry has been
    // loaded.
    if (plate->shownEntry >= 0 && plate->shownEntry < plate->entryCount) {
        if (const char* title = plate->titles[static_cast<std::size_t>(plate->shownEntry)]) {
            skin->DrawTextSubPart(title, part, 0, param, 0);
        }
    }
    // The pitch comes from the layout's own text 1, so the spacing follows the layout and not a
    // constant here.
    SkinRecord lineText = skin->FindSubPart(part, skinfmt::kTableText, 1);
    const float pitch = lineText != nullptr ? GetLayoutLinePitch(lineText) : 0.0f;
    DrawParam line = *param;
    for (int32_t i = 0; i < kLecturePageLines; ++i) {
        const char* text = plate->pageText.GetLine(plate->firstLine + i);
        if (text == nullptr) break;
        skin->DrawTextSubPart(text, part, 1, &line, 0);
        line.y += pitch;
    }
}

// The scroll arrows: (1, 3) at the top with more below, (2, 3) between, (3, 3) at the end, (1, 1) when all fits.
void DrawScrollArrows(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    const KZT_UIT_LecturePlate* plate = PlateOf(param);
    if (part == nullptr || plate == nullptr) return;
    int up = 1, down = 1;
    if (plate->lineCount > kLecturePageLines) {
        const int32_t end = plate->lineCount - kLecturePageLines;
        up = plate->firstLine <= 0 ? 1 : plate->firstLine >= end ? 3 : 2;
        down = 3;
    }
    skin->DrawImageSubPart(up, part, 0, param);
    skin->DrawImageSubPart(down, part, 1, param);
}

const SkinCallback kShortListElements[2] = {nullptr, DrawShortList};
const SkinCallback kPagedListElements[2] = {nullptr, DrawPagedList};
const SkinCallback kPageElements[2] = {nullptr, DrawPage};
const SkinCallback kScrollElements[2] = {nullptr, DrawScrollArrows};

// Sets only these five fields; the others, the cancel callback among them, keep the defaults of
// ListDialogDefinition.
ListDialogDefinition LectureDefinition(int32_t id, const char* layout, SkinCallbacks elements,
                                       ListInputCallback input, ListFillCallback fill) {
    ListDialogDefinition d;
    d.id = id;
    d.layoutKey = layout;
    d.panes = elements;
    d.input = input;
    d.fill = fill;
    return d;
}

const ListDialogDefinition kDef22 = LectureDefinition(kLectureShortListId, "KZFK_DL_Select_LecturePlate_H",
                                                      kShortListElements, LectureListInput, LoadLectureTitlesShort);
const ListDialogDefinition kDef23 = LectureDefinition(kLecturePagedListId, "KZFK_DL_Select_LecturePlate_P",
                                                      kPagedListElements, LecturePagedInput, LoadLectureTitlesPaged);

// Keeps the first line between 0 and the last full page. With 30 lines and 11 on a page, a request
// for 21 ends at 19; a text that fits stays at 0. Returns whether the line changed.
bool ScrollTo(KZT_UIT_LecturePlate& plate, int32_t first) {
    const int32_t clamped = std::clamp(first, 0, std::max(plate.lineCount - kLecturePageLines, 0));
    if (clamped == plate.firstLine) return false;
    plate.firstLine = clamped;
    return true;
}

}  // namespace

// Runs on each opening of the plate, so it hands over the same two definitions repeatedly. They
// have static storage, and their addresses stay valid for the whole run.
void RegisterLectureDialogs() {
    AddListDialogDefinition(&kDef22);
    AddListDialogDefinition(&kDef23);
}

KZT_UIT_LecturePlate& GetLecturePlate() { return g_plate; }

// Null parameters mean the defaults of OpenParams. The page state is reset here, so a plate left
// with its page open starts again with the list.
int KZT_UIT_LecturePlate::Open(void* parameters, const KZT_TagCoordSet* link) {
    const OpenParams params = parameters != nullptr ? *static_cast<const OpenParams*>(parameters) : OpenParams{};
    pageOpen = 0;
    kind = params.kind;
    int32_t id = params.definitionId;
    KZT_UIT_MultiLineSelectDlg::Open(&id, link);
    // Must come before the fill, which sets the real counts. Without a definition or a fill
    // callback they stay 0, and the input callbacks treat the list as empty.
    entryCount = 0;
    pageCount = 0;
    if (definition != nullptr && definitionCopy.fill != nullptr) itemCount = definitionCopy.fill(this, nullptr, nullptr);
    shownEntry = -1;
    pageText = SysTextRef{};
    firstLine = 0;
    lineCount = 0;
    // A button left from an earlier opening is destroyed before its pointer is overwritten.
    DestroyOkButtonWindow(okButton);
    okButton = CreateOkButtonWindow(kOkButtonStyle, 0.0f);
    if (okButton != nullptr) okButton->horizontalOffset = kOkButtonX;
    return 0;
}

// Closing a page still returns 0, so the plate goes back to its list; only the list's own update
// can report the end.
int KZT_UIT_LecturePlate::Update(int argument) {
    if (pageOpen == 0) return KZT_UIT_MultiLineSelectDlg::Update(argument);
    if (LecturePageInput()) {
        pageOpen = 0;
        // The click would otherwise still be set when the next page opens and would close it at
        // once.
        if (okButton != nullptr) okButton->secondClicked = 0;
    }
    return 0;
}

void KZT_UIT_LecturePlate::Close(int) { DestroyOkButtonWindow(okButton); }

// Works in two steps: line `entry` of the kind's list is itself a key, and that key finds the page
// text. Text and scroll position are cleared first, so an entry outside the list leaves a page
// without lines.
void KZT_UIT_LecturePlate::LoadLecturePage(int32_t entry) {
    const char* listKey = kPageKeyLists[kind == 1 ? 1 : 0];
    pageText = SysTextRef{};
    lineCount = 0;
    firstLine = 0;
    if (entry < 0 || entry >= GetSysTextLineCount(listKey)) return;
    shownEntry = entry;
    if (const char* key = GetSysTextLine(listKey, entry)) FindSysTextRef(key, pageText);
    lineCount = pageText.GetLineCount();
}

// Draws the page and handles one frame of input; true closes the page. Up and Down return early,
// so a scroll step takes precedence over closing in the same frame.
bool KZT_UIT_LecturePlate::LecturePageInput() {
    const bool scrolls = lineCount > kLecturePageLines;
    if ((stateFlags & kTaskDrawOff) == 0) {
        DrawWindowLayout(*this, kPageLayout, kPageElements, 1);
        if (scrolls) DrawWindowLayout(*this, kScrollLayout, kScrollElements, 1);
    }
    if (okButton != nullptr) {
        okButton->Update(0);
        KZT_UIT_OkButton::Draw(okButton);
    }
    if (Repeated(kUp)) {
        ScrollTo(*this, firstLine - 1);
        return false;
    }
    if (Repeated(kDown)) {
        if (firstLine + kLecturePageLines < lineCount) ++firstLine;
        return false;
    }
    if (Triggered(kOk) || Triggered(kCancel)) {
        PlayCue(kCueDecide);
        return true;
    }
    const int32_t wheel = GetMouseState().enabled != 0 ? GetMouseState().wheel : 0;
    // A positive wheel value goes towards the start of the text. Larger turns may overshoot, which
    // ScrollTo limits at both ends.
    if (scrolls && wheel != 0) ScrollTo(*this, firstLine - wheel);
    // The button of style 2 is the second one; its click stays until cleared.
    if (okButton != nullptr && okButton->secondClicked != 0) return true;
    const Pointer pointer = ReadPointer();
    if (pointer.click) {
        const float px = DesignXToSkin(pointer.x);
        const float py = DesignYToSkin(pointer.y);
        if (px > kArrowX0 && px < kArrowX1) {
            if (py > kArrowUpY0 && py < kArrowUpY1) ScrollTo(*this, firstLine - 1);
            if (py > kArrowDownY0 && py < kArrowDownY1 && firstLine + kLecturePageLines < lineCount) ++firstLine;
        }
    }
    return false;
}

void OpenLecturePlate(int32_t kind) {
    // The plate is no task of the factory: its definitions may not have been entered yet.
    RegisterLectureDialogs();
    // Kind 1 gets the short list and any other kind the paged one. The local struct may go out of
    // scope afterwards because Open copies it.
    KZT_UIT_LecturePlate::OpenParams params{kind, kind == 1 ? kLectureShortListId : kLecturePagedListId};
    g_plate.KZT_UITask::Open(nullptr, nullptr);
    g_plate.Open(&params, nullptr);
}

void OpenLecturePage(int32_t entry, int32_t kind) {
    OpenLecturePlate(kind);
    // Without titles there is no entry to show: no page opens and the step reports the plate closed at once.
    if (g_plate.entryCount <= 0) return;
    // An entry past the end wraps round: 12 of 10 entries opens entry 2. A negative one is not
    // wrapped; LoadLecturePage turns it down and the page has no lines.
    if (entry >= g_plate.entryCount) entry %= g_plate.entryCount;
    OpenPageOf(g_plate, entry);
}

// Looks at pageOpen before the update, so the frame in which the page closes still returns false
// and the next call returns true. The list is therefore not shown in between.
bool StepLecturePage() {
    if (g_plate.pageOpen == 0) return true;
    ResetShadersIfChanged(0, 0);
    g_plate.Update(0);
    ResetShadersIfChanged(0, 0);
    return false;
}

// Belongs after either way of opening, since each Open creates an OK button that is destroyed
// here.
void CloseLecturePlate() { g_plate.Close(0); }
