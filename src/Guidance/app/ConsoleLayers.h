#ifndef CONSOLELAYERS_H
#define CONSOLELAYERS_H

// Hands the lower folders the higher folders' implementations of the interfaces they
// declare (the controllers' screens and menus, the menu functions' screens, the stored
// jobs' loader): first thing at start, before anything that calls them is made.
void HandDownConsoleLayers();

#endif
