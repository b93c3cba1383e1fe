// The brightness changers of the reading modes: darken dims every person and the window text of a scene, restore
// lights the speaker and the text again. One for map dialogue, one for story demos.
#pragma once

namespace ns_Mt {

class CChangeBrightness {
public:
    virtual void Darken() = 0;
    virtual void Restore() = 0;
    // The reading modes' four entry points.
    virtual void DarkenForBackLog() { Darken(); }
    virtual void RestoreAfterBackLog() { Restore(); }
    virtual void DarkenForHelp() { Darken(); }
    virtual void RestoreAfterHelp() { Restore(); }
    virtual ~CChangeBrightness() = default;
};

}  // namespace ns_Mt
