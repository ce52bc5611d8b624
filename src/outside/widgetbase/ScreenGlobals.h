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

// Dashboard layout of the panel: whether the operator chooses the number of panels
// (a fourth guidance block and the time and hard-key blocks join then), and whether
// the dashboard always spans the whole width.
extern bool DASHBOARD_NUM_PANELS_IS_CONFIGURABLE;
extern bool DASHBOARD_ALWAYS_FULL_WIDTH;

#endif
