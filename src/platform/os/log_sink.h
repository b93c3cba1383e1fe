// Where the program's diagnostic lines go.
//
// Readers of outside data and the graphics layers write their diagnostic lines (a refused image header, an image
// that could not be made into a texture) through here instead of straight to standard output or standard error.
// By default the text goes to the stream it names, unchanged; a fuzz target silences it, a test may observe it.
#pragma once

namespace plat::os {

enum class LogStream { Output, Error };

// Receives each formatted text (usually one line with its '\n').
using LogSink = void (*)(LogStream stream, const char* text);

// Format with printf rules (texts longer than 1023 characters are cut) and hand the text to the sink, as meant
// for standard output or for standard error.
void LogOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Hands a text to the sink as it stands: no formatting, no length limit, nothing allocated (fatal paths).
void LogText(LogStream stream, const char* text);
// Replaces the sink for every thread; null restores the default.
void SetLogSink(LogSink sink);
// A sink that drops every text.
void DiscardLog(LogStream stream, const char* text);
// A setting the user gave that cannot be used, told as one line on standard error:
// `<setting>=<value> <problem>: <outcome>.` (for example "DUN_SCRAMBLE_KEY=300 is not a number from 1 to 255: the
// default 0x5a is used.").
void LogSettingProblem(const char* setting, const char* value, const char* problem, const char* outcome);

}  // namespace plat::os
