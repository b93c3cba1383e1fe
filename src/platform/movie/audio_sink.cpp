/*
 * Hands out one shared sink, built on the first call.
 */
#include "platform/movie/audio_sink.h"

namespace plat::movie {

AudioSink& NullSink() {
    static NullAudioSink sink;
    return sink;
}

}  // namespace plat::movie
