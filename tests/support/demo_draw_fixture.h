// Windows drawn over the demo skin in English and read back from the recording 2D context: a fixture that binds
// the demo skin (its English column), a fake atlas of printable ASCII and the demo's English system texts; the
// glyphs drawn as a string (all, or those of about one colour); the box of the shapes drawn in one fill colour; the
// demo's system texts of any language; and the auxiliary manager's windows opened and stepped as the tests drive them.
#pragma once
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/text_block_writer.h"
#include "dialogue/text/demo_skin.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/glib.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "support/scripted_services.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"
#include "unitdev/records/records_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The system windows' marks in the demo skin as the recorder sees them (the colour's bytes reversed, alpha left out):
// the cursor bar, the gauges' lit and unlit pips, the highlight (the description text's second state), and the rows'
// pitch, 59 design pixels of 1080.
inline constexpr uint32_t kSystemCursorBar = 0xA06020u;  // 2060A0C0
inline constexpr uint32_t kSystemGaugeOn = 0xA0D058u;    // 58D0A0FF
inline constexpr uint32_t kSystemGaugeOff = 0x483828u;   // 283848FF
inline constexpr uint32_t kSystemHighlight = 0x80E0FFu;  // FFE080FF
inline constexpr float kSystemRowPitch = 59.0f * 2.0f / 1080.0f;

// The codes of a fake atlas holding printable ASCII.
inline std::u32string PrintableAsciiCodes() {
    std::u32string codes;
    for (char32_t c = 32; c < 127; ++c) codes += c;
    return codes;
}

// Within 3 per channel of the colour, alpha left out: a draw scales its text colour a little.
inline bool SimilarColour(uint32_t drawn, uint32_t colour) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((drawn >> shift) & 0xFFu) - static_cast<int>((colour >> shift) & 0xFFu);
        if (d > 3 || d < -3) return false;
    }
    return true;
}

// The glyphs drawn over the ASCII atlas, in order, of the colours the test passes.
template <typename Test>
std::string DrawnAsciiWhere(const RecordingGraphicsContext2D& recorder, Test test) {
    static const std::u32string codes = PrintableAsciiCodes();
    std::string text;
    for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, codes)) {
        if (test(g.color)) text += static_cast<char>(g.code);
    }
    return text;
}
// Every glyph, or those of about the colour (0 for all).
inline std::string DrawnAscii(const RecordingGraphicsContext2D& recorder, uint32_t colour = 0) {
    return DrawnAsciiWhere(recorder, [colour](uint32_t c) { return colour == 0 || SimilarColour(c, colour); });
}

// The glyphs drawn over the ASCII atlas as lines of text: each line's glyphs (spaces included) left to right, keyed
// by the line's top edge in thousandths of the half screen (normalised, y down); those of the colours the test
// passes (all by default).
inline int32_t GlyphLineKey(float y) { return static_cast<int32_t>(std::lround(y * 1000.0f)); }
template <typename Test>
std::map<int32_t, std::string> DrawnAsciiLinesWhere(const RecordingGraphicsContext2D& recorder, Test test) {
    static const std::u32string codes = PrintableAsciiCodes();
    std::map<int32_t, std::vector<std::pair<float, char>>> glyphs;
    for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, codes)) {
        if (test(g.color)) glyphs[GlyphLineKey(g.y)].emplace_back(g.x, static_cast<char>(g.code));
    }
    std::map<int32_t, std::string> lines;
    for (auto& [y, line] : glyphs) {
        std::sort(line.begin(), line.end());
        for (const auto& g : line) lines[y] += g.second;
    }
    return lines;
}
inline std::map<int32_t, std::string> DrawnAsciiLines(const RecordingGraphicsContext2D& recorder) {
    return DrawnAsciiLinesWhere(recorder, [](uint32_t) { return true; });
}
// Over such lines: the key of the first line from `from` down that holds the text (INT32_MIN when none does); the
// line within two thousandths of a key (rounding; empty when none is); how many lines lie strictly between two keys.
inline int32_t GlyphLineOf(const std::map<int32_t, std::string>& lines, const std::string& text,
                           int32_t from = std::numeric_limits<int32_t>::min()) {
    for (auto it = lines.lower_bound(from); it != lines.end(); ++it) {
        if (it->second.find(text) != std::string::npos) return it->first;
    }
    return std::numeric_limits<int32_t>::min();
}
inline std::string GlyphLineNear(const std::map<int32_t, std::string>& lines, int32_t key) {
    const auto it = lines.lower_bound(key - 2);
    return it != lines.end() && it->first <= key + 2 ? it->second : std::string();
}
inline int64_t GlyphLinesBetween(const std::map<int32_t, std::string>& lines, int32_t from, int32_t to) {
    return std::distance(lines.upper_bound(from), lines.lower_bound(to));
}
// Two of the demo's player units, named as the demo data names them: the hero and the fixed pilot on their robots.
struct DemoCrew {
    int32_t robotId;
    int32_t pilotId;
    const char* robot;
    const char* pilot;
};
inline constexpr DemoCrew kDemoCrews[2] = {
    {contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId, "Vanguard", "Ren Aoba"},
    {contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId, "Bulwark", "Mira Holt"},
};

// The box of every shape (not glyph) whose colour is the one given (the recorder's byte order, alpha left out), in
// normalised coordinates (y down, as the skin places it).
struct FillBounds {
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
    int draws = 0;
    float CentreX() const { return (minX + maxX) / 2; }
    float CentreY() const { return (minY + maxY) / 2; }
};
inline FillBounds FillBoundsOf(const RecordingGraphicsContext2D& recorder, uint32_t colour) {
    FillBounds b;
    for (const RecordedDraw2D& draw : recorder.draws) {
        if (draw.fragmentProgram == 17 || draw.vertices.empty() || (draw.vertices[0].color & 0xFFFFFFu) != colour) {
            continue;
        }
        ++b.draws;
        const texttest::ScreenBox box = texttest::BoxOf(draw);
        b.minX = std::min(b.minX, box.left);
        b.maxX = std::max(b.maxX, box.right);
        b.minY = std::min(b.minY, box.top);
        b.maxY = std::max(b.maxY, box.bottom);
    }
    return b;
}

// The demo's main system texts of a language folder (content/demo/systext/<language>/main.txt); a test failure and
// no entries when they cannot be read.
inline std::vector<contentkit::TextBlockEntry> DemoMainTexts(const char* language) {
    std::vector<contentkit::TextBlockEntry> entries;
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    if (source == nullptr) {
        ADD_FAILURE() << "DUN_TEST_SOURCE_DIR is not set";
        return entries;
    }
    std::string error;
    EXPECT_TRUE(contentkit::ReadTextSourceFile(std::string(source) + "/content/demo/systext/" + language + "/main.txt",
                                               entries, error))
        << error;
    return entries;
}

// The auxiliary manager's windows as the window tests drive them: scripted services and a fresh task system before
// (the test registers its window classes), every window closed, the input cleared and the default main-sequence
// services after.
inline void StartAuxWindows() {
    InstallScriptedServices();
    InitUITaskSystem();
    recordstest::ClearInput();
}
inline void EndAuxWindows() {
    GetAuxTaskMng().CloseAll();
    GetAuxTaskMng().Reset();
    recordstest::ClearInput();
    SetMainSequenceServices(DefaultMainSequenceServices());
}
// One frame of the auxiliary manager after the key (none for -1), the input cleared; the manager's result.
inline int AuxFrame(int key = -1) {
    if (key >= 0) recordstest::Press(key);
    const int result = GetAuxTaskMng().Update();
    recordstest::ClearInput();
    return result;
}
// Opens the task of the kind in the auxiliary manager, runs `frames` frames (its slide in) and drops the cues heard.
template <typename Window>
Window& OpenAuxWindow(int kind, int32_t word, int frames) {
    KZT_UI_TaskMng& aux = GetAuxTaskMng();
    aux.CloseAll();  // the window of an earlier case: a reset alone would drop it undeleted
    aux.Reset();
    KZT_UITask* task = OpenUITask(aux, kind, &word, nullptr);
    EXPECT_NE(task, nullptr);
    for (int i = 0; i < frames; ++i) AuxFrame();
    recordstest::Cues();
    return *static_cast<Window*>(task);
}

// Latin letters advance about half of an atlas cell, which is made for full-width glyphs.
inline constexpr int32_t kLatinAdvance = texttest::kFakeCell / 2;

// The demo skin, the ASCII atlas (letters as narrow as Latin ones) and the English system texts bound for each test;
// keyboard input, no pointer.
class DemoSkinDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(PrintableAsciiCodes(), 2, kLatinAdvance);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(messagetexttest::UseDemoSkin(error)) << error;
        savedColumn_ = GetSystemSkin()->textColumn;
        GetSystemSkin()->textColumn = 1;  // English
        SetSystemTexts(DemoMainTexts("EN"));
        GetGameProgress() = GameProgress{};
        GetSystemProgress() = SystemProgress{};
        GetSystemProgress().language = 1;
        GetInputManager().activeFamily = InputDeviceFamily::KeyboardMouse;
        GetMouseState().enabled = 0;
    }
    void TearDown() override {
        GetMainSysTextDictionary().Clear(true);
        if (KZT_Skin* skin = GetSystemSkin()) skin->textColumn = savedColumn_;
        messagetexttest::DropSkin();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    std::string Text(uint32_t colour = 0) const { return DrawnAscii(recorder, colour); }
    bool Drew(const std::string& part) const { return Text().find(part) != std::string::npos; }
    FillBounds Fill(uint32_t colour) const { return FillBoundsOf(recorder, colour); }

    RecordingGraphicsContext2D recorder;

private:
    int32_t savedColumn_ = 0;
};

}  // namespace testsupport
