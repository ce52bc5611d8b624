#ifndef TJOBEXPORTFAILEDMESSAGE_H
#define TJOBEXPORTFAILEDMESSAGE_H

#include "TMessageDialog.h"

#include <QString>

// The message that tells the operator why an export of job or task data failed, or
// what it warns of. The texts of the export result codes are a table that other
// screens read too.
class TJobExportFailedMessage : public TMessageDialog
{
    Q_OBJECT

public:
    // Export result codes 0 to 11 have a text; 12 is success.
    static constexpr int ErrorCount = 12;
    static constexpr int Success = 12;
    // Filled by each construction, in the language of that moment.
    static QString ErrorStrings[ErrorCount];

    explicit TJobExportFailedMessage(QWidget *parent);

    // The text of a code, empty for success and for codes outside the table; the
    // table is filled first if no message was built yet.
    static QString ErrorString(int code);
    static QString TitleFor(int code);

    // The next failure is logged but not shown; the flag lasts for one result.
    bool m_SuppressNextMessage = false;

public slots:
    void OnJobExportFailedError(int errorType);

private:
    static void FillErrorStrings();

    QString m_FailedTitle;
    QString m_WarningTitle;
};

#endif
