#ifndef TJOBEXPORTFAILEDMESSAGE_H
#define TJOBEXPORTFAILEDMESSAGE_H

#include "TMessageDialog.h"

#include <QString>

// What the operator reads when a job export did not succeed: the text of each job export
// result code (0 to 11). Code 10 has no text of its own: its result carries the message.
// As a window it tells the operator of a failed export, or of what it warns of.
class TJobExportFailedMessage : public TMessageDialog
{
    Q_OBJECT

public:
    static constexpr int MessageCount = 12;
    // The result code of an export that succeeded.
    static constexpr int Success = 12;
    static const char *const ErrorStrings[MessageCount];

    explicit TJobExportFailedMessage(QWidget *parent);

    // The translated text of the code; empty for success and codes outside the table.
    static QString GetText(int errorResult);
    // "Job Export Warning" for the partial-report codes 5 and 6, else "Job Export Failed".
    static QString TitleFor(int errorResult);

    // The next failure is logged but not shown; the flag lasts for one result.
    bool m_SuppressNextMessage = false;

public slots:
    // Logs a failure and shows its text unless the message is suppressed; success shows
    // nothing.
    void OnJobExportFailedError(int errorType);
};

#endif
