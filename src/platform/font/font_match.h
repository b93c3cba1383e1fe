// Finding installed font files for the faces the game asks for, through fontconfig.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat::font {

// Which regional glyph forms CJK text takes.
enum class CjkVariant : uint8_t { Japanese, Korean, SimplifiedChinese, TraditionalChinese };

// A face request in the terms of the game's font descriptor.
struct FaceRequest {
    int32_t family = 0;    // 1 roman (serif), 2 script, any other value swiss (sans-serif)
    int32_t weight = 1;    // 0 thin, 2 bold, 3 heavy, any other value normal
    bool italic = false;
    int32_t height = 64;   // cell height in pixels: ascent plus descent
    int32_t width = 0;     // average character width in pixels; 0 keeps the face's own proportions
    CjkVariant cjk = CjkVariant::Japanese;
};

// An installed font face, and what has to be synthesised because the file lacks it.
struct FontFile {
    std::string path;
    int32_t index = 0;      // face index within the file (collections)
    bool embolden = false;  // bold asked for, regular face found
    bool oblique = false;   // italic asked for, upright face found
};

// The face for Latin text and everything else the game shows; nothing when no scalable font is installed.
std::optional<FontFile> MatchTextFace(const FaceRequest& request);
// The face for CJK text (Noto Sans CJK in the request's variant, or fontconfig's nearest).
std::optional<FontFile> MatchCjkFace(const FaceRequest& request);

// Gives back the font configuration; the next match loads it again (it is also given back at exit).
void ResetFontMatching();

}  // namespace plat::font
