// Stand-in: units carry no marks and their pilots no skills.
#include "data/unit_marks.h"

bool IsUnitGroupByte12Bit0(const vela::mt::Coordinator*) { return false; }
bool IsUnitTagByte100Set(const vela::mt::Coordinator*) { return false; }
int32_t GetUnitPilotSkill(const vela::mt::Coordinator*, int32_t) { return 0; }
