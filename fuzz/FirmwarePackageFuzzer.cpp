// A firmware loader package's control file of any content, read for the receiver's
// firmware and boot loader versions the way the console reads the installed packages.
// The package manager writes these files, so the seeds are control files as it writes
// them.

#include "FuzzSupport.h"
#include "TConfigManager.h"
#include "TVerdaController.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

const QString PackageFile = QStringLiteral("sable4-fw-loader-1.2.control");
constexpr int Sable4Receiver = 5;
constexpr int FirmwareKind = 0;
constexpr int BootloaderKind = 2;

std::vector<QByteArray> Seeds(const QString &)
{
    return {
        "Package: sable4-fw-loader\nVersion: 1.2\nDescription: receiver firmware (firmware version: 4.10)\n"
        " loader (bootloader version: 2.05)\n",
        "Package: sable4-fw-loader\nfirmware version: 4.10\nbootloader version: 2.05)\n",
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    SetUpConfiguration();
    QDir().mkpath(TVerdaController::FirmwarePackageFolder());
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TVerdaController controller;
    const QString path = QDir(TVerdaController::FirmwarePackageFolder()).filePath(PackageFile);
    WriteFile(path, QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const QString version = controller.GetInstalledFirmwareVersion(Sable4Receiver, FirmwareKind);
    if (!version.isEmpty())
        Taken();
    Touch(version);
    Touch(controller.GetInstalledFirmwareVersion(Sable4Receiver, BootloaderKind));
    QFile::remove(path);
    return 0;
}
