/*
 * Builds bounded UTF-8 text in caller-supplied buffers. AppendSceneText does all the copying, for
 * plain text, arguments and single '%' signs alike, so the cut rule and the terminator are handled
 * in one place. Callers pass the returned length back in as the next write position and must stop
 * on -1, which is no position. FormatSceneText walks the format from one '%' to the next and never
 * scans argument text for conversions, so a '%' inside an argument comes out unchanged.
 */
#include "intermission/scenekit/scene_text_format.h"

#include "base/utf8.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

int32_t AppendSceneText(std::span<char> out, std::size_t at, const char* text, std::size_t length) {
    if (out.empty()) return -1;
    if (at >= out.size()) at = out.size() - 1;
    std::size_t done = 0;
    bool cut = false;
    while (done < length) {
        int32_t step = 1;
        if (utf8::Utf8CharLength(text + done, length - done, step) < 0 || step <= 0) step = 1;  // a stray byte alone
        const auto size = static_cast<std::size_t>(step);
        // The >= keeps one byte for the terminator. With 8 bytes and at = 6, a three-byte
        // character would need 9, so the text ends at 6 with no partial character, while a
        // one-byte character still fits.
        if (at + size >= out.size()) {
            cut = true;
            break;
        }
        std::memcpy(out.data() + at, text + done, size);
        at += size;
        done += size;
    }
    out[at] = '\0';
    return cut ? -1 : static_cast<int32_t>(at);
}

int32_t CopySceneText(std::span<char> out, const char* text) {
    if (out.empty()) return -1;
    out[0] = '\0';
    if (text == nullptr) return 0;
    return AppendSceneText(out, 0, text, std::strlen(text));
}

namespace {

// The decimal form of a number argument.
std::size_t NumberText(const SceneFormatArg& arg, bool asUnsigned, char (&buffer)[16]) {
    int written = 0;
    // An unsigned argument stays unsigned even under "%d", while "%u" reinterprets a signed one,
    // so -1 becomes 4294967295. The longest result, "-2147483648", has 11 characters and fits the
    // buffer.
    if (arg.GetKind() == SceneFormatArg::Kind::kUnsigned || asUnsigned) {
        const uint32_t value = arg.GetKind() == SceneFormatArg::Kind::kUnsigned ? arg.Unsigned()
                                                                                : static_cast<uint32_t>(arg.Signed());
        written = std::snprintf(buffer, sizeof buffer, "%" PRIu32, value);
    } else {
        written = std::snprintf(buffer, sizeof buffer, "%" PRId32, arg.Signed());
    }
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

}  // namespace

int32_t FormatSceneText(std::span<char> out, const char* format, std::initializer_list<SceneFormatArg> args) {
    if (out.empty()) return -1;
    out[0] = '\0';
    if (format == nullptr) return -1;
    const SceneFormatArg* next = args.begin();
    std::size_t at = 0;
    const char* p = format;
    while (*p != '\0') {
        const char* percent = std::strchr(p, '%');
        const std::size_t plain = percent == nullptr ? std::strlen(p) : static_cast<std::size_t>(percent - p);
        int32_t length = AppendSceneText(out, at, p, plain);
        if (length < 0) return -1;
        at = static_cast<std::size_t>(length);
        if (percent == nullptr) break;
        const char conversion = percent[1];
        // This steps over two characters before the conversion is known. When '%' ends the format,
        // p now lies past the terminator, so the last branch has to move it back before the loop
        // reads it again.
        p = percent + 2;
        if (conversion == '%') {
            length = AppendSceneText(out, at, "%", 1);
        } else if ((conversion == 'd' || conversion == 'u' || conversion == 's') && next != args.end()) {
            const SceneFormatArg& arg = *next++;
            if (arg.GetKind() == SceneFormatArg::Kind::kText) {
                const char* text = arg.Text() != nullptr ? arg.Text() : "";
                length = AppendSceneText(out, at, text, std::strlen(text));
            } else {
                char number[16] = {};
                const std::size_t size = NumberText(arg, conversion == 'u', number);
                length = AppendSceneText(out, at, number, size);
            }
        } else {
            // Written as it stands (an unknown conversion, one without an argument, a '%' ending the format): the
            // '%' here, what follows it as plain text.
            p = percent + 1;
            length = AppendSceneText(out, at, "%", 1);
        }
        if (length < 0) return -1;
        at = static_cast<std::size_t>(length);
    }
    return static_cast<int32_t>(at);
}
