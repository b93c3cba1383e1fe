// Observation of the render-state bracket's stand-in: how often each side was called.
#pragma once

namespace standin {
struct MessageRenderStateCalls {
    int saves = 0;
    int restores = 0;
};
MessageRenderStateCalls& RenderStateCalls();
}  // namespace standin
