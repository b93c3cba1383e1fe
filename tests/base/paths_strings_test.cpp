/*
 * Exercises the path builders, bounded formatting, text conversion, case rules and file-size
 * lookup. The two path tests set DUN_DATA_DIR first and then call GetExeDirectory, because the
 * builders start from the directory which that call looks up. The formatting and conversion tests
 * pair input that fits with input that does not, so that the return value is pinned down in both
 * cases.
 */
#include "base/exe_paths.h"
#include "base/fatal_error.h"
#include "base/strings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExePaths, UnknownUntilLookedUpThenBuildsBackslashPaths) {
    testsupport::ScopedEnv data("DUN_DATA_DIR", "/games/dun");
    GetExeDirectory();
    EXPECT_EQ(IsExeDirectoryKnown(), 1);
    EXPECT_STREQ(GetExeDirectoryA(), "/games/dun");
    EXPECT_EQ(std::u16string(GetExeDirectoryW()), u"/games/dun");

    char path[kMaxPath];
    // The narrow builder turns the slashes of the directory into backslashes as well; the wide one
    // below keeps them and only joins the name with a backslash.
    BuildDataPath("DATA/SOUND/se.cpk", path);
    EXPECT_STREQ(path, "\\games\\dun\\DATA\\SOUND\\se.cpk");

    WideChar wide[64];
    EXPECT_TRUE(BuildDataPathW(u"DUNMUSIC", wide));
    EXPECT_EQ(std::u16string(wide), u"/games/dun\\DUNMUSIC");
    WideChar tiny[8];
    // The directory alone is 10 units long, so 8 cannot hold it; failure leaves an empty string,
    // not a cut path.
    EXPECT_FALSE(BuildDataPathW(u"DUNMUSIC", tiny));
    EXPECT_EQ(tiny[0], 0);
}

TEST(ExePathsDeathTest, TruncatedDataPathIsTheFatalLoadError) {
    testsupport::ScopedEnv data("DUN_DATA_DIR", "/games/dun");
    GetExeDirectory();
    const std::string longName(300, 'a');
    char path[kMaxPath];
    EXPECT_EXIT(BuildDataPath(longName.c_str(), path), testing::ExitedWithCode(1),
                "ERROR: Error loading files! Please reinstall the game!");
}

TEST(Strings, FormatStringIsBoundedAndReportsTruncation) {
    char buffer[8];
    EXPECT_EQ(FormatString(buffer, "%d-%s", 12, "ab"), 5);
    EXPECT_STREQ(buffer, "12-ab");
    // Eight characters need nine bytes with the terminator: the result is -1, and the first seven
    // stay, terminated.
    EXPECT_EQ(FormatString(buffer, "%s", "12345678"), -1);
    EXPECT_STREQ(buffer, "1234567");

    WideChar wide[8];
    // The narrow argument is read as UTF-8 and the result counts UTF-16 units: two bytes become
    // one unit, and the digit makes 2.
    EXPECT_EQ(FormatWide(wide, "%s%d", "\xC3\xB1", 7), 2);
    EXPECT_EQ(std::u16string(wide), u"\u00F17");
    EXPECT_EQ(FormatWide(wide, "%s", "too long text"), -1);
    EXPECT_EQ(std::u16string(wide), u"too lon");
}

TEST(Strings, CapitaliseKeyName) {
    struct Case {
        std::u16string in;
        int length;
        std::u16string out;
    };
    const Case cases[] = {
        {u"\u00F1abc", 4, u"\u00D1abc"},         // ñ -> Ñ
        {u"\u00D1ABC", 4, u"\u00D1abc"},         // Ñ stays, the rest lower-case
        {u"\u00FCBER", 4, u"\u00DCber"},         // ü -> Ü
        {u"x\u00C4\u00C7\u00D9\u00DC", 5, u"X\u00E4\u00E7\u00F9\u00FC"},
        {u"ENTER", 0, u"ENTER"},                 // length 0: unchanged
        {u"page up", 4, u"Page up"},             // only the first `length` characters
    };
    for (const Case& c : cases) {
        std::u16string text = c.in;
        CapitaliseKeyName(text.data(), c.length);
        EXPECT_EQ(text, c.out) << Utf16ToUtf8(c.in);
    }
}

TEST(Strings, Utf8AndUtf16ConvertBothWays) {
    const std::u16string wide = u"A\u00E9\u65E5\U0001F600";
    const std::string utf8 = "A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf16ToUtf8(wide), utf8);
    EXPECT_EQ(Utf8ToUtf16(utf8), wide);
    EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");      // cut sequence
    EXPECT_EQ(Utf8ToUtf16("\xFF" "b"), u"\uFFFDb");   // invalid lead
    // The lone high surrogate becomes U+FFFD (EF BF BD), and the x after it survives.
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");

    char out[16] = "unchanged";
    EXPECT_TRUE(WideToUtf8(out, u""));
    EXPECT_STREQ(out, "unchanged");
    EXPECT_TRUE(WideToUtf8(out, u"\u65E5\u672C"));
    EXPECT_STREQ(out, "\xE6\x97\xA5\xE6\x9C\xAC");
    // Each character takes three bytes, so the two need 7 with the terminator.
    char small[4];
    EXPECT_FALSE(WideToUtf8(small, u"\u65E5\u672C"));
}

// The pairs '[' and '{', '@' and '`' differ by 0x20 just as letter cases do, so folding by that
// bit without a range check would wrongly match them.
TEST(Strings, EqualNoCaseAsciiFoldsOnlyAsciiLetters) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"MasterData.CPK", "masterdata.cpk", true},
        {"cpk", "cpk", true},
        {"", "", true},
        {"cpk", "cpk ", false},           // lengths differ
        {"cpk", "cpl", false},
        {"[", "{", false},                // '[' is 'Z' + 1: not a letter
        {"@", "`", false},                // 'A' - 1 and 'a' - 1
        {"Ã©", "Ã", false},  // e-acute and E-acute in UTF-8: bytes beyond ASCII match exactly
    };
    for (const auto& c : cases) EXPECT_EQ(EqualNoCaseAscii(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Strings, FileSizeByNameResolvesTheSystemsSpelling) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("Music/Track.ogg", std::string(1234, 'x')));
    const std::string written = dir.Path() + "\\MUSIC\\track.OGG";
    EXPECT_EQ(GetFileSizeByName(written.c_str()), 1234u);
    EXPECT_EQ(GetFileSizeByName((dir.Path() + "/none.bin").c_str()), 0u);
    EXPECT_EQ(GetFileSizeByName(dir.Path().c_str()), 0u);  // a folder is not a file
    PlatformInfo info;
    // A non-zero start shows that the 0 read below comes from the clearing.
    info.contentVariant = 9;
    ClearPlatformInfo(info);
    EXPECT_EQ(GetContentVariantFlag(info), 0);
}

}  // namespace
