/*
 * Turns the demo's stage folders into one archive per language. Reading gathers each stage's
 * entries in layers, where a later layer replaces entries of the same name: the repeated stage if
 * a marker names one, then the stage's own files, with the language folder after each. Building
 * then numbers the entries across all stages and puts an index of them at entry 0. The index and
 * the archive are numbered by separate walks over the same stage list, so both must keep the same
 * order.
 */
#include "contentkit/stage_archive_writer.h"

#include "contentkit/prologue_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace contentkit {

namespace {

// The header holds the group count in its first four bytes and zeros after it. A group is 8 bytes
// of head followed by its records, so one with two records takes 8 + 2 * 152 = 312 bytes.
constexpr std::size_t kIndexHeaderSize = 32;
constexpr std::size_t kIndexRecordSize = 152;

void PutFixedText(std::vector<uint8_t>& out, std::size_t at, const std::string& text, std::size_t field) {
    // Longer text is cut to leave the field's last byte alone. The caller has zeroed the buffer,
    // so that byte ends the text: a field of 7 holds 6 characters.
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), field - 1));
}

}  // namespace

std::vector<uint8_t> WriteStageIndex(const std::vector<StageIndexGroupSource>& groups) {
    std::vector<uint8_t> out(kIndexHeaderSize, 0);
    const uint32_t count = static_cast<uint32_t>(groups.size());
    std::memcpy(out.data(), &count, 4);
    for (const StageIndexGroupSource& group : groups) {
        // Positions are kept as offsets, not pointers, because the resize can move the buffer. It
        // also zeroes the new bytes, which the text fields and the gaps rely on.
        const std::size_t head = out.size();
        out.resize(head + 8 + group.records.size() * kIndexRecordSize, 0);
        PutFixedText(out, head, group.id, 7);
        // The count has a single byte, so a group can describe at most 255 records.
        out[head + 7] = static_cast<uint8_t>(group.records.size());
        for (std::size_t r = 0; r < group.records.size(); ++r) {
            const std::size_t at = head + 8 + r * kIndexRecordSize;
            const StageIndexRecordSource& record = group.records[r];
            PutFixedText(out, at, record.name, 16);
            // Low byte first: entry 300 is stored as 2C 01. Going through uint16_t keeps the shift
            // free of sign bits.
            out[at + 16] = static_cast<uint8_t>(static_cast<uint16_t>(record.entry) & 0xFF);
            out[at + 17] = static_cast<uint8_t>(static_cast<uint16_t>(record.entry) >> 8);
            out[at + 18] = record.loadMode;
            // The same "stage/name" text that BuildStageArchive gives the entry. Its 128 bytes
            // from offset 24 end exactly at the record's 152.
            PutFixedText(out, at + 24, group.id + "/" + record.name, 128);
        }
    }
    return out;
}

std::vector<StageIndexGroupSource> StageIndexGroups(const std::vector<StageSource>& stages) {
    std::vector<StageIndexGroupSource> groups;
    // Entry 0 is the index itself, so numbering starts at 1 and runs on across stages: after a
    // stage of three entries the next one begins at 4.
    int16_t next = 1;
    for (const StageSource& stage : stages) {
        StageIndexGroupSource group{stage.id, {}};
        for (const StageEntrySource& entry : stage.entries) group.records.push_back({entry.name, next++, entry.loadMode});
        groups.push_back(std::move(group));
    }
    return groups;
}

ArchiveWriter BuildStageArchive(const std::vector<StageSource>& stages) {
    ArchiveWriter archive;
    archive.AddWithIndex(0, "pack", WriteStageIndex(StageIndexGroups(stages)));
    // Must start and advance as `next` does in StageIndexGroups, or the index would point at the
    // wrong entries.
    int32_t index = 1;
    for (const StageSource& stage : stages) {
        for (const StageEntrySource& entry : stage.entries) archive.AddWithIndex(index++, stage.id + "/" + entry.name, entry.bytes);
    }
    return archive;
}

std::string StageArchivePath(const char* languageCode) {
    return std::string(kStageArchiveFolder) + "/STGNOX_" + languageCode + ".CPK";
}

namespace {

// The sub-folders (or the regular files) of a folder, in name order.
bool ListFolder(const std::filesystem::path& folder, bool directories, std::vector<std::filesystem::path>& out,
                std::string& error) {
    std::error_code code;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, code)) {
        if (directories ? entry.is_directory() : entry.is_regular_file()) out.push_back(entry.path());
    }
    // When the folder cannot be opened the iterator is already at its end, so the loop adds
    // nothing and the error is reported here.
    if (code) {
        error = "cannot read the folder " + folder.string() + ": " + code.message();
        return false;
    }
    // Directory iteration has no fixed order. Entry numbers follow from this list, so sorting
    // keeps them the same from one run or machine to the next.
    std::sort(out.begin(), out.end());
    return true;
}

// The stage's entries from the files of one folder, in name order: a .lua file an entry named by its stem (on
// request), a .prologue source the prologue data of an entry named by its stem (on request), any other file a data
// entry of its name (loaded at set-up). An entry of a name the stage holds already is replaced.
bool ReadStageFolder(const std::filesystem::path& folder, StageSource& stage, std::string& error) {
    std::vector<std::filesystem::path> files;
    if (!ListFolder(folder, false, files, error)) return false;
    for (const std::filesystem::path& file : files) {
        // The marker directs the reading of the stage and is not content, so it gets no entry.
        if (file.filename() == kStageRepeatMarker) continue;
        const bool lua = file.extension() == ".lua";
        const bool prologue = file.extension() == ".prologue";
        const bool requested = lua || prologue;
        // For example, intro.lua becomes entry "intro" with load mode 2, while map.bin keeps its
        // full name with load mode 0.
        StageEntrySource entry{requested ? file.stem().string() : file.filename().string(), {},
                               requested ? uint8_t{2} : uint8_t{0}};
        // The limit of 15 is what the index's 16-byte name field can hold with its ending zero; a
        // longer name would be cut there. Names loaded on request have the tighter limit of 7.
        if (entry.name.size() > (requested ? 7u : 15u)) {
            error = "entry name too long: " + file.string();
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (prologue) {
            PrologueSource source;
            const std::string text(entry.bytes.begin(), entry.bytes.end());
            if (!ParsePrologueSource(text, source, error)) {
                // The parser's message does not get the path from here, so it is put in front.
                error = file.string() + ": " + error;
                return false;
            }
            // The archive gets the converted data in place of the source text; a .lua file is
            // stored as it was read.
            entry.bytes = WritePrologue(source);
        }
        // A replacement takes over the old entry's position, so it does not shift the numbers of
        // others. Names are compared without the extension for .lua and .prologue: if a folder has
        // both for one stem, the .prologue sorts later and wins.
        const auto same = std::find_if(stage.entries.begin(), stage.entries.end(),
                                       [&entry](const StageEntrySource& held) { return held.name == entry.name; });
        if (same != stage.entries.end()) {
            *same = std::move(entry);
        } else {
            stage.entries.push_back(std::move(entry));
        }
    }
    return true;
}

// A stage folder's files, then (with a language code) those of its language folder <code>/ when it has one.
bool ReadStageFolderWithLanguage(const std::filesystem::path& folder, StageSource& stage, std::string& error,
                                 const char* languageCode) {
    std::error_code code;
    if (!ReadStageFolder(folder, stage, error)) return false;
    // The null test comes first because the code is used to form a path. A missing language folder
    // is no error: is_directory gives false and the stage keeps its common files.
    return languageCode == nullptr || !std::filesystem::is_directory(folder / languageCode, code) ||
           ReadStageFolder(folder / languageCode, stage, error);
}

// The stage a folder's marker names (empty without a marker): its first line, blanks around it dropped.
bool RepeatedStageOf(const std::filesystem::path& folder, std::string& repeated, std::string& error) {
    repeated.clear();
    const std::filesystem::path marker = folder / kStageRepeatMarker;
    std::error_code code;
    // No marker is the ordinary case: success, with `repeated` left empty.
    if (!std::filesystem::is_regular_file(marker, code)) return true;
    std::ifstream in(marker);
    std::getline(in, repeated);
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!repeated.empty() && blank(static_cast<unsigned char>(repeated.back()))) repeated.pop_back();
    // Together with the loop above this turns "  st01 \r" into "st01", so indentation and Windows
    // line ends do no harm.
    repeated.erase(repeated.begin(), std::find_if_not(repeated.begin(), repeated.end(), blank));
    // A separator or a dot name would lead away from the sibling folders, so the marker can name
    // just one folder beside its own.
    if (repeated.empty() || repeated.find_first_of("/\\") != std::string::npos || repeated == "." ||
        repeated == "..") {
        error = marker.string() + ": the first line must name a stage of the same folder";
        return false;
    }
    return true;
}

// One stage's entries: those of the stage its marker names (with that stage's language folder), then its own files
// and its own language folder, each replacing the entries of their names or adding to them.
bool ReadStage(const std::filesystem::path& folder, StageSource& stage, std::string& error,
               const char* languageCode) {
    namespace fs = std::filesystem;
    std::string repeated;
    if (!RepeatedStageOf(folder, repeated, error)) return false;
    std::error_code code;
    if (!repeated.empty()) {
        const fs::path source = folder.parent_path() / repeated;
        if (!fs::is_directory(source, code)) {
            error = (folder / kStageRepeatMarker).string() + ": no stage folder " + repeated;
            return false;
        }
        std::string chained;
        // Repeating goes one level deep. This also refuses a marker that names its own stage and
        // two stages that name each other, so no cycle has to be followed.
        if (!RepeatedStageOf(source, chained, error)) return false;
        if (!chained.empty()) {
            error = (folder / kStageRepeatMarker).string() + ": stage " + repeated + " repeats another stage itself";
            return false;
        }
        // The repeated stage is read first so that the stage's own files, read after it, win. Its
        // language files are therefore also overridden by a common file of the same name in this
        // stage.
        if (!ReadStageFolderWithLanguage(source, stage, error, languageCode)) return false;
    }
    return ReadStageFolderWithLanguage(folder, stage, error, languageCode);
}

}  // namespace

bool ReadDemoStages(const std::string& demoSourceDir, std::vector<StageSource>& stages, std::string& error,
                    const char* languageCode) {
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    if (!ListFolder(fs::path(demoSourceDir) / "stages", true, folders, error)) return false;
    for (const fs::path& folder : folders) {
        StageSource stage{folder.filename().string(), {}};
        // Six characters are what the index's 7-byte id field holds with its ending zero. A longer
        // id would be cut in the index but not in the entry paths.
        if (stage.id.size() > 6) {
            error = "stage id longer than 6 characters: " + folder.string();
            return false;
        }
        if (!ReadStage(folder, stage, error, languageCode)) return false;
        stages.push_back(std::move(stage));
    }
    return true;
}

bool WriteDemoStageArchives(const DemoOptions& options, std::string& error) {
    for (const char* code : kStageArchiveLanguages) {
        // The stages are read afresh for each language, since a language folder can add entries
        // and so shift the numbers after them. Each archive carries an index built from its own
        // list, and the first failure ends the run.
        std::vector<StageSource> stages;
        if (!ReadDemoStages(options.sourceDir, stages, error, code) ||
            !WriteDemoArchive(options, StageArchivePath(code), BuildStageArchive(stages), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace contentkit
