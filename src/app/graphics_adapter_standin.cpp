// Stand-in until the graphics context reports its adapter: identifier 0, video memory unknown (memory tier 2) and
// no sample count above 1.
#include "app/graphics_adapter.h"

namespace {

class StandInGraphicsAdapter final : public GraphicsAdapterInfo {
public:
    uint64_t AdapterId() const override { return 0; }
    std::optional<uint64_t> DedicatedVideoMemory() const override { return std::nullopt; }
    bool SupportsSampleCount(int32_t) const override { return false; }
};

}  // namespace

const GraphicsAdapterInfo* GetGraphicsAdapterInfo() {
    static const StandInGraphicsAdapter adapter;
    return &adapter;
}
