#ifndef TSCREENNAVIGATOR_H
#define TSCREENNAVIGATOR_H

#include <QHash>

class TWindow;

// The registry of the console's windows by screen id.
class TScreenNavigator
{
public:
    // The window registered under id, null when there is none.
    static TWindow *GetScreen(int id);

private:
    static QHash<int, TWindow *> &Screens();
};

#endif
