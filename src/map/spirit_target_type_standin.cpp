// Stand-in: the map's spirit windows are not built, so no target type has a label.
#include "map/spirit_target_type.h"

void GetSpiritTargetTypeText(std::span<char> out, int32_t, int32_t) {
    if (!out.empty()) out[0] = '\0';
}
