#include "TestPaths.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>

#include <gtest/gtest.h>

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

} // namespace

int main(int argc, char **argv)
{
    JoinTheLibraryPathOfCtest(argv);
    // Test discovery runs the executable outside ctest's environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
