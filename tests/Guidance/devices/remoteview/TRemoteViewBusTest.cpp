/*
 * Runs the console's D-Bus objects on a private bus and checks from a second connection what a
 * client sees: which members are listed, what calls answer, which signals travel and which callers
 * are refused. The fixtures build on each other: the first offers the camera, ECU and data
 * managers, the next adds the view manager with one application profile, and the last starts that
 * manager with this very process acting as the application. Both connections are served in the
 * test's thread, so waiting has to keep the event loop turning, or the console side could not
 * answer. The bus is shared by the tests of a suite, while managers, settings and connections are
 * made anew for each test.
 */
#include "PrivateBus.h"
#include "TConfigManager.h"
#include "TRemoteDataIfAdaptor.h"
#include "TRemoteDataManager.h"
#include "TRemoteValidationManager.h"
#include "TRemoteViewFixture.h"
#include "TTestXDisplay.h"
#include "TRemoteViewIfAdaptor.h"
#include "TRemoteViewManager.h"
#include "TFixedFeatures.h"
#include "TMessageDialog.h"
#include "TRemoteViewCameraIfAdaptor.h"
#include "TRemoteViewCameraManager.h"
#include "TRemoteViewECUIfAdaptor.h"
#include "TRemoteViewECUManager.h"
#include "TTextEditWidget.h"
#include "TestPaths.h"
#include "TCheckedSettings.h"
#include "TestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace {

// Each service name is also the name of the interface its object exports: Call and the listeners
// pass the same string for both, so the two have to stay equal.
const QString CameraService = QStringLiteral("com.belvor.RemoteViewCamera");
const QString CameraPath = QStringLiteral("/com/belvor/RemoteViewCamera");
const QString ECUService = QStringLiteral("com.belvor.RemoteViewECU");
const QString ECUPath = QStringLiteral("/com/belvor/RemoteViewECU");
const QString ViewService = QStringLiteral("com.belvor.RemoteView");
const QString ViewPath = QStringLiteral("/com/belvor/RemoteView");
const QString DataService = QStringLiteral("com.belvor.RemoteData");
const QString DataPath = QStringLiteral("/com/belvor/RemoteData");

// A bus configured like the system bus: nobody owns names or calls methods unless a policy
// says so, and the console's policy file is included with this test's user as the console's
// user and group.
class SystemLikeBus
{
public:
    // Both configuration files are written before the bus object is created, because the bus is
    // configured from them.
    SystemLikeBus()
    {
        // The socket must be reachable by the user nobody, whom the bus then refuses.
        QFile::setPermissions(m_Folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                   | QFile::ExeGroup);
        // The policy is a template with two placeholders, filled in below with the names of the
        // user who runs the test, so the test works under whatever account it is started.
        QFile policy(QString::fromLocal8Bit(TestSupport::TestPath("RemoteViewBusPolicy")));
        policy.open(QIODevice::ReadOnly);
        QString text = QString::fromUtf8(policy.readAll());
        // The bus takes a caller's groups from the user database, not from the process: the
        // group is the user's own there (the test program may run under a group of its own).
        const passwd *user = getpwuid(getuid());
        // The names are converted at once, which copies them: the records belong to the C library
        // and a later lookup may overwrite them.
        text.replace(QStringLiteral("@AGTERM_CONSOLE_USER@"), QString::fromLocal8Bit(user->pw_name));
        text.replace(QStringLiteral("@AGTERM_REMOTEVIEW_GROUP@"), QString::fromLocal8Bit(getgrgid(user->pw_gid)->gr_name));
        // The bus reads only files ending in .conf from an included directory, so the name's
        // ending matters.
        Write(QStringLiteral("system.d/agterm-remoteview.conf"), text);
        // Later rules win over earlier ones. The allow for org.freedesktop.DBus therefore has to
        // follow the deny on method calls, or no connection could even greet the bus, and the
        // directory is included last so that the console's policy can open what the default
        // closes. The one arg call fills both places of %1.
        Write(QStringLiteral("system.conf"),
              QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>system</type>\n"
                             "  <listen>unix:path=%1/socket</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow user=\"*\"/>\n"
                             "    <deny own=\"*\"/>\n"
                             "    <deny send_type=\"method_call\"/>\n"
                             "    <allow send_type=\"signal\"/>\n"
                             "    <allow send_requested_reply=\"true\" send_type=\"method_return\"/>\n"
                             "    <allow send_requested_reply=\"true\" send_type=\"error\"/>\n"
                             "    <allow receive_type=\"method_call\"/>\n"
                             "    <allow receive_type=\"method_return\"/>\n"
                             "    <allow receive_type=\"error\"/>\n"
                             "    <allow receive_type=\"signal\"/>\n"
                             "    <allow send_destination=\"org.freedesktop.DBus\"/>\n"
                             "  </policy>\n"
                             "  <includedir>%1/system.d</includedir>\n"
                             "</busconfig>\n")
                  .arg(m_Folder.path()));
        m_Bus = std::make_unique<PrivateBus>(m_Folder.filePath(QStringLiteral("system.conf")));
    }

    // The fixtures connect to this address, and the child processes get the same one through their
    // environment or a command-line option.
    QString GetAddress() const { return m_Bus->GetAddress(); }

private:
    // Creates the folders the name needs, such as system.d, before writing. The file is closed
    // when it goes out of scope, so its text is complete before the bus is created.
    void Write(const QString &name, const QString &text)
    {
        QDir(m_Folder.path()).mkpath(QFileInfo(m_Folder.filePath(name)).path());
        QFile file(m_Folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }

    // Declared before the bus, so it is destroyed after it: the folder holds the bus's socket and
    // configuration and has to outlast it.
    QTemporaryDir m_Folder;
    std::unique_ptr<PrivateBus> m_Bus;
};

// The camera and ECU trigger managers offered on the bus as the console offers them, and a
// second connection as the remote-view application.
class RemoteViewBusTest : public ::testing::Test
{
protected:
    // One bus serves a whole suite. The derived fixtures reach this function too, by inheriting it
    // or by calling it, and then get a bus of their own.
    static void SetUpTestSuite() { s_Bus = new SystemLikeBus; }
    static void TearDownTestSuite()
    {
        delete s_Bus;
        // The derived suites use the same static pointer, so it is cleared between one suite's bus
        // and the next.
        s_Bus = nullptr;
    }

    // Puts up the console side completely before a test makes its first call. A failed assertion
    // only leaves this function, so a derived SetUp has to ask HasFatalFailure before it goes on.
    void SetUp() override
    {
        ASSERT_FALSE(s_Bus->GetAddress().isEmpty());
        // The global is set before the managers are made and cleared after they are gone, so they
        // work on this test's own settings for their whole life.
        ConfigManager = &m_Config;
        // Qt keeps connections by name. Two different names give two separate connections to the
        // bus, so calls and signals really cross it instead of staying inside one connection.
        m_Console = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(s_Bus->GetAddress(), QStringLiteral("console")));
        m_Client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(s_Bus->GetAddress(), QStringLiteral("client")));
        ASSERT_TRUE(m_Console->isConnected());
        ASSERT_TRUE(m_Client->isConnected());
        m_Cameras = std::make_unique<TRemoteViewCameraManager>();
        m_ECU = std::make_unique<TRemoteViewECUManager>();
        // An adaptor is a child of the object it is attached to: the manager deletes it, and
        // nothing here needs to keep the pointer. It has to exist before registerObject is to
        // export it.
        new TRemoteViewECUIfAdaptor(m_ECU.get());
        new TRemoteViewCameraIfAdaptor(m_Cameras.get());
        m_Data = std::make_unique<TRemoteDataManager>();
        new TRemoteDataIfAdaptor(m_Data.get());
        // The default policy denies owning any name, so this succeeds only through the console's
        // included policy.
        ASSERT_TRUE(m_Console->registerService(DataService));
        // ExportAdaptors puts only the adaptors' members on the bus. The manager's own slots and
        // signals stay private, which several tests below rely on.
        ASSERT_TRUE(m_Console->registerObject(DataPath, m_Data.get(), QDBusConnection::ExportAdaptors));
        ASSERT_TRUE(m_Console->registerService(ECUService));
        ASSERT_TRUE(m_Console->registerObject(ECUPath, m_ECU.get(), QDBusConnection::ExportAdaptors));
        ASSERT_TRUE(m_Console->registerService(CameraService));
        ASSERT_TRUE(m_Console->registerObject(CameraPath, m_Cameras.get(), QDBusConnection::ExportAdaptors));
    }

    // Takes things down in the reverse sense: first the objects leave the bus, then the managers
    // go, then the connections. A manager destroyed earlier could still be named by a registered
    // path.
    void TearDown() override
    {
        m_Console->unregisterObject(DataPath);
        m_Console->unregisterService(DataService);
        m_Console->unregisterObject(CameraPath);
        m_Console->unregisterObject(ECUPath);
        m_Console->unregisterService(CameraService);
        m_Console->unregisterService(ECUService);
        m_Cameras.reset();
        m_ECU.reset();
        m_Data.reset();
        // Qt closes a named connection only when its last QDBusConnection object is gone, so both
        // are released before disconnectFromBus. Otherwise the next test, which uses the same
        // names, could be handed the old connection.
        m_Client.reset();
        m_Console.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("console"));
        // m_Config dies with the fixture object, so the global must not keep pointing to it.
        ConfigManager = nullptr;
    }

    // The console answers in this thread, so the call waits with the event loop running.
    QDBusMessage Call(const QString &service, const QString &path, const QString &method,
                      const QVariantList &arguments = {})
    {
        // The service appears twice, the second time as the interface name.
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, method);
        call.setArguments(arguments);
        // After 20 seconds without an answer the call gives an error message instead of waiting
        // on, so a console that does not reply fails the test rather than hanging it. Callers look
        // at the type or the error name of what comes back.
        return m_Client->call(call, QDBus::BlockWithGui, 20000);
    }
    QDBusMessage CallCamera(const QString &method, const QVariantList &arguments = {})
    {
        return Call(CameraService, CameraPath, method, arguments);
    }
    QDBusMessage CallECU(const QString &method, const QVariantList &arguments = {})
    {
        return Call(ECUService, ECUPath, method, arguments);
    }
    QDBusMessage CallData(const QString &method, const QVariantList &arguments = {})
    {
        return Call(DataService, DataPath, method, arguments);
    }

    // Shared by the tests of a suite, one after the other. TearDown gives the service names back,
    // so that the next test can own them again on the same bus.
    static SystemLikeBus *s_Bus;
    TConfigManager m_Config;
    // Held by pointer so that TearDown can drop the references at the right moment, before it
    // disconnects by name.
    std::unique_ptr<QDBusConnection> m_Console;
    std::unique_ptr<QDBusConnection> m_Client;
    std::unique_ptr<TRemoteViewCameraManager> m_Cameras;
    std::unique_ptr<TRemoteViewECUManager> m_ECU;
    std::unique_ptr<TRemoteDataManager> m_Data;
};

SystemLikeBus *RemoteViewBusTest::s_Bus = nullptr;

// Collects the bus signals of one interface, as a remote-view application hears them.
class BusListener : public QObject
{
    Q_OBJECT

public:
    // Subscribes at once and leaves the outcome in listening. Tests assert it before they cause a
    // signal, since an empty list would otherwise prove nothing.
    BusListener(QDBusConnection &bus, const QString &path, const QString &interface, const QString &name)
    {
        // The match rule goes to the bus without an answer awaited, and the bus serves its
        // connections in no fixed order: a signal the console sends next could pass it by.
        // The bus answers this connection's call after it has taken the rule.
        const QDBusMessage roundTrip = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
        // The empty service name takes the signal from whichever connection sends it. If the
        // subscription is refused, the round trip is left out and listening stays false.
        listening = bus.connect(QString(), path, interface, name, this, SLOT(OnSignal(QDBusMessage)))
            && bus.call(roundTrip, QDBus::Block, 20000).type() == QDBusMessage::ReplyMessage;
    }
    // Whether the bus delivers the signal from now on.
    bool listening = false;
    // In order of arrival. It grows only while the event loop runs, so tests wait with WaitUntil
    // or a blocking call before they look at it.
    QList<QDBusMessage> received;

public slots:
    // Taking the whole message, not its arguments, lets one slot serve signals of different
    // signatures and lets tests check the signature as sent.
    void OnSignal(const QDBusMessage &message) { received.append(message); }
};

struct SMember
{
    // The XML element's name, either "method" or "signal".
    QString kind;
    QString name;
};

// The members an object's introspection lists for the interface, in their order.
QList<SMember> IntrospectedMembers(const QString &xml, const QString &interface)
{
    // Overloads come out as separate entries with the same name, because each has its own element.
    // An interface that is not in the text gives an empty list.
    QList<SMember> members;
    QXmlStreamReader reader(xml);
    bool inside = false;
    // The reader also counts as being at its end after a parse error, so broken XML ends the loop
    // with what was collected up to there.
    while (!reader.atEnd()) {
        reader.readNext();
        // Each interface element decides anew whether its members count. The end elements need no
        // handling, because the next interface sets the flag again: after the wanted one,
        // org.freedesktop.DBus.Properties would switch it off.
        if (reader.isStartElement() && reader.name() == QLatin1String("interface"))
            inside = reader.attributes().value(QLatin1String("name")) == interface;
        else if (inside && reader.isStartElement()
                 && (reader.name() == QLatin1String("method") || reader.name() == QLatin1String("signal")))
            members.append({reader.name().toString(), reader.attributes().value(QLatin1String("name")).toString()});
    }
    return members;
}

} // namespace

// Compares the complete lists, so an added, dropped or moved member fails the test. Overloads
// count separately, which is why ShowCamera is expected twice in a row.
TEST_F(RemoteViewBusTest, EachObjectListsItsInterfaceMembersInTheirOrder)
{
    const struct
    {
        QString service;
        QString path;
        QStringList methods;
        QStringList expectedSignals;
    } objects[] = {
        {CameraService,
         CameraPath,
         {"AddCameraTrigger", "ShowCamera", "ShowCamera", "ShowLastActiveWindow", "IsCameraTriggerDefined",
          "IsCameraTriggerEnabled", "GetCameraTriggerSelectedCamera", "IsCameraTriggerTimed",
          "GetCameraTriggerTimeout"},
         {"RemoteViewCameraReady", "CameraTriggerPropertiesChanged", "LastActiveWindowInvalid"}},
        {ECUService,
         ECUPath,
         {"SetECUType", "SetECUName", "SetECUFirmware", "AddECUTrigger", "StartECUTrigger", "StopECUTrigger",
          "IsECUTriggerDefined", "IsECUTriggerEnabled", "IsECUTriggerStarted", "IsECUMapCoverageStarted"},
         {"RemoteViewECUReady", "ECUTriggerChanged", "ECUMapCoverageChanged"}},
    };
    for (const auto &object : objects) {
        QDBusMessage call = QDBusMessage::createMethodCall(object.service, object.path,
                                                           QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                           QStringLiteral("Introspect"));
        // The introspection request is answered through the console's connection in this thread,
        // hence the waiting with a running event loop.
        const QDBusMessage reply = m_Client->call(call, QDBus::BlockWithGui, 20000);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        const QString xml = reply.arguments().value(0).toString();
        // A description generated from the class would not contain this XML comment, so finding it
        // shows that a text of the interface's own is served.
        EXPECT_TRUE(xml.contains(QLatin1String("<!-- Implemented Methods and Signals in Vanta -->")));
        QStringList methods;
        QStringList signalNames;
        // What is not a method is a signal here, since IntrospectedMembers collects no other kind.
        for (const SMember &member : IntrospectedMembers(xml, object.service))
            (member.kind == QLatin1String("method") ? methods : signalNames).append(member.name);
        EXPECT_EQ(methods, object.methods) << object.service.toStdString();
        EXPECT_EQ(signalNames, object.expectedSignals) << object.service.toStdString();
    }
}

// Checks the way through bus and adaptor to the manager and back, for questions with an answer and
// for commands that show only in the manager's state or signals.
TEST_F(RemoteViewBusTest, CallsReachTheManagersAndAnswerTheirResult)
{
    // Spies on the manager itself, not on the bus, so it shows what a call caused on the console's
    // side.
    QSignalSpy shown(m_Cameras.get(), &TRemoteViewCameraManager::ShowCameraFullView);
    // Both settings show up in the answers for A, the trigger added first: camera 3, and timed. B,
    // for which nothing is set, answers untimed and a timeout of 30.
    m_Config.SetParam(EParamID(8343), true, false);
    m_Config.SetParam(EParamID(8311), 3, false);

    EXPECT_EQ(CallCamera(QStringLiteral("AddCameraTrigger"), {QStringLiteral("A")}).type(),
              QDBusMessage::ReplyMessage);
    CallCamera(QStringLiteral("AddCameraTrigger"), {QStringLiteral("B")});
    // C is never added. Asking about it is still no bus error: it answers that it is not defined,
    // and 16777215 as its camera, the same number a trigger without a camera setting reports in
    // the signal test below.
    const struct
    {
        const char *method;
        QVariantList arguments;
        QVariant answer;
    } questions[] = {
        {"IsCameraTriggerDefined", {QStringLiteral("B")}, true},
        {"IsCameraTriggerDefined", {QStringLiteral("C")}, false},
        {"IsCameraTriggerEnabled", {QStringLiteral("A")}, false},
        {"GetCameraTriggerSelectedCamera", {QStringLiteral("A")}, 3},
        {"GetCameraTriggerSelectedCamera", {QStringLiteral("C")}, 16777215},
        {"IsCameraTriggerTimed", {QStringLiteral("A")}, true},
        {"IsCameraTriggerTimed", {QStringLiteral("B")}, false},
        {"GetCameraTriggerTimeout", {QStringLiteral("B")}, 30},
    };
    for (const auto &question : questions) {
        const QDBusMessage reply = CallCamera(QLatin1String(question.method), question.arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << question.method;
        ASSERT_EQ(reply.arguments().size(), 1) << question.method;
        EXPECT_EQ(reply.arguments()[0], question.answer) << question.method;
    }

    // The argument's type picks the overload: an integer is taken as the camera itself, a string
    // as a trigger's name. So 7 arrives as 7, and "A" arrives as 3, the camera set for that
    // trigger above.
    CallCamera(QStringLiteral("ShowCamera"), {7});
    CallCamera(QStringLiteral("ShowCamera"), {QStringLiteral("A")});
    ASSERT_EQ(shown.count(), 2) << "both overloads reach the manager";
    EXPECT_EQ(shown[0][0].toUInt(), 7u);
    EXPECT_EQ(shown[1][0].toUInt(), 3u);

    // The first adding of a name answers true and the second, with the same name, false. The
    // repeated call does no harm to the trigger: it can still be started afterwards.
    EXPECT_EQ(CallECU(QStringLiteral("AddECUTrigger"), {QStringLiteral("Boom")}).arguments().value(0), true);
    EXPECT_EQ(CallECU(QStringLiteral("AddECUTrigger"), {QStringLiteral("Boom")}).arguments().value(0), false);
    EXPECT_EQ(CallECU(QStringLiteral("StartECUTrigger"), {QStringLiteral("Boom")}).arguments().value(0), true);
    EXPECT_EQ(CallECU(QStringLiteral("IsECUTriggerStarted"), {QStringLiteral("Boom")}).arguments().value(0), true);
    // No trigger named Seed was added, so stopping it answers false and not with a bus error.
    EXPECT_EQ(CallECU(QStringLiteral("StopECUTrigger"), {QStringLiteral("Seed")}).arguments().value(0), false);
    CallECU(QStringLiteral("SetECUName"), {QStringLiteral("Mapper")});
    // Read straight from the manager, which shows that the call changed its state and did not just
    // get a reply.
    EXPECT_EQ(m_ECU->GetECUName(), QStringLiteral("Mapper"));
}

// Two ways to miss the interface: a known name with arguments that fit no overload, and a name
// that the interface does not list at all.
TEST_F(RemoteViewBusTest, AMemberOfNoInterfaceIsAnUnknownMethod)
{
    // ShowCamera takes a number or a string. A boolean is a type of its own on the bus and is not
    // converted to either, so the call finds no method.
    const QDBusMessage reply = CallCamera(QStringLiteral("ShowCamera"), {true});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    // Not among the methods the camera interface lists, so a client cannot set it off, whatever
    // argument it sends.
    const QDBusMessage handler = CallCamera(QStringLiteral("OnCameraTriggerEnabled"), {8279});
    EXPECT_EQ(handler.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
}

// Three listeners expect a signal of the interface, and the fourth listens for a name that the ECU
// interface does not list and has to stay empty.
TEST_F(RemoteViewBusTest, ManagerSignalsOfTheInterfaceAloneReachTheBus)
{
    BusListener properties(*m_Client, CameraPath, CameraService, QStringLiteral("CameraTriggerPropertiesChanged"));
    BusListener ready(*m_Client, CameraPath, CameraService, QStringLiteral("RemoteViewCameraReady"));
    BusListener coverage(*m_Client, ECUPath, ECUService, QStringLiteral("ECUMapCoverageChanged"));
    BusListener added(*m_Client, ECUPath, ECUService, QStringLiteral("TriggerAdded"));
    // All subscriptions have to be in force before the first signal is caused, since the bus does
    // not keep signals for later listeners.
    for (const BusListener *listener : {&properties, &ready, &coverage, &added})
        ASSERT_TRUE(listener->listening);
    // From here on the managers are driven directly and not over the bus, so the only thing under
    // test is which of their signals go out.
    m_Cameras->SetReady();
    m_Cameras->AddCameraTrigger(QStringLiteral("A"));
    // Both settings are made before the trigger is added and started. The sequence is expected to
    // give exactly one coverage change.
    m_Config.SetParam(EParamID(8246), true, false);
    m_Config.SetParam(EParamID(8247), true, false);
    m_ECU->AddECUTrigger(QStringLiteral("Boom"));
    m_ECU->StartECUTrigger(QStringLiteral("Boom"));

    EXPECT_TRUE(TestSupport::WaitUntil([&] { return coverage.received.size() == 1 && properties.received.size() == 1; }));
    // A round trip after the signals, so that a stray one would have arrived.
    CallECU(QStringLiteral("IsECUMapCoverageStarted"));
    // Needs no wait of its own: the ready signal was caused before the properties signal on the
    // same connection, and the bus keeps the order of one sender's messages.
    EXPECT_EQ(ready.received.size(), 1);
    ASSERT_EQ(properties.received.size(), 1);
    // In order: the trigger's name, enabled, selected camera, timed and timeout. With no settings
    // for it, trigger A shows the defaults: false, 16777215, false and 30.
    EXPECT_EQ(properties.received[0].arguments(),
              (QVariantList{QStringLiteral("A"), false, 16777215, false, 30}));
    // The signature states the types as sent: string, boolean, signed integer, boolean, signed
    // integer. Comparing the values alone would not pin down the integer types that a client
    // depends on.
    EXPECT_EQ(properties.received[0].signature(), QStringLiteral("sbibi"));
    EXPECT_EQ(coverage.received.size(), 1);
    EXPECT_TRUE(added.received.isEmpty()) << "TriggerAdded is the console's own";
}

// The call itself is valid, with an existing trigger and the right argument, so a refusal can only
// come from who is calling.
TEST_F(RemoteViewBusTest, TheBusRefusesCallsFromOtherUsers)
{
    m_Cameras->AddCameraTrigger(QStringLiteral("A"));
    if (getuid() != 0)
        GTEST_SKIP() << "only root can run the caller as another user";
    QProcess caller;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // dbus-send with --system reads the bus address from this variable. Without it the call would
    // go to the machine's real system bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), s_Bus->GetAddress());
    caller.setProcessEnvironment(environment);
    // dbus-send reports an error reply on its error output, so both outputs are read as one.
    caller.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv changes user and group and drops the supplementary groups before it runs dbus-send,
    // so no group membership of root goes along with the call.
    caller.start(QStringLiteral("setpriv"),
                 {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                  QStringLiteral("dbus-send"), QStringLiteral("--system"), QStringLiteral("--print-reply"),
                  QStringLiteral("--dest=") + CameraService, CameraPath,
                  CameraService + QStringLiteral(".IsCameraTriggerDefined"), QStringLiteral("string:A")});
    ASSERT_TRUE(caller.waitForStarted(20000));
    // The console answers in this thread: keep its event loop running while the caller waits.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return caller.state() == QProcess::NotRunning; }, 60000));
    const QString output = QString::fromLocal8Bit(caller.readAll());
    // The exit code alone would not be enough, because it is also non-zero when setpriv or
    // dbus-send fails for another reason. The error's name in the output settles that it was a
    // refusal.
    EXPECT_NE(caller.exitCode(), 0);
    EXPECT_TRUE(output.contains(QLatin1String("org.freedesktop.DBus.Error.AccessDenied"))) << output.toStdString();
}

// Pins the data interface down to its complete lists, then shows that names outside them cannot be
// called.
TEST_F(RemoteViewBusTest, RemoteDataListsItsReadingsAndChangesButNotTheConsolesOwnSlots)
{
    QDBusMessage call = QDBusMessage::createMethodCall(DataService, DataPath,
                                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                       QStringLiteral("Introspect"));
    const QDBusMessage reply = m_Client->call(call, QDBus::BlockWithGui, 20000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    QStringList methods;
    QStringList signalNames;
    for (const SMember &member : IntrospectedMembers(reply.arguments().value(0).toString(), DataService))
        (member.kind == QLatin1String("method") ? methods : signalNames).append(member.name);
    // The order counts as well as the names, since the lists are compared as a whole.
    const QStringList expectedMethods {
        "SetApplicationRate", "SetDateTime", "SetDate", "SetTime", "SetFuelConsumption",
        "GetRequestedApplicationRate", "GetApplicationRate", "IsVRCMapLoaded", "GetVRCMapType",
        "GetVRCMapChannelName", "GetVRCMapSource", "GetVRCMapAttribute", "GetVRCMapUnits", "GetVRCMapSetRate",
        "GetVRCMapApplicationRate", "IsMasterSwitchAvailable", "IsMasterSwitchEnabled", "IsApproachingHeadland",
        "GetDateTime", "GetDate", "GetTime", "GetFuelConsumption", "GetFuelConsumptionTotal",
        "GetFuelConsumptionPerHour", "GetFuelConsumptionPerHa", "GetFuelConsumptionPerKm", "GetCoverageArea",
        "GetBoundaryArea", "GetRemainingArea", "GetDistanceTravelled", "GetTotalHours", "GetProductiveHours",
        "GetAverageProductivity", "GetTimeToFinish", "GetClient", "GetFarm", "GetField", "GetJobName",
        "GetImplementWidth", "IsUSBStoragePresent", "GetLanguage", "GetLanguageExtension", "GetUnits",
        "GetLatLongFormat", "GetPressureUnits", "GetAreaUnits", "GetDryProductVolumeUnits", "GetDryDensityUnits",
        "GetLiquidProductUnits", "IsGPSLost", "GetGPSSatelites", "GetGPSAccuracy", "GetGPSSpeedMetersSecond",
        "IsGPSSpeedReversed", "GetGPSLatitudeDegrees", "GetGPSLongitudeDegrees", "GetGPSNorthingMeters",
        "IsGPSNorthernHemisphere", "GetGPSEastingMeters", "GetGPSZone", "GetGPSHeadingDegrees",
        "GetGPSAltitudeMeters", "GetRoll", "GetPitch", "GetCrossTrackError", "GetSwath", "IsSwathValid"};
    const QStringList expectedSignals {
        "ApproachingHeadland", "DateTimeChanged", "ApplicationRateChanged", "VRCMapLoadedChanged", "VRCMapChanged",
        "VRCMapRateChanged", "MasterSwitchChanged", "BoundaryAreaChanged", "DistanceTravelledChanged",
        "TotalHoursChanged", "JobStatusChanged", "FuelStatusChanged", "ClientChanged", "FarmChanged", "FieldChanged",
        "JobNameChanged", "ImplementWidthChanged", "USBStoragePresent", "LanguageChanged", "UnitsChanged",
        "GPSPositionChanged", "GPSSpeedChanged", "GPSAltitudeChanged", "GPSHeadingChanged", "RollPitchChanged",
        "GPSStatusChanged", "RemoteDataReady", "CrossTrackErrorChanged", "SwathChanged"};
    EXPECT_EQ(methods, expectedMethods);
    EXPECT_EQ(signalNames, expectedSignals);
    // A slot of the manager is not callable just by being there: a later test calls OnUnitsChanged
    // directly on the manager, while over the bus it is unknown.
    for (const char *own : {"GetShortDistanceUnits", "OnUnitsChanged"})
        EXPECT_EQ(CallData(QLatin1String(own)).errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"))
            << own;
}

// The signals that must stay inside are caused first and the one that must travel last. One
// sender's messages keep their order, so once SwathChanged has arrived, a stray earlier one would
// have arrived too.
TEST_F(RemoteViewBusTest, RemoteDataChangesReachTheBusAndTheConsolesOwnSignalsDoNot)
{
    BusListener swath(*m_Client, DataPath, DataService, QStringLiteral("SwathChanged"));
    BusListener requested(*m_Client, DataPath, DataService, QStringLiteral("RemoteDataSetApplicationRate"));
    BusListener consumption(*m_Client, DataPath, DataService, QStringLiteral("FuelConsumptionChanged"));
    for (const BusListener *listener : {&swath, &requested, &consumption})
        ASSERT_TRUE(listener->listening);
    // Called directly on the manager, so no caller is involved and only the relaying of signals is
    // tested.
    m_Data->SetApplicationRate(70);
    m_Data->SetFuelConsumption(9.5);
    emit m_Data->SwathChanged(-4, true);

    EXPECT_TRUE(TestSupport::WaitUntil([&] { return swath.received.size() == 1; }));
    // A further round trip before the counts are taken, so that a second SwathChanged would have
    // come in by then.
    CallData(QStringLiteral("GetSwath"));
    EXPECT_EQ(swath.received.size(), 1);
    EXPECT_EQ(swath.received[0].arguments(), (QVariantList {-4, true}));
    // A signed integer and a boolean, which lets the swath number be negative, as the -4 sent
    // here.
    EXPECT_EQ(swath.received[0].signature(), QStringLiteral("ib"));
    EXPECT_TRUE(requested.received.isEmpty());
    EXPECT_TRUE(consumption.received.isEmpty());
}

// The remote-view manager offered on the bus with one application (uid 1) from its profile.
class RemoteViewManagerBusTest : public RemoteViewBusTest
{
protected:
    void SetUp() override
    {
        RemoteViewBusTest::SetUp();
        // An assertion that fails in the base SetUp returns from that function only. Without this
        // check the code below would go on with connections or managers that may not exist.
        if (HasFatalFailure())
            return;
        // The profile's file name carries the application's uid, here 1. It lies under the
        // temporary root and has to be there before the manager is made, which is expected to know
        // one application right after its construction.
        TCheckedSettings profile(m_Root.filePath(QStringLiteral("media/internal/RemoteView/1.ini")));
        profile.setValue(QStringLiteral("Parameters/13728"), true);
        profile.setValue(QStringLiteral("Parameters/13731"), QStringLiteral("agapp"));
        profile.setValue(QStringLiteral("Parameters/13734"), QString::number(TBrandSpecifics::BrandBelvor));
        // Puts the values into the file now, so that the manager finds them when it looks.
        profile.sync();
        m_View = std::make_unique<TRemoteViewManager>(nullptr, nullptr, &m_Features);
        ASSERT_EQ(m_View->GetApplicationCount(), 1);
        new TRemoteViewIfAdaptor(m_View.get());
        ASSERT_TRUE(m_Console->registerService(ViewService));
        ASSERT_TRUE(m_Console->registerObject(ViewPath, m_View.get(), QDBusConnection::ExportAdaptors));
    }
    // The view manager leaves the bus and is destroyed first, because the base TearDown goes on to
    // drop the connection it is registered on.
    void TearDown() override
    {
        m_Console->unregisterObject(ViewPath);
        m_Console->unregisterService(ViewService);
        m_View.reset();
        RemoteViewBusTest::TearDown();
    }
    QDBusMessage CallView(const QString &method, const QVariantList &arguments = {})
    {
        return Call(ViewService, ViewPath, method, arguments);
    }
    // A picture as a client sends it: the byte count and the PNG bytes.
    static QVariant ImageArgument(const QByteArray &png)
    {
        // Builds the value by hand as one structure of a signed integer and a byte array. Wrapped
        // in a variant it can stand in the argument list like a plain value and is sent as that
        // structure. Empty bytes give the pair of 0 and an empty array, which a later test uses
        // for no picture.
        QDBusArgument argument;
        argument.beginStructure();
        argument << int(png.size()) << png;
        argument.endStructure();
        return QVariant::fromValue(argument);
    }

    // The order of these members matters: the guard is built from the folder's path and is
    // destroyed before the folder, and the features outlast the view manager, which holds a
    // pointer to them. All of them exist before SetUp runs, so the root is already in place when
    // the managers are made.
    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_RootGuard {m_Root.path()};
    TBrandedFeatures m_Features {{}};
    std::unique_ptr<TRemoteViewManager> m_View;
};

// Checks the counts, some stretches of the order and both ends of the lists instead of every name.
TEST_F(RemoteViewManagerBusTest, RemoteViewListsItsMembersWithPicturesAsStructures)
{
    QDBusMessage call = QDBusMessage::createMethodCall(ViewService, ViewPath,
                                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                       QStringLiteral("Introspect"));
    const QDBusMessage reply = m_Client->call(call, QDBus::BlockWithGui, 20000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QString xml = reply.arguments().value(0).toString();
    QStringList methods;
    QStringList signalNames;
    for (const SMember &member : IntrospectedMembers(xml, ViewService))
        (member.kind == QLatin1String("method") ? methods : signalNames).append(member.name);
    EXPECT_EQ(methods.size(), 36);
    EXPECT_EQ(signalNames.size(), 24);
    // Positions 12 to 16 have to match exactly, overloads included, while in positions 17 to 23
    // only the two GetRemoteViewInputNumeric overloads are counted.
    EXPECT_EQ(methods.mid(12, 5), (QStringList {"AddMMIFunctionKey", "AddMMIFunctionKey", "AddTooltip", "AddTooltip",
                                                "RemoteViewResizeComplete"}));
    EXPECT_EQ(methods.mid(17, 7).count(QStringLiteral("GetRemoteViewInputNumeric")), 2);
    EXPECT_EQ(signalNames.first(), QStringLiteral("RemoteViewStart"));
    EXPECT_EQ(signalNames.last(), QStringLiteral("DashDataSelectionChanged"));
    // The annotation names the Qt type of an argument whose bus type is not a basic one, such as a
    // picture's structure. Qt counts from zero, so In6 belongs to a method's seventh input.
    EXPECT_TRUE(xml.contains(QLatin1String("com.trolltech.QtDBus.QtTypeName.In6")));
    // None of the three is a member of the exported interface, so a call by name has to fail as
    // unknown.
    for (const char *own : {"GetViewSize", "OnSoundMuteChanged", "ProcessDialogQueue"})
        EXPECT_EQ(CallView(QLatin1String(own)).errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"))
            << own;
}


TEST_F(RemoteViewManagerBusTest, AnswersAreRelayedAndTheConsolesOwnSignalsAreNot)
{
    BusListener answers(*m_Client, ViewPath, ViewService, QStringLiteral("RemoteViewDialog"));
    BusListener tooltips(*m_Client, ViewPath, ViewService, QStringLiteral("NewTooltip"));
    ASSERT_TRUE(answers.listening);
    ASSERT_TRUE(tooltips.listening);
    // Emitted directly on the manager: what arrives at the client depends only on whether the
    // adaptor relays the signal.
    emit m_View->RemoteViewDialog(1, 3, 1);
    emit m_View->NewTooltip(0, 2, 1, 1, 5, 5, QStringLiteral("tip"));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return answers.received.size() == 1; }));
    // The tool tip was emitted after the dialog answer, so the answer's arrival does not yet show
    // that the tool tip stayed away. This round trip comes after both signals and does.
    CallView(QStringLiteral("IsOnRoad"));
    EXPECT_EQ(answers.received[0].arguments(), (QVariantList {1, 3, 1}));
    EXPECT_EQ(answers.received[0].signature(), QStringLiteral("iii"));
    EXPECT_TRUE(tooltips.received.isEmpty()) << "tool tips are the console's own";
}

// The manager started, its application running as its check expects on a display of the
// test's own, so that the application's calls and questions reach the console.
class RemoteViewQuestionBusTest : public RemoteViewManagerBusTest
{
protected:
    // The test library calls only the most derived function of this name, so the base one, which
    // makes the bus, has to be called explicitly.
    static void SetUpTestSuite()
    {
        RemoteViewManagerBusTest::SetUpTestSuite();
        s_Display = new TTestXDisplay;
    }
    static void TearDownTestSuite()
    {
        delete s_Display;
        s_Display = nullptr;
        RemoteViewManagerBusTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        // The display's name is set before the base SetUp makes the managers, so that it is in
        // place whenever they check an application's display.
        ASSERT_TRUE(s_Display->IsRunning());
        TRemoteValidationManager::SetDisplayName(s_Display->GetName());
        RemoteViewManagerBusTest::SetUp();
        if (HasFatalFailure())
            return;
        // The test's own process is the application, as the bus names it to the console.
        const QByteArray commandLine = QByteArray("/usr/bin/agapp") + '\0' + "-display" + '\0' + RemoteDisplay() + '\0';
        // The command line is written in the form of the proc file system, with a zero byte after
        // each argument, under this process's real id, because that is the id the bus reports for
        // the client connection. Its program name matches the agapp of the profile. It has to be
        // in place before Start, so that the check finds it.
        ASSERT_TRUE(
            TestSupport::WriteFile(m_Root.filePath(QStringLiteral("proc/%1/cmdline").arg(getpid())), commandLine));
        // The manager is started first and then told that application 1 is ready. The wait ends
        // only when the view at index 0 is valid and this process is known under uid 1; calls made
        // earlier could be refused.
        m_View->Start();
        m_View->RemoteViewReady(1);
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            return m_View->IsRemoteViewValid(0) && m_View->GetValidationManager()->UidOfProcess(getpid()) == 1;
        }));
    }
    void TearDown() override
    {
        RemoteViewManagerBusTest::TearDown();
        // Set back only after the managers are gone, so that the next fixture does not inherit a
        // display that no longer exists.
        TRemoteValidationManager::SetDisplayName(QString());
    }

    inline static TTestXDisplay *s_Display = nullptr;
    ScopedFixedFeatures m_Checks {{}};
};

// A question is answered in two steps: the call returns as soon as the console has taken the
// question, and the operator's answer follows later as a signal.
TEST_F(RemoteViewQuestionBusTest, AnApplicationsQuestionsReachTheOperatorAndTheAnswersComeBackOverTheBus)
{
    BusListener answers(*m_Client, ViewPath, ViewService, QStringLiteral("RemoteViewDialog"));
    BusListener texts(*m_Client, ViewPath, ViewService, QStringLiteral("RemoteViewInputText"));
    ASSERT_TRUE(answers.listening);
    ASSERT_TRUE(texts.listening);

    // The last argument, 3, is the kind of request: the test finds the open dialog under it, and
    // it comes back as the second value of the answer signal.
    QDBusMessage reply = CallView(QStringLiteral("GetRemoteViewDialog"),
                                  {1, QStringLiteral("Boom"), QStringLiteral("Fold the boom?"), 3});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    TMessageDialog *dialog = m_View->GetRequestDialog(3);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Boom"));
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Fold the boom?"));
    // Clicking No gives the signal 1, 3, 1: the application's uid, the request given above and the
    // number for No.
    dialog->GetAnswerButton(TMessageDialog::NoButton)->click();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return answers.received.size() == 1; }));
    EXPECT_EQ(answers.received[0].arguments(), (QVariantList {1, 3, 1}));

    reply = CallView(QStringLiteral("GetRemoteViewInput"), {1, QStringLiteral("Field")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    TTextEditWidget *editor = m_View->GetTextEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->GetValue(), QStringLiteral("Field"));
    // The editor opens with the text passed in the call, and the keys are added behind it, so
    // "Field" and " 4" give "Field 4". The text is sent only once Return is pressed.
    QTest::keyClicks(editor->GetLineEdit(), QStringLiteral(" 4"));
    QTest::keyClick(editor->GetLineEdit(), Qt::Key_Return);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return texts.received.size() == 1; }));
    EXPECT_EQ(texts.received[0].arguments(), (QVariantList {1, QStringLiteral("Field 4")}));
    EXPECT_EQ(answers.received.size(), 1) << "the typed text is no dialog answer";
}

// Uses the fixture with the running application because the setters are meant for applications:
// the last test shows SetFuelConsumption being refused to another process.
TEST_F(RemoteViewQuestionBusTest, RemoteDataCallsAnswerTheManagersValues)
{
    QSignalSpy requested(m_Data.get(), &TRemoteDataManager::RemoteDataSetApplicationRate);
    // The settings are made before Initialise and OnUnitsChanged, and the units and the client's
    // name are asked for only after both have run.
    m_Config.SetParam(EParamID(12742), false, false);
    m_Config.SetParam(EParamID(12743), true, false);
    m_Config.SetParam(EParamID(12758), 3, false);
    m_Config.SetParam(EParamID(12713), QStringLiteral("Hollis Farms"), false);
    m_Data->Initialise();
    m_Data->OnUnitsChanged();

    // 12.25 and 80.5 have exact binary forms, so they can be compared for equality after their way
    // over the bus.
    EXPECT_EQ(CallData(QStringLiteral("SetFuelConsumption"), {12.25}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(CallData(QStringLiteral("SetApplicationRate"), {80.5}).type(), QDBusMessage::ReplyMessage);
    // Setting the rate shows as a request signal of the manager, which carries the value on within
    // the console.
    ASSERT_EQ(requested.count(), 1);
    EXPECT_DOUBLE_EQ(requested[0][0].toDouble(), 80.5);
    // With no map loaded here, the arguments 9 and -1 are no error: the questions answer an empty
    // string and 0.0, so a client always gets a value of the expected type.
    const struct
    {
        const char *method;
        QVariantList arguments;
        QVariant answer;
    } questions[] = {
        {"GetFuelConsumption", {}, 12.25},
        {"GetUnits", {}, 1},
        {"GetDryProductVolumeUnits", {}, 6},
        {"GetClient", {}, QStringLiteral("Hollis Farms")},
        {"GetVRCMapType", {9}, QString()},
        {"GetVRCMapSetRate", {-1}, 0.0},
        {"IsSwathValid", {}, false},
    };
    for (const auto &question : questions) {
        const QDBusMessage reply = CallData(QLatin1String(question.method), question.arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << question.method;
        ASSERT_EQ(reply.arguments().size(), 1) << question.method;
        EXPECT_EQ(reply.arguments()[0], question.answer) << question.method;
    }
    // Dates and times travel as the bus library's structures, not as dictionaries.
    const QDBusMessage date = CallData(QStringLiteral("GetDateTime"));
    ASSERT_EQ(date.type(), QDBusMessage::ReplyMessage) << date.errorMessage().toStdString();
    // The first group is year, month and day, the second hour, minute, second and millisecond, and
    // the last integer is the time specification. Clients of other libraries have to unpack it in
    // this nesting.
    EXPECT_EQ(date.signature(), QStringLiteral("((iii)(iiii)i)"));
}

TEST_F(RemoteViewQuestionBusTest, RemoteViewCallsReachTheManagerPicturesIncluded)
{
    QSignalSpy icons(m_View.get(), &TRemoteViewManager::RemoteViewIconChange);
    // Width and height differ so that swapped sides would be noticed, and PNG keeps colours
    // exactly, so the pixel can be compared for equality at the end.
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(qRgb(10, 200, 30));
    QByteArray png;
    {
        // The inner block destroys the buffer before the bytes are used, so that nothing writes to
        // the array any more when it is sent.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    QDBusMessage reply = CallView(QStringLiteral("SetRemoteViewIcon"), {1, ImageArgument(png)});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(icons.count(), 1);
    // The signal's second argument is the decoded picture. It went as PNG bytes and comes out as
    // an image, so its size and a pixel show that the decoding took place on the console's side.
    const QImage received = icons.at(0).at(1).value<QImage>();
    ASSERT_EQ(received.size(), QSize(6, 4));
    EXPECT_EQ(received.pixel(3, 2), qRgb(10, 200, 30));
    // No bytes is no picture.
    CallView(QStringLiteral("SetRemoteViewIcon"), {1, ImageArgument(QByteArray())});
    ASSERT_EQ(icons.count(), 2);
    // The signal is sent for an empty picture as well, with a null image, so a listener has to
    // expect one.
    EXPECT_TRUE(icons.at(1).at(1).value<QImage>().isNull());

    // The test creates no file here: the path is taken and given back unchanged in the questions
    // below.
    EXPECT_EQ(CallView(QStringLiteral("SetSplashScreen"), {QStringLiteral("/media/usb/splash.png")}).type(),
              QDBusMessage::ReplyMessage);
    CallView(QStringLiteral("SetDeviceOptions"), {true, false, false});
    const struct
    {
        const char *method;
        QVariant answer;
    } questions[] = {
        {"GetSplashScreen", QStringLiteral("/media/usb/splash.png")},
        {"IsTouchScreenEnabled", false},
        {"IsOnRoad", false},
        {"GetBrightness", 0},
    };
    for (const auto &question : questions) {
        reply = CallView(QLatin1String(question.method));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << question.method;
        EXPECT_EQ(reply.arguments().value(0), question.answer) << question.method;
    }
}

// Each application changes only what is its own: a call that names another application,
// one from a process that is no application, and a picture from outside the application's
// folder are answered with the bus's access-denied error and reach nothing.
TEST_F(RemoteViewQuestionBusTest, CallsForAnotherApplicationOrFromAnotherProcessAreRefused)
{
    const QString denied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    QSignalSpy titles(m_View.get(), &TRemoteViewManager::RemoteViewTitleChange);
    QSignalSpy dashboards(m_View.get(), &TRemoteViewManager::DashBoardTitleChange);
    // The client is application 1, so the uid 2 in the argument does not match the caller. The
    // empty spies show that the refusal came before the manager signalled anything.
    EXPECT_EQ(CallView(QStringLiteral("SetRemoteViewTitle"), {2, QStringLiteral("forged")}).errorName(), denied);
    EXPECT_EQ(CallView(QStringLiteral("SetDashBoardTitle"), {2, QStringLiteral("forged")}).errorName(), denied);
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_TRUE(dashboards.isEmpty());
    // The same call with the caller's own uid goes through, which shows that the uid made the
    // difference and not the method.
    const QDBusMessage own = CallView(QStringLiteral("SetRemoteViewTitle"), {1, QStringLiteral("Own")});
    EXPECT_EQ(own.type(), QDBusMessage::ReplyMessage) << own.errorMessage().toStdString();
    EXPECT_EQ(titles.count(), 1);

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The folder under usr/share with the application's name is the one its pictures may come
    // from.
    const QString folder = m_Root.filePath(QStringLiteral("usr/share/agapp"));
    const QString outside = m_Root.filePath(QStringLiteral("media/usb/about.png"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(QFileInfo(outside).path()));
    ASSERT_TRUE(picture.save(folder + "/about.png") && picture.save(outside));
    // The link lies inside the folder while its target lies outside, so a check of the path's text
    // alone would accept it.
    ASSERT_TRUE(QFile::link(outside, folder + "/link.png"));
    // The path through agapp2 resolves to a neighbour whose path begins with the same characters
    // as the application's folder, so comparing beginnings is not enough. A relative path is
    // refused, and an empty one is allowed and clears the icon.
    const struct
    {
        QString path;
        bool allowed;
    } pictures[] = {
        {folder + "/about.png", true},
        {outside, false},
        {folder + "/../agapp2/about.png", false},
        {folder + "/link.png", false},
        {QStringLiteral("about.png"), false},
        {QString(), true},
    };
    for (const auto &c : pictures) {
        // The icon is read before each attempt, because a refused call has to leave it as it was.
        // The first row sets it, the four refused ones keep that path, and the last one empties
        // it.
        const QString before = CallView(QStringLiteral("GetAboutIcon")).arguments().value(0).toString();
        const QDBusMessage reply = CallView(QStringLiteral("SetAboutIcon"), {c.path});
        EXPECT_EQ(reply.type() == QDBusMessage::ReplyMessage, c.allowed) << c.path.toStdString();
        EXPECT_EQ(CallView(QStringLiteral("GetAboutIcon")).arguments().value(0).toString(),
                  c.allowed ? c.path : before)
            << c.path.toStdString();
    }

    m_Data->Initialise();
    QProcess caller;
    caller.setProcessChannelMode(QProcess::MergedChannels);
    // dbus-send runs as the same user, so the bus's policy lets the call through. The refusal is
    // the console's own: the sending process is not the application it knows.
    caller.start(QStringLiteral("dbus-send"),
                 {QStringLiteral("--bus=") + s_Bus->GetAddress(), QStringLiteral("--print-reply"),
                  QStringLiteral("--dest=") + DataService, DataPath, DataService + QStringLiteral(".SetFuelConsumption"),
                  QStringLiteral("double:99")});
    ASSERT_TRUE(caller.waitForStarted(20000));
    // The console answers in this thread: its event loop runs while the caller waits.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return caller.state() == QProcess::NotRunning; }));
    const QString output = QString::fromLocal8Bit(caller.readAll());
    EXPECT_TRUE(output.contains(denied)) << output.toStdString();
    // The error alone would not show that the value stayed out, so the manager is asked directly.
    EXPECT_NE(m_Data->GetFuelConsumption(), 99.0);
}

#include "TRemoteViewBusTest.moc"
