#ifndef SCREENGLOBALS_H
#define SCREENGLOBALS_H

// Display properties the UI base library exports to every part of the console. The
// console sets them once at start-up from the panel it runs on; tests set them to the
// panel they want to exercise.

// Panel size in pixels.
extern int SCREEN_WIDTH;
extern int SCREEN_HEIGHT;

class QSize;
// The panels the screens are laid out for: 800 x 600 and 1024 x 768.
// The panel a display of that size is: the largest laid-out panel that fits on it, the
// smallest one on a display too small for any.
QSize PanelForDisplay(const QSize &display);
// The panel becomes the one the console lays its screens out for: the panel size and
// the layout values that follow from it (the heights and widths of full, setup, task and
// pop-up windows).
void ApplyPanel(const QSize &panel);
// The console's panel is taken from the display it runs on (its primary screen), once
// the application is made and before any window is.
void TakePanelFromDisplay();

// Whether the map layers' rasterisers sample anti-aliased.
extern bool USE_MAP_ANTIALIASED;

// Layout values of the panel in pixels, and the fonts. They are set once for the panel
// the console runs on; tests set the layout they exercise.
extern int NAVBAR_WIDTH;
extern int WINDOW_TOOLBAR_BUTTON_WIDTH;
extern int WINDOW_TOOLBAR_BUTTON_HEIGHT;
extern int WINDOW_TOOLBAR_WIDTH;
extern int TASK_TOOLBAR_BUTTON_WIDTH;
extern int TASK_TOOLBAR_BUTTON_HEIGHT;
extern int TASK_TOOLBAR_ICON_SIZE;
extern int TASK_WINDOW_BUTTON_HEIGHT;
extern int SHORTCUT_BUTTON_WIDTH;
extern int SHORTCUT_BUTTON_HEIGHT;
extern int STANDARD_BUTTON_WIDTH;
extern int STANDARD_BUTTON_HEIGHT;
extern int VIEW_ICON_SIZE;
extern int VIEW_ICONS_HEIGHT;
extern int DASHBOARD_PANEL_STANDARD_WIDTH;
extern int DASHBOARD_PANEL_STANDARD_HEIGHT;
extern int DASHBOARD_PANEL_MAX_SECTIONS;
extern int TYPICAL_DASHBOARD_HEIGHT;
extern int MINI_WINDOW_SIZE;
// The gap around a mini window, and the width of a system toolbar button.
extern int MINI_WINDOW_BORDER;
extern int SYSTEM_TOOLBAR_BUTTON_WIDTH;
extern int MINI_WINDOW_SHADOW;
extern int MINI_WINDOW_STRIPE;
extern int MINI_WINDOW_CONTENT_WIDTH;
extern int MINI_WINDOW_CONTENT_HEIGHT;
extern int MINI_WINDOW_CONTENT_X_OFFSET;
extern int MINI_WINDOW_CONTENT_Y_OFFSET;
extern int MAX_TASK_WINDOW_WIDTH_AND_OVERLAP_MINIVIEWS;
extern int PANEL_TITLEBAR_BUTTON_HEIGHT_SHORT;
extern int INPUT_WINDOW_SHADOW_SIZE;
extern int PIVOT_PROGRESS_BAR_VERTICAL_POS;
extern int STANDARD_FONT_SIZE;
extern int SMALL_FONT_SIZE;
extern const char *STANDARD_FONT;
extern const char *CONDENSED_FONT;
// The entry of a list that stands for every one of its items.
extern const char *ALL_STRING;

// How the panel's menus and views are arranged: menus as toolbox windows instead of
// toolbar strips, a launch toolbar, the mini-view strip, a title bar on the map's
// switch-box panel, the map focus following docked panels, the on-screen keyboard
// opening by itself.
extern bool USE_TOOLBOX_STYLE_MENUS;
extern bool USE_LAUNCH_TOOLBAR;
extern bool USE_MINI_VIEWS;
extern bool USE_MAP_SWITCHBOX_TITLEBAR;
extern bool USE_MAP_FOCUS_AUTO_SHIFT;
extern bool USE_KEYBOARD_AUTOPOP;
// Whether the name-entry task windows open over the whole main screen.
extern bool TASK_WINDOW_USE_FULLSCREEN;

// Dashboard layout of the panel: whether the operator chooses the number of panels
// (a fourth guidance block and the time and hard-key blocks join then), and whether
// the dashboard always spans the whole width.
extern bool DASHBOARD_NUM_PANELS_IS_CONFIGURABLE;
extern bool DASHBOARD_ALWAYS_FULL_WIDTH;

// Further layout values: the side of a standard icon, the height of a mini view's tab
// bar, the strip a task window keeps for its standard buttons, and a property row of
// two lines.
extern int STANDARD_ICON_SIZE;
extern int TABBAR_HEIGHT;
extern int TASK_WINDOW_CONTROLS_HEIGHT;
// The frame a task window draws around its content: its border and how far the content
// starts below the window's top.
extern int TASK_WINDOW_FRAME_BORDER_WIDTH;
extern int TASK_WINDOW_FRAME_Y_OFFSET;
extern int PROPERTY_WIDGET_HEIGHT_MULTILINE;

// The smallest font a shrinking text may take, the tallest task window, the margin a
// button keeps free around its picture and the height of a one-line property row.
extern int MINIMUM_FONT_SIZE;
extern int MAX_TASK_WINDOW_HEIGHT;
// The widest task window, the width of a task window of standard size, and the border
// around a mini view.
extern int MAX_TASK_WINDOW_WIDTH;
extern int TASK_WINDOW_WIDTH;
// The height a task window takes beside its content: the title strip and the strip of
// standard buttons.
extern int TASK_WINDOW_HEIGHT;
extern int MINI_WINDOW_BORDER;
extern int BUTTON_BLANK_AREA;
extern int PROPERTY_WIDGET_HEIGHT;
// The colour of the swath lines of the map, light and clearly visible over the field.
class QColor;
extern const QColor SwathColor;

// Full windows: the height of the title bar that a full window's content starts below,
// and the height of the title widget inside it. Small screens use the compact layout
// of the set-up pages, which leaves out the optional rows.
extern int FULL_WINDOW_TITLEBAR_HEIGHT;
extern int FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT;
extern bool USE_SMALL_SCREEN_LAYOUT;

// Full views on panels whose bottom rows hold the dashboard: the height of such a view
// and the row it starts on.
extern int FULL_WINDOW_HEIGHT;
extern int FULL_WINDOW_Y_POS;
// The column a full view starts in.
extern int FULL_WINDOW_X_POS;
// The width of a full window, its frame's shadow included.
extern int FULL_WINDOW_WIDTH;
// How opaque the dashboard's background is drawn under a block.
extern float DASHBOARD_OPACITY;

// The shadow a task window casts around its frame.
extern int WINDOW_SHADOW;
// The tallest and the widest pop-up window, and where a pop-up opens by default.
extern int WINDOW_MAX_HEIGHT;
extern int WINDOW_MAX_WIDTH;
extern int POPUP_WINDOW_POS_X;
extern int POPUP_WINDOW_POS_Y;

// The setup window: its navigation buttons (size, the row of the previous and next
// buttons, the icon inset of the up button), the height of the contents area, the
// rectangle a setup page takes, the status line, and the heights of one contents menu.
// With the two-screen layout the contents and a setup page never share the display;
// with the perspective contents the menu levels are drawn in perspective.
extern int NAVIGATION_BUTTON_WIDTH;
extern int NAVIGATION_BUTTON_HEIGHT;
extern int NAVIGATION_BUTTON_Y_POS;
extern int NAVIGATION_ICON_X_POS;
extern int UP_BUTTON_ICON_SIZE;
extern int SETUP_AREA_HEIGHT;
extern int SETUP_WINDOW_POS_X;
extern int SETUP_WINDOW_POS_Y;
extern int SETUP_WINDOW_WIDTH;
extern int SETUP_WINDOW_HEIGHT;
// The title strip a setup page draws its title in.
extern int TITLEBAR_HEIGHT;
// How far a setup page's frame reaches under the title strip and the tab bar, the width of
// a tab button, how far control buttons reach into the frame, and the height and top
// alignment of an option button.
extern int FRAME_OVERLAP;
extern int TAB_BUTTON_WIDTH;
extern int CONTROL_BUTTON_OVERLAP;
extern int OB_HEIGHT;
extern int OB_TOP_ALIGNMENT;
// Windows that pick a field folder offer the client, farm and field folder selector
// (which then also switches between the drives) instead of their own drive button.
extern bool USE_FOLDER_SELECTOR;
extern int STATUS_WINDOW_LEFT_MARGIN;
extern int STATUS_WINDOW_RIGHT_MARGIN;
extern int STATUS_WINDOW_HEIGHT;
extern int MIN_MENU_HEIGHT;
extern int MAX_MENU_HEIGHT;
extern int LEVEL_SPACER;
extern bool TWO_SCREEN_SETUP_MANAGER;
extern bool PERSPECTIVE_TABLE_OF_CONTENTS;
// The stacked contents: how far a drag moves the levels; the perspective contents: where
// a freshly opened level rests (target) and the top the receding levels approach, and
// the size of a level at rest.
extern double TABLE_OF_CONTENTS_DRAG_RATIO;
extern int TABLE_OF_CONTENTS_TARGET_Y;
extern int TABLE_OF_CONTENTS_MIN_Y;
extern float TABLE_OF_CONTENTS_SCALE_FACTOR;

// The inventory manager's layout: the margin around its category chooser, the chooser's
// top, the room above its item list and the gap above the control buttons.
extern int INV_CATEGORY_MARGIN;
extern int ITEM_SELECT_Y_POS;
extern int ITEM_SELECT_HEIGHT;
extern int CONTROL_MARGIN;
// Option buttons of the set-up pages: the border area of their background picture; the
// pages' borders, margins and narrowest column; the distance from one row of a page to
// the next; and the most rows a page shows at a time.
extern int OB_LEFT;
extern int OB_TOP;
extern int OB_RIGHT;
extern int OB_BOTTOM;
extern int IE_LEFT_BORDER;
extern int IE_RIGHT_BORDER;
extern int IE_TOP_MARGIN;
extern int IE_BOTTOM_MARGIN;
extern int IE_MIN_COLUMN_WIDTH;
extern int ROW_OFFSET;
extern int MAX_VISIBLE_ITEMS;
// How far the system toolbar's buttons reach into the main screen from its right edge.
extern int SYSTEM_TOOLBAR_BUTTON_OFFSET;
// The height of one entry of the console's lists.
extern int LIST_ROW_HEIGHT;

#endif
