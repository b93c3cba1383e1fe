// Test controls of the squad-tension stand-in.
#pragma once
#include <cstdint>
#include <vector>

namespace rask::mt {
class TagDun;
}

namespace standin {
struct TensionCall {
    rask::mt::TagDun* tag;
    int32_t amount;
};
// The AddTagTension calls since the last reset, in order.
const std::vector<TensionCall>& TagTensionCalls();
void ResetTagTension();
}  // namespace standin
