#include "TDashboard.h"

TDashboard::TDashboard(QWidget *parent)
    : QWidget(parent)
{
}
