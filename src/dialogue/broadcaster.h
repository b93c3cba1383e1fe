// The dialogue layer's event broadcaster.
#pragma once

namespace rask::mt {

class BroadCaster {
public:
    // Created on first use.
    static BroadCaster* Instance();
    virtual ~BroadCaster() = default;
};

// Deletes it; the next Instance makes a new one.
void DestroyBroadCaster();

}  // namespace rask::mt
