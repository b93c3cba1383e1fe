/*
 * Installs a handler that throws a private exception, which Run catches to return its text;
 * destroying the trap resets the handler to null.
 */
#include "support/fatal_trap.h"

#include "base/fatal_error.h"

namespace testsupport {

namespace {

struct FatalErrorRaised {
    std::string text;
};

[[noreturn]] void ThrowFatal(const char* text) { throw FatalErrorRaised{text}; }

}  // namespace

FatalTrap::FatalTrap() { SetFatalErrorHandler(ThrowFatal); }

FatalTrap::~FatalTrap() { SetFatalErrorHandler(nullptr); }

std::optional<std::string> FatalTrap::Run(const std::function<void()>& body) const {
    // Exceptions of other types pass through to the caller.
    try {
        body();
    } catch (const FatalErrorRaised& raised) {
        return raised.text;
    }
    return std::nullopt;
}

std::optional<std::string> FatalTextOf(const std::function<void()>& body) { return FatalTrap().Run(body); }

}  // namespace testsupport
