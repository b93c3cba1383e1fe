// Three flags that the message windows of the story-demo engine share: the window position (true while the system
// data's window-position setting is 0), the drawing mark (a window has drawn its text since the engine's last step;
// the persons read it), and the second-window flag (a window is drawing text of kind 1).
#pragma once
#include <cstdint>

namespace rask::mt {

class SDemoWindowPositionInfo {
public:
    // Created on first use; the position flag from the system data's setting byte.
    static SDemoWindowPositionInfo* Instance();
    virtual ~SDemoWindowPositionInfo() = default;

    // The handler of the broadcaster's event 16: inverts the position flag and the setting byte.
    static void Toggle();

    // The drawing mark: set by a window that draws its text, cleared by every step of the script engine.
    void MarkDrawing() { drawn_ = 1; }
    void ClearDrawing() { drawn_ = 0; }
    bool IsDrawingMarked() const { return drawn_ != 0; }
    // Around a window's draw of kind 1.
    void BeginSecondWindow() { secondWindow_ = 1; }
    void EndSecondWindow() { secondWindow_ = 0; }
    bool GetPositionFlag() const { return position_ != 0; }

private:
    SDemoWindowPositionInfo();

    friend int32_t GetSDemoWindowOffset();

    uint8_t position_ = 0;
    uint8_t drawn_ = 0;
    uint8_t secondWindow_ = 0;
    int32_t zero_ = 0;
};

// The message layer's window position while the second window is drawn and the position flag is clear, else 0.
int32_t GetSDemoWindowOffset();

// Deletes it; the next Instance makes a new one.
void DestroySDemoWindowPositionInfo();

}  // namespace rask::mt
