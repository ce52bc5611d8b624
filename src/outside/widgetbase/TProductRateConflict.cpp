#include "TProductRateConflict.h"

TProductRateConflict::TProductRateConflict(QWidget *parent) : TWindow(parent)
{
    hide();
}
