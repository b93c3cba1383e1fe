// Stand-in: the singleton exists and holds nothing.
#include "data/scenario/data_setup_by_lua.h"

#include "data/heap_singleton.h"

namespace vela::mt {

DataSetupByLuaCsFile* DataSetupByLuaCsFile::Instance() { return HeapSingleton<DataSetupByLuaCsFile>::Get(); }
void DataSetupByLuaCsFile::DestroyInstance() { HeapSingleton<DataSetupByLuaCsFile>::Destroy(); }

}  // namespace vela::mt
