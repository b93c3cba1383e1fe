/*
 * Groups the subfolders of a folder by lower-cased name, moves the later spellings of a group into
 * the first, then descends into the survivor, so a level is whole before the next one down is
 * read. The first failure ends the walk, and moves made before it stay.
 */
#include "contentkit/folder_case.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace contentkit {

namespace {

namespace fs = std::filesystem;

std::string FoldedName(const std::string& name) {
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return folded;
}

bool Fail(std::string& error, const fs::path& path, const std::error_code& ec) {
    error = "cannot fold " + path.string() + ": " + ec.message();
    return false;
}

// Moves everything in `from` into `to` (merging folders of the same name) and removes `from`.
bool MergeFolder(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // The listing is taken in full before anything moves, because changing a folder during
    // iteration leaves it unspecified which entries the iterator still yields.
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) entries.push_back(entry);
    if (ec) return Fail(error, from, ec);
    for (const fs::directory_entry& entry : entries) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory(ec) && fs::is_directory(target, ec)) {
            if (!MergeFolder(entry.path(), target, error)) return false;
            continue;
        }
        // Here at least one side is not a folder; the old target goes first, so the entry from
        // `from` wins.
        if (fs::exists(target, ec)) fs::remove_all(target, ec);
        fs::rename(entry.path(), target, ec);
        if (ec) return Fail(error, entry.path(), ec);
    }
    // Removes an empty folder or fails, so a leftover entry surfaces as an error.
    fs::remove(from, ec);
    if (ec) return Fail(error, from, ec);
    return true;
}

}  // namespace

bool FoldCaseVariantFolders(const std::string& root, std::string& error) {
    std::error_code ec;
    std::map<std::string, std::vector<fs::path>> folders;  // by folded name, each list sorted by name
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
        if (entry.is_directory(ec)) folders[FoldedName(entry.path().filename().string())].push_back(entry.path());
    }
    if (ec) return Fail(error, root, ec);
    for (auto& [folded, paths] : folders) {
        // Capitals sort before small letters: "DATA" and "data" end up in "DATA".
        std::sort(paths.begin(), paths.end());
        for (std::size_t i = 1; i < paths.size(); ++i) {
            if (!MergeFolder(paths[i], paths[0], error)) return false;
        }
        if (!FoldCaseVariantFolders(paths[0].string(), error)) return false;
    }
    return true;
}

}  // namespace contentkit
