// The wrapper of the data model's roster operations for the other layers.
#pragma once

namespace vela::mt {

class WrapDabrin {
public:
    // Created on first use.
    static WrapDabrin* Instance();
    virtual ~WrapDabrin() = default;
};

// Deletes it; the next Instance makes a new one.
void DestroyWrapDabrin();

}  // namespace vela::mt
