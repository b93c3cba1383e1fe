// Fuzzes the encyclopedia tables: the chunk walk of an encyclopedia file and its text pass; every text the tables
// hand out afterwards is read to its end.
#include "data/master/chunk_file.h"
#include "data/master/runtime_build.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Loads one chunk run into the shared DataOfRuntimeBuild instance, resolves its texts and walks
// the tables of the resulting view, reading texts through Text() and plain values by conversion.
// The instance is destroyed at the end, so tables of one input don't carry over to the next.
template <class Table>
void TouchTexts(const Table& table) {
    for (std::size_t i = 0; i < table.Size(); ++i) {
        const char* text = table.begin()[i].Text();
        fuzzsupport::SinkText(text);
    }
}

template <class Table>
void TouchValues(const Table& table) {
    for (std::size_t i = 0; i < table.Size(); ++i) fuzzsupport::Sink(static_cast<std::size_t>(table.begin()[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rask::mt::DataOfRuntimeBuild;
    if (size < rask::mt::kChunkFileHeaderSize) return 0;
    uint32_t run;
    std::memcpy(&run, data + 36, sizeof run);
    // The subtraction can't wrap, since shorter inputs returned above. With 10 bytes after the
    // header, a run of 10 is taken and 11 refused; bytes past the run are ignored.
    if (run > size - rask::mt::kChunkFileHeaderSize) return 0;
    rask::mt::BinaryFileManager::LoadChunks({data + rask::mt::kChunkFileHeaderSize, run});
    DataOfRuntimeBuild* db = DataOfRuntimeBuild::Instance();
    db->ResolveEncyclopediaTexts();
    EncyclopediaTableView view{};
    db->GetEncyclopediaView(view);
    TouchTexts(*view.pidPronounce);
    TouchTexts(*view.productNamePilot);
    TouchTexts(*view.productNameRobot);
    TouchTexts(*view.productNameKeyword);
    TouchTexts(*view.keywordName);
    TouchTexts(*view.productItemNames);
    TouchValues(*view.keywordsByReading);
    TouchValues(*view.constants);
    TouchValues(*view.nameIdOrder);
    // Comes after the last read through the view's table pointers.
    DataOfRuntimeBuild::Destroy();
    return 0;
}
