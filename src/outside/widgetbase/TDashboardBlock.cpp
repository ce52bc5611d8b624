#include "TDashboardBlock.h"

TDashboardBlock::TDashboardBlock(QWidget *parent)
    : QWidget(parent)
{
}
