// Fatal errors as recorded failures: while a FatalTrap lives, FatalError leaves by an exception that carries its
// text instead of ending the test program, so a case can check that a condition is fatal, and with which message,
// in its own process. One death test keeps proving that the real path ends the process.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

class FatalTrap {
public:
    FatalTrap();
    ~FatalTrap();
    FatalTrap(const FatalTrap&) = delete;
    FatalTrap& operator=(const FatalTrap&) = delete;

    // Runs `body`: the text of the FatalError that ended it, or nothing when it returned.
    std::optional<std::string> Run(const std::function<void()>& body) const;
};

// The same with a trap of its own.
std::optional<std::string> FatalTextOf(const std::function<void()>& body);

}  // namespace testsupport
