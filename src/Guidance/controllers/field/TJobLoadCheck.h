#ifndef TJOBLOADCHECK_H
#define TJOBLOADCHECK_H

#include "TBaseParamGetter.h"

#include <QHash>
#include <QString>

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

// What a job's settings file records of its implement, read once when made: a job checked
// later is judged as it was stored then, not by what this run has stored into it since
// (the set-up of an implement that had not yet described itself, say).
class TStoredJobImplement : public TBaseParamGetter
{
public:
    explicit TStoredJobImplement(const QString &jobFilePath);

    const QString &GetPath() const { return m_Path; }
    // Whether the job had records (coverage, or a job kept without coverage) when read.
    bool HasRecords() const { return m_HasRecords; }
    QVariant GetParam(EParamID id) const override;
    bool HasParam(EParamID id) const override;
    QVariant GetParamIndexed2(EParamID id, int i, int j) const override;
    // What was read stays as it was read.
    void SetParam(EParamID, const QVariant &) override {}

private:
    QString m_Path;
    bool m_HasRecords = false;
    QHash<QString, QVariant> m_Values;
};

// Compares the implement set-up recorded in the job's settings file (rate-control
// channels, down-force channels, sections and their widths) with the active one read
// through activeParams.
TJobLoadCheckResult CheckJobImplementCompatibility(const QString &jobFilePath, const QString &activeImplementName,
                                                   TBaseParamGetter &activeParams);
// The same for the job as it was read.
TJobLoadCheckResult CheckJobImplementCompatibility(const TStoredJobImplement &job, const QString &activeImplementName,
                                                   TBaseParamGetter &activeParams);
// The same for the job of an ISO task; a task that has logged nothing yet is compatible.
TJobLoadCheckResult CheckTaskImplementCompatibility(const TC::Task_data::Elements::Client::Task &task);

// The translated name of a rate-control channel type; empty for an unknown type.
QString RateChannelTypeName(int type);

#endif
