#ifndef SCREENGLOBALS_H
#define SCREENGLOBALS_H

// Display properties the UI base library exports to every part of the console. The
// console sets them once at start-up from the panel it runs on; tests set them to the
// panel they want to exercise.

// Panel size in pixels.
extern int SCREEN_WIDTH;
extern int SCREEN_HEIGHT;

// Whether the map layers' rasterisers sample anti-aliased.
extern bool USE_MAP_ANTIALIASED;

#endif
