#ifndef MENUFUNCTIONSSHARED_H
#define MENUFUNCTIONSSHARED_H

// What more than one menu function uses: screen, feature and parameter numbers, and the
// readers of the console's objects; each keeps the ones only it needs.

#include "ControllersNumbers.h"
#include "ConsoleIsoManager.h"
#include "EFeature.h"
#include "TConfigManager.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"
#include "TWindow.h"

#include <QString>

constexpr EParamID TriggerModeParam = EParamID(12728);

constexpr int BoundaryOffsetScreen = 35;
constexpr int CoverageTrigger = 0;
constexpr int GPSDriftOptionsScreen = 24;
constexpr int NewFileScreen = 29;
constexpr int OptimalLinesMode = 4;
constexpr int ProjectLinesMode = 5;
constexpr int Recording = 1;
constexpr int SelectFileScreen = 21;

// Whether the central controller runs a task now.
inline bool IsTaskRunning()
{
    return VerdaControllerPtr && VerdaControllerPtr->IsTaskActive();
}

// The screen registered under the number opens, when there is one.
inline void ShowScreen(int id)
{
    if (TWindow *window = TScreenNavigator::GetScreen(id))
        window->ShowWindow(false);
}

// Why an action is not available, for a caller that asked.
inline void SetReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

#endif
