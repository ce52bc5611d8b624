#include "TMapWidget.h"

TMapWidget::TMapWidget(QWidget *parent)
    : QWidget(parent)
{
}

// The widget draws no legends yet.
void TMapWidget::RefreshLegends()
{
}
