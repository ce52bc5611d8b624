#include "TScreenNavigator.h"

#include <QPointer>
#include <QVector>

#ifdef SCREEN_NAVIGATOR_NAMESPACE
namespace SCREEN_NAVIGATOR_NAMESPACE {
#endif

QHash<int, TWindow *> TScreenNavigator::Screens;
// Ids -9 to -1 are never handed out.
int TScreenNavigator::m_nextDynamicScreenID = -10;

void TScreenNavigator::Register(int id, TWindow *window)
{
    Screens.insert(id, window);
    window->setVisible(false);
}

int TScreenNavigator::AddDynamicScreen(TWindow *window)
{
    if (window == nullptr)
        return 0;
    const int id = m_nextDynamicScreenID--;
    Register(id, window);
    return id;
}

TWindow *TScreenNavigator::GetScreen(int id)
{
    return Screens.value(id, nullptr);
}

void TScreenNavigator::RemoveScreen(int id)
{
    const auto entry = Screens.constFind(id);
    if (entry == Screens.constEnd())
        return;
    if (entry.value() != nullptr)
        entry.value()->deleteLater();
    Screens.erase(entry);
}

void TScreenNavigator::SetupScreen(int id)
{
    if (TWindow *window = GetScreen(id))
        window->Setup();
}

void TScreenNavigator::SetupAllScreens()
{
    const QHash<int, TWindow *> snapshot = Screens;
    for (TWindow *window : snapshot) {
        if (window != nullptr)
            window->Setup();
    }
}

void TScreenNavigator::ConnectAllScreens()
{
    const QHash<int, TWindow *> snapshot = Screens;
    for (TWindow *window : snapshot) {
        if (window != nullptr)
            window->MakeSystemConnections();
    }
}

void TScreenNavigator::RemoveAllScreens()
{
    // The table is emptied before any window goes: a destructor that looks up, removes
    // or registers windows meets a consistent table. A window that a deleted window
    // took along with it as its child is not deleted twice.
    while (!Screens.isEmpty()) {
        QVector<QPointer<TWindow>> windows;
        windows.reserve(Screens.size());
        for (TWindow *window : qAsConst(Screens))
            windows.append(window);
        Screens.clear();
        for (const QPointer<TWindow> &window : qAsConst(windows))
            delete window.data();
    }
}

#ifdef SCREEN_NAVIGATOR_NAMESPACE
} // namespace SCREEN_NAVIGATOR_NAMESPACE
#endif
