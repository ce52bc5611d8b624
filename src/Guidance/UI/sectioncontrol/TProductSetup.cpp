#include "TProductSetup.h"

TProductSetup::TProductSetup(QWidget *parent)
    : TWindow(parent)
{
    SetProductType(0);
}

void TProductSetup::SetProductType(int type)
{
    m_ProductType = type;
    switch (type) {
    case 1: setWindowTitle(tr("Liquid Product Setup")); break;
    case 2: setWindowTitle(tr("NH3 Product Setup")); break;
    default: setWindowTitle(tr("Granular Product Setup")); break;
    }
}
