/*
 * Fills a folder on disk from a list, in list order, and stops at the first entry that fails; what
 * was written before it stays there.
 */
#include "contentkit/user_music_files.h"

#include "contentkit/archive_writer.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace contentkit {

bool WriteUserMusicFolder(const std::string& dir, std::span<const UserMusicFileSource> entries, std::string& error) {
    std::error_code ec;
    // A folder that already exists is no error, and files in it that the list does not name are
    // left alone.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the music folder " + dir + ": " + ec.message();
        return false;
    }
    for (const UserMusicFileSource& entry : entries) {
        const std::string path = dir + "/" + entry.name;
        switch (entry.kind) {
        case UserMusicEntryKind::kMusic:
            // This call reports just success or failure, so the message is made here;
            // WriteBinaryFile gets `error` to fill itself.
            if (!plat::audio::WriteMusicFile(path, entry.format, entry.tags)) {
                error = "cannot write the music file " + path;
                return false;
            }
            break;
        case UserMusicEntryKind::kPlainFile:
            if (!WriteBinaryFile(path, std::vector<uint8_t>{'t', 'e', 'x', 't', '\n'}, error)) return false;
            break;
        case UserMusicEntryKind::kFolder:
            // `ec` can be used again for each folder, since the call clears it when it succeeds.
            std::filesystem::create_directories(path, ec);
            if (ec) {
                error = "cannot make the folder " + path + ": " + ec.message();
                return false;
            }
            break;
        }
    }
    return true;
}

}  // namespace contentkit
