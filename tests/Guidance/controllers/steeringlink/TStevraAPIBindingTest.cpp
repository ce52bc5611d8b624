#include "SteeringLinkFixture.h"
#include "TestPaths.h"

// How the steering link binds the library, what it leaves behind when a library is
// incomplete, and the life-cycle calls it passes on to the link.
namespace {

using TStevraAPIBindingTest = SteeringLinkFixture;

TEST_F(TStevraAPIBindingTest, AnIncompleteLibraryLeavesTheLinkUnavailableAndIsNeverCalled)
{
    const struct
    {
        const char *name;
        const char *library;
    } libraries[] = {
        {"without Destroy", TestSupport::TestPath("FakeStevraNoDestroy")},
        // WaitUntilEmpty comes before Destroy, so Destroy is never resolved either.
        {"without WaitUntilEmpty", TestSupport::TestPath("FakeStevraNoWait")},
        {"without any entry point", TestSupport::TestPath("FakeStevraNoSymbols")},
    };
    for (const auto &c : libraries) {
        SCOPED_TRACE(c.name);
        EntryCalls(c.library).clear();
        Build(5, c.library);
        EXPECT_FALSE(m_Link->IsSteeringLinkAvailable());
        EXPECT_EQ(Fake(c.library), nullptr);
        m_Link.reset();
        EXPECT_TRUE(EntryCalls(c.library).isEmpty()) << EntryCalls(c.library).join(' ').toStdString();
    }
}

TEST_F(TStevraAPIBindingTest, ShutdownFinalisesAndAnswersWhatTheLibraryWaitedFor)
{
    Build(5);
    EntryCalls().clear();
    EXPECT_EQ(m_Link->Shutdown(), 7);
    EXPECT_EQ(EntryCalls(), QStringList({"Finalise", "WaitUntilEmpty"}));

    // Without WaitUntilEmpty there is nothing to wait for: Finalise ran, and the answer is 0.
    EntryCalls(TestSupport::TestPath("FakeStevraNoWait")).clear();
    Build(5, TestSupport::TestPath("FakeStevraNoWait"));
    EXPECT_EQ(m_Link->Shutdown(), 0);
    EXPECT_EQ(EntryCalls(TestSupport::TestPath("FakeStevraNoWait")), QStringList({"Finalise"}));

    Build(5, TestSupport::TestPath("FakeStevraNoSymbols"));
    EXPECT_EQ(m_Link->Shutdown(), 0);
    EXPECT_TRUE(EntryCalls(TestSupport::TestPath("FakeStevraNoSymbols")).isEmpty());
}

TEST_F(LinkedSteeringLinkFixture, ShutdownStopsAMovingSimulationFirst)
{
    m_Fake->simulationActive = true;
    m_Fake->simulationSpeed = 8.0;
    EntryCalls().clear();
    m_Link->Shutdown();
    EXPECT_EQ(m_Fake->calls, QStringList({"SetSimulationSpeed(0)"}));
    EXPECT_EQ(EntryCalls(), QStringList({"Finalise", "WaitUntilEmpty"}));

    // A standing simulation is left as it is.
    m_Fake->calls.clear();
    m_Link->Shutdown();
    EXPECT_TRUE(m_Fake->calls.isEmpty());
}

TEST_F(LinkedSteeringLinkFixture, TheLinkAnswersToItsOwnNameAndBothInterfaces)
{
    QObject *object = m_Link.get();
    EXPECT_EQ(object->qt_metacast("TStevraAPI"), static_cast<TStevraAPI *>(m_Link.get()));
    EXPECT_EQ(object->qt_metacast("TSteeringAPI"), static_cast<TSteeringAPI *>(m_Link.get()));
    EXPECT_EQ(object->qt_metacast("TGPSAPI"), static_cast<TGPSAPI *>(m_Link.get()));
    EXPECT_EQ(object->qt_metacast("TSpeedManager"), nullptr);
}

TEST_F(LinkedSteeringLinkFixture, VehicleLoadsPowerDownAndCorrectionBytesGoToTheLink)
{
    m_Link->NotifyVehicleLoaded();
    m_Link->SetPowerDown(true);
    QMetaObject::invokeMethod(m_Link.get(), "OnDifferentialCorrectionDataAvailable", Q_ARG(int, 42));
    EXPECT_EQ(m_Fake->calls,
              QStringList({"NotifyVehicleLoaded()", "SetPowerDown(true)", "ProcessCorrectionBytes(42)"}));
}

TEST_F(SteeringLinkFixture, WithoutALinkTheLifeCycleCallsDoNothing)
{
    Build(3);
    m_Link->NotifyVehicleLoaded();
    m_Link->SetPowerDown(true);
    QMetaObject::invokeMethod(m_Link.get(), "OnDifferentialCorrectionDataAvailable", Q_ARG(int, 42));
    EXPECT_EQ(m_Link->Shutdown(), 7);
    EXPECT_EQ(Fake(), nullptr);
}

TEST_F(LinkedSteeringLinkFixture, CalibrationKindsBeyondFourReachTheLinkAsNone)
{
    const struct
    {
        int kind;
        int link;
    } kinds[] = {{-1, -1}, {0, 0}, {2, 2}, {4, 4}, {5, -1}, {99, -1}};
    for (const auto &c : kinds) {
        EXPECT_EQ(m_Link->ToLinkCalibrationKind(c.kind), c.link) << c.kind;
        m_Fake->calls.clear();
        m_Link->StartCalibration(c.kind, 3);
        EXPECT_EQ(m_Fake->calls, QStringList({QStringLiteral("StartCalibration(%1,3)").arg(c.link)})) << c.kind;
    }
}

} // namespace
