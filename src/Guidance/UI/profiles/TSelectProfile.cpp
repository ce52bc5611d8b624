#include "TSelectProfile.h"

TSelectProfile::TSelectProfile(QWidget *parent)
    : TWindow(parent)
{
}

void TSelectProfile::SetProfileType(int type)
{
    m_ProfileType = type;
}
