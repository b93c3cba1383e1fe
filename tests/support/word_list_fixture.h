// Installs word lists as the word-list system-text dictionary, as the language's "SysText.cpk" entry 3 would.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

void InstallWordLists(const std::vector<std::string>& filter, const std::vector<std::string>& permitted);

}  // namespace testsupport
