#include "TProductRateConflict.h"

TProductRateConflict::TProductRateConflict(QWidget *parent) : QWidget(parent)
{
    hide();
}
