// The unlock checks of unit development that a lap change runs.
#pragma once

void RunUnlockChecks();
