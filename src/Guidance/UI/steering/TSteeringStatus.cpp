#include "TSteeringStatus.h"

TSteeringStatus::TSteeringStatus(QWidget *parent)
    : TWindow(parent)
{
}
