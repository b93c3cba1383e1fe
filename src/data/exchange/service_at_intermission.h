// The unit exchange service of the intermission.
#pragma once

namespace vela::mt {

class ServiceAtIntermission {
public:
    // Created on first use.
    static ServiceAtIntermission* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~ServiceAtIntermission() = default;
};

}  // namespace vela::mt
