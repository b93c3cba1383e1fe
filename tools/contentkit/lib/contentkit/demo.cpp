/*
 * Runs the demo build as one fixed chain: it makes the output folder, calls each content writer in
 * turn, then merges folders whose names differ only in case. The first step that returns false
 * ends the build, and its message travels back through the shared `error` string. The writers take
 * their folders from the options, and the skin builder is the one piece of data handed from step
 * to step here. Writers that produce an archive can come back to WriteDemoArchive, which places it
 * under the same output folder.
 */
#include "contentkit/demo.h"

#include "contentkit/addon_index_writer.h"
#include "contentkit/battle_archive_content.h"
#include "contentkit/battle_descriptor_writer.h"
#include "contentkit/bgm_table_writer.h"
#include "contentkit/consent_content.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/demo_save_slots.h"
#include "contentkit/demo_user_music.h"
#include "contentkit/encyclopedia_content.h"
#include "contentkit/folder_case.h"
#include "contentkit/font_info_writer.h"
#include "contentkit/lua_chunk_pack_writer.h"
#include "contentkit/lua_pool_content.h"
#include "contentkit/map_piece_writer.h"
#include "contentkit/stage_archive_writer.h"
#include "contentkit/model_content.h"
#include "contentkit/prologue_writer.h"
#include "contentkit/movie_writer.h"
#include "contentkit/scenario_content.h"
#include "contentkit/skin_content.h"
#include "contentkit/sound_archives.h"
#include "contentkit/shader_archive.h"
#include "contentkit/sound_content.h"
#include "contentkit/stage_data_content.h"
#include "contentkit/startup_content.h"
#include "contentkit/status_image_content.h"
#include "contentkit/sys_text_content.h"

#include "platform/os/paths.h"

namespace contentkit {

// Nothing is rolled back on failure: files from the steps that succeeded stay in the output
// folder, and the folder merge has not run on them.
bool BuildDemoContent(const DemoOptions& options, std::string& error) {
    // The folder must exist before the first writer runs. This is the only failure whose message
    // is composed here; the later steps pass `error` on for their callee to fill.
    if (!plat::os::MakeDirectories(options.outputDir)) {
        error = "cannot create the output folder " + options.outputDir;
        return false;
    }
    if (!WriteDemoMovies(options.outputDir, error)) return false;
    if (!WriteDemoSound(options.outputDir, error)) return false;
    if (!WriteDemoAddonIndexes(options, error)) return false;
    if (!WriteDemoSoundArchives(options, error)) return false;
    if (!WriteDemoBgmTable(options, error)) return false;
    if (!WriteDemoBattleDescriptors(options, error)) return false;
    if (!WriteDemoBattleArchives(options, error)) return false;
    if (!WriteDemoShaderArchive(options, error)) return false;
    if (!WriteDemoModelArchive(options, error)) return false;
    if (!WriteDemoMapPieces(options, error)) return false;
    if (!WriteDemoStartUpContent(options, error)) return false;
    if (!WriteDemoSysText(options, error)) return false;
    if (!WriteDemoSceneTexts(options, error)) return false;
    if (!WriteDemoExtraTexts(options, error)) return false;
    // Filled once from the source folder, then lent to both the font info and the skin writers, so
    // it must be read before either of them and outlive both.
    SkinBuilder skin;
    if (!ReadDemoSkinSource(options, skin, error)) return false;
    if (!WriteDemoFontInfo(options, skin, error)) return false;
    // This step also ends by writing the keyword packages, so a failure here can come from those
    // as well as from the master data archives.
    if (!WriteDemoMasterData(options, error)) return false;
    if (!WriteDemoStatusPictures(options, error)) return false;
    if (!WriteDemoNameEntryPictures(options, error)) return false;
    if (!WriteDemoStoryBackgrounds(options, error)) return false;
    if (!WriteDemoEncyclopediaPacks(options, error)) return false;
    if (!WriteDemoStageDataPacks(options, error)) return false;
    if (!WriteDemoConsentPages(options, error)) return false;
    if (!WriteDemoSkins(options, skin, error)) return false;
    if (!WriteDemoPrologues(options, error)) return false;
    if (!WriteDemoLuaPool(options, error)) return false;
    if (!WriteDemoLuaChunkPack(options, error)) return false;
    if (!WriteDemoStageArchives(options, error)) return false;
    if (!WriteDemoUserMusic(options, error)) return false;
    // A new writer belongs above the final folder merge, or the folders it creates would not be
    // merged.
    if (!WriteDemoSaveSlot(options, error)) return false;
    // The parts use the spellings of their own paths ("data\\quenby", "DATA\\SOUND", "Data\\StatusImage"); on disk
    // each folder must have one.
    return FoldCaseVariantFolders(options.outputDir, error);
}

bool WriteDemoArchive(const DemoOptions& options, const std::string& relativePath, const ArchiveWriter& archive,
                      std::string& error) {
    // The separator is added here, so the relative path starts without one:
    // "CommonData/MtData/rpw_data.cpk" lands at that path below the output folder.
    return archive.WriteFile(options.outputDir + "/" + relativePath, error);
}

}  // namespace contentkit
