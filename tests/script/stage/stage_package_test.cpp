// Stage packages over stage archives written by the content kit: the index, automatic loads, entry and chunk
// requests, the queue's bound and the refusal of broken indexes.
#include "contentkit/archive_writer.h"
#include "contentkit/stage_archive_writer.h"
#include "app/addons/addon_manager.h"
#include "app/files/file_loader.h"
#include "app/flow/game_language.h"
#include "script/flow/story_bonus.h"
#include "app/files/stage_package.h"
#include "support/addon_fixture.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::PumpStagePackages;
using testsupport::StageOf;

// Compiles the source in a throwaway state without running it and gathers the binary chunk that
// lua_dump hands over piece by piece. The pieces can hold zero bytes, so they are appended by
// size.
std::string Bytecode(const char* source) {
    lua_State* state = luaL_newstate();
    std::string out;
    // The source has to compile: lua_dump writes the function this call leaves on top of the
    // stack.
    luaL_loadstring(state, source);
    lua_dump(state, [](lua_State*, const void* p, size_t size, void* ud) -> int {
        static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
        // Any other value than 0 would make lua_dump stop early.
        return 0;
    }, &out);
    lua_close(state);
    return out;
}

// Each test starts with no package held, st01 as the current stage and an open Lua state in which
// the loaded chunks leave their globals. The data folder is a member, so it exists before SetUp
// and outlives TearDown.
class StagePackageTest : public testing::Test {
protected:
    void SetUp() override {
        DestroyStagePackages();
        testsupport::SetCurrentStage("st01");
        state = luaL_newstate();
        luaL_openlibs(state);
    }
    void TearDown() override {
        // The packages go before the state: a chunk request keeps waiting for its read and then
        // runs in the state it was given, which must still be open.
        DestroyStagePackages();
        lua_close(state);
    }

    // A global that was never set is nil and reads as 0 here, so 0 means that no chunk set it. The
    // pop keeps the stack level, which the lua_gettop check relies on.
    double Global(const char* name) {
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    testsupport::DataFolder folder;
    lua_State* state = nullptr;
};

TEST_F(StagePackageTest, AutomaticEntriesEntriesAndChunks) {
    contentkit::StageSource stage = StageOf("st01", {{"stage", "X = 5"}, {"syntax", "x = = 1"},
                                                     {"bin", Bytecode("X = 99")}, {"runerr", "error('no')"}});
    // The last value is the load mode: 0 is read by the automatic load without a request of its
    // own, 1 stays unread even when asked for.
    stage.entries.push_back({"auto", {'a', 'b', 'c'}, 0});
    stage.entries.push_back({"never", {'n'}, 1});
    // "other" comes first so that st01 does not start at the lowest number: the index is entry 0,
    // other's chunk is 1 and st01 begins at 2. Its X = 1 would also show if the wrong stage's
    // chunk ran.
    const std::vector<contentkit::StageSource> stages = {StageOf("other", {{"stage", "X = 1"}}), stage};
    ASSERT_TRUE(testsupport::WriteStageArchive(folder.Path(), stages));

    // "_now_" means the current stage, which SetUp set to st01; the checks below ask for it by its
    // id.
    ASSERT_TRUE(RequestStageAutoLoads("_now_", true));
    EXPECT_EQ(GetStagePackageEntryState("st01", "stage"), kStageEntryLoading);  // the index is not ready yet
    EXPECT_FALSE(LoadStageChunk("st01", "stage", state));                      // waits behind the index
    ASSERT_TRUE(PumpStagePackages());
    // The index answers under the name "pack", and 0 is its state once it has been read and
    // accepted.
    EXPECT_EQ(GetStagePackageEntryState("st01", "pack"), 0);
    EXPECT_EQ(GetStagePackageEntryState("st01", "auto"), kStageEntryReady);
    EXPECT_EQ(GetStagePackageEntryState("st01", "never"), kStageEntryNone);
    EXPECT_EQ(GetStagePackageEntryState("st01", "stage"), kStageEntryReady);
    EXPECT_EQ(Global("X"), 5.0);
    EXPECT_EQ(GetStagePackageCache()[0]->base, 2);  // the second stage's entries follow the first's

    // Loaded entries are served from their slots at once, without a new read.
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(RequestStageEntry("st01", "auto", &data, &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "abc");
    lua_State* second = luaL_newstate();
    // True without a pump in between: the chunk's bytes are already held, so it runs at once in
    // this new state too.
    EXPECT_TRUE(LoadStageChunk("st01", "stage", second));
    lua_getglobal(second, "X");
    EXPECT_EQ(lua_tonumber(second, -1), 5.0);
    lua_close(second);

    // Never-loaded entries stay unloaded; names the stage lacks read 3.
    data = nullptr;
    // True means that there is nothing to wait for, not that bytes came. The pointer was set back
    // to null first because it still held the bytes of "auto".
    EXPECT_TRUE(RequestStageEntry("st01", "never", &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(GetStagePackageEntryState("st01", "never"), kStageEntryNone);
    EXPECT_TRUE(RequestStageEntry("st01", "nothing", &data, &size));
    EXPECT_EQ(GetStagePackageEntryState("st01", "nothing"), kStageEntryMissing);

    // Failing chunks: a precompiled chunk is refused like a syntax error.
    const struct {
        const char* name;
        int32_t status;
    } chunks[] = {{"syntax", kStageEntryLuaSyntax}, {"bin", kStageEntryLuaSyntax}, {"runerr", kStageEntryLuaRun}};
    for (const auto& c : chunks) {
        // The return value is left unread: the request may still be waiting, and the outcome shows
        // in the entry's state after the pump.
        LoadStageChunk("st01", c.name, state);
        ASSERT_TRUE(PumpStagePackages()) << c.name;
        EXPECT_EQ(GetStagePackageEntryState("st01", c.name), c.status) << c.name;
        // An error leaves its message on the Lua stack, so an empty stack shows that the loader
        // took it off again.
        EXPECT_EQ(lua_gettop(state), 0) << c.name;
    }
    // Had the precompiled chunk run, X would be 99.
    EXPECT_EQ(Global("X"), 5.0);
}

TEST_F(StagePackageTest, AThirtyThirdRequestIsDropped) {
    contentkit::StageSource stage{"st01", {}};
    for (int i = 0; i < 32; ++i) {
        const std::string name = "e" + std::to_string(i);
        // Mode 2 is read only on request. With mode 0 the automatic load could fetch e31 and hide
        // the dropped request.
        stage.entries.push_back({name, {static_cast<uint8_t>(i)}, 2});
    }
    ASSERT_TRUE(testsupport::WriteStageArchive(folder.Path(), {stage}));
    // The index read is the first request; 31 entry requests fill the queue and the 32nd is dropped.
    for (int i = 0; i < 32; ++i) {
        // Nothing is pumped inside this loop, so the queue cannot drain. The dropped request
        // returns false like the waiting ones; only the state after the pump tells them apart.
        EXPECT_FALSE(RequestStageEntry("st01", ("e" + std::to_string(i)).c_str(), nullptr, nullptr)) << i;
    }
    ASSERT_TRUE(PumpStagePackages(2000));
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(GetStagePackageEntryState("st01", ("e" + std::to_string(i)).c_str()), kStageEntryReady) << i;
    }
    // None and not missing: the index lists e31, but its bytes were never asked for again after
    // the drop.
    EXPECT_EQ(GetStagePackageEntryState("st01", "e31"), kStageEntryNone);
}

TEST_F(StagePackageTest, AStageMissingFromTheIndexReadsThreeForEveryName) {
    ASSERT_TRUE(testsupport::WriteStageArchive(folder.Path(), {StageOf("other", {{"stage", "X = 1"}}),
                                                               contentkit::StageSource{"empty", {}}}));
    EXPECT_FALSE(LoadStageChunk("st01", "stage", state));
    ASSERT_TRUE(PumpStagePackages());
    for (const char* name : {"pack", "stage", "preset", "anything"}) {
        EXPECT_EQ(GetStagePackageEntryState("st01", name), kStageEntryMissing) << name;
    }
    EXPECT_TRUE(LoadStageChunk("st01", "stage", state));  // ignored: nothing waits
    // Still unset; a 1 would mean that the chunk of "other" had run in place of st01's.
    EXPECT_EQ(Global("X"), 0.0);

    // A stage whose group has no records: ready, base 0, every name missing.
    EXPECT_TRUE(RequestStageAutoLoads("empty", true));
    ASSERT_TRUE(PumpStagePackages());
    // The index counts as read here, while st01 above got missing even for "pack": a group without
    // records is valid, an absent group is not.
    EXPECT_EQ(GetStagePackageEntryState("empty", "pack"), 0);
    EXPECT_EQ(GetStagePackageEntryState("empty", "stage"), kStageEntryMissing);
}

// Hand-made indexes: every broken one is refused with error 3, and none is read past its end.
std::vector<uint8_t> Index(const std::vector<contentkit::StageIndexGroupSource>& groups) {
    return contentkit::WriteStageIndex(groups);
}
// Overwrites the group count in the first four bytes and leaves the length alone, so the claim and
// the content can disagree.
void SetCount(std::vector<uint8_t>& index, int32_t count) { std::memcpy(index.data(), &count, 4); }

std::vector<std::vector<uint8_t>> BrokenIndexes() {
    const contentkit::StageIndexGroupSource good{"st01", {{"stage", 1, 2}, {"ai", 2, 2}}};
    // Its id is not st01, so a search for st01 has to go on past it, into the groups that are
    // claimed but not there.
    const contentkit::StageIndexGroupSource other{"aa", {{"stage", 3, 2}}};
    std::vector<std::vector<uint8_t>> cases;
    std::vector<uint8_t> headerCut = Index({good});
    headerCut.resize(20);  // the header is cut
    cases.push_back(headerCut);
    std::vector<uint8_t> groupsPastEnd = Index({other});
    SetCount(groupsPastEnd, 5);  // one group present, five claimed
    cases.push_back(groupsPastEnd);
    std::vector<uint8_t> recordsCut = Index({good});
    // The group still claims two records. It is refused as a whole, although "stage", the first
    // one, is complete.
    recordsCut.resize(recordsCut.size() - 100);  // the second record is cut
    cases.push_back(recordsCut);
    contentkit::StageIndexGroupSource many{"st01", {}};
    // One more than the 32 a group may hold. The numbers run from 1 to 33, so the last also lies
    // past base + 31 = 32.
    for (int i = 0; i < 33; ++i) many.records.push_back({"e" + std::to_string(i), static_cast<int16_t>(1 + i), 2});
    cases.push_back(Index({many}));  // 33 records
    std::vector<uint8_t> negative = Index({good});
    // Read as a signed byte, 0xFF is -1, which a check against the upper limit alone would let
    // through.
    negative[32 + 7] = 0xFF;  // -1 records
    cases.push_back(negative);
    // The base is 1, so 32 is the last number allowed and 33 is one too far.
    cases.push_back(Index({{"st01", {{"stage", 1, 2}, {"far", 33, 2}}}}));   // past base + 31
    // The first record sets the base to 5, and a later 2 would give a negative offset from it.
    cases.push_back(Index({{"st01", {{"stage", 5, 2}, {"low", 2, 2}}}}));    // below the base
    return cases;
}

// Each broken index is tried twice, by the reader directly and then as entry 0 of a real archive,
// where the refusal must reach the entry's state and the package's error code.
TEST_F(StagePackageTest, BrokenIndexesAreRefused) {
    const std::vector<std::vector<uint8_t>> cases = BrokenIndexes();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        StageGroup group;
        int32_t base = -1;
        EXPECT_FALSE(ReadStageGroup(cases[i], "st01", group, base)) << i;

        contentkit::ArchiveWriter archive;
        archive.AddWithIndex(0, "pack", cases[i]);
        // Entry 1 exists, so where an index gives "stage" that number, a missing state comes from
        // the refusal and not from an absent file.
        for (int32_t e = 1; e <= 3; ++e) archive.AddWithIndex(e, "e" + std::to_string(e), {'X'});
        std::string error;
        ASSERT_TRUE(archive.WriteFile(folder.Path() + "/" + contentkit::StageArchivePath(GetLanguageCode()), error));
        // Each round rewrites the archive under the same path, so the file layer restarts and the
        // held packages are dropped before the next request.
        testsupport::DataFolder::RestartFileLayer();
        DestroyStagePackages();
        EXPECT_FALSE(LoadStageChunk("st01", "stage", state));
        ASSERT_TRUE(PumpStagePackages()) << i;
        EXPECT_EQ(GetStagePackageEntryState("st01", "stage"), kStageEntryMissing) << i;
        EXPECT_EQ(GetStagePackageCache()[0]->errorCode, kStageEntryMissing) << i;
        DestroyStagePackages();
    }

    StageGroup group;
    int32_t base = -1;
    // An unusual but valid index. The record numbered -1 does not set the base, so it comes from
    // "stage" as 4, and "ai" at 35 sits exactly on the limit of 4 + 31.
    ASSERT_TRUE(ReadStageGroup(Index({{"aa", {}}, {"st01", {{"none", -1, 2}, {"stage", 4, 0}, {"ai", 35, 2}}}}),
                               "st01", group, base));
    EXPECT_EQ(base, 4);
    // The record numbered -1 still counts and keeps its place, which is why "ai" is at position 2.
    EXPECT_EQ(group.count, 3);
    EXPECT_STREQ(group.records[2].name, "ai");
    EXPECT_EQ(group.records[1].loadMode, 0);
}

// A bonus stage reads the same layout from its add-on content ("stage" record "<id>@<language code>").
TEST_F(StagePackageTest, BonusStagesComeFromTheAddOnContent) {
    std::string error;
    // This test writes no ordinary stage archive, so X = 30 can only come through the add-on
    // content.
    ASSERT_TRUE(contentkit::BuildStageArchive({StageOf("300", {{"stage", "X = 30"}})})
                    .WriteFile(folder.Path() + "/DATA/DLC/s300.cpk", error))
        << error;
    testsupport::WriteAddonIndex(folder.Dir(), GetLanguageCode(),
                                 {testsupport::AddonDescriptorBytes(
                                     {"Bonus", {{"stage", std::string("300@") + GetLanguageCode(), "DLC\\s300.cpk"}}})});
    testsupport::DataFolder::RestartFileLayer();
    // The add-ons are listed only after their files are written and the file layer has restarted,
    // and before the first request for stage 300.
    CreateAddonManager(kAddonFolderName);
    EnumerateAddons();

    EXPECT_FALSE(LoadStageChunk("300", "stage", state));
    ASSERT_TRUE(PumpStagePackages());
    EXPECT_EQ(GetStagePackageEntryState("300", "stage"), kStageEntryReady);
    EXPECT_EQ(Global("X"), 30.0);
    const StagePackageRecord* bonus = GetStagePackageCache()[0];
    EXPECT_EQ(bonus->addonSource, 1);
    // For an add-on stage this field holds a note with the stage's id, not the path of the
    // archive.
    EXPECT_STREQ(bonus->archivePath, "get from dnDlcManager lid=300");

    // A bonus stage that the add-on content does not hold: the index never comes.
    EXPECT_TRUE(LoadStageChunk("301", "stage", state));
    // Known without any pump, unlike a stage missing from an ordinary index, where the request
    // first waits for the index.
    EXPECT_EQ(GetStagePackageEntryState("301", "stage"), kStageEntryMissing);

    // The bonus package came from the add-on content, so it is dropped before the manager.
    // TearDown drops the packages once more, which has to work with none left.
    DestroyStagePackages();
    DestroyAddonManager();
}

// The content kit's stage sources: a stage folder with the marker "repeats" starts from the entries of the stage it
// names, that stage's language folder included, and its own files replace or add to them; a marker that names no
// stage of the folder, or a stage that repeats another itself, is refused with the marker's path.
TEST(StageSourceTest, ARepeatingStageTakesTheNamedStagesEntriesUnderItsOwnId) {
    testsupport::TempDir source;
    ASSERT_TRUE(source.WriteFile("stages/base/stage.lua", "A = 1"));
    ASSERT_TRUE(source.WriteFile("stages/base/dlgev.lua", "T = 'en'"));
    ASSERT_TRUE(source.WriteFile("stages/base/JP/dlgev.lua", "T = 'jp'"));
    // A file without the .lua ending, whose bytes are taken as they are; the Lua files lose the
    // ending in their entry names.
    ASSERT_TRUE(source.WriteFile("stages/base/im", "\x01"));
    // The blanks and the line break around the name are ignored, and the marker itself does not
    // become an entry.
    ASSERT_TRUE(source.WriteFile("stages/copy/repeats", " base \n"));
    ASSERT_TRUE(source.WriteFile("stages/copy/stage.lua", "A = 2"));
    // Lists a stage's entries as name and bytes in stored order, so the comparisons below also fix
    // the order by name. An unknown id gives an empty list.
    const auto entriesOf = [](const std::vector<contentkit::StageSource>& stages, const std::string& id) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const contentkit::StageSource& stage : stages) {
            if (stage.id != id) continue;
            for (const contentkit::StageEntrySource& e : stage.entries) {
                entries.emplace_back(e.name, std::string(e.bytes.begin(), e.bytes.end()));
            }
        }
        return entries;
    };
    using Entries = std::vector<std::pair<std::string, std::string>>;
    for (const char* language : {"EN", "JP"}) {
        SCOPED_TRACE(language);
        std::vector<contentkit::StageSource> stages;
        std::string error;
        ASSERT_TRUE(contentkit::ReadDemoStages(source.Path(), stages, error, language)) << error;
        ASSERT_EQ(stages.size(), 2u);
        const std::string dialogue = std::string("T = '") + (language[0] == 'J' ? "jp" : "en") + "'";
        EXPECT_EQ(entriesOf(stages, "base"), (Entries{{"dlgev", dialogue}, {"im", "\x01"}, {"stage", "A = 1"}}));
        // Only "stage" differs from the base: the copy's own file replaced it, while the dialogue
        // follows the language and "im" is carried over.
        EXPECT_EQ(entriesOf(stages, "copy"), (Entries{{"dlgev", dialogue}, {"im", "\x01"}, {"stage", "A = 2"}}));
    }

    struct Case {
        const char* folder;
        const char* marker;
        const char* message;
    };
    // The second marker would lead to an existing folder and is still refused, because it is a
    // path and not a stage name. The third is empty once its line break is trimmed.
    for (const Case& c : {Case{"stages/lost", "none", "no stage folder none"},
                          Case{"stages/lost", "../stages/base", "must name a stage"},
                          Case{"stages/lost", "\n", "must name a stage"},
                          Case{"stages/chain", "copy", "repeats another stage itself"}}) {
        SCOPED_TRACE(c.marker);
        testsupport::TempDir bad;
        for (const char* file : {"stages/base/stage.lua", "stages/copy/stage.lua"}) {
            ASSERT_TRUE(bad.WriteFile(file, "A = 1"));
        }
        // This marker is valid by itself, so the error must come from the one written next; it
        // also makes "copy" a repeating stage for the chain case.
        ASSERT_TRUE(bad.WriteFile("stages/copy/repeats", "base"));
        ASSERT_TRUE(bad.WriteFile(std::string(c.folder) + "/repeats", c.marker));
        std::vector<contentkit::StageSource> stages;
        std::string error;
        EXPECT_FALSE(contentkit::ReadDemoStages(bad.Path(), stages, error, "EN"));
        EXPECT_NE(error.find(std::string(c.folder) + "/repeats"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
