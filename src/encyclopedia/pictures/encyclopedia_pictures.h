// The pictures of the character and robot pages: the bust portrait of the character shown, loaded step by step,
// and the robot's status image.
#pragma once
#include <cstdint>

#include "dialogue/persons/person.h"

template <class T>
class HeapSingleton;

namespace MtA::Ency {

// A story-demo person outside the person set: it loads one pilot's bust in a look with the shorter portrait action
// and draws it in the character page's framed area.
class PilotPicture final : public MtA::PersonSDemo {
public:
    static PilotPicture* Instance();
    static void DestroyInstance();

    int32_t GetPersonKind() const override { return 5; }
    // The bust is loaded: drawn as a plain bust with the normal preset, as the active speaker; ready.
    int32_t OnPictureReady() override;
    // Always the character page's portrait placement.
    MtA::FaceRectQuery GetLayoutFunction() const override;

    // Starts loading the pilot's portrait in the look, hidden until a page shows it; fails while a load is still
    // running (that load goes on).
    bool StartPortrait(int32_t pilotId, int32_t look);
    // A step of the load is the person's Update.
    using vela::mt::Person::Draw;
    // Draws the portrait with a context that draws persons -> the person's draw result.
    int32_t Draw();
    // 1 once the portrait is loaded.
    uint8_t ready = 0;

private:
    friend class HeapSingleton<PilotPicture>;
    PilotPicture();
};

// The placement of the character page's portrait: the page layout's framed area; zero without the layout.
void GetCharacterPortraitPlacement(MtA::IntRect& out);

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
    // Draws the image over the robots' back wall (the director draws it once a frame): 1 drawn, 0 loading, 2 no
    // image, 3 disabled (nothing drawn, no back wall), 4 image error, 5 other.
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
    friend class HeapSingleton<RobotPicture>;
    RobotPicture() = default;
    uint8_t enabled_ = 1;
    uint16_t imageId_ = 0xFFFF;
    uint8_t flip_ = 0;
};

}  // namespace MtA::Ency
