/*
 * Hands callers new windows through their base types, plus the export failure text, so they need
 * not include the concrete window classes.
 */
#include "TMenuScreens.h"

#include "TJobExportFailedMessage.h"
#include "TJobExportOptionsWindow.h"
#include "TRestartWarningMessage.h"

namespace MenuScreens {

TJobExportOptionsScreen *CreateJobExportOptions(QWidget *parent)
{
    return new TJobExportOptionsWindow(parent);
}

TWindow *CreateTaskControllerRestartWarning()
{
    return new TRestartWarningMessage(nullptr, true);
}

QString JobExportFailureText(int code)
{
    return TJobExportFailedMessage::GetText(code);
}

} // namespace MenuScreens
