// The fatal message box. The window layer installs a presenter that shows a real box; without one (or when it
// fails, for example without a display) the message goes to standard error through the log sink.
#pragma once

namespace plat::os {

// Shows `text` under `title`; returns true when a presenter showed it.
using MessagePresenter = bool (*)(const char* title, const char* text);

void SetMessagePresenter(MessagePresenter presenter);

// Shows the message and waits until the user has closed it. A termination request (SIGTERM, SIGINT, SIGHUP) while
// it is up ends the process.
void ShowMessageBox(const char* title, const char* text);

}  // namespace plat::os
