#include "TWindow.h"

TWindow::TWindow(QWidget *parent)
    : QWidget(parent)
{
}

void TWindow::ShowWindow(bool)
{
    show();
    raise();
}

void TWindow::HideWindow()
{
    hide();
}
