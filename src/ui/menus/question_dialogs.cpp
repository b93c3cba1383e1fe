/*
 * Draws small questions and notices from skin layouts and reads the player's answer frame by
 * frame. A drawing function puts a record pointer into the DrawParam's user data and draws a
 * layout by name with a table of pane callbacks; panes that need the record read it back and fill
 * their sub-part from it. The bonus question has to be set up before it is polled, because polling
 * draws from the shared record and moves its cursor. The language question takes another path: one
 * static dialog that is opened, then stepped until it yields a value.
 */
#include "ui/menus/question_dialogs.h"

#include "data/roster/robot_servicer.h"
#include "data/runtime_tables.h"
#include "draw2d/text/text_style.h"
#include "app/boot/debug_trace.h"
#include "data/coordinator.h"
#include "data/window_queries.h"
#include "draw2d/glib.h"
#include "rules/unit_container.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/language_variant_choice.h"
#include "ui/menus/skin_geometry.h"
#include "data/providers/sys_text.h"
#include "unitdev/list_window.h"
#include "unitdev/lists/bonus_pack_record.h"

#include <algorithm>
#include <array>

namespace {

using namespace dialoginput;

constexpr const char* kBonusPackLayout = "KZFK_DL_Hanyo_Bonus_ScenarioPack";
constexpr const char* kClearDataLayout = "KZFK_DL_Hanyo_ClearData";
constexpr int32_t kRowsInFirstColumn = 3;

// ---- language question ----

const OneLineSelectDefinition kLanguageQuestion = [] {
    OneLineSelectDefinition definition;
    definition.descriptionKeys[0] = "BTKW_LOCALSELECT_TH_DESC1";
    definition.descriptionKeys[1] = "BTKW_LOCALSELECT_TH_DESC2";
    definition.itemKey = "BTKW_LOCALSELECT_TH_ITEM";
    definition.itemCount = 2;
    definition.layoutKey = "KZFK_DL_Hanyo_Q_GameTop_language";
    definition.cursorTextStyle = 2;
    return definition;
}();

// The result sits beside the dialog because the dialog is handed its address, so both need the
// same lifetime.
struct LanguageQuestion {
    KZT_UIT_SelectDialog_1LineItem dialog;
    int32_t result = 0;
};

// Built on the first call and kept until the program ends, so the result address given to the
// dialog stays valid between the open and step calls.
LanguageQuestion& Language() {
    static LanguageQuestion question;
    return question;
}

// ---- panes ----

SkinRecord QuestionPanePart(SkinRecord subPart) {
    // A non-null result also means there is a system skin, which is why panes that test it go on
    // to use GetSystemSkin() without a check.
    const KZT_Skin* skin = GetSystemSkin();
    return skin != nullptr && subPart != nullptr ? skin->GetSubPartTarget(subPart) : nullptr;
}

// The cast is unchecked: Record has to be the type that the matching drawing function stored in
// the user data.
template <typename Record>
Record* QuestionPaneRecord(const DrawParam* param) {
    return param != nullptr ? static_cast<Record*>(param->userData) : nullptr;
}

void BonusCursorPane(SkinRecord subPart, DrawParam* param) {
    const auto* record = QuestionPaneRecord<BonusPackQuestion>(param);
    if (record != nullptr) DrawListImageShifted(subPart, param, record->cursor, record->cursorStep);
}

void BonusTextsPane(SkinRecord subPart, DrawParam* param) {
    const auto* record = QuestionPaneRecord<BonusPackQuestion>(param);
    SkinRecord part = QuestionPanePart(subPart);
    if (record == nullptr || part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    // The array index is the text sub-part number: the title goes to 0, the descriptions to 1 and
    // 2, the options to 3 and 4. A null text leaves its sub-part empty without moving the others.
    const char* texts[5] = {record->title, record->descriptions[0], record->descriptions[1], record->options[0],
                            record->options[1]};
    for (int i = 0; i < 5; ++i) {
        if (texts[i] != nullptr) skin->DrawTextSubPart(texts[i], part, i, param, 0);
    }
}

// A callback's position in the table is its callback number in the layout; number 0 has none.
constexpr SkinCallback kBonusPackPanes[] = {nullptr, BonusCursorPane, BonusTextsPane};

// Text sub-parts 0 to 5 take the fixed lines. Sub-parts 6 and 7 are the row names of columns 0 and
// 1, and image sub-parts 0 and 1 their icons. With a null list only the fixed lines are drawn.
void ClearDataPane(SkinRecord subPart, DrawParam* param) {
    const auto* rows = QuestionPaneRecord<const int32_t>(param);
    SkinRecord part = QuestionPanePart(subPart);
    if (part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    constexpr const char* kTextKeys[6] = {"BTKW_ROUNDBONUS_DESC_A_1", "BTKW_ROUNDBONUS_DESC_A_2",
                                          "BTKW_ROUNDBONUS_DESC_B_1", "BTKW_ROUNDBONUS_DESC_C_1",
                                          "BTKW_ROUNDBONUS_DESC_C_2", "BTKW_ROUNDBONUS_DESC_C_3"};
    for (int i = 0; i < 6; ++i) {
        if (const char* text = GetSysText(kTextKeys[i], 0)) skin->DrawTextSubPart(text, part, i, param, 0);
    }
    if (rows == nullptr) return;
    // Sixteen rows at most; named rows beyond that are not shown.
    std::array<RoundBonusPlace, 16> places{};
    const int32_t count = PlaceRoundBonusRows(rows, places);
    // Measured on the name sub-part of column 0 and used for both columns.
    const float pitch = GetLayoutLinePitch(skin->FindSubPart(part, skinfmt::kTableText, 6));
    for (int32_t i = 0; i < count; ++i) {
        const RoundBonusPlace& place = places[static_cast<std::size_t>(i)];
        // Not tested for null, because PlaceRoundBonusRows only places rows that were found and
        // have a name.
        const BoostPartRow* row = GetRuntimeTableRow(place.row);
        // A fresh copy per row: the offset is counted from the pane's own position and must not
        // add up from row to row.
        DrawParam at = *param;
        at.y += static_cast<float>(place.line) * pitch;
        skin->DrawImageSubPart(RuntimeRowIconIndex(*row) + 1, part, place.column, &at);
        skin->DrawTextSubPart(RuntimeRowName(*row), part, place.column + 6, &at, 0);
    }
}

constexpr SkinCallback kClearDataPanes[] = {nullptr, ClearDataPane};

// The robot's name of a unit.
const char* PanelRobotName(const vela::mt::Coordinator* unit) { return GetRobotNameById(GetUnitRobotId(unit)); }

void PanelAImagesPane(SkinRecord subPart, DrawParam* param) {
    auto* record = QuestionPaneRecord<ExecutionConfirmRecord>(param);
    SkinRecord part = QuestionPanePart(subPart);
    if (record == nullptr || part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    skin->DrawImageSubPart(0, part, 0, param);
    skin->DrawImageSubPart(0, part, 1, param);
    skin->DrawTextSubPart(PanelRobotName(record->firstRobot), part, 0, param, 0);
    DrawParam second = *param;
    // With the cursor on the option already chosen the second name is faded; on another option it
    // takes skin colour 5 instead. With choice 2, cursor 2 fades it and cursor 3 colours it.
    if (record->cursor == record->choice) {
        second.alpha = 128;
        second.flags |= drawflag::kAlpha;
    } else {
        second.colorOverride = GetSystemSkin()->ColorAt(5);
        second.flags |= drawflag::kColorOverride;
    }
    skin->DrawTextSubPart(PanelRobotName(record->secondRobot), part, 1, &second, 0);
    // A missing unit is passed on as a null robot, so the unit itself is never dereferenced.
    skin->DrawSubPart21(vela::mt::GetRobotSlotId(record->firstRobot != nullptr ? record->firstRobot->robot : nullptr), part, 0,
                        param);
    skin->DrawSubPart21(vela::mt::GetRobotSlotId(record->secondRobot != nullptr ? record->secondRobot->robot : nullptr), part,
                        1, param);
    skin->DrawImageSubPart(0, part, 2, param);
}

void PanelAButtonPane(SkinRecord subPart, DrawParam* param) {
    SkinRecord part = QuestionPanePart(subPart);
    if (part == nullptr || param == nullptr) return;
    int32_t button[4] = {1, 1, 0, 1};
    // The button icon sets text style extras of its own: the panel's are kept around it.
    SaveTextStyleExtras();
    GetSystemSkin()->DrawSubPart21WithData(button, 0, part, 0, param);
    RestoreTextStyleBackup();
}

void PanelBCursorPane(SkinRecord subPart, DrawParam* param) {
    const auto* record = QuestionPaneRecord<ExecutionConfirmRecord>(param);
    const KZT_Skin* skin = GetSystemSkin();
    if (record == nullptr || skin == nullptr) return;
    int32_t width = 0, height = 0;
    skin->GetScreenSize(width, height);
    // At a screen height of 720 the step is 96 / 720, about 0.133. A height of 0 gives step 0
    // instead of a division by zero. PanelBOptionsPane spaces its rows by the layout's pitch, so
    // changing one does not change the other.
    const float step = height > 0 ? 2.0f * 48.0f / static_cast<float>(height) : 0.0f;
    DrawListImageShifted(subPart, param, record->cursor, step);
}

void PanelBOptionsPane(SkinRecord subPart, DrawParam* param) {
    const auto* record = QuestionPaneRecord<ExecutionConfirmRecord>(param);
    SkinRecord part = QuestionPanePart(subPart);
    if (record == nullptr || part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    const float pitch = GetLayoutLinePitch(skin->FindSubPart(part, skinfmt::kTableText, 0));
    // One text sub-part serves all four options, moved down by the pitch each time. A null option
    // leaves its line blank and the later ones keep their places.
    for (int32_t i = 0; i < 4; ++i) {
        DrawParam option = *param;
        option.y += static_cast<float>(i) * pitch;
        if (i != record->cursor) option.flags |= drawflag::kAlpha;
        if (record->options[i] != nullptr) skin->DrawTextSubPart(record->options[i], part, 0, &option, 0);
        // Uses the moved block of the row, so the mark lands on the line of the chosen option.
        if (i == record->choice) skin->DrawImageSubPart(0, part, 0, &option);
    }
}

void PanelBDetailsPane(SkinRecord subPart, DrawParam* param) {
    const auto* record = QuestionPaneRecord<ExecutionConfirmRecord>(param);
    SkinRecord part = QuestionPanePart(subPart);
    if (record == nullptr || part == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    // The text array is optional and is indexed by the cursor, so a cursor outside 0 to 3 shows no
    // text.
    if (record->cursorTexts != nullptr && record->cursor >= 0 && record->cursor < 4) {
        if (const char* text = record->cursorTexts[record->cursor]) skin->DrawTextSubPart(text, part, 0, param, 0);
    }
    // The pilot's name inside image sub-part 0, the equipment line in image sub-part 1.
    DrawTextInImageSubPart(*skin, part, 0, GetUnitPilotName(record->pilot), *param);
    DrawEquipmentLine(skin->FindSubPart(part, skinfmt::kTablePartGroup, 1), param);
    skin->DrawImageSubPart(record->imageIndexes[0], part, 2, param);
    skin->DrawImageSubPart(record->imageIndexes[1], part, 3, param);
    DrawParam last = *param;
    // The same test as in PanelAImagesPane: the last image fades while the cursor rests on the
    // current choice.
    if (record->cursor == record->choice) {
        last.alpha = 96;
        last.flags |= drawflag::kAlpha;
    }
    skin->DrawImageSubPart(0, part, 4, &last);
}

constexpr SkinCallback kPanelAPanes[] = {nullptr, PanelAImagesPane, PanelAButtonPane};
constexpr SkinCallback kPanelBPanes[] = {nullptr, PanelBCursorPane, PanelBOptionsPane, PanelBDetailsPane};

}  // namespace

// ---- language question (the landed names) ----

void OpenLanguageVariantChoice(int initialValue) {
    LanguageQuestion& question = Language();
    // The dialog opens on its first item; the player's last cursor is kept across openings.
    const int32_t cursor = question.dialog.cursor;
    // Open takes a non-const pointer, hence the cast. The cursor has to be put back after this
    // call, since opening resets it.
    question.dialog.Open(const_cast<OneLineSelectDefinition*>(&kLanguageQuestion), nullptr);
    question.dialog.cursor = cursor;
    // Set before the dialog gets the address: if nothing is written there, the step function
    // returns this initial value.
    question.result = initialValue;
    SetSelectDialogResultPointer(&question.dialog, &question.result);
    DebugTraceF("LANGUAGE QUESTION %d", static_cast<int>(cursor));
}

int StepLanguageVariantChoice() {
    LanguageQuestion& question = Language();
    // Zero from Update means the dialog is still running, reported as -1; any other value ends the
    // question.
    if (question.dialog.Update(0) == 0) return -1;
    DebugTraceF("LANGUAGE ANSWER %d", static_cast<int>(question.result));
    return question.result;
}

// Nothing to release: the static dialog stays for the next opening and keeps the cursor.
void CloseLanguageVariantChoice() {}

// ---- bonus pack question ----

void SetupBonusPackQuestion(const char* title, const char* const (&descriptions)[2], const char* const (&further)[2],
                            const char* const (&options)[2], int32_t cursor) {
    BonusPackQuestion* record = GetBonusPackRecord();
    if (record == nullptr) return;
    record->title = title;
    // Only the pointers are copied, here and for the other texts, so the strings must outlive the
    // question.
    std::copy(std::begin(descriptions), std::end(descriptions), record->descriptions);
    std::copy(std::begin(further), std::end(further), record->further);
    std::copy(std::begin(options), std::end(options), record->options);
    record->cursor = cursor;
    // Cleared first so that a step from an earlier question does not survive when the layout or
    // its sub-part is missing.
    record->cursorStep = 0;
    const KZT_Skin* skin = GetSystemSkin();
    SkinRecord layout = skin != nullptr ? skin->FindByName(2, kBonusPackLayout) : nullptr;
    SkinRect rect;
    if (layout != nullptr && ImageSubPartRect(*skin, layout, 2, rect)) record->cursorStep = rect.bottom - rect.top;
}

int PollBonusPackQuestion() {
    BonusPackQuestion* record = GetBonusPackRecord();
    if (record == nullptr) return -2;
    int result = -1;
    // Input is handled before drawing, so a moved cursor shows in the same frame. One input counts
    // per frame, and cancel wins over confirm.
    if (Triggered(kCancel)) {
        result = -2;
    } else if (Triggered(kOk)) {
        result = record->cursor;
    } else if (Repeated(kUp)) {
        // Wraps between the two options: up from 0 gives 1, up from 1 gives 0. The starting cursor
        // is taken from the setup call unchecked, and a confirm returns it as it is.
        record->cursor = record->cursor == 0 ? 1 : 0;
    } else if (Repeated(kDown)) {
        record->cursor = record->cursor == 1 ? 0 : 1;
    }
    // Without a skin the question is still polled and only the drawing is left out.
    if (KZT_Skin* skin = GetSystemSkin()) {
        DrawParam param;
        InitDrawParam(param);
        param.userData = record;
        skin->DrawPartByName(kBonusPackLayout, &param, kBonusPackPanes);
    }
    return result;
}

void CloseBonusPackQuestion() {}

// ---- clear-data notice ----

int32_t PlaceRoundBonusRows(const int32_t* rows, std::span<RoundBonusPlace> out) {
    int32_t placed = 0;
    int32_t seen = 0;
    for (const int32_t* index = rows; index != nullptr && *index != 0; ++index, ++seen) {
        const BoostPartRow* row = GetRuntimeTableRow(*index);
        if (row == nullptr || RuntimeRowName(*row) == nullptr) continue;
        // Tested before the write, so the count returned never exceeds the size of `out`.
        if (static_cast<std::size_t>(placed) >= out.size()) break;
        const int32_t column = seen < kRowsInFirstColumn ? 0 : 1;
        out[static_cast<std::size_t>(placed++)] = {*index, column,
                                                   column == 0 ? seen : seen - kRowsInFirstColumn};
    }
    return placed;
}

void DrawClearDataNotice(const int32_t* rows) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    // Reset before and after, so the notice neither inherits the caller's 2D shaders nor leaves
    // its own behind.
    ResetShaders2D();
    DrawParam param;
    InitDrawParam(param);
    // The user data is non-const, but ClearDataPane reads the list back as const and does not
    // write to it.
    param.userData = const_cast<int32_t*>(rows);
    skin->DrawPartByName(kClearDataLayout, &param, kClearDataPanes);
    ResetShaders2D();
}

// ---- execution panels ----

void DrawExecutionPanels(ExecutionConfirmRecord* record, DrawParam* given) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam fresh;
    InitDrawParam(fresh);
    DrawParam* param = given != nullptr ? given : &fresh;
    // When the caller gives a block, its user data is overwritten here and not restored.
    param->userData = record;
    skin->DrawPartByName("KZFK_Jikko_KanP_A", param, kPanelAPanes);
    skin->DrawPartByName("KZFK_Jikko_KanP_B", param, kPanelBPanes);
}
