#include "TSmartRefillView.h"

TSmartRefillView::TSmartRefillView(QWidget *parent, TAppUserLevels *)
    : TWindow(parent)
{
}
