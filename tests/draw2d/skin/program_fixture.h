// Fixtures of the draw-program tests: digit groups whose quads tell their digit by their width, digit-slot
// programs, the rank texts, and a unit with robot, pilot and squad built without master data.
#pragma once
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"

#include "base/memory.h"
#include "contentkit/text_block_writer.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "draw2d/skin/skin_programs.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace draw2dtest {

constexpr uint32_t kBarColor = 0xff00ff00u;

// Element g of a digit group is a quad 0.01 + 0.001 g wide of colour 0xff0000(10 + g).
constexpr uint32_t DigitColor(int element) { return 0xff000000u | static_cast<uint32_t>(10 + element); }

// One drawn digit: its slot (x / 0.1), what it shows ('-' minus or dash, '?' question mark, '0'..'9'), its colour.
struct DrawnDigit {
    int slot = 0;
    char shown = 0;
    uint32_t color = 0;
};

class SkinProgramTest : public Draw2DTest {
protected:
    void TearDown() override {
        skintest::Unbind();
        GetMainSysTextDictionary().Clear(true);
        Draw2DTest::TearDown();
    }
    // A digit group (part group) of 12 quads; returns its index.
    static uint16_t DigitGroup(skintest::SkinBuilder& b) {
        std::vector<std::array<int, 2>> elements;
        for (int g = 0; g < 12; ++g) {
            elements.push_back(skintest::Quad(b, 0, 0, 0.01f + 0.001f * static_cast<float>(g), 0.01f, DigitColor(g)));
        }
        return b.PartGroup(b.Elements(elements));
    }
    // A program part of n digit slots 0.1 apart.
    static uint16_t DigitProgram(skintest::SkinBuilder& b, uint16_t group, int n, uint16_t id = 11) {
        std::vector<std::array<int, 2>> slots;
        for (int i = 0; i < n; ++i) slots.push_back({16, b.SubPart(0.1f * static_cast<float>(i), 0, 20, group)});
        return b.ProgramPart(b.Elements(slots), id, static_cast<uint16_t>(n));
    }
    struct GaugeParts {
        uint16_t gauges = 0;    // the program-12 part
        uint16_t hpDigits = 0;  // the HP number's digit program
    };
    // A program-12 part: element 0, four bars of kBarColor (0.1 apart from y 0, x -0.5 to 0.5), three empty
    // elements, the HP number at y 0.5 (four digit slots) and the EN number at y 0.6 (three).
    static GaugeParts GaugeProgram(skintest::SkinBuilder& b) {
        GaugeParts parts;
        const uint16_t digits = DigitGroup(b);
        parts.hpDigits = DigitProgram(b, digits, 4);
        const uint16_t enDigits = DigitProgram(b, digits, 3);
        const uint16_t empty = b.PartGroup(b.Elements({}));
        std::vector<std::array<int, 2>> elements = {{16, b.SubPart(0, 0, 20, empty)}};
        for (int k = 0; k < 4; ++k) {
            elements.push_back(skintest::Quad(b, -0.5f, 0.1f * k, 0.5f, 0.1f * k + 0.05f, kBarColor));
        }
        for (int k = 0; k < 3; ++k) elements.push_back({16, b.SubPart(0, 0, 20, empty)});
        elements.push_back({16, b.SubPart(0, 0.5f, 21, parts.hpDigits)});
        elements.push_back({16, b.SubPart(0, 0.6f, 21, enDigits)});
        parts.gauges = b.ProgramPart(b.Elements(elements), 12, 0);
        return parts;
    }
    // The digit quads drawn with their top edge at y.
    std::vector<DrawnDigit> Digits(float y = 0) const {
        std::vector<DrawnDigit> out;
        for (const auto& d : recorder.draws) {
            if (d.fragmentProgram != 0 || d.vertices.empty()) continue;
            float minX = d.vertices[0].x, maxX = minX, minY = d.vertices[0].y;
            for (const auto& v : d.vertices) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
            }
            if (std::fabs(minY - y) > 0.004f) continue;
            const int element = static_cast<int>(std::lround((maxX - minX - 0.01f) / 0.001f));
            if (element < 0 || element > 11) continue;
            const char shown = element == 0 ? '-' : element == 1 ? '?' : static_cast<char>('0' + element - 2);
            out.push_back({static_cast<int>(std::lround(minX / 0.1f)), shown, d.vertices[0].color});
        }
        return out;
    }
    // The digit shown in each of n slots at y ('_' none).
    std::string Slots(int n, float y = 0) const {
        std::string out(static_cast<std::size_t>(n), '_');
        for (const DrawnDigit& d : Digits(y)) {
            if (d.slot >= 0 && d.slot < n) out[static_cast<std::size_t>(d.slot)] = d.shown;
        }
        return out;
    }
    // The system texts of the six rank codes ("S", "A", "B", "C", "D", "-") and a fake atlas with their glyphs.
    static void LoadRankTexts(const std::u32string& codes) {
        texttest::LoadFakeAtlas(codes);
        const std::vector<contentkit::TextBlockEntry> texts = {{"BTKW_S", {"S"}, {}}, {"BTKW_A", {"A"}, {}},
                                                               {"BTKW_B", {"B"}, {}}, {"BTKW_C", {"C"}, {}},
                                                               {"BTKW_D", {"D"}, {}}, {"BTKW_BAR_2", {"-"}, {}}};
        const std::vector<uint8_t> block = contentkit::BuildTextBlock(texts);
        auto* copy = static_cast<uint8_t*>(AlignedAlloc16(block.size()));
        std::memcpy(copy, block.data(), block.size());
        ASSERT_GT(GetMainSysTextDictionary().Attach(copy, static_cast<uint32_t>(block.size())), 0);
        GetMainSysTextDictionary().BuildIndex(0);
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

// A unit with a robot and a pilot (their definitions and records), standing alone in its squad.
struct TestUnit {
    explicit TestUnit(bool withRobot = true, bool withPilot = true) {
        if (withRobot) unit.robot = &robot;
        if (withPilot) unit.pilot = &pilot;
        tag.AddUnit(&unit);
        unit.SetOwnerTag(&tag);
    }
    TestUnit(const TestUnit&) = delete;
    TestUnit& operator=(const TestUnit&) = delete;

    RobotDefinition robotDefinition{};
    RobotData robotData{};
    RobotObject robot{&robotDefinition, &robotData, nullptr};
    PilotDefinition pilotDefinition{};
    PilotData pilotData{};
    PilotObject pilot{&pilotDefinition, &pilotData};
    vela::mt::Coordinator unit;
    rask::mt::TagDun tag;
};

inline void* WordData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

}  // namespace draw2dtest
