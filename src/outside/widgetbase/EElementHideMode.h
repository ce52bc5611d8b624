#ifndef EELEMENTHIDEMODE_H
#define EELEMENTHIDEMODE_H

// What an activated menu element closes: nothing, its own menu, or every menu.
enum EElementHideMode : int
{
    ElementHideNone = 0,
    ElementHideMenu = 1,
    ElementHideAllMenus = 2,
};

#endif
