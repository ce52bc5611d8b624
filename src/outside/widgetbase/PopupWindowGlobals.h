#ifndef POPUPWINDOWGLOBALS_H
#define POPUPWINDOWGLOBALS_H

// The largest content a remote-view popup window shows, in pixels.
extern int REMOTEVIEW_POPUP_WINDOW_WIDTH;
extern int REMOTEVIEW_POPUP_WINDOW_HEIGHT;

// The size of a standard pop-up window in pixels.
extern int POPUP_WINDOW_WIDTH;
extern int POPUP_WINDOW_HEIGHT;

// The frame of a pop-up window in pixels: its border, its title bar, and where its
// content starts inside it.
extern int POPUP_WINDOW_FRAME_BORDER_WIDTH;
extern int POPUP_WINDOW_FRAME_BORDER_HEIGHT;
extern int POPUP_WINDOW_TITLEBAR_HEIGHT;
extern int POPUP_WINDOW_CONTENT_X_OFFSET;
extern int POPUP_WINDOW_CONTENT_Y_OFFSET;

#endif
