// Stage archives for tests: the current language's "DATA/STAGE/STGNOX_<code>.CPK" written with the content kit into a
// data folder, and the frame loop's part in loading stage packages (one file-layer pump, one advance) run by hand.
#pragma once
#include "contentkit/stage_archive_writer.h"
#include "support/data_folder.h"

#include <string>
#include <vector>

struct lua_State;

namespace testsupport {

// Writes the archive of the stages for the current language under the folder; false (with a test failure) when it
// cannot be written. A fresh file layer reads it.
bool WriteStageArchive(const std::string& dataFolder, const std::vector<contentkit::StageSource>& stages);
// One stage of Lua chunks and data entries: {name, text} each, requested entries.
contentkit::StageSource StageOf(const std::string& id, const std::vector<std::pair<std::string, std::string>>& entries);
// Writes the archive of stages that each hold a "stage" chunk whose ten check functions start no event.
bool WriteStageScripts(const std::string& dataFolder, const std::vector<std::string>& ids);
// A data folder holding such stages; the event manager and the stage packages go before the folder's file layer.
class StageScriptsFolder {
public:
    explicit StageScriptsFolder(const std::vector<std::string>& ids);
    ~StageScriptsFolder();
    StageScriptsFolder(const StageScriptsFolder&) = delete;
    StageScriptsFolder& operator=(const StageScriptsFolder&) = delete;
    const std::string& Path() const { return folder_.Path(); }

private:
    DataFolder folder_;
};
// The demo set's Lua pack and stage archive (content/demo) written into the folder, the pack preloaded and no stage
// package open; false (with a test failure) when they cannot be written.
bool WriteDemoStageScripts(const std::string& dataFolder);
// Runs the common chunks (stage require, common event) into the state, then requests the stage and loads its "preset"
// and "stage" chunks into it as a stage's set-up does; false (with a test failure) when something fails.
bool LoadStageIntoState(lua_State* state, const char* stageId);
// The content's Lua utility chunk (content/demo/lua_pool/Rask1_Utility.lua), which the Lua set-up of scenes reads,
// written into the folder; false (with a test failure) when it cannot be.
bool WriteSceneLuaUtility(const DataFolder& folder);
// Pumps the file layer and advances every stage package until none is busy; false after `frames`.
bool PumpStagePackages(int frames = 2000);
// Makes `id` the current scenario ("_now_").
void SetCurrentStage(const char* id);
// What running a stage package's scenes leaves behind, released: the message commands' state, the scenario executor,
// the message layer, the broadcaster, the scenes' Lua set-up and the stage packages.
void ReleaseSceneWorld();

}  // namespace testsupport
