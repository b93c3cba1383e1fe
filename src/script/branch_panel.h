// The route-branch panel that the event scripts open at a branch of the scenario: it lists the units organised into
// the player's force, those that join it and those that leave it, twenty rows a page, one page per Ok press, until
// the player has read the last page of the last list. One static instance serves every branch; the script command
// opens it directly (not through a task manager) and polls it every frame.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

#include <cstdint>
#include <span>

// A unit of the lists as the branch snapshot keeps it (12 bytes).
struct BranchUnitRecord {
    int32_t robotId = -1;
    int32_t pilotId = -1;
    int32_t squadSlot = -1;  // the slot index of the squad holding the unit, -1 for none
};
static_assert(sizeof(BranchUnitRecord) == 12);

// One row of a list (40 bytes).
struct BranchPanelRow {
    int32_t face = -1;     // value of the face element, -1 none
    int32_t pilotId = -1;  // -1: the row shows the no-pilot name
    const char* name = nullptr;
    int32_t mark = 0;  // 1 or 2 selects one of two images
    int32_t status = 0;
    int32_t secondStatus = 0;  // 0..2
    int16_t packedFirst = 0;
    int32_t packedSecond = 0;  // negative counts as 0
};
static_assert(sizeof(BranchPanelRow) == 40);

struct BranchPanelList {
    const BranchPanelRow* rows = nullptr;  // owned by the caller, released after the panel has finished
    int32_t count = 0;
};

// What the panel is opened with: the three lists in the order organise, leave, join.
struct BranchPanelOpening {
    BranchPanelList lists[3];
};

// The panel's entries: the order in which the lists are shown.
inline constexpr int32_t kBranchEntryOrganise = 0;
inline constexpr int32_t kBranchEntryJoin = 1;
inline constexpr int32_t kBranchEntryLeave = 2;
inline constexpr int32_t kBranchEntryCount = 3;
inline constexpr int32_t kBranchRowsPerPage = 20;
inline constexpr int32_t kBranchPanelTaskKind = 54;
inline constexpr const char* kBranchPanelLayout = "KZFK_DL_Hanyo_Repo_LinkB_BunkiP";
// The title text key of an entry.
inline constexpr const char* kBranchPanelTitles[kBranchEntryCount] = {
    "BTKW_BRANCHPANEL_TITLE_ORGANIZE", "BTKW_BRANCHPANEL_TITLE_JOIN", "BTKW_BRANCHPANEL_TITLE_LEAVE"};

class KZT_UIT_BranchPanel : public KZT_UITask_Wnd {
public:
    // `parameters`: the BranchPanelOpening (null opens without lists). Starts on the first entry with rows, page 0,
    // the row step measured from the layout, the window sliding in from above.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // Ok (unless input is off) turns the page, moving on to the next entry with rows after the last one; the Ok
    // after the last page of the last entry leaves that page drawn, tells the parent (3) and gives 1 (finished).
    // Draws the layout unless drawing is off.
    int Update(int unused) override;
    void Close(int unused) override;

    // Pages of an entry: 20 rows a page, none for an entry without rows or with count 0.
    int32_t PageCount(int32_t entry) const;

    int32_t currentEntry = -1;  // -1: none
    const BranchPanelRow* rows[5] = {};  // entries 0..2; the last two stay null
    int32_t counts[kBranchEntryCount] = {};
    int32_t page = 0;
    float rowStep = 0;  // normalised screen units
};

// Builds the panel's three row lists for a panel kind from the unit lists before the branch (the snapshot) and as
// they are now; the record stays valid until ReleaseBranchPanel.
const BranchPanelOpening& BuildBranchPanel(int32_t kind, std::span<const BranchUnitRecord> mainBefore,
                                           std::span<const BranchUnitRecord> secondBefore);
// Initialises the static panel as a task without manager and parent and opens it with the record.
void OpenBranchPanel(const BranchPanelOpening& opening);
// One frame of the panel; true once the player has read its last page.
bool UpdateBranchPanel();
// The panel's end routine, run when the script's wait after the last page is over: the static panel keeps nothing
// to undo; 1 (done).
int32_t BranchPanelEnd();
KZT_UIT_BranchPanel& GetBranchPanel();
// Releases the three row lists.
void ReleaseBranchPanel();
// The panel layout's row callback (element 1): the title of the current entry and the rows of its current page.
// `param->userData` is the panel.
void DrawBranchPanelColumns(SkinRecord record, DrawParam* param);
// Enters the panel's class for its task kind in the task factory.
void RegisterBranchPanelTaskClass();
