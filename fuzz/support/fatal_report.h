// The fatal-error handler every fuzz program installs at start (fatal_report.cpp): it names the fatal text on
// standard error and aborts. A target that installs a handler of its own puts this one back afterwards.
#pragma once

namespace fuzzsupport {

[[noreturn]] void AbortOnFatalError(const char* text);

}  // namespace fuzzsupport
