// A program started by a test, with its standard error read line by line (standard output is discarded), for the
// end-to-end tests that run the game itself.
#pragma once
#include <string>
#include <vector>
#include <sys/types.h>

namespace testsupport {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `path` with `arguments` and this process's environment, overridden by the "NAME=value" entries of
    // `environment`. False when it could not be started.
    bool Start(const std::string& path, const std::vector<std::string>& environment,
               const std::vector<std::string>& arguments = {});
    // The next line of standard error, waiting up to `timeoutMs`. False at the end of the stream or on time-out.
    bool ReadLine(std::string& line, int timeoutMs);
    // Reads lines until one starts with `wanted` (true) or the stream ends or `timeoutMs` pass (false); every line
    // read is appended to `lines`.
    bool ReadUntil(const std::string& wanted, std::vector<std::string>& lines, int timeoutMs);
    // Reads every line to the end of the stream, waiting up to `timeoutMs` in all (false on time-out).
    bool ReadToEnd(std::vector<std::string>& lines, int timeoutMs);
    void Signal(int signal);
    // Waits for the child to end; its wait status (-1 when none was started). A child still running after
    // `timeoutMs` is killed (the status then says SIGKILL), so a game that hangs fails its test instead of holding it.
    static constexpr int kWaitTimeoutMs = 120'000;
    int Wait(int timeoutMs = kWaitTimeoutMs);

private:
    pid_t pid_ = -1;
    int stderrFd_ = -1;
    std::string pending_;
};

}  // namespace testsupport
