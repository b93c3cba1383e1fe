// The animation resources that loaded archives register under a resource kind and index, with the texture set each
// one draws from.
#pragma once

// Frees the resource mapped at (kind, index) and returns its texture set number; 255 when none is mapped.
int ReleaseAnimResource(int kind, int index);
// Frees every resource.
void ReleaseAllAnimResources();
