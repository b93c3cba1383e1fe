// The map windows on a small map: the movement tests' squads with the UI task system (a fresh node pool, the map
// manager reset, the 2D layer given an empty shader set), scripted input and one frame of the map loop's windows
// and squad sequences.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "draw2d/glib.h"
#include "draw2d/shader_set.h"
#include "map/movement/movement_world.h"
#include "data/providers/unit_map_effects.h"
#include "ui/task_manager.h"

namespace mapwindowtest {

inline constexpr uint64_t Bit(int action) { return uint64_t{1} << action; }

class MapWindowWorld : public movetest::MovementWorld {
protected:
    void SetUp() override {
        MovementWorld::SetUp();
        savedShaders_ = GetGLib()->shaders;
        GetGLib()->shaders = &emptyShaders_;
        InitUITaskSystem();
        GetMouseState().Reset();
    }
    void TearDown() override {
        CloseAllUITasks();
        GetMapTaskMng().Reset();
        GetMouseState().Reset();
        GetGLib()->shaders = savedShaders_;
        MovementWorld::TearDown();
    }

    // One frame with the actions pressed this frame (and held), then the squads' map effect sequences.
    static void Frame(uint64_t pressed = 0, uint64_t held = 0) {
        InputManager& input = GetInputManager();
        input.triggered = pressed;
        input.repeated = pressed;
        input.held = pressed | held;
        GetMapTaskMng().Update();
        UpdateUnitMapEffects();
        input.triggered = input.repeated = input.held = 0;
    }
    // Frames until the squad's map effect step is back at 0 (at most `limit`); how many ran.
    static int FramesUntilIdle(const rask::mt::TagDun* tag, int limit = 600) {
        int frames = 0;
        while (GetMapEffectStep(tag) != 0 && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // A click of the left button in this frame.
    static void Click() {
        GetMouseState().buttonsClicked = 1;
        Frame();
        GetMouseState().buttonsClicked = 0;
    }

private:
    ShaderSet emptyShaders_;
    ShaderSet* savedShaders_ = nullptr;
};

}  // namespace mapwindowtest
