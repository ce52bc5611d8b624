#include "TPermanentToolBar.h"

TPermanentToolBar::TPermanentToolBar(QWidget *parent)
    : QWidget(parent)
{
}

// The toolbar carries no master-switch or engage button yet: there is nothing to switch.
void TPermanentToolBar::OnMasterSwitch()
{
}

void TPermanentToolBar::OnDoubleClickEngage()
{
}

void TPermanentToolBar::OnExternalEngage()
{
}
