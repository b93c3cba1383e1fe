#include "contentkit/stage_archive_writer.h"


#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace contentkit {

namespace {

constexpr std::size_t kIndexHeaderSize = 32;
constexpr std::size_t kIndexRecordSize = 152;

void PutFixedText(std::vector<uint8_t>& out, std::size_t at, const std::string& text, std::size_t field) {
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), field - 1));
}

}  // namespace

std::vector<uint8_t> WriteStageIndex(const std::vector<StageIndexGroupSource>& groups) {
    std::vector<uint8_t> out(kIndexHeaderSize, 0);
    const uint32_t count = static_cast<uint32_t>(groups.size());
    std::memcpy(out.data(), &count, 4);
    for (const StageIndexGroupSource& group : groups) {
        const std::size_t head = out.size();
        out.resize(head + 8 + group.records.size() * kIndexRecordSize, 0);
        PutFixedText(out, head, group.id, 7);
        out[head + 7] = static_cast<uint8_t>(group.records.size());
        for (std::size_t r = 0; r < group.records.size(); ++r) {
            const std::size_t at = head + 8 + r * kIndexRecordSize;
            const StageIndexRecordSource& record = group.records[r];
            PutFixedText(out, at, record.name, 16);
            out[at + 16] = static_cast<uint8_t>(static_cast<uint16_t>(record.entry) & 0xFF);
            out[at + 17] = static_cast<uint8_t>(static_cast<uint16_t>(record.entry) >> 8);
            out[at + 18] = record.loadMode;
            PutFixedText(out, at + 24, group.id + "/" + record.name, 128);
        }
    }
    return out;
}

std::vector<StageIndexGroupSource> StageIndexGroups(const std::vector<StageSource>& stages) {
    std::vector<StageIndexGroupSource> groups;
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
    int32_t index = 1;
    for (const StageSource& stage : stages) {
        for (const StageEntrySource& entry : stage.entries) archive.AddWithIndex(index++, stage.id + "/" + entry.name, entry.bytes);
    }
    return archive;
}

std::string StageArchivePath(const char* languageCode) {
    return std::string(kStageArchiveFolder) + "/STGNOX_" + languageCode + ".CPK";
}

bool ReadDemoStages(const std::string& demoSourceDir, std::vector<StageSource>& stages, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(demoSourceDir) / "stages";
    std::error_code code;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, code)) {
        if (entry.is_directory()) folders.push_back(entry.path());
    }
    if (code) {
        error = "cannot read the folder " + root.string() + ": " + code.message();
        return false;
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        StageSource stage{folder.filename().string(), {}};
        if (stage.id.size() > 6) {
            error = "stage id longer than 6 characters: " + folder.string();
            return false;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const bool lua = file.extension() == ".lua";
            StageEntrySource entry{lua ? file.stem().string() : file.filename().string(), {}, lua ? uint8_t{2} : uint8_t{0}};
            if (entry.name.size() > (lua ? 7u : 15u)) {
                error = "entry name too long: " + file.string();
                return false;
            }
            std::ifstream in(file, std::ios::binary);
            entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            stage.entries.push_back(std::move(entry));
        }
        stages.push_back(std::move(stage));
    }
    return true;
}

bool WriteDemoStageArchives(const DemoOptions& options, std::string& error) {
    std::vector<StageSource> stages;
    if (!ReadDemoStages(options.sourceDir, stages, error)) return false;
    const ArchiveWriter archive = BuildStageArchive(stages);
    for (const char* code : kStageArchiveLanguages) {
        if (!WriteDemoArchive(options, StageArchivePath(code), archive, error)) return false;
    }
    return true;
}

}  // namespace contentkit
