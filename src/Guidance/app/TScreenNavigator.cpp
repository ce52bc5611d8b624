#include "TScreenNavigator.h"

TWindow *TScreenNavigator::GetScreen(int id)
{
    return Screens().value(id, nullptr);
}

QHash<int, TWindow *> &TScreenNavigator::Screens()
{
    static QHash<int, TWindow *> screens;
    return screens;
}
