// The automatic implement detection: its states, what it waits for, and the implement it
// writes, driven only by what the central controller and the feature manager report.
#include "TAutoImplementDetector.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TParamWriteRecorder.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace auto_implement_detector_test {

namespace {

using State = TAutoImplementDetector::DetectorState;

// The tests compare these lists with WrittenIds() as whole vectors, so the order and the number of
// the writes count as well as the ids. SetUp listens to the ids of this list and adds 6439, the
// one id found just in FallbackWrites.
const std::vector<int> DetectedWrites = {6578, 6580, 6564, 6565, 6571, 6816, 6825, 6807, 6563, 6574, 6575};
const std::vector<int> FallbackWrites = {6578, 6580, 6564, 6565, 6439};

// Runs a real detector against a controller and a feature manager whose signals the tests emit by
// hand, and records the states it announces and the parameters it writes. The members are public
// because the case tables hold lambdas that take the fixture by reference and reach into it.
class TAutoImplementDetectorTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The global configuration and the controller's feature manager are in place before the
        // detector is constructed, and TearDown takes them away after the detector is destroyed,
        // so both are set during its whole life.
        ConfigManager = &m_Config;
        m_Controller.m_featureManager = &m_Features;
        for (int id : DetectedWrites)
            m_Recorder.Listen(m_Config, EParamID(id));
        m_Recorder.Listen(m_Config, EParamID(6439));
        m_Detector = std::make_unique<TAutoImplementDetector>();
        QObject::connect(m_Detector.get(), &TAutoImplementDetector::StateChanged,
                         [this](State state) { m_States.push_back(state); });
        // Whatever the feature manager answers, in order.
        QObject::connect(&m_Features, qOverload<QString>(&TFeatureManager::ECUDetected),
                         [this](const QString &name) { m_Answers.push_back(QStringLiteral("detected ") + name); });
        QObject::connect(&m_Features, &TFeatureManager::ECUDetectionFailed,
                         [this] { m_Answers.push_back(QStringLiteral("failed")); });
        QObject::connect(&m_Features, &TFeatureManager::MultipleNewECUsDetected,
                         [this] { m_Answers.push_back(QStringLiteral("multiple")); });
    }
    void TearDown() override
    {
        m_Detector.reset();
        m_Controller.m_featureManager = nullptr;
        ConfigManager = nullptr;
    }

    // The detection cycle's start, as its 500 ms timer runs it.
    void DetectionStarts() { QMetaObject::invokeMethod(m_Detector.get(), "StartECUDetection", Qt::DirectConnection); }
    // Brings the detector into the state from Idle; the record starts afresh.
    void Reach(State state)
    {
        // The steps build on each other: Start() leads to WaitISOManager, the cycle's start to
        // Detecting, and an answer to Detected. Failed is reached straight from waiting, by a
        // failure report. The detector must be Idle on entry, since Start() is ignored in the
        // other states.
        if (state != TAutoImplementDetector::Idle)
            m_Detector->Start();
        if (state == TAutoImplementDetector::Detecting || state == TAutoImplementDetector::Detected)
            DetectionStarts();
        if (state == TAutoImplementDetector::Detected)
            emit m_Features.ECUDetected(QStringLiteral("A00086000CE0DA01"));
        if (state == TAutoImplementDetector::Failed)
            emit m_Features.ECUDetectionFailed();
        ASSERT_EQ(m_Detector->GetState(), state);
        m_States.clear();
        m_Recorder.writes.clear();
    }
    QTimer *RestartTimer() const { return m_Detector->findChild<QTimer *>(); }
    std::vector<int> WrittenIds() const
    {
        // Drops the values and keeps order and repeats, so a parameter written twice shows up
        // twice.
        std::vector<int> ids;
        for (const auto &write : m_Recorder.writes)
            ids.push_back(write.first);
        return ids;
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFeatureManager m_Features {&m_Config, nullptr, nullptr, nullptr};
    TParamWriteRecorder m_Recorder;
    std::unique_ptr<TAutoImplementDetector> m_Detector;
    std::vector<State> m_States;
    QStringList m_Answers;
};

} // namespace

TEST_F(TAutoImplementDetectorTest, EachStateAnswersItsEventsAsItsTableSays)
{
    using D = TAutoImplementDetector;
    // An empty list of states means that the event is ignored and the detector stays in its from
    // state. Reset from WaitISOManager or Detecting announces Failed and then Idle, because a
    // detection under way is ended as a failure first; from Detected or Failed it announces Idle
    // alone.
    const struct
    {
        const char *name;
        State from;
        std::function<void(TAutoImplementDetectorTest &)> event;
        std::vector<State> emitted;
    } cases[] = {
        {"start while idle", D::Idle, [](auto &t) { t.m_Detector->Start(); }, {D::WaitISOManager}},
        {"reset while idle", D::Idle, [](auto &t) { t.m_Detector->Reset(); }, {}},
        {"answer while idle", D::Idle, [](auto &t) { emit t.m_Features.ECUDetected(QStringLiteral("X")); }, {}},
        {"failure while idle", D::Idle, [](auto &t) { emit t.m_Features.ECUDetectionFailed(); }, {}},
        {"start while waiting", D::WaitISOManager, [](auto &t) { t.m_Detector->Start(); }, {}},
        {"answer while waiting", D::WaitISOManager, [](auto &t) { emit t.m_Features.ECUDetected(QStringLiteral("X")); },
         {}},
        {"detection while waiting", D::WaitISOManager, [](auto &t) { t.DetectionStarts(); }, {D::Detecting}},
        {"failure while waiting", D::WaitISOManager, [](auto &t) { emit t.m_Features.ECUDetectionFailed(); },
         {D::Failed}},
        {"reset while waiting", D::WaitISOManager, [](auto &t) { t.m_Detector->Reset(); }, {D::Failed, D::Idle}},
        {"start while detecting", D::Detecting, [](auto &t) { t.m_Detector->Start(); }, {}},
        {"detection again", D::Detecting, [](auto &t) { t.DetectionStarts(); }, {}},
        {"one new ECU", D::Detecting, [](auto &t) { emit t.m_Features.ECUDetected(QStringLiteral("X")); },
         {D::Detected}},
        {"no new ECU", D::Detecting, [](auto &t) { emit t.m_Features.ECUDetectionFailed(); }, {D::Failed}},
        {"several new ECUs", D::Detecting, [](auto &t) { emit t.m_Features.MultipleNewECUsDetected(); }, {D::Failed}},
        {"reset while detecting", D::Detecting, [](auto &t) { t.m_Detector->Reset(); }, {D::Failed, D::Idle}},
        {"start when detected", D::Detected, [](auto &t) { t.m_Detector->Start(); }, {}},
        {"failure when detected", D::Detected, [](auto &t) { emit t.m_Features.ECUDetectionFailed(); }, {}},
        {"reset when detected", D::Detected, [](auto &t) { t.m_Detector->Reset(); }, {D::Idle}},
        {"start when failed", D::Failed, [](auto &t) { t.m_Detector->Start(); }, {}},
        {"answer when failed", D::Failed, [](auto &t) { emit t.m_Features.ECUDetected(QStringLiteral("X")); }, {}},
        {"reset when failed", D::Failed, [](auto &t) { t.m_Detector->Reset(); }, {D::Idle}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the detector back to Idle from wherever the previous case ended; Reach() then
        // clears the states this reset announced, so m_States holds just those of the event.
        m_Detector->Reset();
        Reach(c.from);
        c.event(*this);
        EXPECT_EQ(m_States, c.emitted);
        EXPECT_EQ(m_Detector->GetState(), c.emitted.empty() ? c.from : c.emitted.back());
    }
}

TEST_F(TAutoImplementDetectorTest, OneNewECUMakesAOneTankSprayerOnIt)
{
    Reach(TAutoImplementDetector::Detecting);
    // What the configuration holds when the owner hears of the state.
    std::vector<int> heldAtSignal;
    // Connected after Reach(), so the announcements of WaitISOManager and Detecting add nothing
    // here. An announcement adds two numbers, the value of 6578 and the count of writes so far.
    // One announcement after eleven writes gives {2, 11}; a second one or an early one would give
    // another list.
    QObject::connect(m_Detector.get(), &TAutoImplementDetector::StateChanged, [this, &heldAtSignal] {
        heldAtSignal.push_back(m_Config.GetParam(EParamID(6578)).toInt());
        heldAtSignal.push_back(int(m_Recorder.writes.size()));
    });
    emit m_Features.ECUDetected(QStringLiteral("A00086000CE0DA01"));

    EXPECT_EQ(WrittenIds(), DetectedWrites);
    const std::vector<std::pair<int, QVariant>> values = {
        {6578, 2}, {6580, 0}, {6564, 0}, {6565, 0}, {6571, 1}, {6816, 0}, {6825, QStringLiteral("ECU 1")},
        {6807, QStringLiteral("A00086000CE0DA01")}, {6563, 1}, {6574, 0}, {6575, 0}};
    for (const auto &value : values)
        EXPECT_EQ(m_Config.GetParam(EParamID(value.first)), value.second) << value.first;
    EXPECT_EQ(heldAtSignal, (std::vector<int> {2, int(DetectedWrites.size())})) << "written before the signal";
    EXPECT_EQ(m_Detector->GetDetectedECUName(), QStringLiteral("A00086000CE0DA01"));

    // Leaving the result writes nothing more and forgets the ECU.
    m_Recorder.writes.clear();
    m_Detector->Reset();
    EXPECT_TRUE(m_Recorder.writes.isEmpty());
    EXPECT_TRUE(m_Detector->GetDetectedECUName().isEmpty());
}

TEST_F(TAutoImplementDetectorTest, EveryOtherOutcomeMakesASprayerThatOnlySwitchesSections)
{
    // The five outcomes share one result, so a single table of expected writes serves them. In the
    // last case the ready list {16} has no 0 and the detector gives up at once, while {16, 0} in a
    // later test lets it go on.
    const struct
    {
        const char *name;
        State from;
        std::function<void(TAutoImplementDetectorTest &)> outcome;
    } cases[] = {
        {"no new ECU", TAutoImplementDetector::Detecting, [](auto &t) { emit t.m_Features.ECUDetectionFailed(); }},
        {"several", TAutoImplementDetector::Detecting, [](auto &t) { emit t.m_Features.MultipleNewECUsDetected(); }},
        {"reset while detecting", TAutoImplementDetector::Detecting, [](auto &t) { t.m_Detector->Reset(); }},
        {"reset while waiting", TAutoImplementDetector::WaitISOManager, [](auto &t) { t.m_Detector->Reset(); }},
        {"no link in the ready list", TAutoImplementDetector::WaitISOManager,
         [](auto &t) { emit t.m_Controller.ISOManagerReady({16}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Detector->Reset();
        // Other values first: only a change is announced.
        for (int id : FallbackWrites)
            m_Config.SetParam(EParamID(id), 9, false);
        // Reach() empties the recorder after the 9s are stored, so they do not count as writes of
        // the detector. 9 is none of the expected values 2, 1, 0, 2 and 200, so each fallback
        // write is a change.
        Reach(c.from);
        c.outcome(*this);
        EXPECT_EQ(WrittenIds(), FallbackWrites);
        const std::vector<std::pair<int, int>> values = {{6578, 2}, {6580, 1}, {6564, 0}, {6565, 2}, {6439, 200}};
        for (const auto &value : values)
            EXPECT_EQ(m_Config.GetParam(EParamID(value.first)).toInt(), value.second) << value.first;
    }
}

TEST_F(TAutoImplementDetectorTest, WithoutAnISOBUSManagerTheWaitEndsAfterTenSeconds)
{
    m_Detector->Start();
    QTimer *timer = RestartTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_EQ(m_Detector->GetState(), TAutoImplementDetector::WaitISOManager);

    // QTimer::timeout has a private argument and cannot be emitted from outside the class;
    // invoking it by name ends the wait without ten seconds of real time.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(m_States, (std::vector<State> {TAutoImplementDetector::WaitISOManager, TAutoImplementDetector::Failed}));

    // A ready list stops the wait; so does a reset, whose time-out would fail the next run.
    for (const auto &stop : std::vector<std::function<void()>> {
             [this] { emit m_Controller.ISOManagerReady({0}); }, [this] { m_Detector->Reset(); }}) {
        // The time-out above left the detector in Failed, where Start() is ignored, so Reset()
        // comes first and the timer runs again for each way of stopping it.
        m_Detector->Reset();
        m_Detector->Start();
        ASSERT_TRUE(timer->isActive());
        stop();
        EXPECT_FALSE(timer->isActive());
    }
}

TEST_F(TAutoImplementDetectorTest, AReadyListWithTheLinkStartsTheFeatureManagersCycleHalfASecondLater)
{
    // The simulated ECU logic answers each cycle of the feature manager.
    m_Config.SetParam(EParamID(6581), true, false);
    m_Detector->Start();
    emit m_Controller.ISOManagerReady({16, 0});
    EXPECT_EQ(m_Detector->GetState(), TAutoImplementDetector::WaitISOManager) << "not at once";
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Answers.isEmpty(); }));
    ASSERT_EQ(m_Answers.size(), 1);
    // The detector follows what the feature manager answered.
    const bool found = m_Answers.first().startsWith(QLatin1String("detected "));
    // The answer can be an ECU or a failure, so the last expected state is chosen from what
    // m_Answers recorded; the first two are the same either way.
    EXPECT_EQ(m_States, (std::vector<State> {TAutoImplementDetector::WaitISOManager, TAutoImplementDetector::Detecting,
                                             found ? TAutoImplementDetector::Detected : TAutoImplementDetector::Failed}))
        << m_Answers.first().toStdString();
    if (found) {
        // "detected " is nine characters long, so mid(9) leaves the bare ECU name, which has to be
        // the one stored in 6807.
        EXPECT_EQ(m_Config.GetParam(EParamID(6807)).toString(), m_Answers.first().mid(9));
    }

    // While idle the cycle still runs; the detector stays where it is.
    m_Detector->Reset();
    m_States.clear();
    // Must be empty before the signal, or the wait below would end at once on the answer of the
    // first cycle.
    m_Answers.clear();
    emit m_Controller.ISOManagerReady({0});
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Answers.isEmpty(); }));
    EXPECT_TRUE(m_States.empty());
    EXPECT_EQ(m_Detector->GetState(), TAutoImplementDetector::Idle);
}

TEST_F(TAutoImplementDetectorTest, TheWritesLandInTheActiveImplementWhenNoProfileIsOpen)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    // qgetenv() returns an empty array for an unset variable and for an empty one, so the flag
    // beside it tells the end of the test whether to restore a value or to remove the variable.
    const QByteArray previous = qgetenv("AGTERM_INTERNAL_DRIVE");
    const bool hadDrive = qEnvironmentVariableIsSet("AGTERM_INTERNAL_DRIVE");
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    // Chosen after the variable is set, so that the active implement's path lies in the temporary
    // directory, which the check below confirms.
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boom 24m"));
    const QString active = TSystemSettingsProxy().GetActiveImplementPath();
    EXPECT_TRUE(active.startsWith(drive.path())) << active.toStdString();
    const QString other = drive.filePath(QStringLiteral("Implements/Other/Other.ini"));
    // With no profile path for 3, the writes after the failure make the active implement's path
    // the profile path; a path that is already set, here Other.ini, is kept.
    for (const QString &before : {QString(), other}) {
        SCOPED_TRACE(before.toStdString());
        m_Detector->Reset();
        m_Config.SetProfilePath(3, before);
        Reach(TAutoImplementDetector::Detecting);
        emit m_Features.ECUDetectionFailed();
        EXPECT_EQ(m_Config.GetProfilePath(3), before.isEmpty() ? active : before);
    }
    m_Config.SetProfilePath(3, QString());
    if (hadDrive)
        qputenv("AGTERM_INTERNAL_DRIVE", previous);
    else
        qunsetenv("AGTERM_INTERNAL_DRIVE");
}

} // namespace auto_implement_detector_test
