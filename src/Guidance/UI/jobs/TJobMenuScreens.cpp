#include "TJobMenuScreens.h"

#include "TJobExportFailedMessage.h"
#include "TJobExportOptionsWindow.h"
#include "TRestartWarningMessage.h"

TJobExportOptionsScreen *TJobMenuScreens::CreateJobExportOptions(QWidget *parent)
{
    return new TJobExportOptionsWindow(parent);
}

TWindow *TJobMenuScreens::CreateTaskControllerRestartWarning()
{
    return new TRestartWarningMessage(nullptr, true);
}

QString TJobMenuScreens::JobExportFailureText(int code)
{
    return TJobExportFailedMessage::GetText(code);
}
