#ifndef SEEDEROUTPUTS_H
#define SEEDEROUTPUTS_H

#include "TEditProperty.h"

#include <QList>

class TBaseECUDeviceLogic;
class TBaseECUSeederDeviceLogic;

// What the seeder's down force and drill control pages share: the seeder's output
// functions as the implement logic offers them, and the setup menus.
namespace SeederOutputs {

// The implement logic's output functions.
constexpr int LiftLowerFunction = 0;
constexpr int DownForceDriveFunction = 1;
constexpr int QuickDepthFunction = 11;

// Null without a feature manager or without a logic.
TBaseECUDeviceLogic *OutputLogic();
TBaseECUSeederDeviceLogic *SeederLogic();

// The row offers the function's outputs by name and shows the one assigned now (-1 when
// that one is not offered); the outputs offered are answered.
QList<int> ShowOutputs(TEditProperty &row, TBaseECUDeviceLogic &logic, int function);

// The setup window rebuilds its menus, when there is one.
void UpdateSetupMenus();

// The active implement's name after the page's title.
QString Title(const QString &title);

} // namespace SeederOutputs

#endif
