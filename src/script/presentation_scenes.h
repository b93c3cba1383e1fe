// The scenes of other layers that the event scripts' presentation commands open and wait for: the scenario title
// plate (map/overlays/branch_plate.h), the lecture plate window, the platoon name entry and the save layer's
// message box.
#pragma once
#include <cstdint>

// The title plate: StartScenarioTitlePlate, UpdateScenarioTitlePlate.
#include "map/overlays/branch_plate.h"

// The lecture plate showing one page (unitdev/records/lecture_plate.h): an entry past the entry count is taken
// modulo the count; without entries no page opens. The step gives true once no page is open.
void OpenLecturePage(int32_t entry, int32_t kind);
bool StepLecturePage();
void CloseLecturePlate();
// The platoon name entry: the poll gives 2 once the player has finished; taking the name keeps it (at most 32
// bytes), deletes the scene and gives -1 when the name was refused.
void OpenPlatoonNameEntry();
int32_t PollPlatoonNameEntry();
int32_t TakePlatoonName();
// The save layer's message box (save/screens/save_message_box.h): the poll gives 1 while it is open. With flag 8
// the box shows four blank lines and the drawing callback draws over them.
inline constexpr int32_t kSaveMessageBoxOpen = 1;
using SaveMessageBoxDraw = void (*)();
void OpenSaveMessageBox(const char* text, int32_t choiceKind, int32_t flags, SaveMessageBoxDraw draw = nullptr);
void DrawSaveMessageBox();
int32_t PollSaveMessageBox();
void CloseSaveMessageBox();
