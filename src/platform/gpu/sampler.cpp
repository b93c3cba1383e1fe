/*
 * Ends a sampler's life: the current context forgets it, then GL deletes it.
 */
#include "platform/gpu/sampler.h"

#include "platform/gpu/context.h"
#include "platform/gpu/internal.h"

namespace plat::gpu {

Sampler::~Sampler() {
    if (Context* context = Context::Current()) context->Forget(this);
    if (name_ != 0) glDeleteSamplers(1, &name_);
}

}  // namespace plat::gpu
