// The emblem award check that follows an award notice, run by unit development.
#pragma once

// One step of the check; true when there is nothing (more) to do.
bool RunEmblemAwardCheck();
