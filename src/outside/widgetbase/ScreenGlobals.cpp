#include "ScreenGlobals.h"

int SCREEN_WIDTH = 800;
int SCREEN_HEIGHT = 480;
bool USE_MAP_ANTIALIASED = true;
