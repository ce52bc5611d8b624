#include "TPermanentToolBar.h"

TPermanentToolBar::TPermanentToolBar(QWidget *parent)
    : QWidget(parent)
{
}
