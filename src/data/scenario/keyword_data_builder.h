// The builder of the keyword data that scenario texts name.
#pragma once

namespace vela::mt {

class KeywordDataBuilder {
public:
    // Created on first use.
    static KeywordDataBuilder* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~KeywordDataBuilder() = default;
};

}  // namespace vela::mt
