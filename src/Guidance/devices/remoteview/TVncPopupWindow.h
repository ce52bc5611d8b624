#ifndef TVNCPOPUPWINDOW_H
#define TVNCPOPUPWINDOW_H

#include "TRemoteViewPopupWindow.h"

// The pop-up of one remote view, drawn from the remote display.
class TVncPopupWindow : public TRemoteViewPopupWindow
{
    Q_OBJECT

public:
    explicit TVncPopupWindow(QWidget *parent);
};

#endif
