// The spirit windows over the spirit world's squads: the UI task system with quiet plates and map effects (a map
// effect ends once a test says so), scripted services to hear the cues, and the player's actions and pointer set
// directly for one frame of the map manager.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/main_sequence_services.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "draw2d/glib.h"
#include "draw2d/shader_set.h"
#include "map/camera/queued_camera_requests.h"
#include "map/plates/map_plates.h"
#include "map/spirit_window.h"
#include "map/spirits/spirit_world.h"
#include "map/windows/map_anim_waits.h"
#include "support/scripted_services.h"
#include "ui/task_manager.h"

namespace spirittest {

// The system cues the spirit windows answer with.
inline constexpr int kCursor = 5;
inline constexpr int kRefuse = 6;
inline constexpr int kCancelCue = 7;
inline constexpr int kDecide = 18;

struct QuietEffects {
    std::vector<int> ids;     // map effects started
    std::vector<std::array<float, 3>> positions;  // where each was started (x, height, z)
    std::vector<int> plates;  // plate effects started
    bool ended = false;
};
inline QuietEffects g_quietEffects;

inline int QuietEffectStart(int id, int, float x, float height, float z) {
    g_quietEffects.ids.push_back(id);
    g_quietEffects.positions.push_back({x, height, z});
    return static_cast<int>(g_quietEffects.ids.size()) - 1;
}
inline int QuietEffectState(int) { return g_quietEffects.ended ? 0 : 1; }
inline bool QuietBusy() { return false; }
inline constexpr AnimWaitEffectLayer kQuietEffectLayer{QuietEffectStart, QuietEffectState, QuietBusy};

inline int QuietPlateStart(int id, int, float, float) {
    g_quietEffects.plates.push_back(id);
    return -1;
}
inline void QuietPlatePosition(int, float, float) {}
inline void QuietPlateSlot(int) {}
inline void QuietPlateStep(int, int) {}
inline bool QuietPlateInUse(int) { return false; }
inline constexpr PlateEffectLayer kQuietPlateLayer{QuietPlateStart, QuietPlatePosition, QuietPlateSlot, QuietPlateStep,
                                                   QuietPlateInUse,  QuietBusy,          QuietBusy};

class SpiritWindowWorld : public SpiritWorld {
protected:
    void SetUp() override {
        SpiritWorld::SetUp();
        maptest::MakeMapCamera();  // the map's camera, as the game has it while a map runs
        savedShaders_ = GetGLib()->shaders;
        GetGLib()->shaders = &emptyShaders_;
        InitUITaskSystem();
        testsupport::InstallScriptedServices();
        g_quietEffects = QuietEffects{};
        SetAnimWaitEffectLayer(&kQuietEffectLayer);
        SetPlateEffectLayer(&kQuietPlateLayer);
        GetMouseState().Reset();
        ClearInput();
    }
    void TearDown() override {
        CloseAllUITasks();
        GetMapTaskMng().Reset();
        maptest::ReleaseCameraObjects();
        SetAnimWaitEffectLayer(nullptr);
        SetPlateEffectLayer(nullptr);
        GetMouseState().Reset();
        ClearInput();
        SetMainSequenceServices(DefaultMainSequenceServices());
        GetGLib()->shaders = savedShaders_;
        SpiritWorld::TearDown();
    }

    // The spirit window of the squad in a layout, opened as the unit command menu opens it.
    KZT_UIT_Com_Spirit* OpenWindow(rask::mt::TagDun* tag, int32_t layout = kSpiritLayoutSingle,
                                   PilotObject* pilot = nullptr, int32_t code = -1) {
        SpiritWindowParams params;
        params.link.tag = tag;
        params.pilot = pilot;
        params.target = code;
        params.option = layout;
        SpiritWindowParams::SetContextFlags(&params, 1);
        auto* window = static_cast<KZT_UIT_Com_Spirit*>(
            OpenUITask(GetMapTaskMng(), kSpiritWindowTask, &params, &params.link));
        EXPECT_NE(window, nullptr);
        Cues();
        return window;
    }

    // One frame with the actions pressed (triggered and repeated) this frame.
    static void Frame(std::initializer_list<int> pressed = {}) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        for (int action : pressed) {
            input.triggered |= uint64_t{1} << action;
            input.repeated |= uint64_t{1} << action;
        }
        GetMapTaskMng().Update();
        ClearInput();
    }
    // One frame with the pointer at (x, y) in the 1920 x 1080 frame, moved there, with or without a click.
    static void PointerFrame(float x, float y, bool click) {
        MouseState& mouse = GetMouseState();
        mouse.enabled = 1;
        mouse.posX = static_cast<int32_t>(x);
        mouse.posY = static_cast<int32_t>(y);
        mouse.moved = 1;
        mouse.buttonsClicked = click ? 1u : 0u;
        Frame();
    }
    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.triggered = input.repeated = input.held = 0;
        MouseState& mouse = GetMouseState();
        mouse.buttonsClicked = mouse.buttonsPressed = 0;
        mouse.moved = 0;
        mouse.wheel = 0;
    }
    // The cues played since the last call.
    static std::vector<int> Cues() {
        std::vector<int> cues;
        for (const auto& [bank, cue] : testsupport::Scripted().soundEffects) cues.push_back(cue);
        testsupport::Scripted().soundEffects.clear();
        return cues;
    }
    static KZT_UITask* Listed(int kind) { return GetMapTaskMng().FindTaskByKind(kind); }
    // Frames until no task of the kind is listed (at most `limit`); whether it went.
    static bool RunUntilGone(int kind, int limit = 30) {
        for (int i = 0; i < limit && Listed(kind) != nullptr; ++i) Frame();
        return Listed(kind) == nullptr;
    }

private:
    ShaderSet emptyShaders_;
    ShaderSet* savedShaders_ = nullptr;
};

}  // namespace spirittest
