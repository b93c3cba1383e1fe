// The road probe's fields of the title's menu, the save-and-load flow, the intermission and the encyclopedia.
#pragma once
#include <string>

void AppendScreenProbe(std::string& line);
