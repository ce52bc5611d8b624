// The bus configuration file, "/etc/corlix/can-sockets.ini" under the system root, of any
// content, read as a bus reads it when it is created: the socket folder of each bus.
//
// Read-back: a bus the file names no folder for stays in-process (an empty folder), a
// folder given is put under the system root, and a damaged value reads as none.

#include "FuzzSupport.h"
#include "Socket_bus_link.h"
#include "TSystemRoot.h"

#include <QFile>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

const QString Buses[] = {QStringLiteral("can0"), QStringLiteral("vcan1"), QStringLiteral("Sockets"),
                         QStringLiteral("a/b"), QStringLiteral("%20")};

// A file as the run command writes it, one with a damaged serialised value and one in
// another group.
std::vector<QByteArray> Seeds(const QString &)
{
    return {"[Sockets]\ncan0=/tmp/agterm-can0\nvcan1=/tmp/agterm-vcan1\n",
            "[Sockets]\ncan0=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10QColor\\xff\\xff\\xff\\xff)\nvcan1=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x7f)\n",
            "[General]\ncan0=/x\n[Sockets]\na%2Fb=/folder\n%2520=relative\n"};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The run folder gives every file a modification time of its own, so that QSettings
    // reads each input afresh; it is the system root for this input.
    const TRunFolder run;
    const QByteArray root = qgetenv("AGTERM_SYSROOT");
    qputenv("AGTERM_SYSROOT", QFile::encodeName(run.Path()));
    // Where the buses' sockets go without a file: a folder the file moved was read from it.
    QStringList unconfigured;
    for (const QString &bus : Buses)
        unconfigured << Corlix::Can::Socket_bus_link::ConfiguredFolder(bus);
    run.Write(QStringLiteral("etc/corlix/can-sockets.ini"), QByteArray(reinterpret_cast<const char *>(data), int(size)));
    for (const QString &bus : Buses) {
        const QString folder = Corlix::Can::Socket_bus_link::ConfiguredFolder(bus);
        if (!unconfigured.contains(folder))
            Taken();
        if (folder.startsWith(QLatin1Char('/')) && !folder.startsWith(run.Path()))
            ReadBackFailed("a socket folder outside the system root");
        Touch(folder);
    }
    qputenv("AGTERM_SYSROOT", root);
    return 0;
}
