// Stand-in of the story-demo background drawer: it keeps its block and flags like every event function, draws
// nothing and notes its animation, filter-key and scene-reset calls.
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/scene_services_standin.h"

#include <string>

namespace {

class StandInBackground final : public IEventFuncBase {
public:
    void ResetAnimation() override { standin::NoteSceneCall("bg reset-animation"); }
    void StopAnimation() override { standin::NoteSceneCall("bg stop-animation"); }
    // Parameters 2, 3 and 4 of the record go into the note in that order, so values 5, 0 and 12
    // give "bg vibration 5 0 12".
    void StartAnimation(const EvSrcRecord& record) override {
        standin::NoteSceneCall("bg vibration " + std::to_string(EvSrcParam(record, 2)) + " " +
                               std::to_string(EvSrcParam(record, 3)) + " " + std::to_string(EvSrcParam(record, 4)));
    }
    void SetFilterKey(uint32_t colour) override {
        // Noted as a signed number: 0xFFFFFFFF appears as -1.
        standin::NoteSceneCall("bg filter-key " + std::to_string(static_cast<int32_t>(colour)));
    }
    int32_t UpdateAndDraw(const vela::mt::PersonDrawContext*, const HandlerBlock&) override { return 0; }
    bool IsValidPosition(const HandlerBlock&) override { return true; }
    void ResetScene() override {
        // The override replaces the base reset, so it must be called here or only the note would
        // be left.
        IEventFuncBase::ResetScene();
        standin::NoteSceneCall("bg reset-scene");
    }
};

StandInBackground* g_sdemoBackground = nullptr;

}  // namespace

namespace MtA {

IEventFuncBase* GetSDemoBGDrawer() {
    if (g_sdemoBackground == nullptr) g_sdemoBackground = new StandInBackground();
    return g_sdemoBackground;
}

// Null until GetSDemoBGDrawer has made the drawer; asking here never creates one.
IEventFuncBase* ExistingSDemoBGDrawer() { return g_sdemoBackground; }

void DestroySDemoBGDrawer() {
    delete g_sdemoBackground;
    // Without this the next GetSDemoBGDrawer would return the deleted drawer instead of building a
    // new one.
    g_sdemoBackground = nullptr;
}

}  // namespace MtA
