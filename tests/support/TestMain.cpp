#include "TestPaths.h"
#include "TestSupport.h"

#include "TQueue.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QMutexLocker>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

// Some test programs load plug-ins by file name, which the dynamic loader looks up on the
// library path it read when the program started. ctest gives them that path; a program
// started by hand (or by test discovery) starts itself again with the same path.
void JoinTheLibraryPathOfCtest(char **argv)
{
    const QByteArray own =
        "LibraryPath/" + QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', -1).toUtf8();
    QByteArrayList path = qgetenv("LD_LIBRARY_PATH").split(':');
    path.removeAll(QByteArray());
    bool joined = false;
    for (const QByteArray &name : {QByteArray("LibraryPath"), own}) {
        if (!TestSupport::HasTestPath(name.constData()))
            continue;
        const QByteArray folder = TestSupport::TestPath(name.constData());
        if (!path.contains(folder)) {
            path.prepend(folder);
            joined = true;
        }
    }
    if (!joined)
        return;
    qputenv("LD_LIBRARY_PATH", path.join(':'));
    execv("/proc/self/exe", argv);
}

// The console keeps a coordinator's queue registered for the rest of the process, since
// it has one central controller a process. A test's controller is gone when the test
// ends: its queues go too, so that the next test's controller makes its own rather than
// finding the names taken, and no later post waits on a full queue that nothing reads.
class TQueuesEndWithTheirTest : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QList<unsigned int> left;
        {
            QMutexLocker lock(&TQueue::GlobalMutex);
            left = TQueue::GlobalQueueIdMap.keys();
        }
        for (unsigned int id : left)
            TQueue::DestroyQueue(id);
    }
};

} // namespace

int main(int argc, char **argv)
{
    JoinTheLibraryPathOfCtest(argv);
    // Test discovery runs the executable outside ctest's environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Nothing the tests build or start looks at the remote view's fixed endpoints, where
    // another program or another test program's console may serve. A program that a test
    // program starts (a death test's) keeps the endpoints it was handed.
    std::unique_ptr<TestSupport::OwnRemoteView> remoteView;
    if (!qEnvironmentVariableIsSet("AGTERM_REMOTE_VIEW_SERVER")) {
        remoteView = std::make_unique<TestSupport::OwnRemoteView>();
        if (remoteView->IsValid()) {
            qputenv("AGTERM_REMOTE_VIEW_SERVER", remoteView->Server().toLatin1());
            qputenv("AGTERM_REMOTE_VIEW_DISPLAY", remoteView->Display().toLatin1());
        } else {
            std::fprintf(stderr, "no remote-view port and display of the tests' own: the fixed ones stay\n");
        }
    }

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TQueuesEndWithTheirTest);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
