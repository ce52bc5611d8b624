#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "PseudoTerminal.h"
#include "TConnection.h"
#include "TFeatureManager.h"
#include "TGPSCoordinator.h"
#include "TGPSOtherAPI.h"
#include "TGPSOutPutThread.h"
#include "TGPSOutputSend.h"
#include "TPivotPatternProxy.h"
#include "TQuillonAPI.h"
#include "TSerialPort.h"
#include "TSteeringThread.h"
#include "TVirtualPort.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

namespace {

// What a receiver type builds, as the controller's members show it.
struct SBuilt
{
    bool steeringThread;
    bool relayPort;
    bool steeringConnection;
    bool quillon;
    bool other;
    // Type 5 is reported for every receiver type here except 2, also for receivers that have no
    // steering link of their own.
    int linkType; // receiver type of the steering link
};

} // namespace

class TVerdaControllerReceiver : public ControllerConsole
{
protected:
    // A core console whose receiver type is offered.
    TVerdaController &BuildWithReceiver(int type, bool integrated)
    {
        // The file has to be complete before Build. The sync writes it out at once, while the
        // settings object is still alive.
        QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Receivers/Available"), QStringList({"0", "2", "3", "4", "5", "6"}));
        file.sync();
        m_Config.SetParam(EParamID(12570), type, false);
        m_Config.SetParam(EParamID(12910), integrated, false);
        return Build({0}, {19});
    }
};

TEST_F(TVerdaControllerReceiver, EachReceiverTypeBuildsItsLinks)
{
    // The integrated setting decides only whether type 5 is linked: both rows build the same
    // objects. Types 4 and 6 have the setting on as well and still stay unlinked.
    const struct
    {
        int type;
        bool integrated;
        bool linked;
        SBuilt built;
    } cases[] = {
        {2, true, true, {true, true, true, false, false, 2}},
        {5, true, true, {true, true, true, false, false, 5}},
        {5, false, false, {true, true, true, false, false, 5}},
        {6, true, false, {false, true, false, false, true, 5}},
        {4, true, false, {false, false, false, true, false, 5}},
        {3, false, false, {false, false, false, false, true, 5}},
        {0, false, false, {false, false, false, false, false, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " integrated " << c.integrated);
        TVerdaController &controller = BuildWithReceiver(c.type, c.integrated);
        ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();
        EXPECT_EQ(controller.m_steeringLinked, c.linked);
        EXPECT_EQ(controller.m_steeringThread != nullptr, c.built.steeringThread);
        EXPECT_EQ(controller.m_receiverRelayPort != nullptr, c.built.relayPort);
        EXPECT_EQ(controller.m_steeringConnection != nullptr, c.built.steeringConnection);
        EXPECT_EQ(controller.m_quillonAPI != nullptr, c.built.quillon);
        EXPECT_EQ(controller.m_otherGPSAPI != nullptr, c.built.other);
        // A port, a connection and the steering API exist for every type, even for type 0, which
        // has no GPS API.
        ASSERT_NE(controller.m_receiverPort, nullptr);
        ASSERT_NE(controller.m_receiverConnection, nullptr);
        ASSERT_NE(controller.m_stevraAPI, nullptr);
        EXPECT_EQ(controller.m_stevraAPI->GetReceiverType(), c.built.linkType);
        EXPECT_EQ(controller.m_steeringAPI, controller.m_stevraAPI);
        // Means receiver types 2 and 5, not the table's column of the same name: type 5 with the
        // setting off belongs here, type 4 with the setting on does not.
        const bool integrated = c.type == 2 || c.type == 5;
        if (integrated) {
            EXPECT_EQ(controller.m_gpsAPI, controller.m_stevraAPI);
            // For these types one object is both GPS and steering API. It lives in the steering
            // thread with the port, and the receiver connection reads from the relay port instead
            // of the port itself.
            EXPECT_EQ(controller.m_stevraAPI->thread(), controller.m_steeringThread);
            EXPECT_EQ(controller.m_receiverPort->thread(), controller.m_steeringThread);
            EXPECT_EQ(controller.m_receiverConnection->GetReadPort(), controller.m_receiverRelayPort);
        } else {
            // Without a steering thread the GPS coordinator's thread serves the port, and the
            // steering API stays in the thread that built the controller.
            EXPECT_EQ(controller.m_receiverPort->thread(), controller.m_gpsCoordinator->thread());
            EXPECT_EQ(controller.m_stevraAPI->thread(), QThread::currentThread());
        }
        if (c.built.quillon) {
            EXPECT_EQ(controller.m_gpsAPI, static_cast<TGPSAPI *>(controller.m_quillonAPI));
        }
        if (c.built.other) {
            EXPECT_EQ(controller.m_gpsAPI, static_cast<TGPSAPI *>(controller.m_otherGPSAPI));
        }
        if (c.type == 0) {
            EXPECT_EQ(controller.m_gpsAPI, nullptr);
        }
        EXPECT_NE(controller.m_gpsOutputPort, nullptr);
        // The output connection only writes: it has no port to read from.
        EXPECT_EQ(controller.m_gpsOutputConnection->GetReadPort(), nullptr);
        EXPECT_EQ(controller.m_gpsOutputConnection->GetWritePort(), controller.m_gpsOutputPort);
        ASSERT_NE(controller.m_gpsOutputThread, nullptr);
        EXPECT_EQ(controller.m_gpsOutputSend->thread(), controller.m_gpsOutputThread);
        EXPECT_TRUE(TPivotPatternProxy().IsRescaleSuppressed());
        // Start runs the threads the set-up made.
        EXPECT_EQ(controller.m_gpsOutputThread->isRunning(), true);
        if (controller.m_steeringThread) {
            EXPECT_TRUE(controller.m_steeringThread->isRunning());
        }
        // Shut down while the controller is still whole, because its threads are running at this
        // point.
        controller.ShutDown(false);
        // The flag is static and outlives the controller, so it is put back before the next round
        // builds another one.
        TVerdaController::m_shutDownInProgress = false;
        m_Controller.reset();
    }
}

// The integrated setting is on in each round, and the start-up error is the same for all types.
// What differs is how much of the set-up is left behind, and the three branches below tell that
// apart.
TEST_F(TVerdaControllerReceiver, WithoutTheSteeringLibraryEveryTypeFails)
{
    // The name is a static member and is changed before the first build, so that every controller
    // in the loop looks for a library that does not exist.
    TStevraAPI::LibraryFileName = QStringLiteral("libstevracore-missing.so.1");
    for (const int type : {0, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(type);
        TVerdaController &controller = BuildWithReceiver(type, true);
        EXPECT_TRUE(controller.HasStartupFailure());
        EXPECT_EQ(controller.GetStartupErrorCode(), 1);
        EXPECT_FALSE(controller.m_steeringLinked);
        // Null even for type 6, where the API object itself remains; code that wants to steer has
        // to ask this pointer and not m_stevraAPI.
        EXPECT_EQ(controller.m_steeringAPI, nullptr);
        // No GPS output is made after a failed set-up, and no thread is started.
        EXPECT_EQ(controller.m_gpsOutputThread, nullptr);
        // The coordinator object exists after a failed set-up, it just does not run.
        EXPECT_FALSE(controller.m_gpsCoordinator->isRunning());
        if (type == 2 || type == 5) {
            // Everything the set-up made is gone again.
            EXPECT_EQ(controller.m_stevraAPI, nullptr);
            EXPECT_EQ(controller.m_steeringThread, nullptr);
            EXPECT_EQ(controller.m_receiverPort, nullptr);
            EXPECT_EQ(controller.m_receiverRelayPort, nullptr);
            EXPECT_EQ(controller.m_receiverConnection, nullptr);
            EXPECT_EQ(controller.m_steeringConnection, nullptr);
            EXPECT_EQ(controller.m_gpsAPI, nullptr);
        } else if (type == 6) {
            // The link stays, its ports are never made.
            EXPECT_NE(controller.m_stevraAPI, nullptr);
            EXPECT_EQ(controller.m_receiverPort, nullptr);
        } else {
            // The receiver itself stays usable.
            EXPECT_EQ(controller.m_stevraAPI, nullptr);
            EXPECT_NE(controller.m_receiverPort, nullptr);
            EXPECT_NE(controller.m_receiverConnection, nullptr);
            // Null for type 4 as well, although its own API object has been made: after a failure
            // m_gpsAPI cannot be used to tell which receiver is present.
            EXPECT_EQ(controller.m_gpsAPI, nullptr);
            EXPECT_EQ(controller.m_quillonAPI != nullptr, type == 4);
        }
        // Needs no ShutDown before it, since no thread was started.
        m_Controller.reset();
    }
}

TEST_F(TVerdaControllerReceiver, AppliedAgainOnlyTheSettingsChange)
{
    TVerdaController &controller = BuildWithReceiver(5, false);
    // Kept for comparison: a refresh must leave the open port alone, because other objects work
    // with it.
    const TSerialPort *port = controller.m_receiverPort;
    EXPECT_FALSE(controller.m_steeringLinked);
    controller.RefreshConfiguration(false);
    EXPECT_EQ(controller.m_receiverPort, port);
    EXPECT_FALSE(controller.m_steeringLinked);
    // The link follows the integrated setting at the next refresh, with no new port and no
    // rebuild.
    m_Config.SetParam(EParamID(12910), true, false);
    controller.RefreshConfiguration(false);
    EXPECT_TRUE(controller.m_steeringLinked);
    QStringList changes;
    for (const SUserLogEntry &entry : m_Log.GetEntries()) {
        if (entry.source == QLatin1String("Receiver changed") || entry.source == QLatin1String("Steering system changed"))
            changes.append(entry.source + QLatin1Char(' ') + entry.message);
    }
    // The build and the two refreshes leave six entries between them, so applying the settings is
    // logged even when, as in the first refresh, nothing has changed.
    EXPECT_EQ(changes.size(), 6);
    EXPECT_EQ(changes.first(), QStringLiteral("Receiver changed 5"));
}

// The new value is stored at once, but the need for a restart stays: switching on and back off
// again ends at the starting value, and a restart is still asked for.
TEST_F(TVerdaControllerReceiver, TogglingTheIntegratedReceiverWaitsForARestart)
{
    TVerdaController &controller = BuildWithReceiver(4, false);
    EXPECT_FALSE(controller.IsRestartRequired());
    controller.ToggleReceiverSetting(true);
    EXPECT_TRUE(m_Config.GetParam(EParamID(12910)).toBool());
    EXPECT_TRUE(controller.IsRestartRequired());
    controller.ToggleReceiverSetting(false);
    EXPECT_FALSE(m_Config.GetParam(EParamID(12910)).toBool());
    EXPECT_TRUE(controller.IsRestartRequired());
}

// The receiver on a pseudo-terminal: its sentences reach the GPS coordinator in its own
// thread and come out again on the GPS output's pseudo-terminal.
TEST_F(TVerdaControllerReceiver, ReceiverBytesBecomeEpochsAndAreSentOnAgain)
{
    PseudoTerminal receiver;
    PseudoTerminal output;
    ASSERT_TRUE(receiver.IsValid() && output.IsValid());
    const QString devices = m_Temp.filePath(QStringLiteral("root/dev"));
    ASSERT_TRUE(QDir().mkpath(devices));
    // The links stand in for the device files and must exist before the controller is built, which
    // opens its ports.
    ASSERT_TRUE(QFile::link(receiver.SlavePath(), devices + QStringLiteral("/ttyS0")));
    ASSERT_TRUE(QFile::link(output.SlavePath(), devices + QStringLiteral("/ttyS1")));
    // Port numbers count from one: 1 is ttyS0, where the receiver is linked, and 2 is ttyS1, the
    // output.
    m_Config.SetParam(EParamID(12568), 1, false);
    m_Config.SetParam(EParamID(12569), 115200, false);
    m_Config.SetParam(EParamID(12608), 2, false);
    m_Config.SetParam(EParamID(12609), 115200, false);
    m_Config.SetParam(EParamID(12615), true, false);

    TVerdaController &controller = BuildWithReceiver(3, false);
    // Sets the features for the whole application; taken back at the end of the test, because the
    // object belongs to the fixture.
    SetAppFeatures(m_Features.get());
    ASSERT_FALSE(controller.HasStartupFailure());
    QThread *epochThread = nullptr;
    // Connected without a receiver object, so the lambda runs directly in the thread that emits
    // the signal, and that is the thread to be recorded.
    QObject::connect(controller.m_gpsCoordinator, &TGPSCoordinator::OnGPSData,
                     [&epochThread] { epochThread = QThread::currentThread(); });

    QFile track(TestSupport::TestDataFile(QStringLiteral("field-drive-10hz.nmea")));
    ASSERT_TRUE(track.open(QIODevice::ReadOnly));
    int lines = 0;
    // Sends at most 400 sentences, or fewer if the track ends earlier.
    while (!track.atEnd() && lines++ < 400) {
        // The terminal holds a few kilobytes; the coordinator empties it as it reads.
        const QByteArray line = track.readLine().trimmed() + "\r\n";
        // Each line was trimmed and given a carriage return and line feed again, so the sentences
        // end as NMEA asks, whatever line ends the file has.
        ASSERT_TRUE(receiver.WriteToMaster(line));
    }
    EXPECT_TRUE(TestSupport::WaitUntil([&epochThread] { return epochThread != nullptr; }, 5000));
    // The epochs must come from the coordinator's own thread and not from the test's, which only
    // wrote the bytes.
    EXPECT_EQ(epochThread, controller.m_gpsCoordinator->thread());

    QByteArray sent;
    TestSupport::WaitUntil([&] {
        // Adds to what came before, since a sentence can arrive in pieces over several reads.
        sent += output.ReadAvailable(50);
        return sent.contains("$GPZDA");
    });
    // Compares the whole time-and-date sentence with its checksum, so a changed field or a damaged
    // byte would show.
    EXPECT_TRUE(sent.contains("$GPZDA,115950.00,15,06,2026,00,00*6B"));
    // The threads are stopped before the application's features are taken away.
    controller.ShutDown(false);
    SetAppFeatures(nullptr);
}

// The ISOBUS implement's interfaces became usable: each boom's swath is the sum of its
// section widths.
TEST_F(TVerdaControllerReceiver, TheImplementsSectionsGiveTheSwathWidths)
{
    // Two booms: 48 and 49 hold their section counts, three and one, and 1633 holds a width for
    // each boom and section.
    m_Config.SetParam(EParamID(6572), 2, false);
    m_Config.SetParam(EParamID(48), 3, false);
    m_Config.SetParam(EParamID(49), 1, false);
    // The widths are 1.5, 2.5 and 3.5, which add up to the 7.5 expected for the first boom.
    for (int section = 0; section < 3; ++section)
        m_Config.SetParamIndexed(EParamID(1633), 0, section, 1.5 + section, false);
    m_Config.SetParamIndexed(EParamID(1633), 1, 0, 8.25, false);
    TVerdaController &controller = BuildWithReceiver(3, false);
    QSignalSpy retrieved(&controller, &TVerdaController::ImplementGeometryRetrievedFromISOBUS);
    // Emitted by hand in place of an implement that reports its interfaces.
    emit controller.m_featureManager->ISOTCControlInterfacesValid(true);
    // One signal for the implement as a whole, not one for each boom.
    EXPECT_EQ(retrieved.size(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(12)).toDouble(), 7.5);
    EXPECT_EQ(m_Config.GetParam(EParamID(13)).toDouble(), 8.25);
    EXPECT_EQ(LogMessages(QStringLiteral("SwathWidth changed")), QStringList({"7.50", "8.25"}));
    // The same widths again change nothing.
    emit controller.m_featureManager->ISOTCControlInterfacesValid(false);
    // Still the two entries from before: a width is logged only when it differs from the stored
    // one. The second emission carries false and does not clear the widths.
    EXPECT_EQ(LogMessages(QStringLiteral("SwathWidth changed")).size(), 2);
    controller.ShutDown(false);
}

// The receiver's identity without a built system: the receiver type and the firmware
// loader packages that a test folder holds.
class TVerdaControllerReceiverIdentity : public ControllerConsole
{
protected:
    // The bare controller is a member and so exists before SetUp runs; it gets its features here
    // because no build provides them.
    void SetUp() override
    {
        ControllerConsole::SetUp();
        ASSERT_TRUE(QDir().mkpath(TVerdaController::FirmwarePackageFolder()));
        m_Light.m_features = Features({});
    }

    // Writing to a name that exists replaces the content, which the version test uses to try
    // several texts under one package name. A failed write is reported, but the assertion leaves
    // only this helper and the test goes on.
    void Package(const QString &name, const QByteArray &content)
    {
        ASSERT_TRUE(TestSupport::WriteFile(QDir(TVerdaController::FirmwarePackageFolder()).filePath(name), content));
    }

    TVerdaController m_Light;
};

namespace {

// A receiver that reports its firmware version and takes a keep-alive time.
class TVersionReceiver : public TGPSOtherAPI
{
public:
    QString GetFirmwareVersionNumber() override { return version; }
    void SetTimeLimit(int seconds) override { keepAlive = seconds; }

    QString version = QStringLiteral("0.00");
    // A value that none of the tests expects to be set, so -2 still standing there means that
    // SetTimeLimit was not called.
    int keepAlive = -2;
};

} // namespace

TEST_F(TVerdaControllerReceiverIdentity, TheDisplayNameFollowsTheReceiverType)
{
    // The first text replaces the name only for type 3, and only when it is not empty. The second
    // is the answer for a type that is not known, such as 9; type 0 has its own answer.
    const struct
    {
        int type;
        QString other, fallback, name;
    } cases[] = {
        {2, "", "", "Sable-3"},        {3, "", "", "Other"},          {3, "Acme", "", "Acme"},
        {4, "", "", "Quillon"},        {5, "", "", "Sable-4"},        {6, "", "", "RX-9"},
        {0, "", "", "N/A"},            {9, "", "None", "None"},
    };
    for (const auto &c : cases) {
        m_Config.SetParam(EParamID(12570), c.type, false);
        // Without a type the configured one is used; the overload below takes it as an argument,
        // and both must agree.
        EXPECT_EQ(m_Light.GetReceiverName(c.other, c.fallback), c.name) << c.type;
        EXPECT_EQ(m_Light.GetReceiverName(c.type, c.other, c.fallback), c.name) << c.type;
    }
}

TEST_F(TVerdaControllerReceiverIdentity, TheGreatestPackageNameGivesTheInstalledVersion)
{
    EXPECT_TRUE(m_Light.GetInstalledFirmwareVersion(5, 0).isEmpty()) << "nothing installed";
    EXPECT_FALSE(m_Light.HasInstalledFirmware(5, 0));
    Package("sable4-fw-loader-1.10.control", "Package: sable4\n");
    Package("sable4-fw-loader-1.2.control", "Package: sable4\n");
    // The names are compared as text: at the first difference 2 is greater than 1, so 1.10 loses
    // although it is the higher number.
    EXPECT_EQ(m_Light.GetInstalledFirmwareVersion(5, 0), "1.2") << "names in reverse order: 1.2 before 1.10";
    EXPECT_TRUE(m_Light.HasInstalledFirmware(5, 0));

    // Only the version inside the first line counts, because a closing bracket must follow it; the
    // 9.99 in the second line has none.
    Package("sable4-fw-loader-1.2.control",
            "Description: loader (bootloader version: 2.05)\nbootloader version: 9.99 no end\n");
    EXPECT_EQ(m_Light.GetInstalledFirmwareVersion(5, 2), "2.05");
    EXPECT_EQ(m_Light.GetInstalledFirmwareVersion(5, 0), "1.2") << "no firmware line: the name's version";
    // Here the line without a bracket comes first, so the search has to go on to the next line and
    // finds 3.2.
    Package("sable4-fw-loader-1.2.control", "firmware version: 3.1\nDescription: (firmware version: 3.2)\n");
    EXPECT_EQ(m_Light.GetInstalledFirmwareVersion(5, 0), "3.2") << "a line without ')' is passed over";

    // The content holds a complete version line, 9.9, and it is still ignored: for kind 1 only the
    // file name is read.
    Package("tarkel-fw-loader-4.7.control", "firmware version: 9.9)\n");
    EXPECT_EQ(m_Light.GetInstalledFirmwareVersion(0, 1), "4.7") << "an ECU's version is its name's";
    EXPECT_TRUE(m_Light.GetInstalledFirmwareVersion(5, 1).isEmpty());
    EXPECT_TRUE(m_Light.GetInstalledFirmwareVersion(6, 0).isEmpty()) << "no package for the RX-9";
    EXPECT_TRUE(m_Light.GetInstalledFirmwareVersion(2, 0).isEmpty());
}

// The result is 1 when the first text has the smaller sum, 0 when it has the greater and -1 when
// both are equal. Adding up loses the order of the digits, so 1.10 and 1.01 count as the same
// version.
TEST_F(TVerdaControllerReceiverIdentity, VersionsCompareByTheirCharacterSums)
{
    EXPECT_EQ(TVerdaController::CompareVersionSums("1.10", "1.01"), -1) << "equal sums";
    EXPECT_EQ(TVerdaController::CompareVersionSums("", ""), -1);
    // The characters of 1.00 add up to 191 and those of 1.01 to 192.
    EXPECT_EQ(TVerdaController::CompareVersionSums("1.00", "1.01"), 1);
    EXPECT_EQ(TVerdaController::CompareVersionSums("1.01", "1.00"), 0);
    // The padding adds nothing to the sum: 143 against 191. Padding with the digit 0 would have
    // made the two equal.
    EXPECT_EQ(TVerdaController::CompareVersionSums("1.0", "1.00"), 1) << "the shorter text is padded with zeros";
    // A character above 127 counts as a negative number here, so it stays below the 65 of the
    // letter A.
    EXPECT_EQ(TVerdaController::CompareVersionSums(QString(QChar(0xe9)), "A"), 1) << "signed bytes";
}

TEST_F(TVerdaControllerReceiverIdentity, TheBootloaderIsOutdatedWhenTheReceiversSumIsSmaller)
{
    m_Config.SetParam(EParamID(12570), 5, false);
    Package("sable4-fw-loader-1.2.control", "bootloader version: 2.05)\n");
    // 0.00 adds up to 190 and the package's 2.05 to 197, so a missing receiver counts as outdated.
    EXPECT_TRUE(m_Light.IsReceiverBootloaderOutdated()) << "no receiver: 0.00";
    TVersionReceiver receiver;
    // The controller gets a bare pointer to an object on the stack, which is taken away again at
    // the end of the test because the controller outlives it.
    m_Light.m_gpsAPI = &receiver;
    receiver.version = QStringLiteral("2.05 (beta)");
    EXPECT_FALSE(m_Light.IsReceiverBootloaderOutdated()) << "cut at the blank: equal";
    // Shows that the cut matters: 2.04 adds up to 196, one less than the package, while the
    // letters after the blank would lift the sum far above it.
    receiver.version = QStringLiteral("2.04 build");
    EXPECT_TRUE(m_Light.IsReceiverBootloaderOutdated());
    receiver.version = QStringLiteral("2.06");
    EXPECT_FALSE(m_Light.IsReceiverBootloaderOutdated());
    m_Light.m_gpsAPI = nullptr;
}

TEST_F(TVerdaControllerReceiverIdentity, TheKeepAliveTimeReachesOnlyASable4)
{
    TVersionReceiver receiver;
    // Called with no receiver set: there is nothing to pass the time to, and the call must simply
    // return.
    m_Light.ApplyGPSInputKeepAliveTime();
    m_Light.m_gpsAPI = &receiver;
    m_Config.SetParam(EParamID(12570), 4, false);
    m_Light.ApplyGPSInputKeepAliveTime();
    EXPECT_EQ(receiver.keepAlive, -2);
    m_Config.SetParam(EParamID(12570), 5, false);
    m_Config.SetParam(EParamID(12577), 30, false);
    m_Light.ApplyGPSInputKeepAliveTime();
    // The time is 30, but 12576 is not switched on yet; the receiver is then told -1 explicitly
    // instead of being left alone.
    EXPECT_EQ(receiver.keepAlive, -1);
    m_Config.SetParam(EParamID(12576), true, false);
    m_Light.ApplyGPSInputKeepAliveTime();
    // The parameter holds minutes and the receiver takes seconds: 30 times 60 is 1800.
    EXPECT_EQ(receiver.keepAlive, 1800);
    // Ends up in parameter 12569, the same one that the pseudo-terminal test sets for its receiver
    // port.
    m_Light.SetReceiverBaudRate(38400);
    EXPECT_EQ(m_Config.GetParam(EParamID(12569)).toInt(), 38400);
    m_Light.m_gpsAPI = nullptr;
}

TEST_F(TVerdaControllerReceiverIdentity, TheFirmwareReportsAreRelayed)
{
    QSignalSpy versions(&m_Light, &TVerdaController::GPSReceiverFirmwareVersionChanged);
    QSignalSpy alpha(&m_Light, &TVerdaController::GPSReceiverAlphaFirmwareVersion);
    // A static call that names no controller; the signal still has to come out of the one that
    // exists, here the bare one.
    TVerdaController::EmitGPSReceiverFirmwareVersionChanged(QStringLiteral("4.1"));
    TVerdaController::EmitGPSReceiverAlphaFirmwareVersion();
    // Asserted and not just expected, because first() below must not be called on an empty list.
    ASSERT_EQ(versions.count(), 1);
    EXPECT_EQ(versions.first().first().toString(), "4.1");
    EXPECT_EQ(alpha.count(), 1);
}
