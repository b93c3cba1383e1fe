// The music layer's wrapper of the BGM player.
#pragma once

namespace rask::mt {

class MusicWrap {
public:
    // Created on first use.
    static MusicWrap* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~MusicWrap() = default;
};

}  // namespace rask::mt
