#include "THeadlandOptions.h"

THeadlandOptions::THeadlandOptions(QWidget *parent)
    : TWindow(parent)
{
}
