// The event layer's per-game objects and marks: each release deletes what it owns and clears what it names, and
// nothing else.
#include "script/events/event_layer_state.h"

#include "script/lua/lua_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Goes up in the constructor and down in the destructor, so it shows that a release really
// destroyed an object, which a null slot alone would not.
int g_liveScriptObjects = 0;

class CountedObject : public ScriptObject {
public:
    CountedObject() { ++g_liveScriptObjects; }
    ~CountedObject() override { --g_liveScriptObjects; }
};

// Only its address is used, as a non-null query pointer that needs no deleting.
int g_marker = 0;

TEST(EventLayerState, EachReleaseDeletesWhatItOwnsAndClearsOnlyItsOwnState) {
    EventLayerState& state = GetEventLayerState();
    const auto fill = [&state] {
        state.objectTables[0][0] = std::make_unique<CountedObject>();
        state.objectTables[31][31] = std::make_unique<CountedObject>();
        state.objectTables[7][19] = std::make_unique<CountedObject>();
        state.eventStarted = 1;
        state.queryPointer = &g_marker;
        // Both values are non-zero, so the later check for 0 can tell a reset slot from an
        // untouched one.
        state.gameControl[0] = {&kContinueNextFrame, 5};
        state.gameControl[7] = {&kContinueNextFrame, -1};
        state.presentationObject = std::make_unique<CountedObject>();
    };
    fill();
    EXPECT_EQ(g_liveScriptObjects, 4);

    // Destroys the three table objects, taking the count from 4 to 1; each step below also checks
    // a field that a later release has yet to clear.
    ReleaseScriptObjectPools();
    EXPECT_EQ(g_liveScriptObjects, 1);  // the presentation object is not in the tables
    EXPECT_EQ(state.objectTables[7][19], nullptr);
    EXPECT_EQ(state.eventStarted, 1);

    ResetEventStartState();
    EXPECT_EQ(state.eventStarted, 0);
    EXPECT_EQ(state.queryPointer, &g_marker);

    ClearEventQueryPointer();
    EXPECT_EQ(state.queryPointer, nullptr);
    EXPECT_EQ(state.gameControl[7].value, -1);

    ResetGameControlContinuations();
    // Walks every slot, so those that fill left alone must be empty too.
    for (const GameControlContinuation& slot : state.gameControl) {
        EXPECT_EQ(slot.continuation, nullptr);
        EXPECT_EQ(slot.value, 0);
    }
    EXPECT_NE(state.presentationObject, nullptr);

    // Comes last so that the count falls from 1 to 0, leaving no counted object behind in the
    // shared state.
    ReleaseEventLayerObject();
    EXPECT_EQ(state.presentationObject, nullptr);
    EXPECT_EQ(g_liveScriptObjects, 0);
}

}  // namespace
