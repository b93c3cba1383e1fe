/*
 * Runs the branch panel as a small state machine over an entry and a page. Opening copies the row
 * pointers and counts and picks the first entry with rows; each update then handles an Ok press
 * before drawing, so a turned page shows in the same frame. The rows belong to the caller and must
 * stay alive as long as the panel is updated. The free functions drive one static panel without a
 * task manager.
 */
#include "script/branch_panel.h"

#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "draw2d/glib.h"
#include "draw2d/skin/draw_param.h"
#include "ui/task_factory.h"

namespace {

constexpr int kOkBit = 0;
constexpr int32_t kPageSe = 18;
constexpr uint16_t kParentFinished = 3;
constexpr int kRowTextGroup = 1;
constexpr int32_t kDefaultRowPixels = 40;
constexpr uint32_t kTextHeightByte = 37;
constexpr float kSlideInY = -0.1f;

const SkinCallback kBranchPanelCallbacks[2] = {nullptr, DrawBranchPanelColumns};

KZT_UIT_BranchPanel g_panel;

// The first entry after `entry` whose rows are set; -1 past entry 2.
int32_t NextEntryWithRows(const KZT_UIT_BranchPanel& panel, int32_t entry) {
    // Starts one past the given entry, so -1 searches from entry 0.
    for (int32_t e = entry + 1; e < kBranchEntryCount; ++e) {
        if (panel.rows[e] != nullptr) return e;
    }
    return -1;
}

// The line height of the layout's row text, in normalised units: its height byte (40 pixels without the record)
// over the design screen height.
float MeasureRowStep() {
    const KZT_Skin* skin = GetSystemSkin();
    // Without a bound skin there is no layout to measure, and the step is 0.
    if (skin == nullptr || !skin->IsBound()) return 0.0f;
    SkinRecord text = skin->FindTextInGroup(skin->FindByName(2, kBranchPanelLayout), kRowTextGroup,
                                            skinfmt::kTableText, 0, nullptr, nullptr);
    const int32_t pixels = text != nullptr ? text[kTextHeightByte] : kDefaultRowPixels;
    int32_t width = 0, height = 0;
    skin->GetScreenSize(width, height);
    return height > 0 ? PixelsToNormalizedX(pixels, height) : 0.0f;
}

}  // namespace

int KZT_UIT_BranchPanel::Open(void* parameters, const KZT_TagCoordSet*) {
    currentEntry = 0;
    for (const BranchPanelRow*& list : rows) list = nullptr;
    rowStep = 0.0f;
    rowStep = MeasureRowStep();
    const BranchPanelOpening empty;
    const BranchPanelOpening& opening =
        parameters != nullptr ? *static_cast<const BranchPanelOpening*>(parameters) : empty;
    // The record's order differs from the display order: its second list (leave) goes to entry 2
    // and its third (join) to entry 1, so joining units are shown before leaving ones.
    rows[kBranchEntryOrganise] = opening.lists[0].rows;
    counts[kBranchEntryOrganise] = opening.lists[0].count;
    rows[kBranchEntryLeave] = opening.lists[1].rows;
    counts[kBranchEntryLeave] = opening.lists[1].count;
    rows[kBranchEntryJoin] = opening.lists[2].rows;
    counts[kBranchEntryJoin] = opening.lists[2].count;
    // Stays -1 when no list has rows. PageCount then gives 0, and the first Ok finishes the panel.
    currentEntry = NextEntryWithRows(*this, -1);
    page = 0;
    StartSlide(*this, 1, 0.0f, kSlideInY, 0.0f, 0.0f, 0);
    return 0;
}

int32_t KZT_UIT_BranchPanel::PageCount(int32_t entry) const {
    if (entry < 0 || entry >= kBranchEntryCount || rows[entry] == nullptr || counts[entry] <= 0) return 0;
    // Rounds up: 40 rows make 2 pages, 45 rows make 2 + 1 = 3.
    return counts[entry] / kBranchRowsPerPage + (counts[entry] % kBranchRowsPerPage != 0 ? 1 : 0);
}

int KZT_UIT_BranchPanel::Update(int) {
    int result = kTaskKeepRunning;
    if ((stateFlags & kTaskInputOff) == 0 && GetInputManager().IsTriggered(kOkBit)) {
        GetSoundManager().PlaySe(kPageSe, 0);
        // Remembered because the search below overwrites both fields before it is known whether
        // another page exists.
        const int32_t shownEntry = currentEntry;
        const int32_t shownPage = page;
        ++page;
        // With 45 rows the pages are 0 to 2; the third Ok raises the page to 3, which is not below
        // 3, so the next entry with rows is tried.
        if (page >= PageCount(currentEntry)) {
            currentEntry = NextEntryWithRows(*this, currentEntry);
            page = 0;
            if (currentEntry < 0) {
                // Past the last list: the last page stays drawn.
                currentEntry = shownEntry;
                page = shownPage;
                NotifyParent(this, kParentFinished);
                result = kTaskFinished;
            }
        }
    }
    if ((stateFlags & kTaskDrawOff) == 0) {
        KZT_Skin* skin = GetSystemSkin();
        if (skin != nullptr && skin->IsBound()) {
            DrawParam param;
            InitDrawParam(param);
            ApplySlide(*this, param.x, param.y, 0, 0);
            // The column callback gets its entry, page and rows through this pointer.
            param.userData = this;
            skin->DrawPartByName(kBranchPanelLayout, &param, kBranchPanelCallbacks);
        }
    }
    return result;
}

void KZT_UIT_BranchPanel::Close(int) {}

void OpenBranchPanel(const BranchPanelOpening& opening) {
    // The qualified call runs the base class's own Open, which the panel's override does not call
    // itself. It comes first so that the task is set up before the override starts the slide.
    g_panel.KZT_UITask::Open(nullptr, nullptr);
    // The cast only fits the untyped parameter; Open reads the record and does not change it.
    g_panel.Open(const_cast<BranchPanelOpening*>(&opening), nullptr);
}

// True only for the frame whose Ok press ends the panel, so the caller has to remember it.
bool UpdateBranchPanel() { return g_panel.Update(0) == kTaskFinished; }

KZT_UIT_BranchPanel& GetBranchPanel() { return g_panel; }

void RegisterBranchPanelTaskClass() { RegisterUITaskClass<KZT_UIT_BranchPanel>(kBranchPanelTaskKind); }
