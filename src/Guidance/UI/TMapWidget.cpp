#include "TMapWidget.h"

TMapWidget::TMapWidget(QWidget *parent)
    : QWidget(parent)
{
}
