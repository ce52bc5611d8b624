#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// A test that gives the console neither a system root nor an internal drive of its own
// finds the drive in a folder made for it in the program's own temporary folder, gone at its
// end: never in the host's "/media/internal", where the settings it stores would wait for
// the next test of every program running at the same time, and the parts of this program run
// side by side would write them at once.
class TOwnInternalDriveEachTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_Root.clear();
        const QByteArray own = qgetenv("AGTERM_TEST_OWN_TEMP");
        // A drive named empty is the working folder, which the parts of this program run side
        // by side share: as good as none.
        const bool named = !qEnvironmentVariableIsEmpty("AGTERM_INTERNAL_DRIVE");
        const bool belowRoot =
            !qEnvironmentVariableIsSet("AGTERM_INTERNAL_DRIVE") && !qEnvironmentVariableIsEmpty("AGTERM_SYSROOT");
        if (named || belowRoot || own.isEmpty())
            return;
        const QString root = QString::fromLocal8Bit(own) + QStringLiteral("/internal-%1").arg(++m_Tests);
        if (!QDir().mkpath(root))
            return;
        m_Root = root;
        qputenv("AGTERM_INTERNAL_DRIVE", m_Root.toLocal8Bit());
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (m_Root.isEmpty())
            return;
        if (qgetenv("AGTERM_INTERNAL_DRIVE") == m_Root.toLocal8Bit())
            qunsetenv("AGTERM_INTERNAL_DRIVE");
        QDir(m_Root).removeRecursively();
        m_Root.clear();
    }

    QString m_Root;
    int m_Tests = 0;
};

const bool Registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TOwnInternalDriveEachTest);
    return true;
}();

} // namespace
