// Writer of the stage archives "DATA\STAGE\STGNOX_<LL>.CPK": entry 0 "pack" indexes the entries of each stage id,
// then each stage's entries follow, numbered consecutively from the stage's base (app/files/stage_package.h describes
// the index).
#pragma once
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

inline constexpr const char* kStageArchiveFolder = "DATA/STAGE";
// The language codes that name the stage archives.
inline constexpr const char* kStageArchiveLanguages[] = {"JP", "EN", "HG", "TW", "HK"};

struct StageEntrySource {
    std::string name;  // at most 15 bytes; names that are requested hold at most 7
    std::vector<uint8_t> bytes;
    uint8_t loadMode = 2;  // 0 loaded when the stage is set up, 1 never, other values on request
};

struct StageSource {
    std::string id;  // at most 6 characters
    std::vector<StageEntrySource> entries;
};

// One record of a hand-made index.
struct StageIndexRecordSource {
    std::string name;
    int16_t entry = -1;
    uint8_t loadMode = 2;
};
struct StageIndexGroupSource {
    std::string id;
    std::vector<StageIndexRecordSource> records;
};

// The "pack" bytes of the groups (the group count is their number).
std::vector<uint8_t> WriteStageIndex(const std::vector<StageIndexGroupSource>& groups);
// The index groups of the stages, their entries numbered from 1 on in order.
std::vector<StageIndexGroupSource> StageIndexGroups(const std::vector<StageSource>& stages);
// The archive of the stages: "pack", then the stages' entries from entry 1 on.
ArchiveWriter BuildStageArchive(const std::vector<StageSource>& stages);
// "DATA/STAGE/STGNOX_<code>.CPK".
std::string StageArchivePath(const char* languageCode);

// The marker file of a stage folder that repeats another stage: its first line names that stage's folder.
inline constexpr const char* kStageRepeatMarker = "repeats";

// The demo's stages from content/demo/stages/<id>/: every .lua file an entry named by its stem (on request), every
// .prologue source (prologue_writer.h) the prologue data of an entry named by its stem (on request), every other
// file a data entry of its name (loaded at set-up); stages and files in name order. With a language code, the
// files of the stage's folder <id>/<code>/ (that language's own texts) replace the entries of their names or add to
// them. A folder holding the marker kStageRepeatMarker starts from the entries of the stage it names (read the same
// way, language folder included; that stage must not repeat another), which its own files then replace or add to.
// False, with a message, for a file or name that does not fit or a marker naming no stage.
bool ReadDemoStages(const std::string& demoSourceDir, std::vector<StageSource>& stages, std::string& error,
                    const char* languageCode = nullptr);
// The archive of every language code, each with its language's own entries.
bool WriteDemoStageArchives(const DemoOptions& options, std::string& error);

}  // namespace contentkit
