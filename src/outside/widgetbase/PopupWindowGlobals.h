#ifndef POPUPWINDOWGLOBALS_H
#define POPUPWINDOWGLOBALS_H

// The largest content a remote-view popup window shows, in pixels.
extern int REMOTEVIEW_POPUP_WINDOW_WIDTH;
extern int REMOTEVIEW_POPUP_WINDOW_HEIGHT;

#endif
