// Linked into every fuzz program: a fatal end of the code under test (FatalError, which leaves by _exit past
// libFuzzer's exit hook) becomes an abort, so libFuzzer reports it as a crash and keeps the input, and the replay
// program names the input, instead of the process ending with status 1 and no word.
#include "support/fatal_report.h"

#include "base/fatal_error.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace fuzzsupport {

void AbortOnFatalError(const char* text) {
    static constexpr char kPrefix[] = "fuzz: the code under test ended the program: ";
    (void)!write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    if (text != nullptr) (void)!write(STDERR_FILENO, text, std::strlen(text));
    (void)!write(STDERR_FILENO, "\n", 1);
    std::abort();
}

namespace {

const bool kInstalled = [] {
    SetFatalErrorHandler(AbortOnFatalError);
    return true;
}();

}  // namespace

}  // namespace fuzzsupport
