// Small fixtures the encyclopedia's tests share: a clean input state and an English works pack in a data folder.
#pragma once
#include <string>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "support/data_folder.h"

namespace encytest {

// Input enabled, nothing held, triggered, repeated or consulted; the mouse reset.
inline void ClearInput() {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.held = input.triggered = input.repeated = input.consulted = 0;
    GetMouseState().Reset();
}

// English chosen and a works pack of one entry {1, 2, 3} written in the folder.
inline bool WriteEnglishWorksPack(const testsupport::DataFolder& folder, std::string& error) {
    GetSystemProgress().language = 1;
    contentkit::ArchiveWriter writer;
    writer.Add("a", {1, 2, 3});
    return writer.WriteFile(folder.Dir() / "CommonData/MtData/EN/MtZkn_Nm.cpk", error);
}

}  // namespace encytest
