/*
 * Holds the layout values that the console's screens share, and fits the size-dependent ones to
 * the panel. The definitions start out as a complete 800 x 600 layout, usable before any function
 * here has run. TakePanelFromDisplay reads the primary screen, PanelForDisplay picks the laid-out
 * panel for it, and ApplyPanel writes the globals. Nothing announces a change, so the panel has to
 * be applied before windows read these values.
 */
#include "ScreenGlobals.h"

#include <QColor>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>

#include <algorithm>

// Initial panel size; the window sizes below that ApplyPanel also writes start at what it computes
// for 800 x 600, so a changed margin there needs the matching initial value changed here.
int SCREEN_WIDTH = 800;
int SCREEN_HEIGHT = 600;
bool USE_MAP_ANTIALIASED = true;
bool DASHBOARD_NUM_PANELS_IS_CONFIGURABLE = false;
bool DASHBOARD_ALWAYS_FULL_WIDTH = false;

int NAVBAR_WIDTH = 64;
int WINDOW_TOOLBAR_BUTTON_WIDTH = 64;
int WINDOW_TOOLBAR_BUTTON_HEIGHT = 56;
int WINDOW_TOOLBAR_WIDTH = 72;
int TASK_TOOLBAR_BUTTON_WIDTH = 64;
int TASK_TOOLBAR_BUTTON_HEIGHT = 56;
int TASK_TOOLBAR_ICON_SIZE = 48;
int TASK_WINDOW_BUTTON_HEIGHT = 48;
int SHORTCUT_BUTTON_WIDTH = 56;
int SHORTCUT_BUTTON_HEIGHT = 56;
int STANDARD_BUTTON_WIDTH = 100;
int STANDARD_BUTTON_HEIGHT = 48;
// VIEW_ICONS_HEIGHT repeats this 48 as a number of its own and does not follow a change made here.
int VIEW_ICON_SIZE = 48;
// The strip of the map's view icons, below its light bar of 10 pixels.
int VIEW_ICONS_HEIGHT = 10 + 48;
int DASHBOARD_PANEL_STANDARD_WIDTH = 160;
int DASHBOARD_PANEL_STANDARD_HEIGHT = 64;
int DASHBOARD_PANEL_MAX_SECTIONS = 3;
int TYPICAL_DASHBOARD_HEIGHT = 64;
int MINI_WINDOW_SIZE = 200;
int MINI_WINDOW_SHADOW = 6;
int MINI_WINDOW_STRIPE = 20;
// Fits the 200 pixel mini window: offset 10 + 180 leaves 10 at the right, and offset 30 + 160
// leaves 10 at the bottom.
int MINI_WINDOW_CONTENT_WIDTH = 180;
int MINI_WINDOW_CONTENT_HEIGHT = 160;
int MINI_WINDOW_CONTENT_X_OFFSET = 10;
int MINI_WINDOW_CONTENT_Y_OFFSET = 30;
int MAX_TASK_WINDOW_WIDTH_AND_OVERLAP_MINIVIEWS = 400;
int PANEL_TITLEBAR_BUTTON_HEIGHT_SHORT = 32;
int INPUT_WINDOW_SHADOW_SIZE = 8;
int PIVOT_PROGRESS_BAR_VERTICAL_POS = 60;
int STANDARD_FONT_SIZE = 16;
int SMALL_FONT_SIZE = 12;
// The pointer may be set to another name, but the characters are a literal and must not be written
// to.
const char *STANDARD_FONT = "DejaVu Sans";
const char *CONDENSED_FONT = "DejaVu Sans Condensed";
const char *ALL_STRING = "All";

bool USE_TOOLBOX_STYLE_MENUS = false;
bool USE_LAUNCH_TOOLBAR = false;
bool USE_MINI_VIEWS = false;
bool USE_MAP_SWITCHBOX_TITLEBAR = false;
bool USE_MAP_FOCUS_AUTO_SHIFT = true;
bool USE_KEYBOARD_AUTOPOP = true;
bool TASK_WINDOW_USE_FULLSCREEN = false;

int STANDARD_ICON_SIZE = 48;
int TABBAR_HEIGHT = 40;
int TASK_WINDOW_CONTROLS_HEIGHT = 56;
int TASK_WINDOW_FRAME_BORDER_WIDTH = 4;
int TASK_WINDOW_FRAME_Y_OFFSET = 8;
int PROPERTY_WIDGET_HEIGHT_MULTILINE = 64;

int MINIMUM_FONT_SIZE = 10;
int MAX_TASK_WINDOW_HEIGHT = 540;
int MAX_TASK_WINDOW_WIDTH = 600;
int TASK_WINDOW_WIDTH = 400;
int TASK_WINDOW_HEIGHT = 104;
int MINI_WINDOW_BORDER = 4;
int BUTTON_BLANK_AREA = 4;
int PROPERTY_WIDGET_HEIGHT = 48;
// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what lets other files link to this one.
const QColor SwathColor(200, 200, 200);

int FULL_WINDOW_TITLEBAR_HEIGHT = 40;
int FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT = 56;
bool USE_SMALL_SCREEN_LAYOUT = false;

int FULL_WINDOW_HEIGHT = 520;
int FULL_WINDOW_Y_POS = 0;
// Right of the navigation bar.
int FULL_WINDOW_X_POS = 64;
int FULL_WINDOW_WIDTH = 689;
float DASHBOARD_OPACITY = 0.8f;

int WINDOW_SHADOW = 8;
int WINDOW_MAX_HEIGHT = 540;
// The map between the two button columns. The values here are those of the 800 x 600
// panel until the console takes its panel from the display (ApplyPanel).
int WINDOW_MAX_WIDTH = 672;
int SYSTEM_TOOLBAR_BUTTON_WIDTH = 64;
int POPUP_WINDOW_POS_X = 64;
int POPUP_WINDOW_POS_Y = 30;

// The setup window: pages between a column of navigation buttons
// on either side, below the status line.
int NAVIGATION_BUTTON_WIDTH = 64;
int NAVIGATION_BUTTON_HEIGHT = 64;
// Equals (600 - 120) / 2, the formula ApplyPanel uses.
int NAVIGATION_BUTTON_Y_POS = 240;
int NAVIGATION_ICON_X_POS = 8;
int UP_BUTTON_ICON_SIZE = 48;
int SETUP_AREA_HEIGHT = 450;
int SETUP_WINDOW_POS_X = 64;
int SETUP_WINDOW_POS_Y = 24;
int SETUP_WINDOW_WIDTH = 672;
int SETUP_WINDOW_HEIGHT = 560;
int TITLEBAR_HEIGHT = 28;
int FRAME_OVERLAP = 4;
int TAB_BUTTON_WIDTH = 64;
int CONTROL_BUTTON_OVERLAP = 8;
int OB_HEIGHT = 48;
int OB_TOP_ALIGNMENT = 4;
bool USE_FOLDER_SELECTOR = false;
int STATUS_WINDOW_LEFT_MARGIN = 8;
int STATUS_WINDOW_RIGHT_MARGIN = 8;
int STATUS_WINDOW_HEIGHT = 24;
int MIN_MENU_HEIGHT = 80;
int MAX_MENU_HEIGHT = 110;
int LEVEL_SPACER = 0;
bool TWO_SCREEN_SETUP_MANAGER = true;
bool PERSPECTIVE_TABLE_OF_CONTENTS = false;
int INV_CATEGORY_MARGIN = 8;
int ITEM_SELECT_Y_POS = 8;
int ITEM_SELECT_HEIGHT = 64;
int CONTROL_MARGIN = 8;
int OB_LEFT = 6;
int OB_TOP = 6;
int OB_RIGHT = 6;
int OB_BOTTOM = 6;
int IE_LEFT_BORDER = 10;
int IE_RIGHT_BORDER = 10;
int IE_TOP_MARGIN = 5;
int IE_BOTTOM_MARGIN = 5;
int IE_MIN_COLUMN_WIDTH = 200;
int ROW_OFFSET = 60;
int MAX_VISIBLE_ITEMS = 20;
int SYSTEM_TOOLBAR_BUTTON_OFFSET = 74;
double TABLE_OF_CONTENTS_DRAG_RATIO = 1.0;
int TABLE_OF_CONTENTS_TARGET_Y = 450;
int TABLE_OF_CONTENTS_MIN_Y = 60;
float TABLE_OF_CONTENTS_SCALE_FACTOR = 1.0f;
int LIST_ROW_HEIGHT = 40;

// Both dimensions must fit: 1920 x 1080 gives 1024 x 768, but 1280 x 720 is too low for that and
// gives 800 x 600.
QSize PanelForDisplay(const QSize &display)
{
    // Keep the largest panel first and the smallest last: the loop returns the first that fits,
    // and the last entry is the fallback.
    const QSize panels[] = {QSize(1024, 768), QSize(800, 600)};
    for (const QSize &panel : panels) {
        if (display.width() >= panel.width() && display.height() >= panel.height())
            return panel;
    }
    return panels[std::size(panels) - 1];
}

// Computes from the given size and the two button widths, not from earlier results, so it can be
// called again with another panel. For 1024 x 768 the full window becomes 913 x 688 and the setup
// window 896 x 728.
void ApplyPanel(const QSize &panel)
{
    // Set first, since the lines below derive from these two.
    SCREEN_WIDTH = panel.width();
    SCREEN_HEIGHT = panel.height();
    // Beside the full window's columns (the navigation bar, the menu column), the
    // dashboard's rows and the setup window's status line, the windows take the panel.
    FULL_WINDOW_HEIGHT = SCREEN_HEIGHT - 80;
    FULL_WINDOW_WIDTH = SCREEN_WIDTH - 111;
    // Uses the navigation bar's width as it is now; a later change to NAVBAR_WIDTH needs another
    // call. The same holds for NAVIGATION_BUTTON_WIDTH and the setup window.
    WINDOW_MAX_WIDTH = SCREEN_WIDTH - 2 * NAVBAR_WIDTH;
    WINDOW_MAX_HEIGHT = SCREEN_HEIGHT - 60;
    MAX_TASK_WINDOW_HEIGHT = SCREEN_HEIGHT - 60;
    MAX_TASK_WINDOW_WIDTH = SCREEN_WIDTH - 200;
    SETUP_WINDOW_WIDTH = SCREEN_WIDTH - 2 * NAVIGATION_BUTTON_WIDTH;
    SETUP_WINDOW_HEIGHT = SCREEN_HEIGHT - 40;
    SETUP_AREA_HEIGHT = SCREEN_HEIGHT - 150;
    // Kept equal to SETUP_AREA_HEIGHT, while TABLE_OF_CONTENTS_MIN_Y stays the same on both
    // panels.
    TABLE_OF_CONTENTS_TARGET_Y = SCREEN_HEIGHT - 150;
    NAVIGATION_BUTTON_Y_POS = (SCREEN_HEIGHT - 120) / 2;
}

void TakePanelFromDisplay()
{
    // The offscreen platform's screen is no panel: a console drawn there keeps the panel it
    // was given.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // Null when no screen is available; the layout then stays as it was.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        ApplyPanel(PanelForDisplay(screen->size()));
}
