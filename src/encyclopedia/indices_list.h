// The encyclopedia's index lists made at run time.
#pragma once

namespace MtA::Ency {

class IndicesListOfRuntimeMake {
public:
    // Created on first use.
    static IndicesListOfRuntimeMake* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~IndicesListOfRuntimeMake() = default;
};

}  // namespace MtA::Ency
