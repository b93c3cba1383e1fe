// The name macros: what the table is filled with from the game state, and expansion into bounded buffers.
#include "dialogue/name_replace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/progress/game_progress.h"
#include "data/pilot_names.h"
#include "dialogue/text/message_text_utils.h"
#include "support/master_data_fixture.h"

namespace {

// Protagonist key 1 is pilot 0xC8D0001A, key 0 pilot 0xC8E0001A.
void LoadProtagonistPilots(const std::string& heroCall = "Hero") {
    // The master data loaded before is dropped first, because a test may call this twice to change
    // the names under a table that already exists.
    testsupport::ResetMasterData();
    contentkit::MasterDataSet set;
    const char* noText = contentkit::NameTextNumber(0xFFFFFFFFu);
    // Row 0 holds no texts and is indexed under pilot id 0, so the protagonists' rows start at 1.
    set.pilotNames.push_back(PilotNameRecord{{noText, noText, noText, noText}, 0, 0, {}, 0, {}, 0, 0, 0, {}});
    set.pilotNameIndex.push_back({0, 0});
    auto add = [&](uint32_t pilotId, const char* call, const char* last, const char* first) {
        PilotNameRecord record{};
        record.texts[0] = contentkit::NameTextNumber(set.strings.Add(call));
        record.texts[1] = contentkit::NameTextNumber(set.strings.Add(last));
        record.texts[2] = contentkit::NameTextNumber(set.strings.Add(first));
        record.texts[3] = noText;
        record.pilotId = static_cast<int32_t>(pilotId);
        // The index entry goes in before the record: the size at this point is the row the record
        // is about to take, 1 for the first call of add and 2 for the second.
        set.pilotNameIndex.push_back({record.pilotId, static_cast<int32_t>(set.pilotNames.size())});
        set.pilotNames.push_back(record);
    };
    add(0xC8D0001Au, heroCall.c_str(), "Kane", "Tomas");
    add(0xC8E0001Au, "Lady", "Vale", "Nina");
    testsupport::LoadChunkFileInMemory(set.StringsFile(), true);
    testsupport::LoadChunkFileInMemory(set.DataFile(), false);
    InitProtagonistRecords();
}

void StoreChosen(int key, const char* call, const char* last, const char* first, const char* platoon) {
    GameProgress& progress = GetGameProgress();
    progress.protagonistKey = static_cast<uint8_t>(key);
    ProtagonistNameRecord& record = progress.protagonists[key];
    // strncpy pads a short text with zeros but writes no terminator when the text is as long as
    // the field. The 80-byte call name used further down still leaves one zero byte in the 81-byte
    // name field.
    std::strncpy(record.name, call, sizeof record.name);
    std::strncpy(record.secondText, last, sizeof record.secondText);
    std::strncpy(record.thirdText, first, sizeof record.thirdText);
    std::strncpy(progress.affiliationName, platoon, sizeof progress.affiliationName);
}

class NameReplaceTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        // The table reads the game state when Get creates it, so a test stores its names before
        // its first Get. A change made after that needs Fill to show.
        CNameReplace::DestroyInstance();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        testsupport::ResetMasterData();
        InitProtagonistRecords();
    }
    static std::string Expand(const char* text, std::size_t size = 1024) {
        // The buffer starts without a zero byte. If Apply left the terminator out, strlen would
        // count the leftover x bytes as well and differ from the returned length.
        std::string out(size, 'x');
        const int32_t length = CNameReplace::Get()->Apply(out.data(), size, text);
        EXPECT_GE(length, 0);
        EXPECT_EQ(std::strlen(out.c_str()), static_cast<std::size_t>(length)) << "terminated at the length";
        return out.c_str();
    }
};

TEST_F(NameReplaceTest, TheTableIsFilledFromTheChosenProtagonistAndBothRecords) {
    LoadProtagonistPilots();
    StoreChosen(1, "Ace", "Stone", "Rin", "Blue Lance");
    CNameReplace* table = CNameReplace::Get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CNameReplace::Instance(), table);
    const char* const keys[] = {"$n", "$f", "$l", "$c", "$u", "$F", "$r", "$A",
                                "$B", "$C", "$D", "$G", "$H", "$I", "$J"};
    for (int i = 0; i < CNameReplace::kEntryCount; ++i) EXPECT_EQ(table->Key(i), keys[i]) << i;
    // StoreChosen takes the last name before the first, while the table has $f before $l, so entry
    // 1 is "Rin" and entry 2 is "Stone".
    EXPECT_EQ(table->Value(0), "Ace");
    EXPECT_EQ(table->Value(1), "Rin");
    EXPECT_EQ(table->Value(2), "Stone");
    EXPECT_EQ(table->Value(3), "Blue Lance");
    EXPECT_EQ(table->Value(4), CNameReplace::kFixedUText);
    // Protagonist 1 (pilot 0xC8D0001A) then protagonist 0, each full, last, first, call.
    EXPECT_EQ(table->Value(8), "Kane");
    EXPECT_EQ(table->Value(9), "Tomas");
    EXPECT_EQ(table->Value(10), "Hero");
    EXPECT_EQ(table->Value(12), "Vale");
    EXPECT_EQ(table->Value(13), "Nina");
    EXPECT_EQ(table->Value(14), "Lady");
    // Entries 5, 7 and 11 are the full names under $F, $A and $G. Just the presence of both parts
    // is checked, not their order or what separates them.
    for (int entry : {5, 7, 11}) {
        const std::string full(table->Value(entry));
        const char* last = entry == 5 ? "Stone" : entry == 7 ? "Kane" : "Vale";
        const char* first = entry == 5 ? "Rin" : entry == 7 ? "Tomas" : "Nina";
        EXPECT_NE(full.find(last), std::string::npos) << entry << " " << full;
        EXPECT_NE(full.find(first), std::string::npos) << entry << " " << full;
    }
    EXPECT_FALSE(table->Value(6).empty()) << "the robot's name or the default";
    EXPECT_STREQ(GetProtagonistName(1, 9), "") << "an unknown kind";
}

TEST_F(NameReplaceTest, ValuesOf193BytesOrMoreKeepThePreviousOne) {
    // "$D" is protagonist 1's call name from the master data, whose texts have no field width.
    LoadProtagonistPilots(std::string(192, 'h'));
    CNameReplace* table = CNameReplace::Get();
    EXPECT_EQ(table->Value(10), std::string(192, 'h'));
    // The table stays alive across the second load so that it has an old value to keep. Fill
    // neither cuts nor empties an entry whose new text is too long, and it goes on to the entries
    // after it.
    LoadProtagonistPilots(std::string(193, 'k'));
    table->Fill();
    EXPECT_EQ(table->Value(10), std::string(192, 'h')) << "193 bytes are not stored";
    EXPECT_EQ(table->Value(14), "Lady") << "the other entries are refilled";
    EXPECT_EQ(Expand("$D"), std::string(192, 'h'));
}

TEST_F(NameReplaceTest, StoredFieldsAreReadWithinTheirBytes) {
    // Save data need not end a field with a zero byte.
    GameProgress& progress = GetGameProgress();
    // The zeroed progress has protagonist key 0, so record 0 is the chosen one that $n reads.
    std::memset(progress.protagonists[0].name, 'c', sizeof progress.protagonists[0].name);
    std::memset(progress.affiliationName, 'p', sizeof progress.affiliationName);
    CNameReplace* table = CNameReplace::Get();
    EXPECT_EQ(table->Value(0), std::string(81, 'c'));
    EXPECT_EQ(table->Value(3), std::string(33, 'p'));
    EXPECT_EQ(Expand("[$n]"), "[" + std::string(81, 'c') + "]");
}

TEST_F(NameReplaceTest, ExpansionMatchesTwoByteKeysOnly) {
    StoreChosen(0, "Ace", "Stone", "Rin", "Blue");
    struct Case {
        const char* text;
        const char* expanded;
    };
    // In "$$n" the first two bytes form no key, so one "$" is copied and matching resumes at the
    // second, where "$n" is found.
    const Case cases[] = {
        {"$n$x", "Ace$x"},                  // "$x" is no key: kept as written
        {"pay $", "pay $"},                 // a "$" at the end
        {"$l・$f", "Stone・Rin"},           // multi-byte characters copied whole
        {"$$n", "$Ace"},
        {"$c隊", "Blue隊"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
    EXPECT_EQ(CNameReplace::Get()->Apply(nullptr, 8, "x"), -1);
    char buffer[4];
    EXPECT_EQ(CNameReplace::Get()->Apply(buffer, 4, nullptr), -1);
    EXPECT_FALSE(CNameReplace::Get()->Replace(buffer, 0, "x"));
}

TEST_F(NameReplaceTest, ExpansionStopsAtTheLastWholeCharacterThatFits) {
    // A call name of 80 bytes made of three-byte characters and two ASCII letters.
    std::string call;
    // 26 characters of three bytes make 78, and the two letters bring the name to 80 bytes.
    for (int i = 0; i < 26; ++i) call += "あ";
    call += "ab";
    StoreChosen(0, call.c_str(), "", "", "");
    struct Case {
        const char* text;
        std::size_t size;
        std::string expanded;
    };
    // The size includes the terminator. Size 8 leaves seven bytes: two characters take six and a
    // third would need nine. Size 5 leaves four, filled by "x" and one character.
    const Case cases[] = {
        {"$n", 1, ""},
        {"$n", 3, ""},               // one three-byte character needs four bytes with the zero
        {"$n", 4, "あ"},
        {"$n", 8, "ああ"},
        {"x$n", 5, "xあ"},
        {"$n", 81, call},
        {"$n!", 81, call},           // the "!" no longer fits
        {"ああ", 6, "あ"},            // plain text is bounded the same way
    };
    // Cutting the text is not a failure: Expand requires a length of at least 0 here, whereas null
    // arguments give -1.
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text, c.size), c.expanded) << c.text << " " << c.size;
}

}  // namespace
