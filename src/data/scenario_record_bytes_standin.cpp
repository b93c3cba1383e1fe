// Stand-in: no scenario table is loaded, so there is no valid current scenario.
#include "data/scenario_record_bytes.h"

uint8_t GetCurrentScenarioByte11() { return 0; }
uint8_t GetCurrentScenarioByte12() { return 0; }
