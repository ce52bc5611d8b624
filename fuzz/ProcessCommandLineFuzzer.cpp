// A process's command-line file of any content, read the way the remote-view checks read
// every process of "/proc": for the expected command line, for the program's name, and
// again for a program found before.

#include "FuzzSupport.h"
#include "TRemoteValidation.h"

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

const QString Process = QStringLiteral("4711");

// Command lines as the kernel writes them: the expected one, a shell that names the
// program, and an empty one.
std::vector<QByteArray> Seeds(const QString &)
{
    return {QByteArray("/usr/bin/agapp\0-display\0:1\0", 27), QByteArray("/bin/sh\0-c\0agapp -display :1\0", 30),
            QByteArray()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TRunFolder run;
    run.Write(QStringLiteral("proc/") + Process + QStringLiteral("/cmdline"),
              QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const QString procDir = run.FilePath(QStringLiteral("proc"));

    for (const QString &name : {QStringLiteral("agapp"), QStringLiteral("../agapp")}) {
        TRemoteValidation record(1, name, QString());
        const bool started = record.CheckCommandLine(procDir, Process);
        if (started)
            Taken();
        Touch(double(started));
        Touch(double(record.CheckProcessName(procDir, Process)));
        Touch(double(record.CheckProcessName(procDir, Process)));
        record.CommitStartedCorrectly();
        record.CommitDuplicated();
        Touch(double(record.CheckStillRunning(procDir)));
        Touch(double(record.IsValid()));
    }
    return 0;
}
