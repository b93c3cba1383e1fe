/*
 * Turns a face request into the path and face index of an installed font by letting fontconfig
 * pick the best match, and notes which styles still have to be synthesised. The two lookups differ
 * only in the family name and language they pass to one shared matching routine. That routine
 * loads the process-wide configuration on first use and keeps it until it is released. Nothing
 * here locks that state, so matching and resetting must not overlap on different threads.
 */
#include "platform/font/font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace plat::font {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The process's font configuration, loaded on first use and given back at exit (or by ResetFontMatching).
struct FontconfigState {
    FcConfig* config = nullptr;
    bool loaded = false;
    ~FontconfigState() { Release(); }
    void Release() {
        // The configuration belongs to this state and is not fontconfig's current one, so it is
        // destroyed separately, before the library itself is shut down.
        if (config != nullptr) FcConfigDestroy(config);
        if (loaded) FcFini();
        config = nullptr;
        loaded = false;
    }
};

FontconfigState& FontconfigInstance() {
    static FontconfigState state;
    return state;
}

FontconfigState& Fontconfig() {
    FontconfigState& state = FontconfigInstance();
    if (state.config == nullptr) {
        // Set before the load so that Release still calls FcFini when loading returns null. A null
        // configuration is tried again on the next call.
        state.loaded = true;
        state.config = FcInitLoadConfigAndFonts();
    }
    return state;
}

int FontconfigWeight(int32_t weight) {
    switch (weight) {
        case 0: return FC_WEIGHT_THIN;
        case 2: return FC_WEIGHT_BOLD;
        case 3: return FC_WEIGHT_HEAVY;
        default: return FC_WEIGHT_REGULAR;
    }
}

// Matches a pattern built from `family` (and a language, when given) with the request's weight and slant.
std::optional<FontFile> MatchFontPattern(const char* family, const char* language, const FaceRequest& request) {
    FcConfig* config = Fontconfig().config;
    if (config == nullptr) return std::nullopt;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    const int weight = FontconfigWeight(request.weight);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (language != nullptr) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // The configuration's rules turn aliases such as "sans-serif" into real families, then the
    // defaults fill what is still unset. FcFontMatch expects both steps to have been done.
    if (FcConfigSubstitute(config, pattern.get(), FcMatchPattern) != FcTrue) return std::nullopt;
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return std::nullopt;

    FontFile found;
    // The file string belongs to the match pattern, so it is copied before that pattern is
    // destroyed on return.
    found.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
    int matchedWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &matchedWeight);
    FcBool embolden = FcFalse;
    FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
    // Asking for bold (200) and getting regular (80, below demibold's 180) sets embolden; getting
    // a demibold face does not.
    found.embolden = embolden == FcTrue || (weight >= FC_WEIGHT_BOLD && matchedWeight < FC_WEIGHT_DEMIBOLD);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    found.oblique = request.italic && slant == FC_SLANT_ROMAN;
    return found;
}

}  // namespace

// Goes through FontconfigInstance, because Fontconfig would load a configuration only to drop it.
void ResetFontMatching() { FontconfigInstance().Release(); }

std::optional<FontFile> MatchTextFace(const FaceRequest& request) {
    const char* family = request.family == 1 ? "serif" : request.family == 2 ? "cursive" : "sans-serif";
    return MatchFontPattern(family, nullptr, request);
}

std::optional<FontFile> MatchCjkFace(const FaceRequest& request) {
    switch (request.cjk) {
        case CjkVariant::Korean: return MatchFontPattern("Noto Sans CJK KR", "ko", request);
        case CjkVariant::SimplifiedChinese: return MatchFontPattern("Noto Sans CJK SC", "zh-cn", request);
        case CjkVariant::TraditionalChinese: return MatchFontPattern("Noto Sans CJK TC", "zh-tw", request);
        // Japanese shares the final return with any value outside the enum.
        case CjkVariant::Japanese: break;
    }
    return MatchFontPattern("Noto Sans CJK JP", "ja", request);
}

}  // namespace plat::font
