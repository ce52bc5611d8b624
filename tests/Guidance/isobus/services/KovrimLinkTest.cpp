/*
 * Exercises the seeder link by itself, with no ISO manager started, so that a request to the bus
 * is refused. The refusal is seen through a Qt message handler that counts warnings while a
 * capture object lives.
 */
#include "TKovrim_JIN_Client.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

int g_warnings = 0;
QString g_lastWarning;

void CountWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg) {
        ++g_warnings;
        g_lastWarning = message;
    }
}

// Qt takes a plain function as handler, so the counts are globals, reset on construction. The
// destructor puts the former handler back, even when a test ends early.
class CapturedWarnings
{
public:
    CapturedWarnings()
    {
        g_warnings = 0;
        g_lastWarning.clear();
        m_previous = qInstallMessageHandler(CountWarnings);
    }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

TEST(TKovrim_JIN_Client, OnlyTheSeederKindAsksTheBusAndTheRefusalIsReported)
{
    TKovrim_JIN_Client link;
    CapturedWarnings warnings;
    // Kinds 0 and 16 stay silent; only 3 tries the bus and so warns once.
    link.StartDiscovery(0);
    link.StartDiscovery(16);
    EXPECT_EQ(g_warnings, 0);
    link.StartDiscovery(3);
    EXPECT_EQ(g_warnings, 1);
    EXPECT_EQ(g_lastWarning, QStringLiteral("Zephon RequestISONames failed"));
    for (int mode : {0, 3})
        EXPECT_TRUE(link.FinishDiscovery(mode).isEmpty()) << mode;
}

TEST(TKovrim_JIN_Client, HasNoBytePortAndIsReachedAsALink)
{
    TKovrim_JIN_Client seeder;
    TISO_Manager_client &link = seeder;
    EXPECT_EQ(link.CreatePort(QStringLiteral("a00086000c20ffff"), nullptr), nullptr);
    link.DeletePort(QStringLiteral("a00086000c20ffff"));
    // Selecting and claiming a master that has not answered changes nothing on the bus.
    seeder.SetMasterName(QStringLiteral("not a name"));
    seeder.SetMasterName(QStringLiteral("ffff200c000086a0"));
    seeder.SetMasterState(true);
    EXPECT_TRUE(link.FinishDiscovery(3).isEmpty());
}

} // namespace
