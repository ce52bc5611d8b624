/*
 * Checks what the controller settles while it is being built: whether the active implement suits
 * the console, which receiver is used, which queues exist, which names the brand supplies and how
 * the GPS alarm is wired. Most tests prepare the configuration, the features file or the active
 * implement first and then call Build, because the decision falls inside it. Rejections are read
 * from the implement alarm and from the fall back to the default implement. Feature 0 is the core
 * feature, and feature 2 brings the implement check.
 */
#include "ControllerConsole.h"

#include "TAlarm.h"
#include "TCoordinator.h"
#include "TDataLoader.h"
#include "TFeatureManager.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceCoordinator.h"
#include "TJobCoordinator.h"
#include "TQueue.h"
#include "TSpeedManager.h"

#include <QCoreApplication>

namespace {

const char Failed[] = "Loading implement 'Field Sprayer' failed.";

QString Advice(const char *text)
{
    // Each line ends in a line break, the last included. The message about too many sections has
    // none at its end and is therefore spelled out in its own test.
    return QStringLiteral("%1\n%2\n").arg(QLatin1String(Failed), QLatin1String(text));
}

} // namespace

// The active implement is checked against the console before anything uses it.
class TVerdaControllerImplementCheck : public ControllerConsole
{
protected:
    void SetUp() override
    {
        // The base goes first, and the parameter is then in place before any test calls Build.
        ControllerConsole::SetUp();
        // The implement alarm shows, so that its raising can be seen.
        m_Config.SetParam(EParamID(13413), true, false);
    }

    // Builds a console with feature 2 and the given others, on an implement of the
    // given controller type; answers the long text of the implement alarm when it was
    // raised, a null text otherwise.
    QString RejectionOf(int controllerType, std::set<int> available, const std::set<int> &enabled)
    {
        // The implement must be active before Build, since the check runs during it. A rejection
        // resets the active implement to the default, so it is activated again on each call.
        ActivateImplement(QStringLiteral("Field Sprayer"), {{6565, controllerType}});
        // The set is taken by value, so adding feature 2 leaves the caller's set alone. Without
        // feature 2 there would be no alarm to read.
        available.insert(2);
        TVerdaController &controller = Build(available, enabled);
        TAlarm *alarm = controller.m_implementLoadFailAlarm;
        // QString treats null and empty as equal, so a caller who wants to be sure that no alarm
        // was raised has to ask isNull.
        if (!alarm || !alarm->IsAlarmTriggered())
            return QString();
        EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), TSystemSettings::DefaultImplementProfile);
        return alarm->GetAlarmLongString();
    }
};

TEST_F(TVerdaControllerImplementCheck, ControllersOfOtherMakersNeedTheirFeature)
{
    const QString notSupported = Advice("This implement is not supported.  Please select another implement.");
    for (int type = 4; type <= 13; ++type) {
        SCOPED_TRACE(type);
        // Types 4 to 13 map to features 32 to 41, for example 4 + 28 = 32.
        const int ownFeature = type + 28;
        // Without feature 31 available the type is not supported at all, and enabling its own
        // feature makes no difference. With 31 available the advice names the feature to enable,
        // and enabling it lets the implement through.
        EXPECT_EQ(RejectionOf(type, {}, {}), notSupported);
        EXPECT_EQ(RejectionOf(type, {}, {ownFeature}), notSupported);
        // Read from the console that the call before has just built. An empty name would make the
        // expected advice meaningless, so the test stops there.
        const QString name = m_Controller->m_featureManager->GetControllerTypeName(type);
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(RejectionOf(type, {31}, {}),
                  QStringLiteral("%1\nTo use this implement, please enable the %2 in the Kinlets Feature setup "
                                 "screen.\n")
                      .arg(QLatin1String(Failed), name));
        EXPECT_TRUE(RejectionOf(type, {31}, {ownFeature}).isNull());
    }
}

TEST_F(TVerdaControllerImplementCheck, ScraperAndHarvesterNeedTheirFeatures)
{
    // The harvester, type 17, is asked two things in turn: without 43 available it is not
    // supported, and with 43 available but not enabled the advice is to enable it. Type 1 passes
    // with neither set filled.
    const struct
    {
        int type;
        std::set<int> available;
        std::set<int> enabled;
        QString rejection;
    } cases[] = {
        {14, {31, 42}, {}, Advice("To use this implement, please enable Water Conservation in the Implement Feature "
                                  "setup screen.")},
        // Only whether the feature is enabled counts for the scraper.
        {14, {}, {42}, QString()},
        {17, {}, {}, Advice("This implement is not supported.  Please select another implement.")},
        {17, {43}, {}, Advice("To use this implement, please enable Yield Monitoring in the Implement Feature setup "
                              "screen.")},
        {17, {43}, {43}, QString()},
        {1, {}, {}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(RejectionOf(c.type, c.available, c.enabled), c.rejection);
    }
}

TEST_F(TVerdaControllerImplementCheck, AProfileBeyondTheConsoleIsRejectedWithTheReason)
{
    // 80 sections under parameter 48 against a maximum of 64. Type 1 needs no feature, so the size
    // alone causes the rejection.
    ActivateImplement(QStringLiteral("Field Sprayer"), {{6565, 1}, {6572, 1}, {48, 80}});
    TVerdaController &controller = Build({2});
    EXPECT_TRUE(controller.m_implementLoadFailAlarm->IsAlarmTriggered());
    EXPECT_EQ(controller.m_implementLoadFailAlarm->GetAlarmLongString(),
              QStringLiteral("%1\nConsole supports a maximum of 64 sections").arg(QLatin1String(Failed)));
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), TSystemSettings::DefaultImplementProfile);
}

TEST_F(TVerdaControllerImplementCheck, WithoutFeature2TheImplementIsNotChecked)
{
    // Type 17 without feature 43 would be rejected if it were checked, so its staying active shows
    // that no check took place.
    ActivateImplement(QStringLiteral("Field Sprayer"), {{6565, 17}});
    TVerdaController &controller = Build({0});
    EXPECT_EQ(controller.m_implementLoadFailAlarm, nullptr);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Field Sprayer"));
}

using TVerdaControllerInitialize = ControllerConsole;

TEST_F(TVerdaControllerInitialize, AReceiverTheConsoleDoesNotOfferIsReplacedByItsDefault)
{
    // A configured receiver on the list stays, as 3 does with "3,4" although the default is 5. One
    // that is not listed gives way to the default, even when the default is missing from the list
    // itself, as 5 is in the first row. The model name is written for 5 and 2 and left untouched
    // for 4 and 3.
    const struct
    {
        const char *available;
        int defaultReceiver;
        int configured;
        int settled;
        const char *model;
    } cases[] = {
        {"3,4,6", 5, 5, 5, "Sable-4"},
        {"2,3", 2, 5, 2, "Sable-3"},
        {"4", 4, 3, 4, "untouched"},
        {"3,4", 5, 3, 3, "untouched"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.configured);
        m_Config.SetParam(EParamID(12570), c.configured, false);
        m_Config.SetParam(EParamID(12912), QStringLiteral("untouched"), false);
        QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Receivers/Available"), QString::fromLatin1(c.available).split(','));
        file.setValue(QStringLiteral("Receivers/Default"), c.defaultReceiver);
        // The QSettings object is still alive when Build runs, so the values are written out
        // explicitly.
        file.sync();
        Build({0});
        EXPECT_EQ(m_Config.GetParam(EParamID(12570)).toInt(), c.settled);
        EXPECT_EQ(m_Config.GetParam(EParamID(12912)).toString(), QLatin1String(c.model));
        // The controller goes before the next case changes the configuration and the features file
        // under it.
        m_Controller.reset();
    }
}

// The coordinators' queues exist and the GPS coordinator posts to them before any
// coordinator thread runs.
TEST_F(TVerdaControllerInitialize, TheQueuesAreThereBeforeTheCoordinatorsStart)
{
    TVerdaController &controller = Build({0}, {}, 4);
    // The start has to end in a failure here: that is what leaves the coordinators' threads
    // unstarted while the queues already exist.
    ASSERT_TRUE(controller.HasStartupFailure());
    EXPECT_FALSE(controller.m_jobCoordinator->isRunning());
    EXPECT_FALSE(controller.m_gpsCoordinator->isRunning());
    for (const QString &name : {TJobCoordinator::QueueName, TGuidanceCoordinator::QueueName, TDataLoader::QueueName})
        EXPECT_NE(TQueue::FindQueue(name), nullptr) << name.toStdString();
    EXPECT_EQ(controller.m_jobCoordinator->GetQueue(), TQueue::FindQueue(TJobCoordinator::QueueName));
    EXPECT_EQ(LogMessages(QStringLiteral("TVerdaController::Initialize")), QStringList({"Initialised"}));
    // The job queue was made first, the data loader's last.
    EXPECT_LT(controller.m_jobCoordinator->GetQueue()->GetQueueId(),
              controller.m_guidanceCoordinator->GetQueue()->GetQueueId());
    EXPECT_LT(controller.m_guidanceCoordinator->GetQueue()->GetQueueId(),
              controller.m_dataLoader->GetQueue()->GetQueueId());
}

TEST_F(TVerdaControllerInitialize, WithoutTheCoreFeatureNothingIsWired)
{
    TVerdaController &controller = Build({2});
    // Queues are looked up by name without going through a controller, so a null result also
    // requires that no queue of an earlier console is left.
    EXPECT_EQ(TQueue::FindQueue(TJobCoordinator::QueueName), nullptr);
    EXPECT_TRUE(LogMessages(QStringLiteral("TVerdaController::Initialize")).isEmpty());
    EXPECT_FALSE(controller.m_speedManager->IsRunning());
    EXPECT_EQ(controller.m_gpsAPI, nullptr);
}

TEST_F(TVerdaControllerInitialize, TheBrandNamesTheClientAndFarmWithoutTheirHierarchy)
{
    // Without feature 87 the brand's names are filled in for both. With it, a client name already
    // in the configuration must stay as it is.
    Build({});
    EXPECT_EQ(m_Config.GetParam(EParamID(12713)).toString(), m_Brand->GetNoFieldHierarchyClientName());
    EXPECT_EQ(m_Config.GetParam(EParamID(12714)).toString(), m_Brand->GetNoFieldHierarchyFarmName());
    m_Controller.reset();
    m_Config.SetParam(EParamID(12713), QStringLiteral("Kept"), false);
    Build({87});
    EXPECT_EQ(m_Config.GetParam(EParamID(12713)).toString(), QStringLiteral("Kept"));
}

// The loss is itself published as an epoch, without a fix: "GPS Lost" stands through it
// until an epoch with a fix arrives.
TEST_F(TVerdaControllerInitialize, GPSLostStandsUntilAnEpochWithAFix)
{
    m_Config.SetParam(EParamID(13021), true, false);
    TVerdaController &controller = Build({0});
    TAlarm *lost = nullptr;
    // The alarm has no member of its own to reach it by here, so it is found among the registered
    // ones by its parameter.
    for (TAlarm *alarm : controller.m_alarmManager->GetRegisteredAlarms()) {
        if (alarm->GetParamID() == 13021)
            lost = alarm;
    }
    ASSERT_NE(lost, nullptr);
    // The flag is set before the signals, so that the epoch sent after the loss is seen as one
    // without a fix and must not clear the alarm.
    TGPSInfoProxy().SetGPSLost(true);
    emit controller.m_gpsCoordinator->GPSLost();
    emit controller.m_gpsCoordinator->OnGPSData();
    // Lets queued signal deliveries run before the alarm is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(lost->IsAlarmTriggered()) << "cleared by the loss's own epoch";
    TGPSInfoProxy().SetGPSLost(false);
    emit controller.m_gpsCoordinator->OnGPSData();
    QCoreApplication::processEvents();
    EXPECT_FALSE(lost->IsAlarmTriggered());
    // The flag is reached through a proxy and can outlast this controller, so the test leaves it
    // in the lost state.
    TGPSInfoProxy().SetGPSLost(true);
}
