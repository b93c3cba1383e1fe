// Whether an event script is running now.
#pragma once

bool IsEventRunning();
