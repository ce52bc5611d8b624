#include "TMenuScreens.h"

#include "THandedDown.h"

namespace {

TMenuScreens &Screens()
{
    return THandedDown<TMenuScreens>::Get();
}

} // namespace

namespace MenuScreens {

void Register(TMenuScreens *screens)
{
    THandedDown<TMenuScreens>::Register(screens);
}

TJobExportOptionsScreen *CreateJobExportOptions(QWidget *parent)
{
    return Screens().CreateJobExportOptions(parent);
}

TWindow *CreateTaskControllerRestartWarning()
{
    return Screens().CreateTaskControllerRestartWarning();
}

QString JobExportFailureText(int code)
{
    return Screens().JobExportFailureText(code);
}

} // namespace MenuScreens
