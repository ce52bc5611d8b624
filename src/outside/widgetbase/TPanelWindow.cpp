#include "TPanelWindow.h"

TPanelWindow::TPanelWindow(QWidget *parent)
    : QWidget(parent)
{
}
