// The message layer's widgets: corner bounds, the factory's presets made once, the flat and gradient colours as
// drawn, and the world-map screen of a section end with its result table.
#include "dialogue/widgets/widget_factory.h"

#include <gtest/gtest.h>

#include "dialogue/engine/scene_services.h"
#include "draw2d/draw2d_fixture.h"
#include "support/world_map_control.h"
#include "support/recording_context_2d.h"

namespace {

using vela::mt::Widget;
using vela::mt::WidgetFactory;

// A widget has two corners, 0 and 1. A setter given another index returns false and must change
// nothing.
TEST(WidgetTest, CornersOutsideZeroAndOneAreRefused) {
    Widget widget;
    EXPECT_TRUE(widget.SetColour(1, 0x11223344u));
    EXPECT_TRUE(widget.SetAlpha(1, 0x1FF));
    EXPECT_EQ(widget.GetCorner(1).colour, 0xFF223344u) << "the low 8 bits of the alpha";
    EXPECT_FALSE(widget.SetColour(2, 0xFFFFFFFFu));
    EXPECT_FALSE(widget.SetAlpha(-1, 0));
    EXPECT_FALSE(widget.SetCorner(2, {1.0f, 2.0f, 3.0f}));
    // Both corners are read again after the refused calls, to show that an index of -1 or 2 was
    // not bent to a neighbouring corner.
    EXPECT_EQ(widget.GetCorner(0).colour, 0u);
    EXPECT_EQ(widget.GetCorner(1).colour, 0xFF223344u);
    EXPECT_EQ(widget.GetCorner(0).position.x, 0.0f);
}

TEST(WidgetTest, TheFactoryMakesEachPresetOnce) {
    // The factory and its widgets outlive a test, and this one changes them, so it starts from a
    // new instance and destroys it at the end. The reference below must not be used after that.
    WidgetFactory::DestroyInstance();
    WidgetFactory& factory = *WidgetFactory::Instance();
    struct Case {
        // A pointer to the getter lets one loop check all four presets.
        Widget* (WidgetFactory::*getter)();
        float x0, y0, x1, y1;
        uint32_t colour;
    } cases[] = {
        {&WidgetFactory::GetChoiceHighlightWidget, 102, 25, 464, 43, 0xC0C81C69u},
        {&WidgetFactory::GetKeywordHighlightWidget, 102, 212, 464, 230, 0xC0C81C69u},
        {&WidgetFactory::GetNameHighlightWidget, 102, 212, 464, 230, 0x801AD5F3u},
        {&WidgetFactory::GetFlashWidget, 0, 0, 1920, 1080, 0x880F0F0Fu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        Widget* widget = (factory.*c.getter)();
        ASSERT_NE(widget, nullptr);
        // This change marks the widget. A getter that built its preset anew would bring the alpha
        // back, for instance 0xC0C81C69 instead of 0x00C81C69.
        widget->SetAlpha(0, 0);
        EXPECT_EQ((factory.*c.getter)(), widget);
        EXPECT_EQ(widget->GetCorner(0).colour, c.colour & 0x00FFFFFFu) << "made once: the change stays";
        // Each corner has its own colour word, so clearing the alpha of corner 0 leaves corner 1
        // at the preset.
        EXPECT_EQ(widget->GetCorner(1).colour, c.colour);
        EXPECT_EQ(widget->GetCorner(0).position.x, c.x0);
        EXPECT_EQ(widget->GetCorner(0).position.y, c.y0);
        EXPECT_EQ(widget->GetCorner(1).position.x, c.x1);
        EXPECT_EQ(widget->GetCorner(1).position.y, c.y1);
        EXPECT_EQ(widget->GetCorner(1).position.z, 65535.0f);
    }
    // The free function must hand out the factory's own widget, not a second one.
    EXPECT_EQ(GetFlashWidget(), factory.GetFlashWidget());
    WidgetFactory::DestroyInstance();
}

class WidgetDrawTest : public draw2dtest::Draw2DTest {
protected:
    // Runs once, before the suite's first case, so no GLib instance from an earlier suite is
    // carried over.
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    // The vertex colours of the one quad drawn since the last clear (top-left, top-right, bottom-left,
    // bottom-right).
    std::vector<uint32_t> DrawnColours() {
        // Vertices are gathered over all recorded draws. Callers must clear the recorder first and
        // compare the full list, so that an extra quad shows up as more than four colours.
        std::vector<uint32_t> colours;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            for (const Vertex2D& vertex : draw.vertices) colours.push_back(vertex.color);
        }
        return colours;
    }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(WidgetDrawTest, FlatColoursFromTheColourWord) {
    struct Case {
        uint32_t word;
        uint32_t vertex;
    } cases[] = {
        {0x00FFFFFFu, 0x00FFFFFFu},  // transparent
        {0xFF000000u, 0xFF000000u},  // opaque black
        {0x80FF0000u, 0x80FF0000u},  // alpha 128 x 0.003921569, blue 1.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Widget widget;
        // Only corner 0 gets a colour. All four vertices must show it, so the flat draw does not
        // blend towards corner 1, whose colour is still 0.
        widget.SetColour(0, c.word);
        widget.SetCorner(1, {10.0f, 10.0f, 0.0f});
        recorder.Clear();
        widget.DrawFlat();
        EXPECT_EQ(DrawnColours(), (std::vector<uint32_t>(4, c.vertex)));
    }
}

TEST_F(WidgetDrawTest, TheChoiceHighlightIsFaintAtTheTopAndStrongerAtTheBottom) {
    Widget widget;
    recorder.Clear();
    widget.DrawRectColoured(100.0f, 50.0f, 400.0f, 80.0f, 0xC0C81C69u);
    // Alpha 192 / 255 = 0.753: x 0.2 = 38 and x 0.6 = 115 as bytes; the colour (105, 28, 200).
    const uint32_t top = 0x26C81C69u;
    const uint32_t bottom = 0x73C81C69u;
    EXPECT_EQ(DrawnColours(), (std::vector<uint32_t>{top, top, bottom, bottom}));
    // The corner keeps the full alpha 0xC0; the factors 0.2 and 0.6 touch only the drawn vertices.
    // Drawing again from the stored colour therefore does not fade it further.
    EXPECT_EQ(widget.GetCorner(1).colour, 0xC0C81C69u);
    EXPECT_EQ(widget.GetCorner(0).position.x, 100.0f);
    EXPECT_EQ(widget.GetCorner(1).position.y, 80.0f);
}

TEST(ScriptWorldMapTest, ResultsCloseTheScreenUnlessItRuns) {
    // The screen's own codes are mapped to other result numbers, and two of them, 1 and -4, share
    // result 1.
    struct Case {
        int32_t screen;  // the screen's result (0: still running)
        int32_t result;
    } cases[] = {{0, 5}, {1, 1}, {-2, 2}, {-1, 3}, {-3, 4}, {-4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The running case leaves its screen open, so each round has to remove the one before it.
        testsupport::ResetWorldMapScreen();
        ASSERT_TRUE(StartScriptWorldMap(12, 0));
        ASSERT_NE(GetWorldMapScreen(), nullptr);
        EXPECT_EQ(GetWorldMapScreen()->timer, -1) << "no wait: no display time";
        // Code 0 means still running, so in that case the screen is left untouched and the step
        // must keep it.
        if (c.screen != 0) testsupport::CloseWorldMapWith(c.screen);
        EXPECT_EQ(StepScriptWorldMap(), c.result);
        EXPECT_EQ(GetWorldMapScreen() != nullptr, c.result == kWorldMapRunning) << "deleted unless it runs";
    }
    // No screen (2) and an unknown location (3) end the wait as well.
    testsupport::ResetWorldMapScreen();
    // With no screen at all, the step gives the same 1 as a screen closed with 1.
    EXPECT_EQ(StepScriptWorldMap(), 1);
    // The start returns true even for the unknown location 56; the first step then gives 1 and no
    // screen is left, so a waiting script goes on.
    EXPECT_TRUE(StartScriptWorldMap(56, 0));
    EXPECT_EQ(StepScriptWorldMap(), 1);
    EXPECT_EQ(GetWorldMapScreen(), nullptr);
    testsupport::ResetWorldMapScreen();
}

}  // namespace
