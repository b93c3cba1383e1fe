// Stand-in of the message layer's render-state bracket: the calls are counted; no 2D library state is kept.
#include "dialogue/message_adapters.h"
#include "dialogue/message_adapters_standin.h"

standin::MessageRenderStateCalls& standin::RenderStateCalls() {
    static MessageRenderStateCalls calls;
    return calls;
}

void SaveMessageRenderState() { ++standin::RenderStateCalls().saves; }
void RestoreMessageRenderState() { ++standin::RenderStateCalls().restores; }
