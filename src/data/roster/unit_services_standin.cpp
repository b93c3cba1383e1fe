// Stand-in: units have no services to set up yet.
#include "data/roster/unit_services.h"

namespace vela::mt {

void RefreshUnitServices(Coordinator*) {}

}  // namespace vela::mt
