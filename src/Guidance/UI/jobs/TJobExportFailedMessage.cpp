/*
 * Turns the result code of a job export into a user log entry and a message window. The code is
 * the index into ErrorStrings and also decides the title, and both are set afresh for each failure
 * shown. Success equals the size of the table, so it lies just past the last entry.
 */
#include "TJobExportFailedMessage.h"

#include "TConfigManager.h"
#include "TExportFailedError.h"
#include "TUserLogAccessor.h"

#include <QCoreApplication>
#include <QPixmap>

// The position is the result code, so moving an entry changes what a code says. The macro only
// marks the literals for extraction; GetText translates them when asked, under the same context
// name.
const char *const TJobExportFailedMessage::ErrorStrings[MessageCount] = {
    QT_TRANSLATE_NOOP("TJobExportFailedMessage",
                      "The USB operation has failed to complete correctly. Please check USB and try again."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage", "There is no data to export."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage", "There is no active job. Please load a job to export report."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage",
                      "No task selected. Please select a task before exporting a task report."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage",
                      "The file is possibly corrupted. The total hours value is outside the allowed range."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage",
                      "Report contains partial or no boundary. The total area value is outside the allowed range."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage",
                      "Report exported with partial coverage map. The total area value is outside the allowed range."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage", "The Master Switch is ON. Please turn it OFF to export the Job."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage", "The data for the Job is still being loaded. Please try again later."),
    QT_TRANSLATE_NOOP("TJobExportFailedMessage", "The job implement does not exist. Load a valid implement."),
    "",
    QT_TRANSLATE_NOOP("TJobExportFailedMessage", "An unexpected error occurred."),
};

// The range test comes first because the last test reads the table. An entry without text gives an
// empty string, just as an unknown code does.
QString TJobExportFailedMessage::GetText(int errorResult)
{
    if (errorResult < 0 || errorResult >= MessageCount || !*ErrorStrings[errorResult])
        return QString();
    return QCoreApplication::translate("TJobExportFailedMessage", ErrorStrings[errorResult]);
}

QString TJobExportFailedMessage::TitleFor(int errorResult)
{
    return errorResult == 5 || errorResult == 6 ? tr("Job Export Warning") : tr("Job Export Failed");
}

TJobExportFailedMessage::TJobExportFailedMessage(QWidget *parent)
    : TMessageDialog(parent, tr("Job Export Failed"), QString(), OkDialog, false, QPixmap())
{
}

// Code 5 is shown with the warning title and its own text; code 40 is logged as 40 but shown as
// the unexpected error.
void TJobExportFailedMessage::OnJobExportFailedError(int errorType)
{
    if (errorType != Success) {
        if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 0, 1, 10))
            UserLogAccessorPtr->Log(16, 0, 1, 10, QString::number(errorType), QStringLiteral("Job Export Error"));
        if (!m_SuppressNextMessage) {
            // A code no export gives is still a failure the operator must see.
            const bool known = errorType >= 0 && errorType < MessageCount;
            const int shown = known ? errorType : int(ExportUnexpectedError);
            SetTitle(TitleFor(shown));
            SetupIfRequired();
            SetMessage(GetText(shown));
            ShowWindow(false);
        }
    }
    // Cleared outside the test above, so a success uses up the suppression too and a later failure
    // is shown.
    m_SuppressNextMessage = false;
}
