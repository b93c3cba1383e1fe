/*
 * Covers the game options: loading them from an INI file, checking the values, saving them back,
 * and choosing an MSAA count from what a graphics adapter reports. The options are one object
 * shared by the whole program, so the fixture resets it around each test and points it at a
 * temporary folder and a fake monitor. A typical test seeds the file, calls OpenGameOptionsFile to
 * turn file access on, then Load to fill the fields, and compares fields or file bytes. The last
 * test needs no fixture, because it works on profile text held in memory.
 */
#include "app/boot/debug_trace.h"
#include "app/settings/display_modes.h"
#include "app/settings/game_options.h"
#include "app/settings/profile_file.h"
#include "support/fake_display.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps carriage returns, so files can be compared byte for byte. A file that cannot
// be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameOptionsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameOptions();
        // The single monitor's size matches the displayW=1920 and displayH=1080 that the tests
        // expect as defaults.
        displays.Add("DP-1", {0, 0, 1920, 1080}, {{1920, 1080, 60}});
        SetDisplayServices(&displays, &host);
        SetGameOptionsFolder(dir.Path());
    }
    void TearDown() override {
        // The services point at members of this fixture, so they are detached before those members
        // are destroyed.
        SetDisplayServices(nullptr, nullptr);
        SetGameOptionsFolder({});
        ResetGameOptions();
    }
    std::string FilePath() const { return dir / "GameOptions.ini"; }

    testsupport::TempDir dir;
    testsupport::FakeDisplayList displays;
    // Built from displays, so it has to be declared after it: members are initialised in
    // declaration order.
    testsupport::FakeDisplayHost host{displays};
};

TEST_F(GameOptionsTest, MissingFileIsWrittenWithTheDefaultsInTableOrder) {
    OpenGameOptionsFile();
    GetGameOptions().Load();
    EXPECT_EQ(ReadText(FilePath()),
              "[SCREEN]\ntype=1\n\n"
              "[WINDOW]\nwindowX=0\nwindowY=0\nwindowW=0\nwindowH=0\n\n"
              "[GRAPHICS]\nsyncType=1\nmsaa=1\n\n"
              "[DISPLAY]\noutput=\ndisplayW=1920\ndisplayH=1080\nmouseSens=4\n");
}

// The text mixes what a hand-edited file may hold: a comment, CRLF line ends, names in another
// case, spaces around a key and its value, and a quoted name in UTF-8.
TEST_F(GameOptionsTest, ExistingFileIsReadAndLeftAsItIs) {
    const std::string text =
        "; written by hand\r\n"
        "[screen]\r\n  TYPE = 2 \r\n"
        "[WINDOW]\r\nwindowX=-40\r\nwindowY=25\r\nwindowW=1280\r\nwindowH=720\r\n"
        "[GRAPHICS]\r\nsyncType=0\r\nmsaa=4\r\n"
        "[DISPLAY]\r\noutput=\"Monitor \xC3\xA9\"\r\ndisplayW=2560\r\ndisplayH=1440\r\nmouseSens=9\r\n";
    ASSERT_TRUE(dir.WriteFile("GameOptions.ini", text));
    OpenGameOptionsFile();
    GameOptions& options = GetGameOptions();
    options.Load();
    EXPECT_EQ(options.displayType, 2);
    EXPECT_EQ(options.windowX, -40);
    EXPECT_EQ(options.windowY, 25);
    EXPECT_EQ(options.windowWidth, 1280);
    EXPECT_EQ(options.windowHeight, 720);
    EXPECT_EQ(options.syncType, 0);
    EXPECT_EQ(options.msaa, 4);  // no adapter asked yet: kept as read
    // The quotes are dropped, and the two UTF-8 bytes C3 A9 become the one UTF-16 unit U+00E9.
    EXPECT_EQ(options.output, u"Monitor \u00E9");
    EXPECT_EQ(options.currentMonitor, 0);  // no monitor has that name
    EXPECT_EQ(options.displayWidth, 2560);
    EXPECT_EQ(options.displayHeight, 1440);
    EXPECT_EQ(options.mouseSensitivity, 9);
    // Comparing all the bytes, line ends included, shows that Load does not rewrite a file that
    // already exists.
    EXPECT_EQ(ReadText(FilePath()), text);
}

// Leading spaces are skipped and reading stops at the first character that does not fit, so "
// 42xyz" gives 42 and "0x10" gives 0. Numbers out of range are clamped to the int32_t limits. Text
// without a leading number still counts as read and gives 0, not the default of 1 passed in the
// call.
TEST_F(GameOptionsTest, IntegersParseAsAStreamExtraction) {
    struct Case {
        const char* value;
        bool read;
        int32_t expected;
    };
    const Case cases[] = {
        {"42", true, 42},           {"  42xyz", true, 42},     {"-7", true, -7},
        {"+5", true, 5},            {"abc", true, 0},          {"0x10", true, 0},
        {"- 3", true, 0},           {"99999999999", true, std::numeric_limits<int32_t>::max()},
        {"-99999999999", true, std::numeric_limits<int32_t>::min()},
        {"", false, 1234},  // an empty value gives no text: the field keeps what it held
    };
    OpenGameOptionsFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(WriteProfileValue(FilePath(), "GRAPHICS", "msaa", c.value));
        // A start value that no case expects from parsing, so an untouched field can be told from
        // one set to 0.
        int32_t out = 1234;
        EXPECT_EQ(ReadIniInt(u"GRAPHICS", u"msaa", 1, out), c.read);
        EXPECT_EQ(out, c.expected);
    }
    int32_t missing = 0;
    // A missing key differs from an empty value: the caller's default is stored and the call
    // reports success.
    EXPECT_TRUE(ReadIniInt(u"GRAPHICS", u"nothere", -12, missing));
    EXPECT_EQ(missing, -12);
}

// A value the game cannot use is named on standard error, one line each, and the default taken.
TEST_F(GameOptionsTest, UnusableValuesAreToldAndTheDefaultsUsed) {
    // Keys left out, such as msaa and output, cause no message; only values that are present and
    // unusable do. Load is stricter here than ReadIniInt: 1e2 is refused as a whole, where a
    // stream extraction would stop at the e and give 1.
    ASSERT_TRUE(dir.WriteFile("GameOptions.ini",
                              "[SCREEN]\ntype=7\n[WINDOW]\nwindowX=100\nwindowY=1e2\nwindowW=-5\nwindowH=abc\n"
                              "[DISPLAY]\ndisplayW=0\ndisplayH=1080\nmouseSens=4\n"));
    OpenGameOptionsFile();
    testsupport::CaptureLog();
    GameOptions& options = GetGameOptions();
    options.Load();
    const std::string told = testsupport::TakeCapturedErrorLog();
    const std::string file = FilePath();
    // The messages follow the order SCREEN, WINDOW, DISPLAY. The lower bounds differ by key: a
    // window width may be 0, but a display width must be at least 1.
    EXPECT_EQ(told, file + " [SCREEN] type=7 is not one of 0 to 2: the default 1 is used.\n" + file +
                        " [WINDOW] windowY=1e2 is not a whole number: the default 0 is used.\n" + file +
                        " [WINDOW] windowW=-5 is below 0: the default 0 is used.\n" + file +
                        " [WINDOW] windowH=abc is not a whole number: the default 0 is used.\n" + file +
                        " [DISPLAY] displayW=0 is below 1: the default 1920 is used.\n");
    EXPECT_EQ(options.displayType, 1);
    EXPECT_EQ(options.windowX, 100);
    EXPECT_EQ(options.windowY, 0);
    EXPECT_EQ(options.windowWidth, 0);
    EXPECT_EQ(options.windowHeight, 0);
    EXPECT_EQ(options.displayWidth, 1920);
    EXPECT_EQ(options.displayHeight, 1080);
}

// Access is off in two situations, before the file is opened and after FlushGameOptionsFile, and
// both are checked. Refused reads must leave the output arguments as they were.
TEST_F(GameOptionsTest, NothingIsReadOrWrittenWhileFileAccessIsOff) {
    int32_t value = 77;
    std::u16string text = u"kept";
    EXPECT_FALSE(ReadIniInt(u"SCREEN", u"type", 1, value));
    EXPECT_FALSE(ReadIniString(u"DISPLAY", u"output", u"x", text));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(text, u"kept");
    GetGameOptions().Load();  // without a path nothing is created
    EXPECT_FALSE(GetGameOptions().Save());

    OpenGameOptionsFile();
    GetGameOptions().Load();
    const std::string written = ReadText(FilePath());
    FlushGameOptionsFile();
    EXPECT_EQ(GetGameOptions().fileAccess, 0);
    // The field now differs from the type=1 in the file, so a Save that did write would show up in
    // the comparison below.
    GetGameOptions().displayType = 0;
    EXPECT_FALSE(GetGameOptions().Save());
    EXPECT_EQ(ReadText(FilePath()), written);
}

// Three cases meet in one Save. Keys already present are replaced where they stand, missing keys
// go to the end of their existing section (output lands after custom=yes), and missing sections
// are appended to the file after a blank line. Comments, unknown keys and unknown sections
// survive.
TEST_F(GameOptionsTest, SaveUpdatesKeysInPlaceAndKeepsEverythingElse) {
    ASSERT_TRUE(dir.WriteFile("GameOptions.ini",
                              "; keep me\n[DISPLAY]\nmouseSens=2\ncustom=yes\n[OTHER]\nfoo=bar\n[SCREEN]\ntype=0\n"));
    OpenGameOptionsFile();
    GameOptions& options = GetGameOptions();
    options.Load();
    options.mouseSensitivity = 7;
    options.displayType = 2;
    ASSERT_TRUE(options.Save());
    EXPECT_EQ(ReadText(FilePath()),
              "; keep me\n[DISPLAY]\nmouseSens=7\ncustom=yes\noutput=\ndisplayW=1920\ndisplayH=1080\n"
              "[OTHER]\nfoo=bar\n[SCREEN]\ntype=2\n\n"
              "[WINDOW]\nwindowX=0\nwindowY=0\nwindowW=0\nwindowH=0\n\n"
              "[GRAPHICS]\nsyncType=1\nmsaa=1\n");
}

TEST_F(GameOptionsTest, OversizedOrUnsafeInputIsRefusedWithoutDamage) {
    // One byte over the limit, the smallest size that must be refused.
    const std::string big(kMaxProfileFileBytes + 1, ';');
    ASSERT_TRUE(dir.WriteFile("GameOptions.ini", big));
    OpenGameOptionsFile();
    GameOptions& options = GetGameOptions();
    options.Load();  // the file exists: defaults are taken and the file is not rewritten
    EXPECT_EQ(options.displayType, 1);
    // Writing has to fail too: the old content cannot be merged, and a fresh file in its place
    // would lose it.
    EXPECT_FALSE(WriteIniInt(u"SCREEN", u"type", 0));
    EXPECT_EQ(ReadText(FilePath()).size(), big.size());

    // Written as it is, this value would become two lines, the second of which reads as a key b of
    // its own.
    EXPECT_FALSE(WriteProfileValue(dir / "other.ini", "DISPLAY", "output", "a\nb=c"));
    EXPECT_FALSE(WriteProfileValue(dir / "other.ini", "", "key", "v"));
}

// Adds an adapter whose memory and sample counts each test sets before using them. The adapter is
// static, so its values carry over from one test to the next.
class MsaaListTest : public GameOptionsTest {
protected:
    struct Adapter final : GraphicsAdapterInfo {
        std::optional<uint64_t> memory;
        std::vector<int32_t> supported;
        // The high part, 0x1234, is reported as the vendor and the low 32 bits, 0x56789abc, as the
        // device.
        uint64_t AdapterId() const override { return 0x1234'5678'9ABCull; }
        std::optional<uint64_t> DedicatedVideoMemory() const override { return memory; }
        const char* MemorySource() const override { return memory ? "GL_NVX_gpu_memory_info" : "none"; }
        bool SupportsSampleCount(int32_t samples) const override {
            return std::find(supported.begin(), supported.end(), samples) != supported.end();
        }
    };
    static inline Adapter adapter;
    static const GraphicsAdapterInfo* Get() { return &adapter; }
};

TEST_F(MsaaListTest, TierLimitsTheCountsTriedAndUnsupportedCountsBecomeOne) {
    struct Case {
        std::optional<uint64_t> memory;
        std::vector<int32_t> supported;
        int32_t configured;
        int32_t tier;
        std::vector<int32_t> list;
        int32_t msaa;
        int32_t index;
    };
    const uint64_t mib = 1024 * 1024;
    // 512 MiB gives tier 0, 1024 and 1536 MiB tier 1, 4096 MiB or unknown memory tier 2. In the
    // first case tier 1 stops at 4 although the adapter supports 8, so the configured 8 is not in
    // the list and becomes 1, not the nearest lower count. In the fourth, nothing supported lies
    // within the tier, which leaves only 1.
    const Case cases[] = {
        {1024 * mib, {2, 4, 8}, 8, 1, {1, 2, 4}, 1, 0},
        {4096 * mib, {2, 4}, 4, 2, {1, 2, 4}, 4, 2},
        {512 * mib, {2, 4, 8}, 2, 0, {1, 2}, 2, 1},
        {1536 * mib, {8, 16}, 8, 1, {1}, 1, 0},
        {std::nullopt, {2, 8, 32}, 32, 2, {1, 2, 8, 32}, 32, 3},
    };
    GameOptions& options = GetGameOptions();
    options.adapterGetter = &Get;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        adapter.memory = c.memory;
        adapter.supported = c.supported;
        options.msaa = c.configured;
        options.ReadAdapterId();
        EXPECT_EQ(options.adapterId, 0x1234'5678'9ABCull);
        EXPECT_EQ(options.GetMemoryTier(), c.tier);
        EXPECT_EQ(options.ListMsaaCounts(), static_cast<int32_t>(c.list.size()));
        // Only the first msaaCountCount entries are compared, since the container may be longer
        // than the list.
        EXPECT_EQ(std::vector<int32_t>(options.msaaCounts.begin(), options.msaaCounts.begin() + options.msaaCountCount),
                  c.list);
        // Checked before SelectMsaaIndex runs, so a count that is not in the list must have been
        // replaced by 1 already.
        EXPECT_EQ(options.msaa, c.msaa);
        EXPECT_EQ(options.SelectMsaaIndex(), c.index);
    }
}

// The observer is a plain function without a context argument, so the traces are collected in a
// global that the test clears first.
std::vector<std::string> g_adapterTraces;
void RecordAdapterTrace(const char* text) { g_adapterTraces.emplace_back(text); }

// The adapter report says how much memory the driver told, from where, and the tier it gives.
TEST_F(MsaaListTest, TheAdapterReportSaysWhereTheMemoryCameFrom) {
    GameOptions& options = GetGameOptions();
    options.adapterGetter = &Get;
    g_adapterTraces.clear();
    SetDebugTraceObserver(&RecordAdapterTrace);
    adapter.memory = 1024ull * 1024 * 1024;
    options.ReadAdapterId();
    EXPECT_EQ(options.GetMemoryTier(), 1);
    adapter.memory = std::nullopt;
    EXPECT_EQ(options.GetMemoryTier(), 2);  // unknown stays at the top tier
    // Taken off before the ASSERT below, which would leave the test on failure with the observer
    // still set.
    SetDebugTraceObserver(nullptr);
    ASSERT_EQ(g_adapterTraces.size(), 2u);
    EXPECT_EQ(g_adapterTraces[0], "GRAPHICS ADAPTER VENDOR 0x1234 DEVICE 0x56789abc MEMORY 1024 MiB FROM GL_NVX_gpu_memory_info TIER 1");
    EXPECT_EQ(g_adapterTraces[1], "GRAPHICS ADAPTER VENDOR 0x1234 DEVICE 0x56789abc MEMORY 0 MiB FROM none TIER 2");
}

// Having no adapter is tried in two ways: no getter set, and a getter that returns null. Either
// way the tier held before is returned and the list stays empty.
TEST_F(MsaaListTest, WithoutAnAdapterTheHeldValuesStay) {
    GameOptions& options = GetGameOptions();
    options.memoryTier = 1;
    options.msaa = 4;
    EXPECT_EQ(options.GetMemoryTier(), 1);
    EXPECT_EQ(options.ListMsaaCounts(), 0);
    EXPECT_EQ(options.msaa, 4);
    EXPECT_EQ(options.SelectMsaaIndex(), 0);  // an empty list knows only 1
    EXPECT_EQ(options.msaa, 1);

    // The program's own getter answers nothing while no graphics context exists.
    options.adapterGetter = &GetGraphicsAdapterInfo;
    EXPECT_EQ(GetGraphicsAdapterInfo(), nullptr);
    EXPECT_EQ(options.GetMemoryTier(), 1);
    EXPECT_EQ(options.ListMsaaCounts(), 0);
}

TEST(ProfileText, ReadsAndWritesTextHeldInMemoryAsTheFileFormsDo) {
    const std::string text = "\xEF\xBB\xBF; settings\n[Window]\nwindowW = \"1280\"\n[GRAPHICS]\nmsaa=2\n[window]\nwindowW=9\n";
    // The first matching section wins, so the result is 1280 and not the 9 from the second one.
    // Names match in any case, and the byte order mark and the quotes are not part of the result.
    EXPECT_EQ(FindProfileValue(text, "WINDOW", "WINDOWW"), std::optional<std::string>("1280"));
    EXPECT_EQ(FindProfileValue(text, "GRAPHICS", "syncType"), std::nullopt);
    EXPECT_EQ(FindProfileValue(text, "DISPLAY", "output"), std::nullopt);

    const auto replaced = SetProfileValue(text, "graphics", "MSAA", "4");
    ASSERT_TRUE(replaced);
    // The byte order mark is gone and the key takes the caller's spelling, while the other lines
    // keep their bytes.
    EXPECT_EQ(*replaced, "; settings\n[Window]\nwindowW = \"1280\"\n[GRAPHICS]\nMSAA=4\n[window]\nwindowW=9\n");
    const auto added = SetProfileValue(*replaced, "DISPLAY", "output", "");
    ASSERT_TRUE(added);
    // A new section is set off by a blank line, except when the text was empty, as the next check
    // shows.
    EXPECT_EQ(added->substr(replaced->size()), "\n[DISPLAY]\noutput=\n");
    EXPECT_EQ(SetProfileValue("", "A", "k", "v"), std::optional<std::string>("[A]\nk=v\n"));
    EXPECT_EQ(SetProfileValue(text, "A", "k", "two\nlines"), std::nullopt);
    EXPECT_EQ(SetProfileValue(text, "", "k", "v"), std::nullopt);

    // Two marks in front of a section: reader and writer both see the section, so the value written reads back.
    const std::string twoMarks = "\xEF\xBB\xBF\xEF\xBB\xBF[GRAPhICS]\n=0\n";
    // The line "=0" counts as a key with an empty name, so an empty key can be looked up.
    EXPECT_EQ(FindProfileValue(twoMarks, "graphics", ""), std::optional<std::string>("0"));
    const auto intoTwoMarks = SetProfileValue(twoMarks, "GRAPHICS", "MSAA", "4");
    ASSERT_TRUE(intoTwoMarks);
    EXPECT_EQ(*intoTwoMarks, "[GRAPhICS]\n=0\nMSAA=4\n");
    EXPECT_EQ(FindProfileValue(*intoTwoMarks, "graphics", "msaa"), std::optional<std::string>("4"));
}

}  // namespace
