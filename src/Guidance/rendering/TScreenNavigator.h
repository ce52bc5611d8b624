#ifndef TSCREENNAVIGATOR_H
#define TSCREENNAVIGATOR_H

#include "TWindow.h"

#include <QHash>

// The registry has no program headers beyond the window base, so that a GUI plug-in can
// compile it a second time into a namespace of its own (SCREEN_NAVIGATOR_NAMESPACE)
// and keep its screen ids apart from the program's.
#ifdef SCREEN_NAVIGATOR_NAMESPACE
namespace SCREEN_NAVIGATOR_NAMESPACE {
#endif

// The registry of windows by screen id: the fixed ids of the windows built with the
// screens, and negative ids handed out for windows that come later. Used from the GUI
// thread only.
class TScreenNavigator
{
public:
    // Creates a T from the parent and the further arguments, stores it under id (in
    // place of what was there, which is left alive) and hides it. A constructor that
    // throws registers nothing.
    template <typename T>
    static void AddScreen(int id, QWidget *parent)
    {
        Register(id, new T(parent));
    }
    template <typename T, typename A1>
    static void AddScreen(int id, QWidget *parent, const A1 &a1)
    {
        Register(id, new T(parent, a1));
    }
    template <typename T, typename A1, typename A2>
    static void AddScreen(int id, QWidget *parent, const A1 &a1, const A2 &a2)
    {
        Register(id, new T(parent, a1, a2));
    }

    // Stores the window under the next dynamic id, hides it and answers the id; 0 for
    // a null window.
    static int AddDynamicScreen(TWindow *window);
    // The window registered under id, null when there is none.
    static TWindow *GetScreen(int id);
    // Unregisters the window; it is deleted once the event loop runs.
    static void RemoveScreen(int id);
    static void SetupScreen(int id);
    // Windows that register or remove windows meanwhile do not disturb the walk: a
    // window registered by another is reached by the next walk only.
    static void SetupAllScreens();
    static void ConnectAllScreens();
    // Deletes every registered window now. Dynamic ids are not handed out again.
    static void RemoveAllScreens();

    // Program exit destroys the table and leaves the windows it still lists.
    static QHash<int, TWindow *> Screens;

private:
    static void Register(int id, TWindow *window);

    static int m_nextDynamicScreenID;
};

#ifdef SCREEN_NAVIGATOR_NAMESPACE
} // namespace SCREEN_NAVIGATOR_NAMESPACE
#endif

#endif
