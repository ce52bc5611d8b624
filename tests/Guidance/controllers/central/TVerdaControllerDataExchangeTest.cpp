/*
 * Exercises the controller's data-exchange side: the default answers without a thread, the
 * thread's start and stop with feature 13, and the automatic login. The tests switch the feature
 * through m_Features and then call UpdateCropvaneThread, which brings the thread in line; the same
 * thread object serves again after a stop. Logins are written to the configuration first and read
 * by OnAutoCropvaneLogin. Signals that come from the thread reach a test after its event queue has
 * been worked off, which is why the last test waits in two stages.
 */
#include "ControllerConsole.h"

#include "SignalRecord.h"
#include "TCropvaneThread.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QSignalSpy>

#include <atomic>

namespace {

constexpr EFeature DataExchangeFeature = EFeature(13);

class TVerdaControllerDataExchange : public ControllerConsole
{
protected:
    // Both halves are written on each call, so passing an empty string wipes the half an earlier
    // call stored.
    void StoreLogin(const QString &user, const QString &password)
    {
        m_Config.SetParam(EParamID(14379), user, false);
        m_Config.SetParam(EParamID(14380), password, false);
    }
};

} // namespace

TEST_F(TVerdaControllerDataExchange, WithoutAThreadTheQueriesAnswerTheirDefaults)
{
    TVerdaController &controller = Build({});
    ASSERT_EQ(controller.m_cropvaneThread, nullptr);
    EXPECT_FALSE(controller.IsCropvaneLoggedIn());
    EXPECT_EQ(controller.GetCropvaneLocationCount(), 0);
    EXPECT_TRUE(controller.GetCropvaneLocationName(0).isEmpty());
    EXPECT_TRUE(controller.GetCropvaneLinkID().isEmpty());
    // With no thread to hand them to, these two calls must pass quietly and must not create one.
    controller.SetCropvaneRequestFlag(true);
    controller.UpdateCropvaneThread();
    EXPECT_EQ(controller.m_cropvaneThread, nullptr);
}

TEST_F(TVerdaControllerDataExchange, TheThreadFollowsTheFeatureAndKeepsItsObject)
{
    TVerdaController &controller = Build({13}, {13});
    TCropvaneThread *thread = controller.m_cropvaneThread;
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->isRunning());

    m_Features->SetEnabled(DataExchangeFeature, false);
    // The spies are attached after Build, so whatever was emitted during the build is not counted:
    // the stop below leaves connections at 0, the restart brings both to 1.
    QSignalSpy connections(&controller, &TVerdaController::CropvaneMiniViewMakeConnections);
    QSignalSpy login(&controller, &TVerdaController::CropvaneAutoLogin);
    controller.UpdateCropvaneThread();
    // Stopping takes effect in the other thread, so isRunning() is meaningful only after wait()
    // has returned.
    thread->wait();
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(controller.m_cropvaneThread, thread);
    EXPECT_EQ(connections.count(), 0);

    m_Features->SetEnabled(DataExchangeFeature, true);
    controller.UpdateCropvaneThread();
    EXPECT_EQ(controller.m_cropvaneThread, thread);
    EXPECT_TRUE(thread->isRunning());
    EXPECT_EQ(connections.count(), 1);
    EXPECT_EQ(login.count(), 1);
    // QObject::thread() gives the QThread the object lives in, and the priority is read from that
    // one.
    EXPECT_EQ(thread->thread()->priority(), QThread::LowestPriority);

    controller.SetCropvaneRequestFlag(true);
    EXPECT_TRUE(thread->GetRequestFlag());
    controller.SetCropvaneRequestFlag(false);
    EXPECT_FALSE(thread->GetRequestFlag());
}

TEST_F(TVerdaControllerDataExchange, AnAutomaticLoginNeedsTheFeatureAndTheWholeStoredLogin)
{
    TVerdaController &controller = Build({13}, {13});
    QSignalSpy login(&controller, &TVerdaController::CropvaneAutoLogin);
    // Half a login is tried each way round: a user without password, then a password without user.
    // The count stays 0 until both are stored, and stays 1 once the feature is off although the
    // login is still complete.
    StoreLogin(QStringLiteral("farmer"), QString());
    controller.OnAutoCropvaneLogin();
    EXPECT_EQ(login.count(), 0);
    StoreLogin(QString(), QStringLiteral("secret"));
    controller.OnAutoCropvaneLogin();
    EXPECT_EQ(login.count(), 0);
    StoreLogin(QStringLiteral("farmer"), QStringLiteral("secret"));
    controller.OnAutoCropvaneLogin();
    EXPECT_EQ(login.count(), 1);
    m_Features->SetEnabled(DataExchangeFeature, false);
    controller.OnAutoCropvaneLogin();
    EXPECT_EQ(login.count(), 1);
    // The password is not written anywhere the operator or a log reader could see it.
    for (const SUserLogEntry &entry : m_Log.GetEntries())
        EXPECT_FALSE(entry.message.contains(QStringLiteral("secret")));
}

TEST_F(TVerdaControllerDataExchange, TheThreadAnswersLocationsAndTheLinkIdentifier)
{
    TVerdaController &controller = Build({13}, {13});
    EXPECT_EQ(controller.GetCropvaneLocationCount(), 0);
    // With a count of 0 both -1 and 0 are out of range and give an empty name.
    EXPECT_TRUE(controller.GetCropvaneLocationName(-1).isEmpty());
    EXPECT_TRUE(controller.GetCropvaneLocationName(0).isEmpty());
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    // The identifier is the hardware address of the interface at index 1 without its colons, so
    // 00:1A:2B:3C:4D:5E would become 001A2B3C4D5E; with fewer than two interfaces it is FFFFFFFF.
    const QString expected = interfaces.size() < 2 ? QStringLiteral("FFFFFFFF")
                                                   : interfaces.at(1).hardwareAddress().remove(QLatin1Char(':'));
    EXPECT_EQ(controller.GetCropvaneLinkID(), expected);
    EXPECT_FALSE(controller.GetCropvaneLinkID().contains(QLatin1Char(':')));
}

// The automatic login is no mere signal: it reaches the thread, once per login.
TEST_F(TVerdaControllerDataExchange, TheAutomaticLoginReachesTheThreadOnce)
{
    TVerdaController &controller = Build({13}, {13});
    TCropvaneThread *thread = controller.m_cropvaneThread;
    ASSERT_NE(thread, nullptr);
    // Lets the thread take what was queued to it so far, and its signals arrive here.
    const auto settle = [thread] {
        // Atomic because it is set in the thread the object lives in and polled from this one.
        std::atomic<bool> done {false};
        // Queued calls run in the order they were posted, so once this one has run, those posted
        // before it are done.
        QMetaObject::invokeMethod(thread, [&done] { done = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(TestSupport::WaitUntil([&done] { return done.load(); }));
        QCoreApplication::processEvents();
    };
    // Work left from the build is finished before the recorder is attached, or it could be counted
    // as a login.
    settle();
    TestSupport::SignalRecord busy(thread, &TCropvaneThread::CropvaneThreadIsBusy);
    StoreLogin(QStringLiteral("farmer"), QStringLiteral("secret"));
    controller.OnAutoCropvaneLogin();
    settle();
    // The complete login makes the thread busy once; the one without a password below leaves the
    // count at 1.
    EXPECT_EQ(busy.count(), 1);
    StoreLogin(QStringLiteral("farmer"), QString());
    controller.OnAutoCropvaneLogin();
    settle();
    EXPECT_EQ(busy.count(), 1);
}
