// The family of small choice windows: a window is opened with a list-definition ID, and the definition names the
// skin layout, the pane table, the input, decide, cancel, fill and draw callbacks, the item count and the item
// rows' geometry for the pointer. KZT_UIT_ListDialog (kind 22) adds item storage and the fill step;
// KZT_UIT_UnitSelect (kind 43) and the command family's base KZT_UIT_UserSelectCmd build on it.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

#include "data/records/unit_objects.h"

#include <array>
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}

class KZT_UIT_MultiLineSelectDlg;

using ListInputCallback = int (*)(KZT_UIT_MultiLineSelectDlg* window);
// Called on a decided or cancelled item: (window, item index, argument).
using ListItemCallback = int (*)(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t argument);
// Fills up to 16 items from the window's data; returns the number of items.
using ListFillCallback = int32_t (*)(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
using ListDrawCallback = void (*)(KZT_UIT_MultiLineSelectDlg* window);

struct ListDialogDefinition {
    int32_t id = -1;
    const char* layoutKey = nullptr;  // null or an option key: the window does not draw itself
    SkinCallbacks panes = nullptr;
    ListInputCallback input = nullptr;
    ListItemCallback decide = nullptr;
    ListItemCallback cancel = nullptr;
    int32_t itemCount = 0;  // the most items; 0 for windows that keep their own
    int8_t rowPitch = 0;    // design pixels; 0 = measured from the layout
    ListFillCallback fill = nullptr;
    ListDrawCallback draw = nullptr;
    float itemArea[4] = {};  // left x, top y, width, row height (normalised)
    uint64_t extra = 0;      // read by the owner's callbacks
};

// The definition of an ID: the first match of the list, or null.
const ListDialogDefinition* FindListDialogDefinition(int32_t id);
// Adds a definition of another owner to the list (kept for the program's life), in place of the one listed under
// its ID when there is one; false when the list is full.
bool AddListDialogDefinition(const ListDialogDefinition* definition);
// Drops every definition listed under an ID an owner added (not one of the list's own, which is not restored).
void RemoveListDialogDefinition(int32_t id);
// The definitions of the list, in order.
std::span<const ListDialogDefinition* const> ListDialogDefinitions();

class KZT_UIT_MultiLineSelectDlg : public KZT_UITask_Wnd {
public:
    // `parameters` points at the 32-bit definition ID. An ID not in the list leaves the window without
    // definition: it never takes input and never draws.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int argument) override;
    void Close(int) override {}
    // Loads the pointer's item area from the definition copy.
    virtual void ApplyItemLayout(const char* layoutKey);

    int32_t& Cursor() { return cursors[cursorSelector & 1]; }
    // Where the list result goes: the task's first class word, read as a pointer to a 32-bit value.
    int32_t* ResultPointer() const { return reinterpret_cast<int32_t*>(classWords[0]); }

    const ListDialogDefinition* definition = nullptr;  // the copy below, or null
    ListDialogDefinition definitionCopy;
    float rowPitch = 0;
    int32_t cursorSelector = 0;
    int32_t cursors[2] = {};
    uint8_t decided = 1;  // 1 an item was decided, 0 cancelled
    int32_t startDelay = 0;
    float areaTop = 0, areaLeft = 0, areaRowHeight = 0, areaWidth = 0;
    int32_t itemCount = 0;

protected:
    // Open's steps after the link: the definition, the row pitch, the item layout and the slide.
    void OpenDefinition(int32_t id);
    // The drawing of Update: the draw callback, or the layout with the pane table.
    void DrawList();
    // The DrawParam the layout is drawn with: a fresh one moved by slide slot 0.
    virtual void PrepareDrawParam(DrawParam& param);
};

// Item flags of the list dialogs.
inline constexpr uint32_t kListItemDisabled = 1;
inline constexpr uint32_t kListItemMarkable = 2;
inline constexpr int kListItemCapacity = 16;

// The open parameter of the list family.
struct ListDialogOpenParams {
    int32_t definitionId = -1;
    void* listData = nullptr;
    int32_t secondDefinitionId = -1;  // the command family's embedded list
    int32_t openValue = 0;
};

class KZT_UIT_ListDialog : public KZT_UIT_MultiLineSelectDlg {
public:
    // `parameters` points at a ListDialogOpenParams.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int argument) override;
    int OnMessage(int message, int operation, void* value) override;

protected:
    // The template, all of it, or a fresh DrawParam.
    void PrepareDrawParam(DrawParam& param) override;

public:
    void* listData = nullptr;
    void* items[kListItemCapacity] = {};
    uint32_t itemFlags[kListItemCapacity] = {};
    uint32_t spare[kListItemCapacity] = {};
    uint32_t marks[kListItemCapacity] = {};
    int32_t openValue = 0;
    const DrawParam* drawTemplate = nullptr;
    const char* note = nullptr;  // the target-unit note pane's text, set by the opener
};

class KZT_UIT_UnitSelect : public KZT_UIT_ListDialog {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    void Close(int) override {}
};

// The base of the command windows that choose a unit and then something of it: an embedded second list.
class KZT_UIT_UserSelectCmd : public KZT_UIT_ListDialog {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // Slot 8: the candidates anew for the embedded list's cursor.
    virtual void RebuildCandidates(int32_t value) { (void)value; }

    KZT_UIT_ListDialog embedded;
    int32_t chosenCounter = 0;
};

// The target-unit fill: one UnitChoiceEntries entry for the first unit of the data list (a CoordinatorListMng),
// with its HP and EN; 1, or 0 for an empty list.
int32_t FillTargetUnitChoice(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
// The unit of a unit-choice item of a list window; null out of range or for an empty item.
vela::mt::Coordinator* ListItemUnit(KZT_UIT_MultiLineSelectDlg* window, int32_t item);

// Input handlers of the definitions.
int StandardListInput(KZT_UIT_MultiLineSelectDlg* window);
int VariantListInput(KZT_UIT_MultiLineSelectDlg* window);
int ParentListInput(KZT_UIT_MultiLineSelectDlg* window);
// -2 cancel, -1 undecided, else the option index.
int SortieQuestionInput(KZT_UIT_MultiLineSelectDlg* window);
int PilotRingInput(KZT_UIT_MultiLineSelectDlg* window);

// The shared sortie-question window (definitions 0 and 1), driven by the sortie preparation. It opens on the answer
// last preset (0 until one is).
void PresetSortieQuestionAnswer(int32_t answer);
void OpenSortieQuestionA();
void OpenSortieQuestionB();
// One input step without drawing: -2 cancel, -1 undecided, else the option; an answer wakes the sortie
// selection list and hides the map view.
int PollSortieQuestion();
void DrawSortieQuestion();
KZT_UIT_MultiLineSelectDlg& GetSortieQuestionWindow();

// Sets a list window's row pitch to the height span of the first image sub-part of the part with that callback
// index.
void MeasureListRowPitch(KZT_UIT_MultiLineSelectDlg* window, const char* partKey, int callbackIndex);

// One pilot of a unit's pilot ring as the pilot-ring list (definition 7) offers it.
struct PilotRingEntry {
    int32_t pilotId = -1;
    vela::mt::Coordinator* unit = nullptr;  // the unit of the ring's pilot, null when none holds it
    const char* pilotName = "";
    PilotObject* pilot = nullptr;
    int32_t sp = 0;
    int32_t sortKey = 0;
    int32_t robotValues[4] = {};  // HP, maximum HP, EN, maximum EN of the ring's own unit
};
extern std::array<PilotRingEntry, kListItemCapacity> PilotRingEntries;

inline constexpr int kListDialogTask = 22;
inline constexpr int kUnitSelectTask = 43;
