/*
 * Spawns a program with its standard error on a pipe and reads that pipe as lines against a
 * deadline. Start sets pid_ and stderrFd_, ReadLine moves bytes from the pipe through pending_,
 * and ReadUntil and ReadToEnd loop over ReadLine. Wait reaps the child and resets pid_, after
 * which Signal does nothing, though output left in the pipe can still be read.
 */
#include "support/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed child, which would otherwise remain a zombie while the test program
        // runs.
        Wait();
    }
    if (stderrFd_ >= 0) ::close(stderrFd_);
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::string>& environment,
                         const std::vector<std::string>& arguments) {
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        merged[text.substr(0, text.find('='))] = text;
    }
    // Keyed by name, a given entry replaces the inherited one: A=1 in the environment and A=2 here
    // leave only A=2.
    for (const std::string& text : environment) merged[text.substr(0, text.find('='))] = text;
    std::vector<char*> envp;
    // These pointers lead into the map's own strings, so `merged` must stay unchanged until the
    // spawn is done.
    for (auto& [name, text] : merged) envp.push_back(text.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child, while the copy made by dup2 stays open
    // as its standard error. The parent closes its write end after the spawn too, since the pipe
    // reports its end only when no writer is left.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    std::vector<std::string> words = {path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int result = ::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (result != 0) {
        pid_ = -1;
        ::close(pipeFds[0]);
        return false;
    }
    stderrFd_ = pipeFds[0];
    return true;
}

bool ChildProcess::ReadLine(std::string& line, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Buffered lines are served first, even when the time is up or the stream is closed; one
        // read may bring several.
        if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        if (stderrFd_ < 0) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{stderrFd_, POLLIN, 0};
        // A time-out or an interrupting signal goes back to the top, where the remaining time is
        // worked out afresh.
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(stderrFd_, buffer, sizeof buffer);
        // At the end of the stream or on a read error, text without a final newline is still
        // handed out as the last line; the next call then returns false.
        if (got <= 0) {
            ::close(stderrFd_);
            stderrFd_ = -1;
            if (pending_.empty()) return false;
            line = pending_;
            pending_.clear();
            return true;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

bool ChildProcess::ReadUntil(const std::string& wanted, std::vector<std::string>& lines, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadLine(line, static_cast<int>(left.count()))) return false;
        lines.push_back(line);
        // Matches at position 0 only, so `wanted` further into a line does not count.
        if (line.rfind(wanted, 0) == 0) return true;
    }
}

bool ChildProcess::ReadToEnd(std::vector<std::string>& lines, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // ReadLine returns false for both the end and a time-out; time still left on the clock
        // means the stream ended.
        if (!ReadLine(line, static_cast<int>(left.count()))) return std::chrono::steady_clock::now() < deadline;
        lines.push_back(line);
    }
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

int ChildProcess::Wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    // The child's end as an event: a descriptor of the process that polls readable when it ends.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (ended >= 0) {
        pollfd fd{ended, POLLIN, 0};
        int ready = 0;
        while ((ready = ::poll(&fd, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        ::close(ended);
        // Zero from poll means the time ran out; the kill lets the waitpid below return with
        // SIGKILL in the status.
        if (ready == 0) ::kill(pid_, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the process id may be reused by the system, so it is forgotten here to keep
    // Signal and the destructor off another process.
    pid_ = -1;
    return status;
}

}  // namespace testsupport
