#ifndef TJOBEXPORTFAILEDMESSAGE_H
#define TJOBEXPORTFAILEDMESSAGE_H

#include <QString>

// What the operator reads when a job export did not succeed: the text of each job export
// result code (0 to 11). Code 10 has no text of its own: its result carries the message.
class TJobExportFailedMessage
{
public:
    static constexpr int MessageCount = 12;
    static const char *const ErrorStrings[MessageCount];

    // The translated text of the code; empty for success and codes outside the table.
    static QString GetText(int errorResult);
};

#endif
