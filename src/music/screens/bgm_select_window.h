// The BGM select window (UI task kind 33): a one-column chooser for one assignment target, a unit's robot theme or
// one of the two global slots. It lists the selectable built-in BGMs grouped by BGM group, each group of two or more
// with a random pick within the group, and the user's music files under a group of their own; 14 rows a page, every
// page starting with a caption row. It opens on the target's current setting; Ok assigns the row under the cursor,
// Special1 a random pick among all BGMs, Special2 previews the row. Main thread only.
#pragma once
#include "music/slots/bgm_settings.h"
#include "ui/dialogs/list_dialogs.h"

#include <cstdint>
#include <vector>

namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kBgmSelectWindowKind = 33;
inline constexpr int32_t kBgmSelectListId = 16;
inline constexpr int32_t kBgmSelectRowsPerPage = 14;
// The parent's operation when the window changed the target's assignment.
inline constexpr int kBgmAssignmentChangedOp = 12;

inline constexpr uint8_t kBgmItemCaption = 0;  // never selectable
inline constexpr uint8_t kBgmItemEntry = 1;
inline constexpr uint8_t kBgmItemRandom = 2;  // a random pick within the group

struct BgmSelectItem {
    const char* text = nullptr;  // group name, BGM title, the random label or a user file's title
    uint8_t kind = kBgmItemCaption;
    int32_t group = 0;  // 0 in the user-music section
    int32_t value = 0;  // the BGM id, 132 + group for a random pick, 0 in the user-music section
    uint8_t custom = 0;  // 1 in the user-music section
    uint8_t alternate = 0;
    const char* caption = nullptr;  // a user-music caption's text
    const BgmSettingsRecord* record = nullptr;  // a user-music entry's library record
};

// The open parameter: the unit whose theme is chosen, or null for a global slot (slot flag set: slot 0, else 1).
struct BgmSelectOpenParams {
    const vela::mt::Coordinator* unit = nullptr;
    uint8_t slotFlag = 0;
};

// The list of the window: the built-in part (captions, random picks and entries of the selectable BGMs in table
// order), then the user-music part when the library holds records. Returns the number of built-in items.
int32_t BuildBgmSelectItems(std::vector<BgmSelectItem>& items);

class KZT_UIT_BGMSelectWindow : public KZT_UIT_MultiLineSelectDlg {
public:
    // `parameters` points at a BgmSelectOpenParams (null: global slot 1).
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // The base dialog's step; 1 ends the task.
    int Update(int argument) override;
    void Close(int) override;

    // The definition's input callback: the task's result.
    static int HandleInput(KZT_UIT_MultiLineSelectDlg* window);

    // The number of items on the current page.
    int32_t ItemsOnPage() const;
    // The item under the cursor; null past the list.
    const BgmSelectItem* CursorItem() const;
    int32_t Row() const { return cursors[0]; }

    const vela::mt::Coordinator* unit = nullptr;
    uint8_t slotFlag = 0;
    std::vector<BgmSelectItem> items;
    int32_t builtInCount = 0;
    int32_t page = 0;
    int32_t pageCount = 0;
    int32_t lastPageCount = 0;  // 0 when the last page is full

private:
    int32_t& RowRef() { return cursors[0]; }
    bool IsCaptionRow(int32_t row) const;
    void PlaceCursorOnCurrentSetting();
    int32_t Source() const;
    int32_t SlotKind() const;
    const RobotDefinition* const* RobotRef() const;
    const char* TargetFile() const;
    void AssignItem(const BgmSelectItem& item);
    void AssignRandomAll();
    void Preview(const BgmSelectItem& item);
    void MoveUp();
    void MoveDown();
    void PageBack();
    void PageForward();
    void JumpHomeOrEnd();
    void Finish(int cue);
};

// Adds the window's item table (id 16) to the list dialogs' definitions.
void RegisterBgmSelectList();
