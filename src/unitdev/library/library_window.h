// The intermission's system and library window (kind 31). The system page holds the volumes, a music option, the
// music windows, the platoon name, the cursor memory and the game mode; the library page is a grid of seven entries
// that open the encyclopedia in four modes, the sound select, the scenario flow chart and the hints list. Each
// library entry fades the screen to black, runs its screen in an executor and fades back in, with the play-time
// clock stopped meanwhile.
#pragma once
#include "ui/dialogs/list_dialogs.h"

#include <cstdint>

inline constexpr int32_t kLibraryWindowPages = 2;
inline constexpr int32_t kLibraryWindowItems = 10;
inline constexpr int32_t kLibraryEntries = 7;
// The frames a library entry may wait for its screen to start.
inline constexpr int32_t kLibraryEntryBudget = 240;
inline constexpr int32_t kLibraryFadeFrames = 31;
inline constexpr int32_t kLibraryBgm = 123;

// Item types of the two pages.
enum LibraryItemType : int32_t {
    kLibraryOption = 0,
    kLibraryWindow = 1,
    kLibraryPlatoonName = 2,
    kLibraryRobots = 3,
    kLibraryPilots = 4,
    kLibraryWords = 5,
    kLibrarySoundSelect = 6,
    kLibraryFlowChart = 7,
    kLibraryVolume = 8,
    kLibraryVoiceVolume = 9,
    kLibraryNames = 10,
    kLibraryHints = 11,
    kLibrarySeparator = 12,
};

struct LibraryItem {
    int32_t elements[2];
    int32_t type;
    int32_t param;
    int32_t sub;
    int32_t flag;
};

// Item n of page 0 (system, 10 items) or 1 (library, 7 items); null outside.
const LibraryItem* GetLibraryItem(int32_t page, int32_t n);
// The library cursor's next item for Up, Down, Left, Right (direction 0..3).
int32_t NextLibraryItem(int32_t item, int32_t direction);

class KZT_UIT_SystemWindow_IM : public KZT_UIT_MultiLineSelectDlg {
public:
    // `parameters` points at the 32-bit parameter word: 1 opens the library page.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // 0 running, 2 closes every task of the manager.
    int Update(int argument) override;
    void Close(int argument) override;
    int OnMessage(int message, int operation, void* value) override;

    int32_t values[kLibraryWindowPages][kLibraryWindowItems] = {};
    int32_t saved[kLibraryWindowPages][kLibraryWindowItems] = {};
    int32_t page = 0;
    int32_t rows[kLibraryWindowPages] = {};
    float steps[kLibraryWindowPages] = {};
    uint8_t musicDataChanged = 0;
    int32_t fadeLength = 0;
};

// One frame of input: 2 when the window ends, else 0.
int HandleLibraryWindowInput(KZT_UIT_SystemWindow_IM& window);
// The music option 2, cursor-memory (inverted) and game-mode values into the option settings.
void ApplyLibraryWindowValues(const KZT_UIT_SystemWindow_IM& window);

// The executor steps of the library entries (1 once the entry is done).
int EncyclopediaEntryStep(uint64_t* userWord, KZT_UITask* task);
int SoundSelectEntryStep(uint64_t* userWord, KZT_UITask* task);
int FlowChartEntryStep(uint64_t* userWord, KZT_UITask* task);
int FlowChartEntryEnd(uint64_t* userWord, KZT_UITask* task);
int HintsEntryStep(uint64_t* userWord, KZT_UITask* task);

void RegisterLibraryWindowClass();
