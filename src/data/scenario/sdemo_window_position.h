// The window positions of the scenario demos.
#pragma once

namespace rask::mt {

class SDemoWindowPositionInfo {
public:
    // Created on first use.
    static SDemoWindowPositionInfo* Instance();
    virtual ~SDemoWindowPositionInfo() = default;
};

// Deletes it; the next Instance makes a new one.
void DestroySDemoWindowPositionInfo();

}  // namespace rask::mt
