// Opening files for reading that must be plain files. A FIFO, device or socket in place of a settings or data file
// would block the opening thread (for ever, for a FIFO nobody writes) or stream endless bytes; such a path is
// refused as if no file were there.
#pragma once
#include <cstdio>
#include <string>

namespace plat::os {

// A read-only descriptor (close-on-exec) of the regular file at `path`; -1 with errno ENOENT when the path names
// anything else, or the open's own errno when it fails. Never blocks on a FIFO.
int OpenRegularFile(const std::string& path);

// The same as a binary stream ("rb"); null when refused.
std::FILE* OpenRegularFileStream(const std::string& path);

// Whether `path` names a regular file (following links), without opening it.
bool IsRegularFile(const std::string& path);

// Why the regular file at `path` could not be opened for reading, in words for a message: "no such file", "a folder,
// not a file", "not a plain file" (a device, FIFO or socket), "permission denied", else "cannot be read".
const char* DescribeUnreadableFile(const std::string& path);

}  // namespace plat::os
