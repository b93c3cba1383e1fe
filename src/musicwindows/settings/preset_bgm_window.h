// The preset BGM replacement window (UI task kind 52): every built-in BGM of selection kind 2 can be replaced,
// everywhere it plays, by another BGM or by one of the player's music files (the replacement slots). A first row
// puts every preset back after a question; Ok opens the chooser (kind 51) for the preset under the cursor, Special1
// puts one preset back, Special2 plays the preset as it sounds now, Previous and Next change the sort order (preset
// id, preset title, replacement title). Leaving asks for the scene's own music and reports op 12 after changes.
// Main thread only.
#pragma once
#include "music/slots/bgm_choice.h"
#include "ui/core/paged_list_cursor.h"
#include "ui/ui_task.h"

#include <cstdint>
#include <vector>

struct BgmRow;

inline constexpr int kPresetBgmWindowKind = 52;
inline constexpr int kPresetRowsPerPage = 10;
inline constexpr int kPresetRowsRebuiltOp = 16;  // the chooser reloaded the user-music library

struct PresetBgmRow {
    const BgmRow* row = nullptr;  // null for the reset row
    int32_t replacementId = -1;   // -1 for the reset row and a preset replaced by a file
    char presetTitle[256] = {};
    char replacementTitle[256] = {};
    const char* replacementFile = nullptr;
    int32_t presetId = -1;

    // Empties the replacement title, stores the id and, for an id with a named table row, takes that name.
    int32_t SetReplacement(int32_t id);
};

class KZT_UIT_ReplacePresetBGM : public KZT_UITask_Wnd {
public:
    // `parameters` points at an int32 word (bit 0: the intermission).
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int) override;
    void Close(int) override;
    int OnMessage(int message, int operation, void* value) override;

    int32_t BuildRows();
    void SortRows();
    void ApplyChoice(const BgmChoiceResult& result);
    static int OnResetAllPresetsConfirmed(KZT_UITask* dialog);

    bool InIntermission() const { return intermission != 0; }

    uint8_t intermission = 0;
    PagedListCursor cursor{};
    std::vector<PresetBgmRow> rows;
    float rowPitch = 0;
    uint8_t changed = 0;
    int32_t sortMode = 0;
    uint8_t secondChanged = 0;
    BgmChoiceResult choice;
    int32_t fixedRows = 1;

private:
    void OpenChoice(PresetBgmRow& row);
    void Leave();
};
