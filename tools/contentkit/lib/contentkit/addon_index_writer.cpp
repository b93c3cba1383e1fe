/*
 * Builds add-on descriptors, packs them into a fixed-length index archive and writes a demo set
 * from them. WriteAddonDescriptor turns a pack name and its records into one binary entry;
 * BuildAddonIndex puts such entries into numbered slots and fills up the rest.
 * WriteDemoAddonIndexes drives both: it writes the two packages the records point to, then one
 * index per distinct language code. A failure comes back as false with its message in `error`, and
 * nothing here removes archives already written.
 */
#include "contentkit/addon_index_writer.h"

#include "app/addons/addon_descriptor.h"
#include "contentkit/bonus_record_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/stage_archive_writer.h"

#include <cstdio>
#include <set>

namespace contentkit {

namespace {

bool PutAddonName(std::vector<uint8_t>& out, const std::string& name, std::size_t field, const char* what,
                  std::string& error) {
    // The comparison keeps room for at least one closing zero: a 16-byte field takes 15
    // characters, and a name of 16 is refused. A zero inside the name would end it early for a
    // reader, so that is refused too.
    if (name.size() >= field || name.find('\0') != std::string::npos) {
        error = std::string("add-on ") + what + " \"" + name + "\" does not fit " + std::to_string(field) + " bytes";
        return false;
    }
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), field - name.size(), 0);
    return true;
}

// A record's file name ('\\' separated, under the data folder) as a path of the written set.
std::string DataRelativePath(std::string fileName) {
    // Records keep the backslash form while the written set uses slashes: "DLC\STG300.CPK" becomes
    // "DATA/DLC/STG300.CPK".
    for (char& c : fileName) {
        if (c == '\\') c = '/';
    }
    return std::string(kAddonDataFolder) + "/" + fileName;
}

}  // namespace

bool WriteAddonDescriptor(const AddonDescriptorParams& descriptor, std::vector<uint8_t>& out, std::string& error) {
    // Assigned, not appended to the emptied vector: GCC 12 warns (wrongly) about that copy at -O2.
    out.assign(std::begin(kAddonDescriptorMagic), std::end(kAddonDescriptorMagic));
    PutU32(out, static_cast<uint32_t>(descriptor.records.size()));
    // Zero fill up to the pack name's fixed offset. The subtraction is unsigned, so the magic and
    // the count together must not reach past that offset.
    out.insert(out.end(), kAddonDescriptorPackNameOffset - out.size(), 0);
    // After a refused name `out` holds a partial descriptor, which the caller must drop.
    if (!PutAddonName(out, descriptor.packName, kAddonPackNameSize, "pack name", error)) return false;
    for (const AddonRecordParams& record : descriptor.records) {
        if (!PutAddonName(out, record.kindName, kAddonKindNameSize, "kind name", error) ||
            !PutAddonName(out, record.key, kAddonKeySize, "key", error) ||
            !PutAddonName(out, record.fileName, kAddonFileNameSize, "file name", error)) {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> EmptyAddonEntry() { return std::vector<uint8_t>(8, 0); }

bool BuildAddonIndex(const std::vector<std::vector<uint8_t>>& entries, ArchiveWriter& out, std::string& error) {
    if (entries.size() > static_cast<std::size_t>(kAddonIndexEntryCount)) {
        error = "an add-on index holds " + std::to_string(kAddonIndexEntryCount) + " entries";
        return false;
    }
    for (int n = 0; n < kAddonIndexEntryCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), kAddonDescriptorNameFormat, kAddonCodes[kAddonCodeIndex], n);
        const auto at = static_cast<std::size_t>(n);
        // Slots past the given list still get an entry, so the archive has the same number of
        // entries however few descriptors come in.
        out.AddWithIndex(n, name, at < entries.size() ? entries[at] : EmptyAddonEntry());
    }
    return true;
}

std::string AddonIndexPath(std::string_view languageCode) {
    return std::string(kAddonDataFolder) + "/" + kAddonFolderName + "/BFL_" + std::string(languageCode) + ".CPK";
}

bool WriteDemoAddonIndexes(const DemoOptions& options, std::string& error) {
    // The packages: the built-in records, and the add-on stages' archive.
    ArchiveWriter records;
    records.Add("records", BuildBonusRecordFile(DemoBuiltinBonusRecords()));
    std::vector<StageSource> stages;
    // The order of this chain matters: ReadDemoStages fills `stages` before BuildStageArchive
    // reads it further down.
    if (!ReadDemoStages(options.sourceDir + "/addons", stages, error) ||
        !WriteDemoArchive(options, DataRelativePath(kDemoBonusPackFile), records, error) ||
        !WriteDemoArchive(options, DataRelativePath(kDemoStagePackFile), BuildStageArchive(stages), error)) {
        return false;
    }
    std::set<std::string> written;
    for (int language = 0; language < kAddonCodeIndex; ++language) {
        const std::string code = GetAddonLanguageCode(language);
        // Languages may share a code, and thus an index path. The first one to bring up a code
        // writes its index; later ones are skipped here.
        if (!written.insert(code).second) continue;
        AddonDescriptorParams bonus{kDemoBonusPackName, {{"bsbuiltin", "BS300", kDemoBonusPackFile}}};
        // Every game language this index serves looks its stage packages up under its own stage language code.
        AddonDescriptorParams stagePack{kDemoStagePackName, {}};
        // Runs over all the languages again, not just the current one, because those sharing this
        // code get no pass of their own. If languages 1 and 2 had the same code, the pass for 1
        // would add the stage keys of both.
        for (int served = 0; served < kAddonCodeIndex; ++served) {
            if (code != GetAddonLanguageCode(served)) continue;
            for (const StageSource& stage : stages) {
                const std::string key = stage.id + "@" + kStageArchiveLanguages[served];
                stagePack.records.push_back({"stage", key, kDemoStagePackFile});
            }
        }
        std::vector<std::vector<uint8_t>> entries(2);
        ArchiveWriter index;
        // Both descriptors must be filled before BuildAddonIndex copies `entries` into the
        // archive, which the left-to-right evaluation ensures.
        if (!WriteAddonDescriptor(bonus, entries[0], error) || !WriteAddonDescriptor(stagePack, entries[1], error) ||
            !BuildAddonIndex(entries, index, error) || !WriteDemoArchive(options, AddonIndexPath(code), index, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace contentkit
