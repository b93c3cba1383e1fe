// Stand-in: the singleton exists and holds nothing.
#include "encyclopedia/character_name_runtime_info.h"

#include "data/heap_singleton.h"

CharacterNameRuntimeInfo* CharacterNameRuntimeInfo::Instance() { return HeapSingleton<CharacterNameRuntimeInfo>::Get(); }
void CharacterNameRuntimeInfo::DestroyInstance() { HeapSingleton<CharacterNameRuntimeInfo>::Destroy(); }
