// Saving while a map is open: the map-save dialog, a three-choice selector (save, quit, cancel) followed by the
// save-and-load flow in map-save mode. The quick-save UI task runs it on the map; the sortie preparation's save
// step runs it directly. Quitting leaves the map for the interruption sequence (main state 67).
#pragma once
#include "ui/ui_task.h"

#include <cstdint>

inline constexpr int kQuickSaveTask = 9;
// Bit 0 of the map's exit flags: the map-save dialog's quit leaves the map.
inline constexpr uint32_t kMapExitQuit = 1;

enum MapSaveDialogState : int32_t {
    kMapSaveOpening = 0,
    kMapSaveSettle = 1,
    kMapSaveSelector = 2,
    kMapSaveStartFlow = 3,
    kMapSaveResult = 6,
    kMapSaveFlow = 8,
    kMapSaveEnded = -1,
};

struct MapSaveDialog {
    int32_t state = kMapSaveOpening;
    uint8_t quitRequested = 0;
    uint8_t saveResult = 1;  // 1 after a successful save, also at opening
    uint8_t busy = 0;
};
const MapSaveDialog& GetMapSaveDialog();

// State 0, quit not requested, save result 1, busy clear.
void ResetMapSaveDialog();
// One frame; true while the dialog runs.
bool RunMapSaveDialog();
// When quit was requested: sets the map's quit exit flag and main state 67 and returns true; else false.
bool QuitAfterMapSaveDialog();

uint32_t GetMapExitFlags();
void SetMapExitFlags(uint32_t flags);

// UI task kind 9: the map-save dialog on the map.
class TQ_UIT_QuickSave : public KZT_UITask {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // 0 while the dialog runs; when it ends, removes state flags 3 from the owning task and returns 3 (without
    // owner it returns 0 and the dialog runs again).
    int Update(int unused) override;
    // A requested quit leaves the map.
    void Close(int unused) override;
};

// Registers the save layer's UI task classes with the task factory.
void RegisterSaveTaskClasses();
