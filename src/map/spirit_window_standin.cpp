// Stand-in: the spirit command window keeps its open parameters and closes on its first update, waking its
// parent, as if the player had left it at once.
#include "map/spirit_window.h"

int KZT_UIT_Com_Spirit::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    params = parameters != nullptr ? *static_cast<const SpiritWindowParams*>(parameters) : SpiritWindowParams{};
    return 0;
}

int KZT_UIT_Com_Spirit::Update(int) {
    if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
    return kTaskFinished;
}
