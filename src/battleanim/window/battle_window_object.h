// The battle window object: the screen furniture of one playback. It loads the language's common archive (the
// window animations into texture set 11 and six text tables), slides the window in from below, shows the speaking
// pilot's face panel, the three button icons (skip and fast-forward light up while active), carries the cut-in
// banner layer, hands the speaker's name and line to the screen text pass and answers the scene's and the quotes'
// text lookups.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/scene/anim_object.h"
#include "battleanim/resources/battle_archives.h"
#include "battleanim/window/battle_screen_text.h"
#include "battleanim/drawing/sprite.h"
#include "battleanim/scene/transform_node.h"

namespace Telmar {

class ObjWorld;

// Button icon n: 0 skip, 1 fast-forward, 2 a third icon that never changes.
class ButtonSprite : public LibGpu::Sprite {
public:
    explicit ButtonSprite(int n = 0);
    void Light(bool lit);
};

class FaceBaseSprite : public LibGpu::Sprite {};
class FaceMaskSprite : public LibGpu::Sprite {};

enum class PortraitState : int32_t { None = 0, Speaker = 1, Keep = 2 };

class FacePanel {
public:
    FacePanel();
    void DrawShown();
    void DrawNothing() {}
    void Draw() { (this->*drawStep)(); }
    bool Shown() const { return drawStep == &FacePanel::DrawShown; }

    const TransformNode* owner = nullptr;
    FaceBaseSprite frame;
    FaceMaskSprite mask;
    LibGpu::SprFace portrait;
    PortraitState portraitState = PortraitState::None;
    void (FacePanel::*drawStep)() = &FacePanel::DrawShown;
};

inline constexpr int kButtonIcons = 3;
inline constexpr float kWindowSlideStart = 40.0f;
inline constexpr float kWindowSlideStep = 4.0f;
inline constexpr int32_t kSkipIconFrames = 5;

enum WindowTextTableIndex : int { kSkillNames = 0, kBarrierNames, kShieldNames, kGuardNames, kEffectNames, kQuoteTexts };

class ObjWindow : public LibObj::Object {
public:
    ObjWindow() { kind = LibObj::ObjKind::Window; }
    // At world set-up; `world` is the ObjWorld that owns the window.
    void SetUp(void* world);
    // The common archive's load chain, one call a frame: starts the load on the first call; false while loading.
    bool RunLoad(int language);
    void Start(void* world) override;
    void Update() override;
    void End() override;
    void ClearSpeakerCaption();
    void StartCutInBanner(void* startData, int variant);
    void ShowFacePanel();
    void HideFacePanel();
    // Hidden unless the scene's cut-in is the weapon's.
    void HideFacePanelForCutIn();

    // Text i of a table; "" past its count.
    const char* GetSkillName(uint32_t i) const { return Text(kSkillNames, i); }
    const char* GetBarrierName(uint32_t i) const { return Text(kBarrierNames, i); }
    const char* GetShieldName(uint32_t i) const { return Text(kShieldNames, i); }
    const char* GetGuardName(uint32_t i) const { return Text(kGuardNames, i); }
    const char* GetEffectName(uint32_t i) const { return Text(kEffectNames, i); }
    const char* GetQuoteText(uint32_t i) const { return Text(kQuoteTexts, i); }
    // The second defence form has no name.
    const char* GetSecondFormName(uint32_t) const { return nullptr; }

    ObjWorld* owner = nullptr;  // the world that set the window up
    const TransformNode* parentNode = nullptr;
    TransformNode node;  // the window node
    float slide = 0.0f;
    AnmLayer windowLayer;
    FacePanel facePanel;
    std::array<ButtonSprite, kButtonIcons> icons{ButtonSprite(0), ButtonSprite(1), ButtonSprite(2)};
    int32_t skipCountdown = 0;
    AnmLayer bannerLayer;
    CommonArchiveLoad common;
    uint8_t loading = 0;  // the load chain has started

private:
    const char* Text(int table, uint32_t i) const;
    void UpdateBannerLayer(const TransformNode& parent);
    void UpdateCutIn();
    void UpdateIcons();
};

}  // namespace Telmar
