/*
 * Exercises how the controller judges, loads and sets up an implement. A test writes an ini
 * profile under the Implements folder of the drive, builds a controller with a chosen set of
 * features, and enters by one of three calls: CanLoadImplement for a verdict and its message,
 * LoadImplement for the change of implement, or LoadImplementProfile, through Bind, for the set-up
 * by folder. What came of it is read back from the configuration, the system settings, signal
 * spies, alarms and the log. Parameters go by number, 6565 being the controller type. Settings
 * read while the console is built have to be in place before Build.
 */
#include "ControllerConsole.h"

#include "TAlarm.h"
#include "TASCCoordinator.h"
#include "TFeatureManager.h"
#include "TParamWriteRecorder.h"
#include "FeatureNumbers.h"

#include <QDir>
#include <functional>
#include <QSignalSpy>

namespace verda_controller_implement_test {

namespace {


} // namespace

class TVerdaControllerImplement : public ControllerConsole
{
protected:
    // An implement profile in the internal drive's implements folder; its path.
    QString WriteImplement(const QString &name, const QMap<int, QVariant> &parameters,
                           const QMap<QString, QVariant> &other = {})
    {
        // The single name fills both %1 places: "Boom 36" gives Implements/Boom 36/Boom 36.ini.
        // Folder and file must agree, because Bind later names the folder alone.
        const QString path = m_Drive.filePath(QStringLiteral("Implements/%1/%1.ini").arg(name));
        QDir().mkpath(QFileInfo(path).path());
        QSettings profile(path, QSettings::IniFormat);
        // The file is not cleared first. Writing the same name again replaces the keys given and
        // leaves others from the earlier call in place, so a test that reuses a name should list
        // each parameter it depends on.
        for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter)
            profile.setValue(QStringLiteral("Parameters/%1").arg(parameter.key()), parameter.value());
        // These keys are taken as full paths, outside the Parameters group. That is how a test
        // writes indexed values such as Indexed/97_1_0, or a bare key with no group at all.
        for (auto key = other.begin(); key != other.end(); ++key)
            profile.setValue(key.key(), key.value());
        profile.sync();
        return path;
    }

    // Fills in just the path and the kind. A self-propelled implement also needs
    // m_vehicleProfilePath, which the caller sets on the result.
    static TImplementInfo Info(const QString &path, int kind = TImplementInfo::ImplementKind)
    {
        TImplementInfo info;
        info.m_implementProfilePath = path;
        info.m_kind = kind;
        return info;
    }

    // Makes the named implement folder active and sets it up.
    void Bind(TVerdaController &controller, const QString &name)
    {
        // Passes the folder, whereas LoadImplement gets the path of the ini file inside a
        // TImplementInfo. The profile must have been written before.
        controller.LoadImplementProfile(m_Drive.filePath(QStringLiteral("Implements/") + name));
    }

    QVariant Get(int id) const { return m_Config.GetParam(EParamID(id)); }
    // In these tests i is the boom and j the section, both counted from 0.
    QVariant Element(int id, int i, int j) const { return m_Config.GetParamIndexed2(EParamID(id), i, j); }
};

// The controllers of other makers, the scraper and the harvester each need their feature.
TEST_F(TVerdaControllerImplement, AControllerTypeNeedsItsFeatureToBeLoaded)
{
    // Type 4 goes with feature 32. Type 13 is refused although 32 is enabled, so the feature of
    // one maker does not open the controller of another. Type 2 needs none.
    const struct
    {
        int type;
        std::set<int> enabled;
        bool allowed;
        QString message;
    } cases[] = {
        {4, {}, false, QStringLiteral("To use this implement, please enable the Raven in the Kinlets Feature setup screen.")},
        {4, {32}, true, QString()},
        {13, {32}, false, QStringLiteral("To use this implement, please enable the Kuhn in the Kinlets Feature setup screen.")},
        {14, {}, false,
         QStringLiteral("To use this implement, please enable Water Conservation in the Implement Feature setup screen.")},
        {14, {42}, true, QString()},
        {17, {}, false,
         QStringLiteral("To use this implement, please enable Yield Monitoring in the Implement Feature setup screen.")},
        {17, {43}, true, QString()},
        {2, {}, true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        std::set<int> available = c.enabled;
        // Feature 0 is available in each case but not enabled, so the verdict turns on the case's
        // own set.
        available.insert(0);
        TVerdaController &controller = Build(available, c.enabled);
        const TImplementInfo info = Info(WriteImplement(QStringLiteral("Implement"), {{6565, c.type}}));
        // Starts with a text so that the allowed cases prove something: their expected message is
        // empty, which holds only if CanLoadImplement clears what the caller passed in.
        QString message = QStringLiteral("left over");
        EXPECT_EQ(controller.CanLoadImplement(info, &message), c.allowed);
        // For type 13 the name is taken from the feature manager and looked for within the
        // message, so the text in the table is not compared for this row.
        if (c.type == 13) {
            EXPECT_TRUE(message.contains(m_Controller->m_featureManager->GetControllerTypeName(13)));
            continue;
        }
        EXPECT_EQ(message, c.message);
        // The message is optional: a null pointer must be accepted and give the same verdict.
        EXPECT_EQ(controller.CanLoadImplement(info, nullptr), c.allowed);
    }
}

TEST_F(TVerdaControllerImplement, AProfileBeyondTheConsolesCapabilitiesIsRefusedWithTheReason)
{
    TVerdaController &controller = Build({0});
    // Type 0 asks for no feature here, so the refusal has to come from the size, 1000 under
    // parameter 48. Only the start of the message is compared, which leaves the limit itself open.
    const TImplementInfo info = Info(WriteImplement(QStringLiteral("Wide"), {{6565, 0}, {6572, 1}, {48, 1000}}));
    QString message;
    EXPECT_FALSE(controller.CanLoadImplement(info, &message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Console supports a maximum of"))) << message.toStdString();
}

// The default implement has no folder: nothing is bound, and the screens still hear of it.
TEST_F(TVerdaControllerImplement, TheDefaultImplementIsLoadedWithoutBinding)
{
    TVerdaController &controller = Build({0});
    // The spies have to be connected before the load, as they count only what is emitted
    // afterwards.
    QSignalSpy restored(&controller, &TVerdaController::ImplementRestored);
    QSignalSpy loaded(&controller, &TVerdaController::ImplementLoaded);
    QSignalSpy disconnecting(controller.m_featureManager, &TFeatureManager::DisconnectingImplement);
    // A value to watch: if the load brought the parameters up to date, the 3 might not survive it.
    m_Config.SetParam(EParamID(6506), 3, false);
    controller.LoadImplement(Info(m_Drive.filePath(QStringLiteral("Implements/Default/Default.ini"))));
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), TSystemSettings::DefaultImplementProfile);
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(Get(6506).toInt(), 3) << "the default implement's parameters are not brought up to date";
    // The running implement is still disconnected, once, although no new one is bound.
    EXPECT_EQ(disconnecting.count(), 1);
    EXPECT_TRUE(controller.IsRestartRequired());
    EXPECT_EQ(LogMessages(QStringLiteral("Load implement")), QStringList {TSystemSettings::DefaultImplementProfile});
}

// Only a move between two implements without a controller keeps the running implement
// logic and needs no restart.
TEST_F(TVerdaControllerImplement, ARestartIsAskedForUnlessNeitherImplementHasAController)
{
    // Type 2 stands for an implement without a controller and type 1 for one with it. From 2 to 2
    // no restart is needed; a controller on either side, 2 to 1 or 1 to 2, asks for one.
    const struct
    {
        int current;
        int next;
        bool restart;
    } cases[] = {{2, 2, false}, {2, 1, true}, {1, 2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.next);
        TVerdaController &controller = Build({0});
        // The type being left is put straight into the configuration, so no earlier load has run
        // that could have asked for the restart itself.
        m_Config.SetParam(EParamID(6565), c.current, false);
        controller.LoadImplement(Info(WriteImplement(QStringLiteral("Next"), {{6565, c.next}})));
        EXPECT_EQ(controller.IsRestartRequired(), c.restart);
    }
}

// The job was recorded with the implement being left: it is stored and closed first.
TEST_F(TVerdaControllerImplement, LoadingAnImplementClosesTheJob)
{
    TVerdaController &controller = Build({0});
    WriteImplement(QStringLiteral("Sprayer"), {{6565, 2}});
    const QString job = m_Drive.filePath(QStringLiteral("Jobs/Spring"));
    QDir().mkpath(job);
    // Both ways in have to close the job, the set-up by folder and the full load, so the same
    // checks run after each. The lambdas hold references to locals and are called only within this
    // loop.
    for (const auto &load : {std::function<void()>([&] { Bind(controller, QStringLiteral("Sprayer")); }),
                             std::function<void()>([&] {
                                 controller.LoadImplement(Info(m_Drive.filePath("Implements/Sprayer/Sprayer.ini")));
                             })}) {
        // The job is opened anew for each way, since the first load has closed it. Its three
        // traces are set together and must all be gone afterwards: the active folder, the name in
        // 12700 and the active mark.
        TSystemSettingsProxy().SetActiveJobFolder(job);
        m_Config.SetParam(EParamID(12700), QStringLiteral("Spring"), false);
        controller.MarkJobActive();
        load();
        EXPECT_TRUE(TSystemSettingsProxy().GetActiveJob().isEmpty());
        EXPECT_TRUE(Get(12700).toString().isEmpty());
        EXPECT_FALSE(controller.IsJobActive());
    }
}

// A self-propelled sprayer brings its vehicle; leaving it for an ordinary implement goes
// back to the default vehicle.
TEST_F(TVerdaControllerImplement, ASelfPropelledSprayerBringsItsVehicle)
{
    TVerdaController &controller = Build({0});
    QSignalSpy vehicleLoaded(&controller, &TVerdaController::VehicleProfileLoaded);
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    const QString vehicle = m_Drive.filePath(QStringLiteral("Vehicles/Sprayer 9000/Sprayer 9000.ini"));
    ASSERT_TRUE(TestSupport::WriteFile(vehicle, "[Parameters]\n"));
    // The sprayer is marked twice, by parameter 0 at 4 in the profile and by its kind in the info.
    // The vehicle's path is added below, and its file already exists at that point.
    TImplementInfo sprayer = Info(WriteImplement(QStringLiteral("Boom 36"), {{0, 4}, {6565, 2}}),
                                  TImplementInfo::SelfPropelledKind);
    sprayer.m_vehicleProfilePath = vehicle;
    controller.LoadImplement(sprayer);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveVehicle(), QStringLiteral("Sprayer 9000"));
    EXPECT_EQ(Get(12717).toString(), QStringLiteral("Tractor")) << "the vehicle left is remembered";
    EXPECT_EQ(vehicleLoaded.count(), 1);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Boom 36"));
    // An assertion that stops the test, because the second half is about leaving this sprayer and
    // means nothing unless its 4 has reached the configuration.
    ASSERT_EQ(Get(0).toInt(), 4);

    controller.LoadImplement(Info(WriteImplement(QStringLiteral("Trailed"), {{0, 0}, {6565, 2}})));
    // The way back leads to the default vehicle, not to "Tractor", even though 12717 remembered
    // that name.
    EXPECT_EQ(TSystemSettingsProxy().GetActiveVehicle(), TSystemSettings::DefaultVehicleProfile);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Trailed"));
    // The active vehicle lives behind the proxy and not in this fixture, so it is emptied before
    // other tests run.
    TSystemSettingsProxy().SetActiveVehicle(QString());
}

// A profile of the time before the limit mode takes it from its old switches, once; the
// section-control coordinator may replace a mode the implement cannot have.
TEST_F(TVerdaControllerImplement, TheLimitModeIsDerivedOnceFromTheOlderSwitches)
{
    // Without the boundary switch the mode is 0, and with it alone 1. Headland added makes 3, but
    // with the safety zone on as well the result is 2, so the safety zone goes before headland.
    const struct
    {
        bool boundary;
        bool safetyZone;
        bool headland;
        int wanted;
    } cases[] = {{false, false, false, 0}, {true, false, false, 1}, {true, true, true, 2}, {true, false, true, 3}};
    TVerdaController &controller = Build({0});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wanted);
        // The -1 in 9131 marks a mode not yet derived. Other tests write 0 there, which keeps the
        // derivation out of their way.
        WriteImplement(QStringLiteral("Old"),
                       {{6565, 2}, {9131, -1}, {9132, c.boundary}, {9133, c.safetyZone}, {9134, c.headland}});
        Bind(controller, QStringLiteral("Old"));
        // Starts from the wanted mode and lets the coordinator's own check replace it, so the test
        // follows the rule for permitted modes instead of repeating it.
        int expected = c.wanted;
        TASCCoordinator::ValidateLimitMode(c.wanted, &expected, nullptr);
        EXPECT_EQ(Get(9131).toInt(), expected);
        // Sets a mode that differs from what most of the switch rows give, then binds the same
        // profile again. Deriving a second time would bring back 0, 2 or 3.
        m_Config.SetParam(EParamID(9131), 1, false);
        Bind(controller, QStringLiteral("Old"));
        EXPECT_EQ(Get(9131).toInt(), 1) << "a mode once set stays";
    }
}

// Boom 1's older channel masks give each section its channel, the later channel winning;
// boom 0 is not converted. A second set-up writes nothing.
TEST_F(TVerdaControllerImplement, OlderPerBoomValuesBecomePerSectionValues)
{
    TVerdaController &controller = Build({0});
    // In a mask each bit is a section. For boom 1, 0b101 puts sections 0 and 2 on channel 0, and
    // 0b010 puts section 1 on channel 1, hence the 0, 1, 0 expected in 2833. Boom 2 has both the
    // mask and a new value, 7, and the mask must then be ignored.
    WriteImplement(QStringLiteral("Legacy"), {{6565, 2}, {6564, 0}, {6571, 0}, {9131, 0}, {6572, 3}, {48, 3},
                                              {49, 3}, {50, 2}, {54, 2}, {55, 2}, {56, 1}, {9148, 2.5}, {9142, 0.75}},
                   {{QStringLiteral("Indexed/97_1_0"), 0b101},
                    {QStringLiteral("Indexed/97_1_1"), 0b010},
                    {QStringLiteral("Indexed/97_0_0"), 0b111},
                    {QStringLiteral("Indexed/97_2_0"), 0b11},
                    {QStringLiteral("Indexed/2833_2_0"), 7}});
    Bind(controller, QStringLiteral("Legacy"));
    EXPECT_EQ(Element(2833, 1, 0).toInt(), 0);
    EXPECT_EQ(Element(2833, 1, 1).toInt(), 1);
    EXPECT_EQ(Element(2833, 1, 2).toInt(), 0);
    // Asks for presence, not for the value: a plain read of 0 could not tell a missing entry from
    // channel 0.
    EXPECT_FALSE(m_Config.HasParamIndexed(EParamID(2833), 0, 0)) << "boom 0 stays as it is";
    EXPECT_EQ(Element(2833, 2, 0).toInt(), 7) << "a boom that holds the new form keeps it";
    EXPECT_FALSE(m_Config.HasParamIndexed(EParamID(2833), 2, 1));
    // The one value of the boom, 2.5 in 9148 and 0.75 in 9142, is copied to each of its three
    // sections.
    for (int section = 0; section < 3; ++section) {
        EXPECT_DOUBLE_EQ(Element(4033, 1, section).toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(Element(5233, 1, section).toDouble(), 0.75);
    }
    EXPECT_FALSE(m_Config.HasParamIndexed(EParamID(4033), 2, 0)) << "boom 2 has no older value";

}

TEST_F(TVerdaControllerImplement, ASecondSetUpOfTheSameProfileWritesNothing)
{
    TVerdaController &controller = Build({0});
    WriteImplement(QStringLiteral("Legacy"), {{6565, 2}, {6564, 0}, {6571, 1}, {6870, true}, {6816, 0}, {9131, 0},
                                              {6572, 2}, {49, 2}, {55, 1}, {9148, 2.5}, {9142, 0.75}},
                   {{QStringLiteral("Indexed/97_1_0"), 0b11}});
    // Listening starts before the first set-up, so that its writes are counted too. The channel
    // numbers in 2833 are not listened to; they are checked by value at the end.
    TParamWriteRecorder recorder;
    for (int id : {4033, 5233, 6563})
        recorder.Listen(m_Config, EParamID(id));
    Bind(controller, QStringLiteral("Legacy"));
    // Two sections times two values, 4033 and 5233, make four writes, and the count in 6563 is the
    // fifth.
    EXPECT_EQ(recorder.writes.size(), 5) << "two sections of each value, and the count";
    EXPECT_EQ(Get(6563).toInt(), 1);
    recorder.writes.clear();
    Bind(controller, QStringLiteral("Legacy"));
    EXPECT_TRUE(recorder.writes.isEmpty());
    EXPECT_EQ(Element(2833, 1, 1).toInt(), 0);
}

// A sprayer counts its channels in use once; a seeder on one boom with the virtual switch
// box gets it; the makers' seeder ECUs keep no task data.
TEST_F(TVerdaControllerImplement, TheImplementKindDecidesItsOwnSettings)
{
    TVerdaController &controller = Build({0, TaskDataParentFeature, TaskDataFeature}, {TaskDataParentFeature,
                                                                                       TaskDataFeature});
    WriteImplement(QStringLiteral("Sprayer"), {{6565, 2}, {6564, 0}, {6571, 3}, {6870, true}, {6871, true},
                                               {6872, true}, {6816, 0}, {6817, 2}, {6818, 1}, {9131, 0}});
    // Three trues in 6870 to 6872 give a count of 2, so those flags alone do not decide it.
    Bind(controller, QStringLiteral("Sprayer"));
    EXPECT_EQ(Get(6563).toInt(), 2);

    WriteImplement(QStringLiteral("Seeder"), {{6565, 3}, {6564, 4}, {6572, 1}, {6580, 0}, {9131, 0}, {9186, 1}});
    Bind(controller, QStringLiteral("Seeder"));
    EXPECT_TRUE(Get(12146).toBool());
    EXPECT_EQ(Get(12124).toInt(), 1);
    // Task data was passed to Build as enabled, so it has been switched off by the set-up since.
    EXPECT_FALSE(m_Features->IsEnabled(EFeature(TaskDataFeature)));

    // Differs from the seeder before it in its type, 5, and in having no 9186. The same controller
    // is used, so 12146 must go from true back to false.
    WriteImplement(QStringLiteral("Partner seeder"), {{6565, 5}, {6564, 4}, {6572, 1}, {6580, 0}, {9131, 0}});
    Bind(controller, QStringLiteral("Partner seeder"));
    EXPECT_FALSE(Get(12146).toBool());
}

TEST_F(TVerdaControllerImplement, AnISOBUSImplementWithItsOwnMasterHasNoVirtualOne)
{
    {
        // The inner block ends the life of this QSettings, which writes the file out before Build.
        // The assertion after Build confirms that the switch was read.
        QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Features/ISOBUSNoVirtualMaster"), true);
    }
    TVerdaController &controller = Build({0});
    ASSERT_TRUE(m_Features->UseISOBUSNoVirtualMaster());
    // Both parameters start at the opposite of what is expected, so each has to be changed by the
    // set-up.
    WriteImplement(QStringLiteral("ISOBUS"), {{6565, 1}, {6513, false}, {6586, true}, {9131, 0}});
    Bind(controller, QStringLiteral("ISOBUS"));
    EXPECT_TRUE(Get(6513).toBool());
    EXPECT_FALSE(Get(6586).toBool());
}

TEST_F(TVerdaControllerImplement, AnObsoleteProfileRaisesItsAlarm)
{
    m_Config.SetParam(EParamID(13413), true, false); // the implement alarms are switched on
    TVerdaController &controller = Build({0, 2});
    ASSERT_NE(controller.m_obsoleteImplementAlarm, nullptr);
    // The type stands as a bare key outside the Parameters group, which is the obsolete form that
    // raises the alarm.
    WriteImplement(QStringLiteral("Flat"), {{9131, 0}}, {{QStringLiteral("6565"), 2}});
    Bind(controller, QStringLiteral("Flat"));
    EXPECT_TRUE(controller.m_obsoleteImplementAlarm->IsAlarmTriggered());
    // A profile in the current form, bound on the same controller, must also take the alarm back.
    WriteImplement(QStringLiteral("Current"), {{6565, 2}, {9131, 0}});
    Bind(controller, QStringLiteral("Current"));
    EXPECT_FALSE(controller.m_obsoleteImplementAlarm->IsAlarmTriggered());
}

} // namespace verda_controller_implement_test
