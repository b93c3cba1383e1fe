// The pictures of the character and robot pages: the bust portrait of the character shown, loaded step by step,
// and the robot's status image.
#pragma once
#include <cstdint>

namespace MtA::Ency {

class PilotPicture {
public:
    static PilotPicture* Instance();
    static void DestroyInstance();
    virtual ~PilotPicture() = default;

    // Starts loading the pilot's portrait in the look; fails while a load is still running.
    bool StartPortrait(int32_t pilotId, int32_t look);
    // One step of the load.
    void Update();
    // Draws the portrait with the encyclopedia's parameters.
    void Draw();
    // 1 once the portrait is loaded.
    uint8_t ready = 0;
    // The person's flags (bit 4: drawn by a page).
    uint32_t flags = 0;

protected:
    PilotPicture() = default;
    int32_t pilotId_ = -1;
    int32_t look_ = 0;
    bool loading_ = false;
};

// The robot's status image, drawn over the robot page at a fixed place once loaded.
class RobotPicture {
public:
    static RobotPicture* Instance();
    static void DestroyInstance();
    virtual ~RobotPicture() = default;

    // Takes the status image of the robot's definition and draws it once; false for -1 or a robot without a
    // definition.
    bool ShowRobot(int32_t robotId);
    // Forgets the image -> whether one was set; false without an instance.
    static bool ClearImage();
    // Draws the image: 1 drawn, 0 loading, 2 no image, 3 disabled, 4 image error, 5 other.
    int32_t Draw();
    // The same codes without drawing (1 ready).
    int32_t GetState() const;
    // Draws the image unless disabled.
    void DrawIfEnabled();
    // Disabled or drawn by this call.
    bool IsDrawnOrDisabled();
    // Disables the picture unless kind is -1.
    void Disable(int32_t kind);
    void Enable();

    uint16_t ImageId() const { return imageId_; }
    bool Flipped() const { return flip_ != 0; }

protected:
    RobotPicture() = default;
    uint8_t enabled_ = 1;
    uint16_t imageId_ = 0xFFFF;
    uint8_t flip_ = 0;
};

}  // namespace MtA::Ency
