#include "ConsoleDrive.h"
#include "ConsoleProcess.h"
#include "PseudoTerminal.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <termios.h>

namespace {

// An environment variable of this process for the programs it starts, restored after.
class EnvironmentGuard
{
public:
    EnvironmentGuard(const char *name, const QByteArray &value)
        : m_Name(name), m_Had(qEnvironmentVariableIsSet(name)), m_Saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentGuard()
    {
        if (m_Had)
            qputenv(m_Name, m_Saved);
        else
            qunsetenv(m_Name);
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    const char *m_Name;
    bool m_Had;
    QByteArray m_Saved;
};

} // namespace

// The real program with a Raven controller (type 4) on the console's COM port 2, a
// pseudo-terminal: at start-up the central controller configures the feature manager,
// which loads the Raven bridge plug-in (the fixture) and hands it the serial link, and
// the controller's start runs the thread that opens the port at the bridge's 9600 baud.
TEST(AgtermPartnerController, LoadsTheBridgeAndOpensItsPortAtStartUp)
{
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    PseudoTerminal receiver;
    PseudoTerminal partner;
    ASSERT_TRUE(drive.isValid() && sysroot.isValid() && receiver.IsValid() && partner.IsValid());
    ASSERT_TRUE(ConsoleDrive::WriteForTheProgram(drive.path()));
    {
        QSettings profile(ConsoleDrive::ImplementProfile(drive.path()), QSettings::IniFormat);
        profile.setValue(QStringLiteral("Parameters/6565"), 4);
        profile.setValue(QStringLiteral("Parameters/6571"), 1);
        profile.setValue(QStringLiteral("Parameters/6581"), false);
        QSettings store(drive.path() + QStringLiteral("/Parameters.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("Parameters/12674"), 2);
        // Other makers' controllers (feature 31), the Raven one among them (32).
        QSettings features(drive.path() + QStringLiteral("/Features.ini"), QSettings::IniFormat);
        features.setValue(QStringLiteral("Features/Available"),
                          features.value(QStringLiteral("Features/Available")).toStringList() + QStringList({"31", "32"}));
        features.setValue(QStringLiteral("Features/Enabled"),
                          features.value(QStringLiteral("Features/Enabled")).toStringList() + QStringList({"31", "32"}));
    }
    ASSERT_TRUE(QDir(sysroot.path()).mkpath(QStringLiteral("dev")));
    ASSERT_TRUE(QFile::link(partner.SlavePath(), sysroot.path() + QStringLiteral("/dev/ttyS1")));
    const speed_t before = partner.SlaveSpeed();
    ASSERT_NE(before, speed_t(B9600));

    const QString calls = sysroot.path() + QStringLiteral("/bridge-calls.txt");
    QByteArray libraryPath(TestSupport::TestPath("EcuFixtures"));
    if (!qEnvironmentVariableIsEmpty("LD_LIBRARY_PATH"))
        libraryPath += ':' + qgetenv("LD_LIBRARY_PATH");
    EnvironmentGuard libraries("LD_LIBRARY_PATH", libraryPath);
    EnvironmentGuard log("AGTERM_ECU_FIXTURE_LOG", calls.toLocal8Bit());

    ConsoleProcess agterm(drive.path(), sysroot.path(), receiver);
    ASSERT_TRUE(agterm.IsValid());
    ASSERT_TRUE(agterm.Start());
    EXPECT_TRUE(TestSupport::WaitUntil([&partner] { return partner.SlaveSpeed() == speed_t(B9600); }, 20000));

    const QStringList lines =
        QString::fromUtf8(TestSupport::ReadFile(calls)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString() << agterm.UserLog().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("InitialiseKinlet(0x")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("CreateKinletControllerInterface(0x")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(", 0, out, out, out, Raven)")));
    EXPECT_FALSE(lines[1].contains(QStringLiteral("null")));

    EXPECT_TRUE(agterm.Signal(SIGTERM));
}
