/*
 * Keeps the program's one set of display and input options and moves it between memory and a
 * profile file. OpenGameOptionsFile builds the path and sets fileAccess; while that is 0, reads
 * leave their targets unchanged and writes return false. Load takes the settings, replaces
 * unusable numbers with defaults, asks the graphics adapter for its identity, memory tier and
 * sample counts, and saves when no file exists yet. The adapter getter has to be set before Load,
 * or the adapter fields stay as they were.
 */
#include "app/settings/game_options.h"

#include "app/boot/debug_trace.h"

#include "app/settings/display_modes.h"
#include "app/settings/profile_file.h"
#include "platform/os/paths.h"
#include "platform/os/file_status.h"
#include "platform/os/log_sink.h"


#include <limits>

namespace {

constexpr std::u16string_view kSectionScreen = u"SCREEN";
constexpr std::u16string_view kSectionWindow = u"WINDOW";
constexpr std::u16string_view kSectionGraphics = u"GRAPHICS";
constexpr std::u16string_view kSectionDisplay = u"DISPLAY";

// A profile read hands back at most this many characters, the terminator included.
constexpr std::size_t kIniReadBuffer = 2048;

// Above these amounts of dedicated video memory the next tier begins.
constexpr uint64_t kTier0MaxMemory = 0x20000000;  // 512 MiB
// Both limits are inclusive: exactly 512 MiB is still tier 0, 1 GiB is tier 1, and one byte above
// 1.5 GiB is tier 2.
constexpr uint64_t kTier1MaxMemory = 0x60000000;  // 1.5 GiB

GameOptions g_gameOptions;
std::string g_gameOptionsFolder;

// Stream-extraction parse of a decimal integer; 0 when the text does not begin with a number.
int32_t ParseIniInteger(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        any = true;
        // Stops growing once past 2147483648, so a long run of digits cannot overflow int64_t, yet
        // the value stays large enough for the clamps below: "3000000000" ends as 2147483647, and
        // "-2147483648" is kept exactly.
        if (value <= int64_t{std::numeric_limits<int32_t>::max()} + 1) value = value * 10 + (text[i] - u'0');
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The key's text as a profile read returns it: the value, or the default when the key is missing, cut to fit the
// read buffer.
std::u16string ReadIniText(std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue) {
    const GameOptions& options = g_gameOptions;
    std::u16string text;
    if (auto value = ReadProfileValue(options.path, Utf16ToUtf8(section), Utf16ToUtf8(key))) {
        text = Utf8ToUtf16(*value);
    } else {
        text = defaultValue;
    }
    if (text.size() > kIniReadBuffer - 1) text.resize(kIniReadBuffer - 1);
    return text;
}

// True when the text is one decimal integer and nothing else (blanks around it allowed).
bool IsWholeIniInteger(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    // A lone sign or an empty text has no digits and is refused. "12px" fails at the end test
    // below, although ParseIniInteger would take it as 12.
    if (i == digits) return false;
    while (i < text.size() && blank(text[i])) ++i;
    return i == text.size();
}

// An integer setting of the file. A value that is not a whole number or lies outside min..max is told on standard
// error, naming the file, the section, the key and the value, and the default is used.
void ReadIniSetting(std::u16string_view section, std::u16string_view key, int32_t defaultValue, int32_t min,
                    int32_t max, int32_t& out) {
    if (g_gameOptions.fileAccess == 0) return;
    // A missing key comes back as the default's own text, which passes the checks below when the
    // default lies in range, so absence is not reported.
    const std::u16string text = ReadIniText(section, key, Utf8ToUtf16(std::to_string(defaultValue)));
    const bool whole = IsWholeIniInteger(text);
    const int32_t value = whole ? ParseIniInteger(text) : defaultValue;
    if (whole && value >= min && value <= max) {
        out = value;
        return;
    }
    out = defaultValue;
    const std::string setting =
        g_gameOptions.path + " [" + Utf16ToUtf8(section) + "] " + Utf16ToUtf8(key);
    std::string problem = "is not a whole number";
    if (whole) {
        // Without an upper limit a whole number can fail only by being below min, so the message
        // gives just that bound. For a range of 0 to 2, a value of 5 "is not one of 0 to 2".
        problem = max == std::numeric_limits<int32_t>::max() ? "is below " + std::to_string(min)
                                                             : "is not one of " + std::to_string(min) + " to " +
                                                                   std::to_string(max);
    }
    const std::string outcome = "the default " + std::to_string(defaultValue) + " is used";
    plat::os::LogSettingProblem(setting.c_str(), Utf16ToUtf8(text).c_str(), problem.c_str(), outcome.c_str());
}

// Passed as min and max to switch off one side of the range check; kNoLimit also picks the wording
// of the message above.
constexpr int32_t kAnyInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();

bool GameOptionsFileExists(const std::string& path) {
    return plat::os::PathExists(path.c_str());
}

}  // namespace

GameOptions& GetGameOptions() { return g_gameOptions; }

// Puts fileAccess, the path and the adapter getter back to their initial values too; the folder
// from SetGameOptionsFolder stays.
void ResetGameOptions() { g_gameOptions = GameOptions{}; }

void SetGameOptionsFolder(std::string folder) { g_gameOptionsFolder = std::move(folder); }

void OpenGameOptionsFile() {
    GameOptions& options = g_gameOptions;
    // Already open: the path stays as built, so a new folder counts only after
    // FlushGameOptionsFile.
    if (options.fileAccess != 0) return;
    const std::string folder = g_gameOptionsFolder.empty() ? plat::os::ExecutableDir() : g_gameOptionsFolder;
    options.path = folder + "/" + kGameOptionsFileName;
    options.fileAccess = 1;
}

// Writes nothing itself: it closes the gate that the read and write functions check.
void FlushGameOptionsFile() { g_gameOptions.fileAccess = 0; }

// More lenient than ReadIniSetting, with no range check and no report: "12px" gives 12 and "abc"
// gives 0. On false, out is left unchanged.
bool ReadIniInt(std::u16string_view section, std::u16string_view key, int32_t defaultValue, int32_t& out) {
    if (g_gameOptions.fileAccess == 0) return false;
    const std::u16string text = ReadIniText(section, key, Utf8ToUtf16(std::to_string(defaultValue)));
    if (text.empty()) return false;
    out = ParseIniInteger(text);
    return true;
}

bool ReadIniString(std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue,
                   std::u16string& out) {
    if (g_gameOptions.fileAccess == 0) return false;
    std::u16string text = ReadIniText(section, key, defaultValue);
    // An empty text counts as nothing read, so out keeps its earlier value.
    if (text.empty()) return false;
    out = std::move(text);
    return true;
}

bool WriteIniInt(std::u16string_view section, std::u16string_view key, int32_t value) {
    if (g_gameOptions.fileAccess == 0) return false;
    return WriteProfileValue(g_gameOptions.path, Utf16ToUtf8(section), Utf16ToUtf8(key), std::to_string(value));
}

bool WriteIniString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    if (g_gameOptions.fileAccess == 0) return false;
    return WriteProfileValue(g_gameOptions.path, Utf16ToUtf8(section), Utf16ToUtf8(key), Utf16ToUtf8(value));
}

// The order matters. msaa is read before ListMsaaCounts, which replaces it with a listed count;
// the adapter's identity comes before GetMemoryTier, which traces it, and the tier before the
// counts, which depend on it. output has to be read before FindMonitorIndex looks it up.
void GameOptions::Load() {
    ReadIniSetting(kSectionScreen, u"type", 1, 0, 2, displayType);
    displayTypeFellBack = false;
    ReadIniSetting(kSectionWindow, u"windowX", 0, kAnyInt, kNoLimit, windowX);
    ReadIniSetting(kSectionWindow, u"windowY", 0, kAnyInt, kNoLimit, windowY);
    // 0 means that no size was given: for a captioned window ApplyWindowPlacement then takes the
    // selected mode's size.
    ReadIniSetting(kSectionWindow, u"windowW", 0, 0, kNoLimit, windowWidth);
    ReadIniSetting(kSectionWindow, u"windowH", 0, 0, kNoLimit, windowHeight);
    ReadIniSetting(kSectionGraphics, u"syncType", 1, kAnyInt, kNoLimit, syncType);
    ReadIniSetting(kSectionGraphics, u"msaa", 1, kAnyInt, kNoLimit, msaa);
    ReadAdapterId();
    GetMemoryTier();
    ListMsaaCounts();
    ReadIniString(kSectionDisplay, u"output", u"", output);
    currentMonitor = FindMonitorIndex(output);
    ReadIniSetting(kSectionDisplay, u"displayW", 1920, 1, kNoLimit, displayWidth);
    ReadIniSetting(kSectionDisplay, u"displayH", 1080, 1, kNoLimit, displayHeight);
    ReadIniSetting(kSectionDisplay, u"mouseSens", 4, kAnyInt, kNoLimit, mouseSensitivity);
    // An existing file is not rewritten here, even when defaults replaced some of its values.
    if (fileAccess != 0 && GameOptionsFileExists(path)) return;
    Save();
}

bool GameOptions::Save() {
    // A fall-back from full screen is this run's, not the user's choice.
    bool ok = WriteIniInt(kSectionScreen, u"type", displayTypeFellBack && displayType == 1 ? 2 : displayType);
    // The write stands left of && so that it runs even after an earlier one failed; ok still ends
    // false.
    ok = WriteIniInt(kSectionWindow, u"windowX", windowX) && ok;
    ok = WriteIniInt(kSectionWindow, u"windowY", windowY) && ok;
    ok = WriteIniInt(kSectionWindow, u"windowW", windowWidth) && ok;
    ok = WriteIniInt(kSectionWindow, u"windowH", windowHeight) && ok;
    ok = WriteIniInt(kSectionGraphics, u"syncType", syncType) && ok;
    ok = WriteIniInt(kSectionGraphics, u"msaa", msaa) && ok;
    ok = WriteIniString(kSectionDisplay, u"output", output) && ok;
    ok = WriteIniInt(kSectionDisplay, u"displayW", displayWidth) && ok;
    ok = WriteIniInt(kSectionDisplay, u"displayH", displayHeight) && ok;
    ok = WriteIniInt(kSectionDisplay, u"mouseSens", mouseSensitivity) && ok;
    return ok;
}

void GameOptions::ReadAdapterId() {
    const GraphicsAdapterInfo* adapter = adapterGetter != nullptr ? adapterGetter() : nullptr;
    if (adapter == nullptr) return;
    adapterId = adapter->AdapterId();
}

// Stores and returns the tier; without an adapter the previous one stays. ReadAdapterId goes
// first, as the trace prints the stored adapterId, vendor in the upper 32 bits and device in the
// lower.
int32_t GameOptions::GetMemoryTier() {
    const GraphicsAdapterInfo* adapter = adapterGetter != nullptr ? adapterGetter() : nullptr;
    if (adapter == nullptr) return memoryTier;
    // A driver that does not tell its memory is taken at the top tier; the sample counts it supports still decide.
    const std::optional<uint64_t> memory = adapter->DedicatedVideoMemory();
    if (!memory) {
        memoryTier = 2;
    } else if (*memory <= kTier0MaxMemory) {
        memoryTier = 0;
    } else if (*memory <= kTier1MaxMemory) {
        memoryTier = 1;
    } else {
        memoryTier = 2;
    }
    // The adapter report: who the adapter is, what its memory is, who said so, and the tier that gives.
    DebugTraceF("GRAPHICS ADAPTER VENDOR 0x%04x DEVICE 0x%04x MEMORY %llu MiB FROM %s TIER %d",
                static_cast<unsigned>(adapterId >> 32), static_cast<unsigned>(adapterId & 0xFFFFFFFFu),
                static_cast<unsigned long long>(memory.value_or(0) >> 20), adapter->MemorySource(), memoryTier);
    return memoryTier;
}

// Count 1 is listed without asking; higher counts up to the tier's ceiling are asked in ascending
// order. With tier 1 and an adapter that supports 2 and 4, the list is 1, 2, 4, and a stored msaa
// of 8 becomes 1.
int32_t GameOptions::ListMsaaCounts() {
    const GraphicsAdapterInfo* adapter = adapterGetter != nullptr ? adapterGetter() : nullptr;
    if (adapter == nullptr) return msaaCountCount;
    msaaCounts.fill(0);
    msaaCounts[0] = 1;
    msaaCountCount = 1;
    const int32_t highest = memoryTier == 0 ? 2 : memoryTier == 1 ? 4 : 32;
    for (int32_t n = 2; n <= highest && msaaCountCount < kMaxMsaaCounts; ++n) {
        if (adapter->SupportsSampleCount(n)) msaaCounts[static_cast<std::size_t>(msaaCountCount++)] = n;
    }
    msaa = msaaCounts[static_cast<std::size_t>(SelectMsaaIndex())];
    return msaaCountCount;
}

// Returns the index of msaa in the list; an unlisted count falls to index 0, which ListMsaaCounts
// fills with 1. msaa itself is rewritten to match, so this is more than a lookup.
int32_t GameOptions::SelectMsaaIndex() {
    // Without a list (no adapter asked yet) the only count known to work is 1.
    if (msaaCountCount <= 0) {
        msaa = 1;
        return 0;
    }
    int32_t index = 0;
    for (int32_t i = 0; i < msaaCountCount && i < kMaxMsaaCounts; ++i) {
        if (msaaCounts[static_cast<std::size_t>(i)] == msaa) {
            index = i;
            break;
        }
    }
    msaa = msaaCounts[static_cast<std::size_t>(index)];
    return index;
}

// ApplyWindowPlacement sets the client size, which can differ from the stored window size.
int32_t GetClientWidth() { return g_gameOptions.clientWidth; }
int32_t GetClientHeight() { return g_gameOptions.clientHeight; }
