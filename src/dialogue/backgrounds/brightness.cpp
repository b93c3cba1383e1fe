/*
 * Dims and relights a scene's persons and message text through two objects that differ only in the
 * function they call to find their message-line event function. A getter makes its object on the
 * first call and gives the same one until the matching destroy call. Pointers got earlier dangle
 * after that, and the next getter call makes a new object.
 */
#include "dialogue/backgrounds/brightness.h"

#include "dialogue/engine/event_func.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/speakers/speaker_man.h"

namespace {

// Works on the persons and text of the scene's message-line event function; nothing while it has no speaker
// manager.
class SceneBrightness final : public ns_Mt::CChangeBrightness {
public:
    explicit SceneBrightness(IEventFuncBase* (*eventFunc)()) : eventFunc_(eventFunc) {}

    void Darken() override {
        if (CEventFunc_WPos* lines = Lines()) {
            lines->DimPersons();
            lines->Speakers()->SetTextDimmed();
        }
    }
    void Restore() override {
        if (CEventFunc_WPos* lines = Lines()) {
            lines->HighlightPersons();
            lines->Speakers()->SetTextNormal();
        }
    }

private:
    // Looked up anew on each call, so an event function that has gone or been replaced is noticed.
    // The cast is unchecked: the function passed in must give a CEventFunc_WPos or null.
    CEventFunc_WPos* Lines() const {
        auto* lines = static_cast<CEventFunc_WPos*>(eventFunc_());
        return lines != nullptr && lines->Speakers() != nullptr ? lines : nullptr;
    }

    IEventFuncBase* (*eventFunc_)();
};

SceneBrightness* g_brightnessDlgEv = nullptr;
SceneBrightness* g_brightnessSDemo = nullptr;

SceneBrightness* Make(SceneBrightness*& slot, IEventFuncBase* (*eventFunc)()) {
    if (slot == nullptr) slot = new SceneBrightness(eventFunc);
    return slot;
}

void Destroy(SceneBrightness*& slot) {
    delete slot;
    slot = nullptr;
}

}  // namespace

namespace ns_Mt {

CChangeBrightness* GetChangeBrightnessDlgEv() { return Make(g_brightnessDlgEv, ExistingEventFuncDlgEv); }
CChangeBrightness* GetChangeBrightnessSDemo() { return Make(g_brightnessSDemo, ExistingEventFuncSDemo); }
void DestroyChangeBrightnessDlgEv() { Destroy(g_brightnessDlgEv); }
void DestroyChangeBrightnessSDemo() { Destroy(g_brightnessSDemo); }

}  // namespace ns_Mt
