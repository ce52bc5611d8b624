#include "TVncPopupWindow.h"

TVncPopupWindow::TVncPopupWindow(QWidget *parent)
    : TRemoteViewPopupWindow(parent)
{
}
