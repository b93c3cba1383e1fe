// The fatal message box of the platform: a modal error box over the main window (or alone when there is none).
#pragma once

namespace plat::window {

// Installs the box as the OS layer's message presenter (plat::os::ShowMessageBox). Without a display the box
// cannot be shown and the OS layer falls back to standard error.
void InstallMessagePresenter();

}  // namespace plat::window
