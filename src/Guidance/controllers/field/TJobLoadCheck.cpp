/*
 * Decides whether a stored job fits the active implement and, if not, words the refusal. The job's
 * values come from a job file, from a TStoredJobImplement filled earlier, or from the file
 * belonging to a task; CheckCompatibility does the comparison for all three. It compares rate
 * channels, down-force channels, section count and section widths, as far as the record version
 * knows them. Each difference found adds a line to the details, and the implement's name only
 * decides which refusal is reported. A job with nothing to compare passes with the default result.
 */
#include "TJobLoadCheck.h"

#include "ControllersNumbers.h"

#include "TBaseParamGetter.h"
#include "TCheckedSettings.h"
#include "TFeatureManager.h"
#include "TParamGetter.h"
#include "TParamPeeker.h"
#include "TPath.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "Task.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <utility>
#include <vector>

namespace {

// What the job recorded.
constexpr EParamID JobWithoutCoverageParam = EParamID(14082);
constexpr EParamID RecordVersionParam = EParamID(13783);
constexpr EParamID JobRateChannelCountParam = EParamID(14331);
constexpr EParamID JobRateChannelTypeParam = EParamID(14334);
constexpr EParamID JobDownForceCountParam = EParamID(14343);
constexpr EParamID JobDownForceChannelParam = EParamID(14344);
constexpr EParamID JobSectionCountParam = EParamID(13799);
// The id of the first width: section k has its own parameter at 13800 + k, so the third section's
// is 13802, while the active widths are one parameter read with the indices 0 and k.
constexpr EParamID JobSectionWidthParam = EParamID(13800);
// What the active configuration holds.
constexpr EParamID RateChannelTypeParam = EParamID(6816);

// Records up to this version know nothing of rate channels, up to the next nothing of
// down force.
constexpr int LastVersionWithoutChannels = 3;
constexpr int LastVersionWithoutDownForce = 8;
// Leaves room for rounding in the doubles: 0.5 and 0.50005 match, 0.5 and 0.5002 do not.
constexpr double WidthTolerance = 0.0001;

// The context has to stay the one given to QT_TRANSLATE_NOOP below, or those names find no
// translation.
QString Tr(const char *text, const char *comment = nullptr, int n = -1)
{
    return QCoreApplication::translate("QObject", text, comment, n);
}

// Fills the placeholders in one pass, so that a job or implement name holding "%1" is
// taken as it is.
QString Substitute(const QString &text, const std::vector<std::pair<QString, QString>> &values)
{
    // An inserted value is not scanned again: with a job named "%1", "Job (%0)" becomes "Job (%1)"
    // and stays so. A placeholder must not be empty, as it would match everywhere without moving i
    // on.
    QString result;
    for (int i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto &value : values) {
            if (text.midRef(i, value.first.size()) == value.first) {
                result += value.second;
                i += value.first.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            result += text.at(i++);
    }
    return result;
}

} // namespace

QString RateChannelTypeName(int type)
{
    // The position is the type number, so 0 is "Main Tank" and 7 "Seeder Liquid Tank"; a new name
    // goes at the end. The macro only marks the texts, and Tr translates them at each call, in the
    // language then installed.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("QObject", "Main Tank"),
        QT_TRANSLATE_NOOP("QObject", "Chemical Injection"),
        QT_TRANSLATE_NOOP("QObject", "Section Control Only"),
        QT_TRANSLATE_NOOP("QObject", "Spinner"),
        QT_TRANSLATE_NOOP("QObject", "Bin"),
        QT_TRANSLATE_NOOP("QObject", "ISOBUS"),
        QT_TRANSLATE_NOOP("QObject", "Seeder Granular Tank"),
        QT_TRANSLATE_NOOP("QObject", "Seeder Liquid Tank"),
    };
    // The type can come straight from a job file and hold any number; one out of range gets an
    // empty name.
    if (type < 0 || type >= int(sizeof names / sizeof names[0]))
        return QString();
    return Tr(names[type]);
}

namespace {

TJobLoadCheckResult CheckCompatibility(const QString &jobFilePath, bool hasRecords, const TBaseParamGetter &job,
                                       const QString &activeImplementName, TBaseParamGetter &activeParams)
{
    const QString fileName = jobFilePath.mid(jobFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString jobName = fileName.left(std::max(0, int(fileName.size() - TSystemSettings::IniExtension.size())));

    const QString wrongImplement =
        Tr("Job (%0) cannot be loaded. Please load the implement %1used to create the job.",
           "Do not put a space after the %1 if it appears in the middle of a sentence.");
    const QString configChanged =
        Substitute(Tr("Job (%0) cannot be loaded. Implement configuration has changed since the job was created."),
                   {{QStringLiteral("%0"), jobName}});
    const QString olderVersion = Tr("This job was created with an older software version. Please ensure the correct "
                                    "implement is loaded or the job data may be incorrectly displayed.");
    QString details = Tr("Expected Implement Details") + "\n";

    TJobLoadCheckResult result;
    // A job without records passes, unless its file marks it as one to compare all the same.
    if (!hasRecords && !job.GetParam(JobWithoutCoverageParam).toBool())
        return result;
    // Records whose job information a power cut took (the file absent or empty) hold no
    // implement to compare: the job is loaded and its information written anew from the
    // active implement, rather than dropped with its records.
    if (!job.HasParam(RecordVersionParam) && !job.HasParam(JobImplementParam) && !job.HasParam(JobSectionCountParam))
        return result;

    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    // An absent version reads as 0 and so counts among the oldest records.
    const int version = job.GetParam(RecordVersionParam).toInt();
    bool allMatch = true;
    // Stays false for records up to version 3, whose implement name is not read, so a mismatch
    // there is reported as the wrong implement, without a name.
    bool sameImplement = false;
    QString jobImplement;
    if (version > LastVersionWithoutChannels) {
        // A job stored before its file held the implement it was made with has no channel
        // count to compare: unknown is not none, or every such job would be refused once an
        // implement with channels is adopted, and the job dropped while its task runs.
        if (features && job.HasParam(JobRateChannelCountParam)) {
            const int channels = features->GetRateChannelCount(activeParams);
            const int jobChannels = job.GetParam(JobRateChannelCountParam).toInt();
            // Types are compared only when the counts agree; otherwise the line with the job's
            // count is the whole report on rate channels.
            if (jobChannels == channels) {
                for (int i = 0; i < channels; ++i) {
                    const int jobType = job.GetParamIndexed2(JobRateChannelTypeParam, 0, i).toInt();
                    if (jobType != activeParams.GetParamIndexed(RateChannelTypeParam, i).toInt()) {
                        details += QStringLiteral("%1: ").arg(i + 1) + RateChannelTypeName(jobType) + "\n";
                        allMatch = false;
                    }
                }
            } else {
                details += Tr("Rate Control Channels: %1").arg(jobChannels) + "\n";
                allMatch = false;
            }
        }
        jobImplement = job.GetParam(JobImplementParam).toString();
        sameImplement = activeImplementName == jobImplement;
    }
    if (version > LastVersionWithoutDownForce && features) {
        const int jobCount = job.GetParam(JobDownForceCountParam).toInt();
        // The down-force channels are the auxiliary ones, asked for without their enable switch.
        const QList<int> active = features->GetAuxiliaryChannels(activeParams, true);
        if (jobCount != active.size()) {
            details += Tr("%n Down Force Channel(s)", nullptr, jobCount) + "\n";
            allMatch = false;
        } else {
            for (int i = 0; i < jobCount; ++i) {
                const int jobChannel = job.GetParamIndexed2(JobDownForceChannelParam, 0, i).toInt();
                // Compared position by position: the same channels in another order, such as 3, 4
                // against 4, 3, are a mismatch.
                if (jobChannel != active.at(i)) {
                    details += Tr("%1: Down Force Channel %2").arg(i).arg(jobChannel) + "\n";
                    allMatch = false;
                }
            }
        }
    }

    const int sections = job.GetParam(JobSectionCountParam).toInt();
    if (sections == activeParams.GetParam(FirstSectionCountParam).toInt()) {
        for (int k = 0; k < sections; ++k) {
            const double width = job.GetParam(EParamID(JobSectionWidthParam + k)).toDouble();
            const double active = activeParams.GetParamIndexed2(SectionWidthParam, 0, k).toDouble();
            if (width > active + WidthTolerance || width < active - WidthTolerance) {
                details += Tr("Section %1: %2")
                               .arg(k + 1)
                               .arg(TUnits::GetDistanceString(float(width), false, -1, nullptr))
                    + "\n";
                allMatch = false;
            }
        }
        // allMatch also carries the channel comparisons above, so equal sections do not outweigh a
        // channel that differs.
        if (allMatch) {
            // A match up to version 3 rests on the sections alone, hence the notice instead of a
            // plain pass.
            if (version <= LastVersionWithoutChannels) {
                result.status = TJobLoadCheckResult::OlderVersion;
                result.message = olderVersion;
            }
            return result;
        }
    } else {
        // allMatch need not be cleared here: only the branch with equal counts returns a match, so
        // this one runs on into the refusal.
        details += Tr("Sections: %1").arg(sections) + "\n";
    }

    if (sameImplement) {
        result.status = TJobLoadCheckResult::ConfigurationChanged;
        result.message = configChanged;
    } else {
        result.status = TJobLoadCheckResult::WrongImplement;
        // The value brings its own trailing space: "implement %1used" becomes "implement (A)
        // used", or "implement used" when no name is known.
        const QString named = jobImplement.isEmpty() ? QString() : QStringLiteral("(%1) ").arg(jobImplement);
        result.message = Substitute(wrongImplement, {{QStringLiteral("%0"), jobName}, {QStringLiteral("%1"), named}});
    }
    result.details = details;
    return result;
}

} // namespace

// Copies all values while the object is built, so a later check sees the job as it was then, even
// if the file is rewritten meanwhile. An absent file leaves no values, and CheckCompatibility
// passes such a job, with or without records.
TStoredJobImplement::TStoredJobImplement(const QString &jobFilePath)
    : m_Path(jobFilePath)
    , m_HasRecords(TPath::HasCoverageFile(jobFilePath))
{
    if (jobFilePath.isEmpty() || !QFileInfo(jobFilePath).isFile())
        return;
    const TCheckedSettings file(jobFilePath);
    for (const QString &key : file.allKeys())
        m_Values.insert(key, file.value(key));
}

QVariant TStoredJobImplement::GetParam(EParamID id) const
{
    // An absent value comes back as an invalid QVariant, which reads as 0, false or an empty
    // string; HasParam tells it from a stored 0.
    return m_Values.value(QStringLiteral("Parameters/") + QString::number(id));
}

bool TStoredJobImplement::HasParam(EParamID id) const
{
    return m_Values.contains(QStringLiteral("Parameters/") + QString::number(id));
}

QVariant TStoredJobImplement::GetParamIndexed2(EParamID id, int i, int j) const
{
    // Parameter 14334 with the indices 0 and 2 is looked up as "Indexed/14334_0_2".
    return m_Values.value(QStringLiteral("Indexed/%1_%2_%3").arg(int(id)).arg(i).arg(j));
}

TJobLoadCheckResult CheckJobImplementCompatibility(const QString &jobFilePath, const QString &activeImplementName,
                                                   TBaseParamGetter &activeParams)
{
    const TParamPeeker job(jobFilePath);
    return CheckCompatibility(jobFilePath, TPath::HasCoverageFile(jobFilePath), job, activeImplementName,
                              activeParams);
}

TJobLoadCheckResult CheckJobImplementCompatibility(const TStoredJobImplement &job, const QString &activeImplementName,
                                                   TBaseParamGetter &activeParams)
{
    return CheckCompatibility(job.GetPath(), job.HasRecords(), job, activeImplementName, activeParams);
}

TJobLoadCheckResult CheckTaskImplementCompatibility(const TC::Task_data::Elements::Client::Task &task)
{
    const auto status = task.status();
    // Only a status that is present and Planned skips the check; a task without a valid status is
    // compared like a running one.
    if (status.valid() && status.get() == TC::Task_data::Elements::Client::Task::Planned)
        return TJobLoadCheckResult();
    STaskNames names {QStringLiteral("NoClient"), QStringLiteral("---"), QStringLiteral("NoFarm"),
                      QStringLiteral("---"),      QStringLiteral("NoField"), QStringLiteral("---"),
                      QStringLiteral("NoJob"),    QStringLiteral("---")};
    TTaskDataHelper::GetTaskClientFarmFieldNames(task, names);
    TParamGetter live;
    return CheckJobImplementCompatibility(TTaskDataHelper::GetJobFilePath(names),
                                          TSystemSettingsProxy().GetActiveImplement(), live);
}
