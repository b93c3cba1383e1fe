// Whether an event script is running now (the event manager answers).
#pragma once

bool IsEventRunning();
