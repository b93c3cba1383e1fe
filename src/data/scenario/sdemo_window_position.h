// Three flags that the message windows of the story-demo engine share: the window position (true while the system
// data's window-position setting is 0), whether a window has shown its text in this step, and whether a window is
// drawing text of kind 1.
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

    void SetShown() { shown_ = 1; }
    void ClearShown() { shown_ = 0; }
    bool IsShown() const { return shown_ != 0; }
    void SetDrawing() { drawing_ = 1; }
    void ClearDrawing() { drawing_ = 0; }
    bool GetPositionFlag() const { return position_ != 0; }
    // The message layer's window position while drawing with the position flag clear, else 0.
    int32_t GetPositionValue() const;

private:
    SDemoWindowPositionInfo();

    uint8_t position_ = 0;
    uint8_t shown_ = 0;
    uint8_t drawing_ = 0;
    int32_t zero_ = 0;
};

// Deletes it; the next Instance makes a new one.
void DestroySDemoWindowPositionInfo();

}  // namespace rask::mt
