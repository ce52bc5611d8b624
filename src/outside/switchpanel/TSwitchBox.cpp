#include "TSwitchBox.h"

TSwitchBox::TSwitchBox(QWidget *parent, TAppUserLevels *userLevels)
    : TWindow(parent)
    , m_UserLevels(userLevels)
{
}
