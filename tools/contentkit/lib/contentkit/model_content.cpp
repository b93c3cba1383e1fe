/*
 * Gathers the demo's models, stage cells, stage map and view models in one in-memory archive and
 * writes it as the last step. A failure in any earlier step returns before the write, with that
 * step's message in `error`.
 */
#include "contentkit/model_content.h"

#include "contentkit/map_cell_writer.h"
#include "contentkit/map_file_writer.h"
#include "contentkit/model_samples.h"
#include "contentkit/model_sections.h"

namespace contentkit {

bool AddModelToArchive(ArchiveWriter& archive, const sce::SampleUtil::Graphics::Collada::Dae::Collada& document,
                       const std::vector<ModelFile>& files, std::string& error) {
    std::vector<ModelSectionEntry> entries;
    // Sections are made in a local list first, so a document that cannot be stored adds nothing to
    // the archive.
    if (!WriteModelSections(document, entries, error)) return false;
    for (ModelSectionEntry& entry : entries) archive.Add(std::move(entry.name), std::move(entry.bytes));
    for (const ModelFile& file : files) archive.Add(file.name, file.bytes);
    return true;
}

bool WriteDemoModelArchive(const DemoOptions& options, std::string& error) {
    ArchiveWriter archive;
    // The same path goes to a model and to its files, which keeps their entry names in step.
    if (!AddModelToArchive(archive, MakeSkinnedStripModel(kDemoStripModelPath),
                           SkinnedStripFiles(kDemoStripModelPath), error) ||
        !AddModelToArchive(archive, MakeStaticQuadModel(kDemoQuadModelPath), StaticQuadFiles(kDemoQuadModelPath),
                           error)) {
        return false;
    }
    std::vector<uint8_t> cells = WriteMapCellFile(DemoStageCells(), error);
    // An empty result is how the cell writer reports failure.
    if (cells.empty()) return false;
    archive.Add(MapCellFileName(kDemoStageMapNumber), std::move(cells));
    if (!AddDemoStageMap(archive, error) || !AddMapViewFixedModels(archive, error)) return false;
    return WriteDemoArchive(options, kMapArchivePath, archive, error);
}

}  // namespace contentkit
