/*
 * Writes a stored job's settings and an active configuration from two maps, runs the compatibility
 * check on them and compares the status, message and details that come back. The main table of
 * cases runs twice, once with the check given the file's path and once with a copy read
 * beforehand, so both ways in have to agree. A second test rewrites the file between reading and
 * checking to show where the two ways differ. The remaining tests cover a task without logs and
 * the channel type names that appear in the details.
 */
#include "../central/ControllerConsole.h"

#include "TJobLoadCheck.h"
#include "TParamGetter.h"
#include "Task.h"

#include <QSettings>

namespace {

using TParams = QMap<QString, QVariant>;

// A stored job's settings file beside the central controller's feature manager, checked
// against an active configuration of the test's own.
class TJobLoadCheckTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({0});
    }

    // Keys "N" for parameter N and "N_i_j" for element (i, j), as profiles keep them.
    QString WriteJob(const TParams &params)
    {
        const QString path = m_Drive.filePath(QStringLiteral("Jobs/Spring/Spring.ini"));
        // QSettings keeps the keys a file already has, so without the removal a case would inherit
        // entries of the case before it, such as the down-force channels under 14343 and 14344.
        QFile::remove(path);
        QSettings file(path, QSettings::IniFormat);
        // The underscore alone picks the group: "14331" goes to Parameters/14331 and "14334_0_0"
        // to Indexed/14334_0_0.
        for (auto it = params.begin(); it != params.end(); ++it)
            file.setValue((it.key().contains('_') ? "Indexed/" : "Parameters/") + it.key(), it.value());
        file.sync();
        return path;
    }

    // The configuration is new on each call, so no parameter carries over between cases, and the
    // job file is rewritten before it is checked.
    TJobLoadCheckResult Check(const TParams &job, const TParams &active, const QString &activeName)
    {
        TConfigManager config;
        for (auto it = active.begin(); it != active.end(); ++it) {
            // "1633_0_1" splits into three parts and sets element (0, 1) of parameter 1633; "48"
            // stays one part and sets a plain parameter.
            const QStringList parts = it.key().split('_');
            if (parts.size() == 3)
                config.SetParamIndexed(EParamID(parts[0].toInt()), parts[1].toInt(), parts[2].toInt(), it.value(),
                                       false);
            else
                config.SetParam(EParamID(it.key().toInt()), it.value(), false);
        }
        TParamGetter params(&config);
        const QString path = WriteJob(job);
        if (!m_ReadOnce)
            return CheckJobImplementCompatibility(path, activeName, params);
        const TStoredJobImplement stored(path);
        return CheckJobImplementCompatibility(stored, activeName, params);
    }

    // The job is checked as read once into a stored copy rather than from its file.
    bool m_ReadOnce = false;
};

// An ISOBUS implement (every product channel a rate channel) with sections of 3 m.
TParams ActiveImplement(int channelType, int sections, double lastWidth = 3.0)
{
    TParams active {{"6565", 1}, {"6571", 1}, {"6816", channelType}, {"48", sections}, {"9589", 2}};
    // Only the last section takes lastWidth: two sections with 3.0002 give 3.0 for element (0, 0)
    // and 3.0002 for element (0, 1).
    for (int k = 0; k < sections; ++k)
        active.insert(QStringLiteral("1633_0_%1").arg(k), k + 1 == sections ? lastWidth : 3.0);
    return active;
}

// A job without coverage that asks to be checked, recorded with one rate channel.
TParams StoredJob(int version, const QString &implement, int channelType, int sections)
{
    TParams job {{"14082", true}, {"13783", version}, {"14331", 1}, {"14334_0_0", channelType}, {"13799", sections}};
    // An empty name leaves the key out altogether, which is how the cases without a recorded
    // implement are made.
    if (!implement.isEmpty())
        job.insert(QStringLiteral("14330"), implement);
    // A job keeps its widths under consecutive plain keys, where the active side uses elements of
    // 1633: 12 sections fill 13800 to 13811.
    for (int k = 0; k < sections; ++k)
        job.insert(QString::number(13800 + k), 3.0);
    return job;
}

const QString Heading = QStringLiteral("Expected Implement Details\n");
const QString ConfigChanged =
    QStringLiteral("Job (Spring) cannot be loaded. Implement configuration has changed since the job was created.");

// A difference gives status 1 if the job names the active implement and 0 if it names another or
// none. Without a difference the status is 2 for the version 3 job and 3 for the others.
TEST_F(TJobLoadCheckTest, TheRecordedSetUpDecidesWhetherTheJobMayBeLoaded)
{
    // The active configuration sets no down-force entries, so the job is compared with what an
    // untouched configuration reports: 8 and 9 are accepted, while 10 in the second place is
    // refused.
    TParams downForce = StoredJob(9, QStringLiteral("Sprayer"), 1, 2);
    downForce.insert(QStringLiteral("14343"), 2);
    downForce.insert(QStringLiteral("14344_0_0"), 8);
    downForce.insert(QStringLiteral("14344_0_1"), 10);
    TParams sameDownForce = downForce;
    sameDownForce.insert(QStringLiteral("14344_0_1"), 9);
    // An absent channel count is not a difference, unlike a stored count of 0, which the next test
    // expects to be reported. Sections are still compared without it, as the variant with 3
    // against 2 shows.
    TParams noChannelsKept = StoredJob(5, QStringLiteral("Sprayer"), 1, 2);
    noChannelsKept.remove(QStringLiteral("14331"));
    noChannelsKept.remove(QStringLiteral("14334_0_0"));
    TParams noChannelsKeptOtherSections = noChannelsKept;
    noChannelsKeptOtherSections.insert(QStringLiteral("13799"), 3);

    const struct
    {
        const char *name;
        // Key 14082 is what asks for the check: 4 recorded sections against 2 active ones pass in
        // the case that lacks it and are refused where it is true.
        TParams job;
        TParams active;
        int status;
        // The name "Spreader %1" has to come out literally; filling the text in with successive
        // arg() calls could replace the marker inside the name.
        QString message;
        // Details give the recorded value, not the active one: a width of 3.0002 is reported as
        // the job's 3 m. A width of 3.00005 still passes, so the tolerance lies between those two
        // deviations. With 12 sections against 10 only the count is listed, not the surplus
        // widths.
        QString details;
    } cases[] = {
        {"older version, everything matching", StoredJob(3, QString(), 0, 2), ActiveImplement(1, 2, 3.00005), 2,
         QStringLiteral("This job was created with an older software version. Please ensure the correct implement is "
                        "loaded or the job data may be incorrectly displayed."),
         QString()},
        {"current version, everything matching", StoredJob(5, QStringLiteral("Sprayer"), 1, 2), ActiveImplement(1, 2),
         3, QString(), QString()},
        {"channel type changed", StoredJob(5, QStringLiteral("Sprayer"), 0, 2), ActiveImplement(1, 2), 1,
         ConfigChanged, Heading + "1: Main Tank\n"},
        {"made with another implement", StoredJob(5, QStringLiteral("Spreader %1"), 0, 2), ActiveImplement(1, 2), 0,
         QStringLiteral("Job (Spring) cannot be loaded. Please load the implement (Spreader %1) used to create the job."),
         Heading + "1: Main Tank\n"},
        {"no implement recorded", StoredJob(5, QString(), 0, 2), ActiveImplement(1, 2), 0,
         QStringLiteral("Job (Spring) cannot be loaded. Please load the implement used to create the job."),
         Heading + "1: Main Tank\n"},
        {"a section width changed", StoredJob(5, QStringLiteral("Sprayer"), 1, 2), ActiveImplement(1, 2, 3.0002), 1,
         ConfigChanged, Heading + "Section 2: 3 m\n"},
        {"more sections recorded", StoredJob(5, QStringLiteral("Sprayer"), 1, 12), ActiveImplement(1, 10), 1,
         ConfigChanged, Heading + "Sections: 12\n"},
        {"a down-force channel changed", downForce, ActiveImplement(1, 2), 1, ConfigChanged,
         Heading + "1: Down Force Channel 10\n"},
        {"down-force channels matching", sameDownForce, ActiveImplement(1, 2), 3, QString(), QString()},
        // Jobs stored before their file held the implement's channels.
        {"no channel count kept", noChannelsKept, ActiveImplement(1, 2), 3, QString(), QString()},
        {"no channel count kept, sections changed", noChannelsKeptOtherSections, ActiveImplement(1, 2), 1,
         ConfigChanged, Heading + "Sections: 3\n"},
        {"nothing to compare", {{"13783", 5}, {"13799", 4}}, ActiveImplement(1, 2), 3, QString(), QString()},
        // What a power cut leaves of a job whose information never reached the medium:
        // its records are kept and its information written anew.
        {"no set-up recorded at all", {{"14082", true}, {"13784", "Spring"}}, ActiveImplement(1, 2), 3, QString(),
         QString()},
        {"sections recorded without a version", {{"14082", true}, {"13799", 4}}, ActiveImplement(1, 2), 0,
         QStringLiteral("Job (Spring) cannot be loaded. Please load the implement used to create the job."),
         Heading + "Sections: 4\n"},
    };
    for (const bool readOnce : {false, true}) {
        SCOPED_TRACE(readOnce ? "the job read once" : "the job's file");
        m_ReadOnce = readOnce;
        // Both traces are attached to a failure, so it tells the case as well as the way the job
        // was read.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const TJobLoadCheckResult result = Check(c.job, c.active, QStringLiteral("Sprayer"));
            EXPECT_EQ(result.status, c.status);
            EXPECT_EQ(result.message, c.message);
            EXPECT_EQ(result.details, c.details);
        }
    }
}

// A job read once is judged as it was stored then: what is stored into its file later
// (the set-up of an ISOBUS implement that has not described itself yet: no channels) and
// records begun later do not count.
TEST_F(TJobLoadCheckTest, AJobReadOnceIsJudgedAsItWasStoredThen)
{
    // Check() writes and judges in one go, so the configuration is built here to leave room for a
    // second write in between.
    TConfigManager config;
    const TParams active = ActiveImplement(1, 2);
    for (auto it = active.begin(); it != active.end(); ++it) {
        const QStringList parts = it.key().split('_');
        if (parts.size() == 3)
            config.SetParamIndexed(EParamID(parts[0].toInt()), parts[1].toInt(), parts[2].toInt(), it.value(), false);
        else
            config.SetParam(EParamID(it.key().toInt()), it.value(), false);
    }
    TParamGetter params(&config);
    TParams unadopted = StoredJob(5, QStringLiteral("Sprayer"), 1, 2);
    unadopted.insert(QStringLiteral("14331"), 0);

    const QString path = WriteJob(StoredJob(5, QStringLiteral("Sprayer"), 1, 2));
    // The copy has to be taken between the two writes: it then holds one channel, while the file
    // ends up with a channel count of 0.
    const TStoredJobImplement stored(path);
    WriteJob(unadopted);
    // Shows that the rewritten file really is refused; otherwise the next expectation would pass
    // even if the copy read the file again.
    EXPECT_EQ(CheckJobImplementCompatibility(path, QStringLiteral("Sprayer"), params).details,
              Heading + "Rate Control Channels: 0\n")
        << "the file as it is now does not fit";
    EXPECT_EQ(CheckJobImplementCompatibility(stored, QStringLiteral("Sprayer"), params).status,
              TJobLoadCheckResult::Compatible);

    // A job with nothing stored when read: its records and information begun afterwards
    // hold nothing it was made with.
    QFile::remove(path);
    const TStoredJobImplement empty(path);
    WriteJob(unadopted);
    EXPECT_EQ(CheckJobImplementCompatibility(empty, QStringLiteral("Sprayer"), params).status,
              TJobLoadCheckResult::Compatible);
    // The copy keeps its path even though there was no file to read.
    EXPECT_EQ(empty.GetPath(), path);
}

// The task exists only in memory, with a name and the planned status, and no job file is written
// for it here.
TEST_F(TJobLoadCheckTest, ATaskThatHasLoggedNothingIsCompatibleWithoutReadingAFile)
{
    TC::Task_data::Elements::Client::Task task(QStringLiteral("Spray"));
    task.status().set(TC::Task_data::Elements::Client::Task::Planned, true);
    const TJobLoadCheckResult result = CheckTaskImplementCompatibility(task);
    EXPECT_EQ(result.status, TJobLoadCheckResult::Compatible);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_TRUE(result.details.isEmpty());
}

// 0 and 7 are the ends of the known range, 8 and -1 the first values outside it, which give an
// empty name. The name for 0 is the one expected in the details above.
TEST(RateChannelTypeNameTest, NamesTheEightKnownTypes)
{
    EXPECT_EQ(RateChannelTypeName(0), QStringLiteral("Main Tank"));
    EXPECT_EQ(RateChannelTypeName(7), QStringLiteral("Seeder Liquid Tank"));
    EXPECT_EQ(RateChannelTypeName(8), QString());
    EXPECT_EQ(RateChannelTypeName(-1), QString());
}

} // namespace
