// The base executor's reset and its highlight guard.
#include "dialogue/keywords/base_encyclopedic_exe.h"

namespace rask::mt {

void BaseEncyclopedicExe::Reset() {
    OnReset();
    ClearStateByte0();
    ClearStateByte1();
}

bool BaseEncyclopedicExe::DrawLinkHighlightUnlessHidden(int32_t index, void* message) {
    if (GetStateByte0()) return false;
    return DrawLinkHighlight(index, message);
}

}  // namespace rask::mt
