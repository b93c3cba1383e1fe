// Stand-in until the movie player lands: no movie ever plays, so there is nothing to pause or reset.
#include "app/movie_playback.h"

void SetMoviePaused(int32_t) {}
void ResetMovieState() {}
