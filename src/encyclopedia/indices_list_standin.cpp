// Stand-in: the singleton exists and holds nothing.
#include "encyclopedia/indices_list.h"

#include "data/heap_singleton.h"

namespace MtA::Ency {

IndicesListOfRuntimeMake* IndicesListOfRuntimeMake::Instance() { return HeapSingleton<IndicesListOfRuntimeMake>::Get(); }
void IndicesListOfRuntimeMake::DestroyInstance() { HeapSingleton<IndicesListOfRuntimeMake>::Destroy(); }

}  // namespace MtA::Ency
