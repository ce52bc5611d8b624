#include "TJobExportFailedMessage.h"

#include "TConfigManager.h"
#include "TUserLogAccessor.h"

#include <QPixmap>

QString TJobExportFailedMessage::ErrorStrings[TJobExportFailedMessage::ErrorCount];

TJobExportFailedMessage::TJobExportFailedMessage(QWidget *parent)
    : TMessageDialog(parent, tr("Job Export Failed"), QString(), OkDialog, false, QPixmap())
    , m_FailedTitle(tr("Job Export Failed"))
    , m_WarningTitle(tr("Job Export Warning"))
{
    FillErrorStrings();
}

void TJobExportFailedMessage::FillErrorStrings()
{
    ErrorStrings[0] = tr("The USB operation has failed to complete correctly. Please check USB and try again.");
    ErrorStrings[1] = tr("There is no data to export.");
    ErrorStrings[2] = tr("There is no active job. Please load a job to export report.");
    ErrorStrings[3] = tr("No task selected. Please select a task before exporting a task report.");
    ErrorStrings[4] = tr("The file is possibly corrupted. The total hours value is outside the allowed range.");
    ErrorStrings[5] = tr("Report contains partial or no boundary. The total area value is outside the allowed range.");
    ErrorStrings[6] = tr("Report exported with partial coverage map. The total area value is outside the allowed range.");
    ErrorStrings[7] = tr("The Master Switch is ON. Please turn it OFF to export the Job.");
    ErrorStrings[8] = tr("The data for the Job is still being loaded. Please try again later.");
    ErrorStrings[9] = tr("The job implement does not exist. Load a valid implement.");
    ErrorStrings[10] = tr("");
    ErrorStrings[11] = tr("An unexpected error occurred.");
}

QString TJobExportFailedMessage::ErrorString(int code)
{
    if (code < 0 || code >= ErrorCount)
        return QString();
    if (ErrorStrings[0].isEmpty())
        FillErrorStrings();
    return ErrorStrings[code];
}

QString TJobExportFailedMessage::TitleFor(int code)
{
    return code == 5 || code == 6 ? tr("Job Export Warning") : tr("Job Export Failed");
}

void TJobExportFailedMessage::OnJobExportFailedError(int errorType)
{
    if (errorType != Success) {
        if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 0, 1, 10))
            UserLogAccessorPtr->Log(16, 0, 1, 10, QString::number(errorType), QStringLiteral("Job Export Error"));
        if (!m_SuppressNextMessage) {
            SetTitle(errorType == 5 || errorType == 6 ? m_WarningTitle : m_FailedTitle);
            SetupIfRequired();
            SetMessage(ErrorString(errorType));
            ShowWindow(false);
        }
    }
    m_SuppressNextMessage = false;
}
