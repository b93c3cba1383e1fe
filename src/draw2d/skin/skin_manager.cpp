/*
 * Loads the skin of the current language and keeps the blocks alive that the skin reads in place.
 * The manager copies the layout and style blocks, binds the layout first, then builds the name
 * dictionaries and binds the style, since both of those rely on the layout's tables and counts.
 * Binding checks offsets, counts and strings once, which lets the lookups get by with index tests.
 * Image sheets and the width dictionary load beside the blocks and have their own lifetimes. Every
 * unload unbinds the skin before its blocks are freed.
 */
#include "base/memory.h"
#include "base/design_screen.h"
#include "app/files/data_file_notice.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_style.h"
#include "graphics/core/archive_entry_lookup.h"
#include "draw2d/language_files.h"
#include "draw2d/pixel_cast.h"

#include <algorithm>
#include <cstring>

namespace {

using skinfmt::Read;

KZT_SkinManager g_skinManager;
// Null until InitSkinManager runs, which is how GetSystemSkin and LoadSkin tell that nothing has
// been set up.
KZT_SkinManager* g_activeSkinManager = nullptr;

uint8_t* CopySkinBlock(const uint8_t* data, uint32_t size) {
    // An empty block still gets 16 bytes, so that null is left to mean a failed allocation. The
    // 16-byte alignment also lets GetColor hand out uint32_t pointers into the style block.
    auto* block = static_cast<uint8_t*>(AlignedAlloc16(size == 0 ? 16 : size));
    if (block != nullptr && size != 0) std::memcpy(block, data, size);
    return block;
}

// A language file entry copied into a block of our own; null when it is missing.
uint8_t* LoadSkinBlock(int column, int32_t entry, uint32_t& size) {
    // Cleared first so a missing entry reports size 0. The caller frees the returned copy with
    // AlignedFree.
    size = 0;
    uint8_t* loaded = LoadLanguageFile(column, entry, &size);
    if (loaded == nullptr) return nullptr;
    uint8_t* copy = CopySkinBlock(loaded, size);
    AlignedFree(loaded);
    return copy;
}

}  // namespace

// ---- binding ----------------------------------------------------------------------------------------------------

KZT_Skin::KZT_Skin() = default;
KZT_Skin::~KZT_Skin() = default;

// Drops the pointers without freeing the blocks, which belong to whoever bound them. The text
// column, width dictionary and slot widths are not reset here, so they outlast a change of layout.
void KZT_Skin::Unbind() {
    layout_ = nullptr;
    style_ = nullptr;
    layoutSize_ = styleSize_ = 0;
    tables_.fill(nullptr);
    counts_.fill(0);
    nameCounts_.fill(0);
    for (int d = 0; d < 3; ++d) {
        // The dictionaries hold addresses inside nodes_ and buckets_, so they are emptied before
        // those are cleared.
        dictionaries_[d] = StringHashTable{};
        nodes_[d].clear();
        buckets_[d].clear();
        keys_[d].clear();
    }
    partGroupCount_ = programPartCount_ = namedPartCount_ = fontCount_ = 0;
    skinScale = 1.0f;
    sheets.fill(nullptr);
}

// Checks the whole block before setting layout_, so a failure leaves the skin unbound. The block
// is not copied and must outlive the binding.
bool KZT_Skin::BindLayout(const uint8_t* block, uint32_t size) {
    Unbind();
    if (block == nullptr || size < skinfmt::kLayoutHeaderSize) return false;
    const float width = Read<float>(block, skinfmt::kDesignWidth);
    // Written as a negated comparison so that NaN is refused too; the width is a divisor further
    // down.
    if (!(width > 0.0f)) return false;
    std::array<uint32_t, skinfmt::kTableCount> offsets{};
    for (int i = 0; i < skinfmt::kTableCount; ++i) {
        offsets[i] = Read<uint32_t>(block, skinfmt::kTableOffsets + 4 * static_cast<uint32_t>(i));
        // An offset equal to the size is allowed and means an empty table at the end.
        if (offsets[i] > size) return false;
    }
    // Each table runs to the next table after it, or to the end of the block; of tables that start at the same
    // offset all but the last in table order are empty.
    for (int i = 0; i < skinfmt::kTableCount; ++i) {
        uint32_t end = size;
        for (int j = 0; j < skinfmt::kTableCount; ++j) {
            // Offsets need not rise with the table number. With starts 200, 200 and 248, the first
            // table ends at 200 and is empty, while the second gets the 48 bytes up to 248.
            if (offsets[j] > offsets[i] || (offsets[j] == offsets[i] && j > i)) end = std::min(end, offsets[j]);
        }
        tables_[i] = block + offsets[i];
        // The division drops a partial record at the end: 50 bytes of 16-byte records count as 3.
        counts_[i] = static_cast<int32_t>((end - offsets[i]) / skinfmt::kRecordSize[i]);
    }
    for (int d = 0; d < 3; ++d) {
        const uint32_t n = Read<uint32_t>(block, skinfmt::kNameCounts + 4 * static_cast<uint32_t>(d));
        // Each name needs both a record index and a key offset, so its count must fit both tables.
        // Loops over nameCounts_ depend on this and do not test again.
        if (n > static_cast<uint32_t>(counts_[skinfmt::kTableNameRecords + d]) ||
            n > static_cast<uint32_t>(counts_[skinfmt::kTableNameKeys + d])) {
            // From here on tables and counts are already filled, so failures must clear them,
            // which the earlier returns did not need.
            Unbind();
            return false;
        }
        nameCounts_[d] = static_cast<int32_t>(n);
    }
    // Every name key and every string of a text slot ends inside its pool.
    auto endsInPool = [&](int pool, uint32_t offset) {
        const auto length = static_cast<uint32_t>(counts_[pool]);
        // The first test keeps length - offset from wrapping; memchr then looks for the terminator
        // no further than the pool's end.
        return offset < length && std::memchr(tables_[pool] + offset, 0, length - offset) != nullptr;
    };
    for (int d = 0; d < 3; ++d) {
        for (int32_t j = 0; j < nameCounts_[d]; ++j) {
            if (!endsInPool(skinfmt::kTableKeyPool,
                            Read<uint32_t>(tables_[skinfmt::kTableNameKeys + d], 4 * static_cast<uint32_t>(j)))) {
                Unbind();
                return false;
            }
        }
    }
    for (int32_t t = 0; t < counts_[skinfmt::kTableText]; ++t) {
        const uint8_t* text = tables_[skinfmt::kTableText] + 48 * static_cast<uint32_t>(t);
        for (uint32_t c = 0; c < 4; ++c) {
            if (!endsInPool(skinfmt::kTableTextPool, Read<uint32_t>(text, 4 + 4 * c))) {
                Unbind();
                return false;
            }
        }
    }
    // Set before BuildPointerTables, which does nothing while layout_ is null.
    layout_ = block;
    layoutSize_ = size;
    // Ratio of the engine's design width to the skin's own: a skin drawn twice as wide gets 0.5.
    skinScale = static_cast<float>(kDesignWidth) / width;
    BuildPointerTables();
    return true;
}

// Builds one chained hash table per dictionary, over part groups, program parts and named parts in
// that order. Needs a bound layout, whose name counts and key strings have been checked.
bool KZT_Skin::BuildNameDictionaries() {
    if (layout_ == nullptr) return false;
    static constexpr std::array<int, 3> kRecordTables = {skinfmt::kTablePartGroup, skinfmt::kTableProgramPart,
                                                         skinfmt::kTableNamedPart};
    for (int d = 0; d < 3; ++d) {
        const auto n = static_cast<uint32_t>(nameCounts_[d]);
        // Two buckets per name, or one if doubling would wrap. With no names there are no buckets
        // either, and the hashing loop does not run.
        uint32_t bucketCount = n * 2 < n ? n : n * 2;
        // Sized in full before any address is taken: chains, buckets and dictionaries point into
        // these vectors, and growing them later would leave those pointers dangling.
        nodes_[d].assign(n, StringHashEntry{});
        buckets_[d].assign(bucketCount, nullptr);
        // Appended at the chain's tail, so the first of two equal names is found.
        std::vector<StringHashEntry*> tails(bucketCount, nullptr);
        for (uint32_t j = 0; j < n; ++j) {
            const uint32_t r = Read<uint32_t>(tables_[skinfmt::kTableNameRecords + d], 4 * j);
            // Entries are stored in reverse, so with three names the first goes to slot 2. Search
            // order within a bucket still follows j, because it depends on the chain links.
            StringHashEntry& node = nodes_[d][n - 1 - j];
            node.name = reinterpret_cast<const char*>(tables_[skinfmt::kTableKeyPool] +
                                                      Read<uint32_t>(tables_[skinfmt::kTableNameKeys + d], 4 * j));
            node.ownerData0 = const_cast<uint8_t*>(GetPart(kRecordTables[d], r));  // null when r is past the table
            node.ownerData1 = reinterpret_cast<void*>(static_cast<uintptr_t>(r));
            const uint32_t b = StringHashBucket(node.name, bucketCount);
            if (tails[b] == nullptr) {
                buckets_[d][b] = &node;
            } else {
                tails[b]->nextInBucket = &node;
            }
            tails[b] = &node;
        }
        dictionaries_[d].entries = nodes_[d].data();
        dictionaries_[d].entryCount = static_cast<int32_t>(n);
        dictionaries_[d].buckets = buckets_[d].data();
        dictionaries_[d].bucketCount = bucketCount;
    }
    return true;
}

// Turns each key offset into a string pointer for NameKey. It overwrites keys_ completely, so
// calling it again on the same layout gives the same result.
void KZT_Skin::BuildPointerTables() {
    if (layout_ == nullptr) return;
    for (int d = 0; d < 3; ++d) {
        keys_[d].resize(static_cast<std::size_t>(nameCounts_[d]));
        for (int32_t j = 0; j < nameCounts_[d]; ++j) {
            keys_[d][static_cast<std::size_t>(j)] = reinterpret_cast<const char*>(
                tables_[skinfmt::kTableKeyPool] +
                Read<uint32_t>(tables_[skinfmt::kTableNameKeys + d], 4 * static_cast<uint32_t>(j)));
        }
    }
}

// Call after BindLayout: the part counts are checked against the layout's tables, and without a
// layout any count above 0 fails. The old style is dropped first, so a failure leaves none bound.
bool KZT_Skin::BindStyleSettings(const uint8_t* block, uint32_t size) {
    style_ = nullptr;
    styleSize_ = 0;
    partGroupCount_ = programPartCount_ = namedPartCount_ = fontCount_ = 0;
    if (block == nullptr || size < skinfmt::kStyleFonts) return false;
    const uint32_t fonts = Read<uint32_t>(block, skinfmt::kStyleFontCount);
    // Dividing the room left avoids an overflow that fonts * 16 could have: 0x10000000 fonts would
    // wrap to 0 bytes and pass. A block of 1260 bytes has 64 left after the header, enough for 4
    // fonts.
    if (fonts > (size - skinfmt::kStyleFonts) / skinfmt::kFontRecordSize) return false;
    const int32_t groups = Read<int32_t>(block, skinfmt::kStylePartGroupCount);
    const int32_t programs = Read<int32_t>(block, skinfmt::kStyleProgramPartCount);
    const int32_t named = Read<int32_t>(block, skinfmt::kStyleNamedPartCount);
    if (groups < 0 || groups > counts_[skinfmt::kTablePartGroup] || programs < 0 ||
        programs > counts_[skinfmt::kTableProgramPart] || named < 0 || named > counts_[skinfmt::kTableNamedPart]) {
        return false;
    }
    style_ = block;
    styleSize_ = size;
    fontCount_ = static_cast<int32_t>(fonts);
    partGroupCount_ = groups;
    programPartCount_ = programs;
    namedPartCount_ = named;
    auto& palette = GetTextPalette();
    // Copies skin colours 16..23 into the shared text palette. ColorAt reads style_, so this
    // follows its assignment. Unbind does not put the former entries back.
    for (int i = 16; i < 24; ++i) palette[static_cast<std::size_t>(i)] = ColorAt(i);
    return true;
}

void KZT_Skin::GetScreenSize(int32_t& width, int32_t& height) const {
    // Without a layout both outputs keep the caller's values, which is why callers start them at
    // 0.
    if (layout_ == nullptr) return;
    width = PixelFromFloat(Read<float>(layout_, skinfmt::kDesignWidth));
    height = PixelFromFloat(Read<float>(layout_, skinfmt::kDesignHeight));
}

// ---- the manager ------------------------------------------------------------------------------------------------

KZT_SkinManager::~KZT_SkinManager() {
    // Runs before the images are released because the skin's sheets point at their groups;
    // unbinding clears those pointers.
    Unload();
    for (KZT_ImageFile& image : images_) image.ReleaseImageSlot();
}

void KZT_SkinManager::Reset() {
    Unload();
    skin.textColumn = 0;  // a language's load keeps its column; a reset starts from the first
}

void KZT_SkinManager::Unload() {
    // Comes before the frees, as the skin's tables, names and colours point into these blocks.
    // Nulling the pointers afterwards makes a repeated call harmless.
    skin.Unbind();
    if (layout_ != nullptr) AlignedFree(layout_);
    if (style_ != nullptr) AlignedFree(style_);
    layout_ = style_ = nullptr;
}

// Copies both blocks, so the caller keeps and frees its own. The current skin goes first: after a
// failure there is no skin rather than the previous one, and the arguments must not point into the
// blocks held now.
bool KZT_SkinManager::LoadFromBlocks(const uint8_t* layout, uint32_t layoutSize, const uint8_t* style,
                                     uint32_t styleSize) {
    Unload();
    if (layout == nullptr || style == nullptr) return false;
    layout_ = CopySkinBlock(layout, layoutSize);
    style_ = CopySkinBlock(style, styleSize);
    // The order matters, as each step uses what the one before has set. If just one copy was
    // allocated, Unload frees it.
    if (layout_ == nullptr || style_ == nullptr || !skin.BindLayout(layout_, layoutSize) ||
        !skin.BuildNameDictionaries() || !skin.BindStyleSettings(style_, styleSize)) {
        Unload();
        return false;
    }
    skin.BuildPointerTables();
    return true;
}

void KZT_SkinManager::LoadWidthDictionary(const uint8_t* block, uint32_t size) {
    // Cleared before anything can fail, so a null or damaged block leaves no widths from the
    // language before.
    skin.widthDictionary.Clear(true);
    skin.slotWidths.fill(0.0f);
    if (block == nullptr) return;
    uint8_t* copy = CopySkinBlock(block, size);
    if (copy == nullptr) return;
    const int32_t count = skin.widthDictionary.Attach(copy, size);
    // After a negative count the copy is freed here. Otherwise it stays with the dictionary, and
    // this function must not free it.
    if (count < 0) {
        NoteDamagedLanguageFile(kLanguageSysText, "its width table is damaged");
        AlignedFree(copy);
        return;
    }
    skin.widthDictionary.BuildIndex(static_cast<uint32_t>(count));
    SysTextRef ref;
    for (int32_t i = 0; skin.widthDictionary.GetRefAt(i, ref); ++i) {
        const int32_t p1 = GetSysTextParam(ref, 1);
        // Entries whose parameter 0 is 0 give a width for slot p1, limited to 0..63. Parameters 0,
        // 5, 12 set slot 5 to 12; a later entry for the same slot wins, and unnamed slots stay 0.
        if (GetSysTextParam(ref, 0) == 0 && p1 >= 0 && p1 < 64) {
            skin.slotWidths[static_cast<std::size_t>(p1)] = static_cast<float>(GetSysTextParam(ref, 2));
        }
    }
}

void KZT_SkinManager::Load() {
    Unload();
    // Texture registration stays off while the sheets load. The loop leaves with continue and not
    // return, so the matching call after it is reached.
    SetTextureRegistrationOff();
    const int language = GetLanguage();
    const char* images = GetLanguageFilePath(kLanguageLayoutImage);
    // The language number indexes a fixed array below, so it is range-checked together with the
    // path.
    if (images != nullptr && language >= 0 && language < kUiLanguageCount) {
        const LayoutImageSheetCounts counts = kLanguageLayoutImageSheets[static_cast<std::size_t>(language)];
        for (int i = 0; i < 2; ++i) {
            images_[i].ReleaseImageSlot();
            // A pack without the sheet's first image leaves the sheet out instead of ending the program.
            char name[32];
            const int count = i == 0 ? counts.first : counts.second;
            if (!FormatTextureImageName(name, i, count, 0)) continue;
            if (const char* problem = sce::SampleUtil::Graphics::Collada::Internal::ArchiveEntryProblem(images, name)) {
                NoteUnusableDataFile(images, problem);
                continue;
            }
            images_[i].Load(images, i, count);
        }
    }
    SetTextureRegistrationOn();

    uint32_t layoutSize = 0, styleSize = 0;
    uint8_t* layout = LoadSkinBlock(kLanguageLayoutData, 0, layoutSize);
    uint8_t* style = LoadSkinBlock(kLanguageLayoutData, 1, styleSize);
    const bool bound = LoadFromBlocks(layout, layoutSize, style, styleSize);
    // Reported as damage only when both blocks were read; a missing one takes the same failure
    // path without this notice.
    if (!bound && layout != nullptr && style != nullptr) {
        NoteDamagedLanguageFile(kLanguageLayoutData, "its layout or style block is damaged");
    }
    // LoadFromBlocks made its own copies, so these are freed whether or not it succeeded.
    if (layout != nullptr) AlignedFree(layout);
    if (style != nullptr) AlignedFree(style);
    if (bound) {
        // Set after binding, because LoadFromBlocks unbinds the skin first and that clears the
        // sheets. A sheet that did not load stays null.
        for (int i = 0; i < 2; ++i) skin.sheets[i] = images_[i].loaded != 0 ? &images_[i].group : nullptr;
    }

    // Only EN and KR have a width dictionary; another language drops the one of the language before.
    LoadWidthDictionary(nullptr, 0);
    if (language == 1 || language == 2) {
        uint32_t size = 0;
        uint8_t* widths = LoadLanguageFile(kLanguageSysText, 2, &size);
        LoadWidthDictionary(widths, size);
        // LoadWidthDictionary works on its own copy, so the loaded block is released here.
        if (widths != nullptr) AlignedFree(widths);
    }
}

KZT_SkinManager* GetSkinManager() { return g_activeSkinManager; }

// Calling this again resets the same manager, which unloads the current skin.
void InitSkinManager() {
    g_activeSkinManager = &g_skinManager;
    g_skinManager.Reset();
}

void LoadSkin() {
    if (g_activeSkinManager == nullptr) InitSkinManager();
    g_activeSkinManager->Load();
}

KZT_Skin* GetSystemSkin() {
    // Callers must handle null, both before setup and after a load that failed. The skin object
    // keeps its address across loads but its blocks do not, so records taken from it must be
    // looked up again after LoadSkin.
    if (g_activeSkinManager == nullptr || !g_activeSkinManager->skin.IsBound()) return nullptr;
    return &g_activeSkinManager->skin;
}
