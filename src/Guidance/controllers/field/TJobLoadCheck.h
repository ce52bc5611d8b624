#ifndef TJOBLOADCHECK_H
#define TJOBLOADCHECK_H

#include <QString>

class TBaseParamGetter;

namespace TC {
namespace Task_data {
namespace Elements {
namespace Client {
class Task;
}
} // namespace Elements
} // namespace Task_data
} // namespace TC

// Whether a stored job may be loaded or exported with the implement active now, and the
// texts that tell the operator why not.
struct TJobLoadCheckResult
{
    enum EStatus : int {
        // The job was made with another implement: refused.
        WrongImplement = 0,
        // Made with this implement, whose configuration has changed since: refused.
        ConfigurationChanged = 1,
        // Compatible, but from an older software version: a warning, then allowed.
        OlderVersion = 2,
        // Compatible, or nothing to compare: allowed without a word.
        Compatible = 3,
    };

    int status = Compatible;
    QString message;
    // What the job expects, from the line "Expected Implement Details" on; empty unless
    // the job is refused.
    QString details;
};

// Compares the implement set-up recorded in the job's settings file (rate-control
// channels, down-force channels, sections and their widths) with the active one read
// through activeParams.
TJobLoadCheckResult CheckJobImplementCompatibility(const QString &jobFilePath, const QString &activeImplementName,
                                                   TBaseParamGetter &activeParams);
// The same for the job of an ISO task; a task that has logged nothing yet is compatible.
TJobLoadCheckResult CheckTaskImplementCompatibility(const TC::Task_data::Elements::Client::Task &task);

// The translated name of a rate-control channel type; empty for an unknown type.
QString RateChannelTypeName(int type);

#endif
