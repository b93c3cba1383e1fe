#include "battleanim/window/battle_quotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "battleanim/resources/battle_archives.h"
#include "battleanim/window/battle_screen_text.h"
#include "battleanim/playback/battle_sound.h"
#include "platform/os/random.h"

namespace {

struct Candidate {
    uint8_t firstCondition = 0;
    uint8_t conditionCount = 0;
    uint8_t weight = 1;
    uint8_t scripted = 0;
    uint16_t firstLine = 0;
    uint8_t lineCount = 1;
};
struct Condition {
    uint8_t kind, negate, subject, attributeClass, category, subcategory, bit;
};
struct Line {
    int16_t voice;
    int16_t speaker;
    uint8_t silent = 0;
};

// A quote record of version 4 built from its tables.
struct RecordBuilder {
    std::vector<std::array<uint8_t, 4>> groups;
    std::vector<Candidate> candidates;
    std::vector<Condition> conditions;
    std::vector<std::array<uint8_t, 4>> overrides;
    std::vector<Line> lines;

    static void U16(std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out{4, static_cast<uint8_t>(groups.size()), static_cast<uint8_t>(conditions.size()),
                                 static_cast<uint8_t>(overrides.size())};
        U16(out, static_cast<uint16_t>(candidates.size()));
        U16(out, lines.empty() ? 0 : 1);
        for (const auto& g : groups) out.insert(out.end(), g.begin(), g.end());
        for (const Candidate& c : candidates) {
            out.insert(out.end(), {c.firstCondition, c.conditionCount, c.weight, c.scripted});
            U16(out, c.firstLine);
            out.insert(out.end(), {c.lineCount, 0});
        }
        for (const Condition& c : conditions)
            out.insert(out.end(), {c.kind, c.negate, c.subject, c.attributeClass, c.category, c.subcategory, c.bit, 0});
        for (const auto& o : overrides) out.insert(out.end(), o.begin(), o.end());
        for (const Line& l : lines) {
            U16(out, static_cast<uint16_t>(l.voice));
            U16(out, static_cast<uint16_t>(l.speaker));
            out.insert(out.end(), {0, 0, l.silent, 0});
        }
        return out;
    }
};

std::array<uint8_t, 4> Group(int16_t first, uint8_t count, uint8_t flags = 0x1F) {
    return {static_cast<uint8_t>(first), static_cast<uint8_t>(static_cast<uint16_t>(first) >> 8), count, flags};
}

// The window's quote texts: text n is "Line <n>\nend".
std::vector<uint8_t> LineTexts() {
    std::vector<uint8_t> out;
    const auto u32 = [&out](uint32_t v) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
    };
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) texts.push_back("Line " + std::to_string(i) + "\\nend");
    u32(static_cast<uint32_t>(texts.size()));
    uint32_t at = 0;
    for (const std::string& t : texts) {
        u32(at);
        at += static_cast<uint32_t>(t.size() + 1);
    }
    for (const std::string& t : texts) {
        out.insert(out.end(), t.begin(), t.end());
        out.push_back(0);
    }
    return out;
}

constexpr std::array<QuoteSpeaker, 2> kSpeakers{{
    {7, "Ann", {255, 0, 0, 255}, 300, 1, 1},
    {8, "Bo", {0, 255, 0, 255}, 301, 0, 0},
}};

class QuoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearVoiceState();
        GetSoundManager().Reset();
        GetSoundManager().SetVoiceCount(10);
        GetPortraitList().count = 0;
        ClearQuoteDisplay(GetQuoteWindowState());
        SetQuoteOverride(0, 0, 0);
        SetStoryFlagTable({});
        input_.options[kOptSpeaker] = 1;
        context_.input = &input_;
        context_.speakers = kSpeakers;
        texts_ = LineTexts();
        table_ = ReadWindowTextTable(texts_);
        context_.quoteTexts = &table_;
    }
    void TearDown() override {
        GetSoundManager().Reset();
        GetSoundManager().SetVoiceCount(0);
        ClearVoiceState();
        SetStoryFlagTable({});
    }
    // Binds the record as the set of roles 0 and 1, set byte 0.
    void Use(const RecordBuilder& builder) {
        bytes_ = builder.Build();
        BindQuoteRecord(bytes_, set_);
        context_.sets[0][0] = &set_;
    }
    QuoteCandidateList& List(int role = 0) { return context_.lists[static_cast<size_t>(role)]; }
    bool Collect(int group, int role = 0, int extra = -1) {
        List(role) = QuoteCandidateList{};
        QuoteRequest request;
        request.role = role;
        request.extraGroup = extra;
        return CollectQuoteCandidates(context_, request, group);
    }

    BattlePlaybackInput input_;
    QuoteContext context_;
    std::vector<uint8_t> bytes_;
    QuoteSet set_;
    std::vector<uint8_t> texts_;
    WindowTextTable table_;
};

TEST_F(QuoteTest, WeightsOneThreeAndSixPickByTheRunningSum) {
    RecordBuilder b;
    b.groups = {Group(0, 3)};
    b.candidates = {{0, 0, 1}, {0, 0, 3}, {0, 0, 6}};
    b.lines = {{3, 7}};
    Use(b);
    EXPECT_FALSE(Collect(0));
    ASSERT_EQ(List().count, 3);
    EXPECT_EQ(List().weightSum, 10);
    struct Case {
        uint32_t x;
        int picked;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{9, 2}, Case{10, 0}, Case{14, 2}})
        EXPECT_EQ(PickCandidate(List(), c.x), c.picked) << c.x;

    // A weight sum of 0 picks nothing, and the display stays as it was.
    QuoteCandidateList zero = List();
    zero.weightSum = 0;
    EXPECT_EQ(PickCandidate(zero, 5), -1);
    EXPECT_EQ(PickCandidate(QuoteCandidateList{}, 0), -1);
    context_.displays[0].lineCount = 9;
    List() = zero;
    PickQuote(context_, 0, 0, -1);
    EXPECT_EQ(context_.displays[0].lineCount, 9);
}

TEST_F(QuoteTest, AMatchingScriptedCandidateReplacesWhatWasCollected) {
    RecordBuilder b;
    b.groups = {Group(0, 3)};
    b.candidates = {{0, 0, 2}, {0, 0, 2}, {1, 0, 5, 1}};
    b.overrides = {{{0, 0, 0, 0}}, {{0x5E, 0x01, 0, 9}}};  // entry 1: key 350, value 9
    Use(b);
    EXPECT_FALSE(Collect(0));
    EXPECT_EQ(List().count, 2);  // no override: the scripted candidate is passed over

    SetQuoteOverride(1, 350, 9);
    EXPECT_FALSE(Collect(0));
    ASSERT_EQ(List().count, 1);
    EXPECT_EQ(List().weightSum, 5);
    EXPECT_EQ(List().candidates[0], set_.candidates + 16);

    SetQuoteOverride(1, 350, 8);  // another value
    Collect(0);
    EXPECT_EQ(List().count, 2);
}

TEST_F(QuoteTest, OverrideKeysChooseTheirStoryFlagRow) {
    struct Case {
        int16_t key;
        uint16_t row;
    };
    for (const Case& c : {Case{250, 0}, Case{350, 150}, Case{42, 42}, Case{101, 0}, Case{300, 0}, Case{301, 101}}) {
        SetQuoteOverride(1, c.key, 0);
        EXPECT_EQ(GetQuoteOverride().row, c.row) << c.key;
    }
}

TEST_F(QuoteTest, StoryFlagConditionsPassWhenTheFlagDiffersFromNegate) {
    RecordBuilder b;
    b.groups = {Group(0, 2)};
    b.candidates = {{0, 1, 1}, {1, 1, 1}};
    b.conditions = {{2, 1, 0, 0, 0, 0, 3}, {2, 0, 0, 0, 0, 0, 3}};  // flag 3 clear (negate 1) / set (negate 0)
    Use(b);
    std::vector<uint8_t> rows(2 * kStoryFlagRowBytes, 0);
    SetStoryFlagTable(rows);
    SetQuoteOverride(0, 1, 0);  // row 1
    Collect(0);
    ASSERT_EQ(List().count, 1);
    EXPECT_EQ(List().candidates[0], set_.candidates);
    rows[kStoryFlagRowBytes] = 0x08;
    Collect(0);
    ASSERT_EQ(List().count, 1);
    EXPECT_EQ(List().candidates[0], set_.candidates + 8);
    // A row outside the table, or no table at all, reads as clear flags: the negated condition passes.
    SetQuoteOverride(0, 2, 0);
    Collect(0);
    ASSERT_EQ(List().count, 1);
    EXPECT_EQ(List().candidates[0], set_.candidates);
    SetStoryFlagTable({});
    SetQuoteOverride(0, 1, 0);
    Collect(0);
    ASSERT_EQ(List().count, 1);
    EXPECT_EQ(List().candidates[0], set_.candidates);
}

TEST_F(QuoteTest, AttributeConditionsTestTheSubjectsSets) {
    BattleUnitEntry leader;
    leader.pilotAttributes.category = 2;
    leader.pilotAttributes.bits = {0x1u, 0x2u, 0x4u};
    leader.attributes.bits = {0x10u, 0, 0};
    context_.roles[0].ownLeader = &leader;
    struct Case {
        Condition condition;
        bool pass;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 0, 0, 0}, true},   // general set, bit 0
        {{0, 0, 0, 0, 2, 0, 1}, true},   // category 2: the category set, bit 1
        {{0, 0, 0, 0, 3, 0, 1}, false},  // another category
        {{0, 0, 0, 0, 2, 5, 2}, false},  // the subcategory must match too
        {{0, 1, 0, 0, 0, 0, 5}, true},   // negated, bit clear
        {{0, 0, 3, 0, 0, 0, 0}, false},  // no opponent leader
        {{0, 1, 3, 0, 0, 0, 0}, true},   // ... unless negated
        {{1, 0, 0, 1, 0, 0, 4}, true},   // robot side: the robot's set
        {{0, 0, 0, 6, 0, 0, 0}, false},  // attribute table 1 entry absent
        {{0, 0, 0, 9, 0, 0, 0}, true},   // option 25 clear
        {{3, 0, 0, 0, 0, 0, 0}, false},  // an unknown kind fails
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        RecordBuilder b;
        b.groups = {Group(0, 1)};
        b.candidates = {{0, 1, 1}};
        b.conditions = {cases[i].condition};
        Use(b);
        EXPECT_EQ(!Collect(0), cases[i].pass) << "case " << i;
    }
}

TEST_F(QuoteTest, TheHundredAndTwentyFirstCandidateCountsAsOverflow) {
    RecordBuilder b;
    b.groups = {Group(0, 121)};
    b.candidates.assign(121, Candidate{});
    Use(b);
    Collect(0);
    EXPECT_EQ(List().count, 120);
    EXPECT_EQ(List().overflow, 1);
    EXPECT_EQ(List().weightSum, 120);
}

TEST_F(QuoteTest, MalformedQuoteDataIsCheckedAtEachUse) {
    // Group 0 names candidates 1 to 4 of 2 and the extra group 2 past the group table; group 1 a condition past the
    // condition table; group 2 a scripted candidate whose override entry is missing.
    RecordBuilder b;
    b.groups = {Group(1, 4, 2), Group(0, 1), Group(2, 1)};
    b.candidates = {{0, 2, 1}, {0, 0, 1, 0, 5, 1}, {3, 0, 1, 1}};
    b.conditions = {{0, 1, 0, 0, 0, 0, 0}};
    b.lines = {{1, 7}};
    Use(b);
    SetQuoteOverride(1, 0, 0);
    EXPECT_FALSE(Collect(0));
    EXPECT_EQ(List().count, 1);  // candidate 1 only
    EXPECT_TRUE(Collect(1));     // its conditions run past the table
    EXPECT_TRUE(Collect(2));     // no override entry 3
    EXPECT_TRUE(Collect(7));     // no group 7
    EXPECT_FALSE(Collect(0, 0, 40));  // an extra group past the table adds nothing

    // The picked candidate's line 5 lies past the line table: the quote has no line.
    Collect(0);
    PickQuote(context_, 0, 0, -1);
    EXPECT_EQ(context_.displays[0].lineCount, 0);

    // A truncated or foreign record is bound empty.
    std::vector<uint8_t> shortRecord = b.Build();
    shortRecord.resize(20);
    QuoteSet empty;
    BindQuoteRecord(shortRecord, empty);
    context_.sets[0][0] = &empty;
    EXPECT_TRUE(Collect(0));
}

TEST_F(QuoteTest, ASilentLineShowsItsSpeakerWithoutAVoice) {
    RecordBuilder b;
    b.groups = {Group(0, 1)};
    b.candidates = {{0, 0, 1, 0, 0, 2}};
    b.lines = {{3, 7, 1}, {4, 8}};
    Use(b);
    Collect(0);
    PickQuote(context_, 0, 0, -1);
    ASSERT_EQ(context_.displays[0].lineCount, 2);
    EXPECT_EQ(GetPortraitList().count, 2);
    StartQuote(context_, 0, 0, 1);
    const QuoteWindowState& window = GetQuoteWindowState();
    EXPECT_STREQ(window.speakerName, "Ann");
    EXPECT_STREQ(window.text.data(), "………");
    EXPECT_EQ(window.visible, 1);
    EXPECT_EQ(window.portraitIndex, 0);
    EXPECT_TRUE(AllVoicesIdle());
    EXPECT_EQ(GetSoundManager().CountPendingInRing(kSoundRingVoice), 0);

    // Line 1 plays voice 4 and shows text 4.
    StartQuote(context_, 0, 1, 1);
    EXPECT_STREQ(window.speakerName, "Bo");
    EXPECT_STREQ(window.text.data(), "Line 4\nend");
    EXPECT_FALSE(AllVoicesIdle());
    EXPECT_TRUE(IsVoiceActive(1));
    EXPECT_FALSE(IsVoiceActive(2));
}

TEST_F(QuoteTest, TheUnitsSpeakUnderTheirQuoteSetsWithTheirCrewsOrTheSetsPilotsNames) {
    // Units with quote sets 3 (crew "Ren", "Mia"), 5 (no crew: the set's pilot) and 3 again, and one without a set.
    SetQuoteSetSpeakerNames([](int32_t set) -> const char* { return set == 5 ? "Kai" : nullptr; });
    BattlePlaybackInput input{};
    input.unitCount = 4;
    input.units[0].quoteSet = 3;
    input.units[0].crewNames = {"Ren", "Mia"};
    input.units[0].crewCount = 2;
    input.units[1].quoteSet = 5;
    input.units[2].quoteSet = 3;
    input.units[2].crewNames[0] = "Other";
    input.units[2].crewCount = 1;
    std::array<QuoteSpeaker, kPlaybackUnits> table{};
    const int count = BuildQuoteSpeakers(input, table);
    SetQuoteSetSpeakerNames(nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(table[0].value, 3);
    EXPECT_STREQ(table[0].name, "Ren");
    EXPECT_EQ(table[1].value, 5);
    EXPECT_STREQ(table[1].name, "Kai");
    EXPECT_NE(table[0].portrait, table[1].portrait);  // each speaker keeps its own portrait-list entry

    // A line of set 5 shows Kai, one of set 3 Ren; a value no unit speaks shows no name.
    context_.speakers = std::span<const QuoteSpeaker>(table.data(), static_cast<std::size_t>(count));
    RecordBuilder b;
    b.groups = {Group(0, 1)};
    b.candidates = {{0, 0, 1, 0, 0, 3}};
    b.lines = {{4, 5}, {4, 3}, {4, 9}};
    Use(b);
    Collect(0);
    PickQuote(context_, 0, 0, -1);
    const QuoteWindowState& window = GetQuoteWindowState();
    const char* expected[] = {"Kai", "Ren", nullptr};
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        ClearVoiceState();
        ClearQuoteDisplay(GetQuoteWindowState());
        StartQuote(context_, 0, static_cast<uint8_t>(line), 1);
        if (expected[line] == nullptr) {
            EXPECT_EQ(window.speakerName, nullptr);
        } else {
            EXPECT_STREQ(window.speakerName, expected[line]);
        }
        EXPECT_STREQ(window.text.data(), "Line 4\nend");
    }
}

TEST_F(QuoteTest, LineByte0x80PlaysTheLinesOneAfterTheOtherAsEachVoiceEnds) {
    RecordBuilder b;
    b.groups = {Group(0, 1)};
    b.candidates = {{0, 0, 1, 0, 0, 3}};
    b.lines = {{3, 7}, {2, 8}, {5, 7}};
    Use(b);
    Collect(0);
    PickQuote(context_, 0, 0, -1);
    StartQuote(context_, 0, 0x80, 4);
    const QuoteDisplay& display = context_.displays[0];
    const VoicePlayer& player = GetVoicePlayers()[0];
    EXPECT_EQ(display.current, 0);
    EXPECT_EQ(player.state, kVoiceStarted);
    UpdateQuotes(context_, 4);
    EXPECT_EQ(player.state, kVoicePlaying);
    UpdateQuotes(context_, 4);
    EXPECT_EQ(player.state, kVoicePlaying);  // the voice is still with the sound manager
    std::vector<int> lines;
    for (int frame = 0; frame < 12; ++frame) {
        GetSoundManager().Reset();  // the voice has ended
        UpdateQuotes(context_, 4);
        if (player.state == kVoiceStarted) lines.push_back(display.current);
        UpdateQuotes(context_, 99);  // another key changes nothing
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 2}));
    EXPECT_EQ(player.state, kVoiceIdle);
    // Voice 2 leaves the text empty; line 2 shows text 5.
    EXPECT_STREQ(GetQuoteWindowState().text.data(), "Line 5\nend");
}

TEST_F(QuoteTest, TheDefaultLineServesASetWithoutQuotesOfItsOwn) {
    RecordBuilder b;
    b.groups = {Group(0, 1)};
    b.candidates = {{0, 0, 1}};
    Use(b);  // no line table: header byte 6 is 0
    PickQuote(context_, 0, 0, -1);
    EXPECT_EQ(context_.displays[0].lineCount, 1);
    EXPECT_EQ(context_.displays[0].lines[0].voice, 0);
    // The last of the four sets has no next set: no speaker.
    context_.sets[1][1] = &set_;
    PickQuote(context_, 3, 1, -1);
    EXPECT_EQ(context_.displays[3].speakers[0], -1);
}

TEST(BattleSoundRequestTest, PostsTheMarkedPartsInOrderAndWaitsForTheSoundManager) {
    SoundManager& manager = GetSoundManager();
    manager.Reset();
    BattleSoundRequest request;
    ResetSoundRequest(request);
    SetTargetSound(request, 0, 1);
    SetSoundValue(request, 0, 12, false);
    SetSoundValue(request, 0, 30, true);
    SetSoundValue(request, kSoundMarkValue, 2, false);
    SetTargetSound(request, 7, 0);
    PostSoundRequest(request);
    const SoundCommandRing& ring = manager.Ring(kSoundRingSe);
    std::vector<std::array<int32_t, 3>> posted;
    for (int i = ring.head; i != ring.tail; i = (i + 1) % kSoundRingSlots) {
        const SeBankPayload& p = ring.slots[i].payload.seBank;
        posted.push_back({p.group, p.bank, p.entry});
    }
    EXPECT_EQ(posted, (std::vector<std::array<int32_t, 3>>{
                          {1, 0, 0}, {1, 1, 7}, {1, 2, 1}, {1, 3, 112}, {1, 5, 130}, {1, 6, 202}}));
    // The step waits for the sound manager; this one was never started and runs nothing, so nothing is waited for.
    ASSERT_EQ(request.step, &WaitSoundIdle);
    ASSERT_FALSE(manager.IsInitialized());
    request.step(request);
    EXPECT_EQ(request.step, nullptr);
    manager.Reset();

    // Unchanged values post nothing again.
    SetSoundValue(request, 0, 12, false);
    PostSoundRequest(request);
    EXPECT_EQ(manager.Ring(kSoundRingSe).Count(), 0);
    manager.Reset();
}

}  // namespace
