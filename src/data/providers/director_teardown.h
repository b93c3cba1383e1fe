// The dialogue layer's hook that the director of units calls first when it is destroyed.
#pragma once

void OnDirectorTeardown();
