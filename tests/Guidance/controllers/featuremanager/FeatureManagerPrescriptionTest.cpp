/*
 * Checks when a feature manager offers prescriptions, how it creates, restarts and deletes its VRC
 * thread, and how it keeps crop sensors and the Guidelock object. UseFeatures takes feature
 * numbers and rebuilds the manager, while Set takes parameter numbers whose values stay in
 * m_config across such a rebuild. Some tests hand the manager a thread of their own, whose
 * readiness they control and which calls back into the manager as it ends.
 */
#include "FeatureManagerFixture.h"

#include "TGuidelock.h"
#include "TPath.h"
#include "TSensorIF.h"
#include "TVRCThread.h"

#include <QThread>

#include <atomic>
#include <future>

namespace {

// A crop sensor of a kind, offline and without values.
class TSensor : public TSensorIF
{
public:
    explicit TSensor(int kind) : m_kind(kind) {}
    // FindSensor searches by this kind, whereas GetSensor goes by position; the remaining answers
    // are fixed.
    int GetSensorKind() const override { return m_kind; }
    QString GetName() const override { return QString(); }
    bool IsOnline() const override { return false; }
    int GetValueCount() const override { return 0; }
    QString GetValueNames(int) const override { return QString(); }
    float GetValue(int) const override { return 0.0f; }
    quint8 GetValueUnitCode(int) const override { return 0; }

private:
    const int m_kind;
};

// A prescription-map thread whose channels report ready as the test says, and which
// looks for its crop sensor while it winds down, as the real one does.
class TReadyVRCThread : public TVRCThread
{
public:
    // asked, where given, outlives the thread and learns that it looked for the sensor.
    explicit TReadyVRCThread(TFeatureManager *manager, std::atomic<bool> *asked = nullptr)
        : m_manager(manager), m_asked(asked)
    {
    }

    bool IsAnyChannelReady() const override { return m_ready; }
    // Channel 1 alone can be ready, so asking for channel 0 shows whether readiness is really
    // taken per channel.
    bool IsChannelReady(int channel) const override { return m_ready && channel == 1; }

    // Atomic because the test may change it while another thread reads it.
    std::atomic<bool> m_ready {true};

protected:
    void Finalise() override
    {
        // Give the owner time to take its lock if it wrongly waits while holding it.
        QThread::msleep(50);
        // This call blocks if the deleting side waits for the thread while holding a lock that
        // FindSensor needs. The flag is set after it returns, so a true value proves the lookup
        // got through.
        m_manager->FindSensor(0);
        if (m_asked)
            *m_asked = true;
    }

private:
    TFeatureManager *m_manager;
    std::atomic<bool> *m_asked;
};

// A sprayer whose rate the console controls.
const std::vector<std::pair<int, QVariant>> RatedSprayer = {{6565, 0}, {6564, 0}, {6571, 2}};

} // namespace

class Prescriptions : public FeatureManagerTest
{
protected:
    void TearDown() override
    {
        // The thread keeps a plain pointer to the manager and uses it while winding down, so it
        // has to go before the base class resets m_manager. This also covers a test that left
        // early on a failed ASSERT.
        m_manager->DeleteVRCThread();
        FeatureManagerTest::TearDown();
    }
};

TEST_F(Prescriptions, VRCAvailabilityAndItsReasons)
{
    struct Case
    {
        const char *name;
        std::vector<int> enabled;
        std::vector<std::pair<int, QVariant>> params;
        QString reason;
    };
    // An empty reason marks a case where VRC is available. Parameters carry over between cases, so
    // the harvester case still has 6564 at 0. Feature 61 lifts the refusal for 6565 at 2 but not
    // for 17.
    const std::vector<Case> cases = {
        {"feature off", {}, RatedSprayer, QStringLiteral("VRC feature is not enabled.")},
        {"no rate control", {11}, {{6565, 2}, {6564, 0}}, QStringLiteral("The selected implement does not support VRC.")},
        {"task data without rate control", {11, 61}, {{6565, 2}, {6564, 0}}, QString()},
        {"rate control", {11}, RatedSprayer, QString()},
        {"harvester", {11, 61}, {{6565, 17}}, QStringLiteral("Yield monitoring does not support VRC")},
    };
    for (const Case &c : cases) {
        UseFeatures({}, c.enabled);
        Set(c.params);
        // The marker text shows that the reason is written on refusal only; a null pointer is
        // accepted too.
        QString reason = QStringLiteral("untouched");
        EXPECT_EQ(m_manager->IsVRCAvailable(&reason), c.reason.isEmpty()) << c.name;
        EXPECT_EQ(reason, c.reason.isEmpty() ? QStringLiteral("untouched") : c.reason) << c.name;
        EXPECT_EQ(m_manager->IsVRCAvailable(nullptr), c.reason.isEmpty()) << c.name;
    }
}

TEST_F(Prescriptions, ThreadIsCreatedOnlyWhenPrescriptionsCanBeUsed)
{
    Set(RatedSprayer);
    m_manager->StartVRCThread();
    EXPECT_EQ(m_manager->GetVRCThread(), nullptr);

    UseFeatures({}, {11});
    m_manager->StartVRCThread();
    TVRCThread *thread = m_manager->GetVRCThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(TestSupport::WaitUntil([thread] { return thread->isRunning(); }));
    EXPECT_TRUE(TestSupport::WaitUntil([] { return HasThreadNamed(QStringLiteral("VRCThread")); }));
    m_manager->StartVRCThread();
    EXPECT_EQ(m_manager->GetVRCThread(), thread);

    // A stopped thread starts again even once prescriptions cannot be used.
    m_manager->StopVRCThread();
    // The old run must be over before the restart, or isRunning below could still be reporting
    // that one.
    thread->wait();
    ASSERT_FALSE(thread->isRunning());
    Set(6565, 2);
    ASSERT_FALSE(m_manager->IsVRCAvailable(nullptr));
    m_manager->StartVRCThread();
    EXPECT_TRUE(TestSupport::WaitUntil([thread] { return thread->isRunning(); }));

    m_manager->DeleteVRCThread();
    EXPECT_EQ(m_manager->GetVRCThread(), nullptr);
}

TEST_F(Prescriptions, ChannelReadinessNeedsVRCWhileAnyPrescriptionDoesNot)
{
    // Once handed over, the thread belongs to the manager: DeleteVRCThread frees it, not the test.
    auto *thread = new TReadyVRCThread(m_manager.get());
    m_manager->SetVRCThread(thread);
    Set(RatedSprayer);

    EXPECT_FALSE(m_manager->IsVRCReady());
    EXPECT_FALSE(m_manager->IsVRCChannelReady(1));
    EXPECT_FALSE(m_manager->IsRateSourceAllowedOnChannel(0, 1));
    EXPECT_TRUE(m_manager->IsAnyPrescriptionReady());

    // A new manager knows nothing of the thread, so it is handed over again; RatedSprayer is still
    // in m_config.
    UseFeatures({}, {11});
    m_manager->SetVRCThread(thread);
    EXPECT_TRUE(m_manager->IsVRCReady());
    EXPECT_TRUE(m_manager->IsVRCChannelReady(1));
    EXPECT_FALSE(m_manager->IsVRCChannelReady(0));
    EXPECT_TRUE(m_manager->IsRateSourceAllowedOnChannel(0, 1));

    thread->m_ready = false;
    EXPECT_FALSE(m_manager->IsVRCReady());
    EXPECT_FALSE(m_manager->IsAnyPrescriptionReady());
    m_manager->DeleteVRCThread();
}

TEST_F(Prescriptions, WithoutThreadNothingIsReady)
{
    UseFeatures({}, {11});
    Set(RatedSprayer);
    EXPECT_FALSE(m_manager->IsVRCReady());
    EXPECT_FALSE(m_manager->IsVRCChannelReady(1));
    EXPECT_FALSE(m_manager->IsAnyPrescriptionReady());
    m_manager->StopVRCThread();
    m_manager->DeleteVRCThread();
}

TEST_F(Prescriptions, ThreadMayAskForSensorsWhileItIsDeleted)
{
    std::atomic<bool> asked {false};
    auto *thread = new TReadyVRCThread(m_manager.get(), &asked);
    m_manager->SetVRCThread(thread);
    thread->start(QThread::LowPriority);
    // A deletion that came before the thread was running might never reach Finalise, and asked
    // would stay false.
    ASSERT_TRUE(TestSupport::WaitUntil([thread] { return thread->isRunning(); }));

    // The thread is gone once the deletion returns: what it did is read from the test's side.
    auto deleted = std::async(std::launch::async, [this, &asked] {
        // Deleting on a second thread lets the test put a limit on its wait. The flag is loaded
        // after the deletion returned, so it holds whatever Finalise stored.
        m_manager->DeleteVRCThread();
        return asked.load();
    });
    ASSERT_EQ(deleted.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(deleted.get());
    EXPECT_EQ(m_manager->GetVRCThread(), nullptr);
}

TEST_F(Prescriptions, SensorsInRegistrationOrder)
{
    // These are locals, gone before TearDown resets the manager, so the manager must neither
    // delete them nor call them on its way out.
    TSensor maker(0);
    TSensor yara(1);
    EXPECT_EQ(m_manager->FindSensor(0), nullptr);
    m_manager->AddSensor(&maker);
    m_manager->AddSensor(&yara);
    EXPECT_EQ(m_manager->GetSensorCount(), 2);
    EXPECT_EQ(m_manager->FindSensor(1), &yara);
    EXPECT_EQ(m_manager->FindSensor(0), &maker);
    EXPECT_EQ(m_manager->FindSensor(2), nullptr);
    EXPECT_EQ(m_manager->GetSensor(1), &yara);
    EXPECT_EQ(m_manager->GetSensor(2), nullptr);
    EXPECT_EQ(m_manager->GetSensor(-1), nullptr);
}

TEST_F(Prescriptions, GuidelockIsCreatedOnceWithItsFeature)
{
    EXPECT_FALSE(m_manager->EnsureGuidelock());
    EXPECT_EQ(m_manager->GetGuidelock(), nullptr);

    // Being available is enough for feature 86; it is not in the list of those switched on.
    UseFeatures({86}, {});
    Set(72, 7);
    EXPECT_TRUE(m_manager->EnsureGuidelock());
    TGuidelock *pattern = m_manager->GetGuidelock();
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(m_manager->EnsureGuidelock());
    EXPECT_EQ(m_manager->GetGuidelock(), pattern);
    for (TPath *path : PathPtr)
        EXPECT_EQ(path->guidelock, nullptr);
    delete pattern;
}

TEST_F(Prescriptions, GuidelockFeedsOnlyThePathActiveAtItsCreation)
{
    UseFeatures({86}, {});
    // Parameter 72 selects the path slot that is linked at creation. Changing it to 3 afterwards
    // moves nothing, as the second call finds the object already there.
    Set(72, 2);
    ASSERT_TRUE(m_manager->EnsureGuidelock());
    TGuidelock *pattern = m_manager->GetGuidelock();
    for (int slot = 0; slot < TPath::BoomCount; ++slot)
        EXPECT_EQ(PathPtr[slot]->guidelock, slot == 2 ? pattern : nullptr) << slot;

    Set(72, 3);
    EXPECT_TRUE(m_manager->EnsureGuidelock());
    EXPECT_EQ(PathPtr[3]->guidelock, nullptr);
    // The paths outlive the pattern, so the link is cleared before the delete; otherwise slot 2
    // would keep a dangling pointer.
    PathPtr[2]->guidelock = nullptr;
    delete pattern;
}
