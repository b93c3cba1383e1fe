// A fresh temporary folder for one test, removed with everything in it when the test ends.
#pragma once
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path of a file or folder inside it ('/' separated).
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file (creating its folders); returns false on failure.
    bool WriteFile(const std::string& relative, const std::string& bytes) const;
    // Makes a FIFO (creating its folders); returns false on failure.
    bool MakeFifo(const std::string& relative) const;

private:
    std::string path_;
};

// Opens the FIFO at `path` for writing and closes it at once, so that a reader blocked opening it goes on (and reads
// the end of the stream). For tests that must not hang when the code under test blocks on a FIFO.
void ReleaseFifoReaders(const std::string& path);

// Sets an environment variable for the lifetime of the object, then restores the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace testsupport
