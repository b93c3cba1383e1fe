/*
 * Describes four tagged WAV tracks by two artists on one album and has them written to the demo's
 * music folder.
 */
#include "contentkit/demo_user_music.h"

namespace contentkit {

std::vector<UserMusicFileSource> DemoUserMusicFiles() {
    using plat::audio::MusicFileKind;
    // Fills in what the four tracks share, so a call names only the file, title and artist.
    const auto file = [](const char* name, const char* title, const char* artist) {
        return UserMusicFileSource{name,
                                   UserMusicEntryKind::kMusic,
                                   MusicFileKind::Wav,
                                   {{"title", title}, {"artist", artist}, {"album", "Demo Album"}}};
    };
    // Keep this sorted by file name in byte order, as the header declares; a new track goes in its
    // place, not at the end.
    return {file("harbour_lights.wav", "Harbour Lights", "The Demo Band"),
            file("iron_frontier.wav", "Iron Frontier", "The Demo Band"),
            file("last_stand.wav", "Last Stand", "Lone Synth"),
            file("quiet_sortie.wav", "Quiet Sortie", "Lone Synth")};
}

bool WriteDemoUserMusic(const DemoOptions& options, std::string& error) {
    const std::vector<UserMusicFileSource> files = DemoUserMusicFiles();
    return WriteUserMusicFolder(options.outputDir + "/DUNMUSIC", files, error);
}

}  // namespace contentkit
