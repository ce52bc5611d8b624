// A rename journal of any content on the internal drive, taken up the way the console's
// start takes it up: read, refused unless it names a stored item's folder renamed beside
// itself on the drive, and for one it names, the files of the new folder that carry the old
// name renamed and the active items' paths moved as the rename moves them.

#include "FuzzSupport.h"
#include "TRenameJournal.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

QString Drive()
{
    return QDir::cleanPath(TSystemSettings::GetInternalDrivePath());
}

// The tree a rename leaves half done: the field's folder under its new name, the files in
// it still carrying the old one.
void MakeTree()
{
    const QString field = Drive() + QStringLiteral("/Clients/Client/Farm/south");
    WriteFile(field + QStringLiteral("/North.ini"), "[Parameters]\n");
    WriteFile(field + QStringLiteral("/Jobs/Wheat/Wheat.ini"), "[Job]\n");
    WriteFile(Drive() + QStringLiteral("/Vehicles/Truck/Tractor.ini"), "[Parameters]\n");
}

std::vector<QByteArray> Seeds(const QString &)
{
    std::vector<QByteArray> seeds;
    const QString farm = Drive() + QStringLiteral("/Clients/Client/Farm");
    const TRenameJournal::SRename renames[] = {
        {TVerdaController::FieldPath, farm + "/North", farm + "/south", "North", "south"},
        {TVerdaController::JobPath, farm + "/south/Jobs/Oats", farm + "/south/Jobs/Wheat", "Oats", "Wheat"},
        {TVerdaController::VehiclePath, Drive() + "/Vehicles/Tractor", Drive() + "/Vehicles/Truck", "Tractor", "Truck"},
    };
    for (const TRenameJournal::SRename &rename : renames) {
        TRenameJournal::Begin(rename);
        seeds.push_back(ReadFile(TRenameJournal::FilePath()));
        TRenameJournal::End();
    }
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    QDir().mkpath(Drive());
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir(Drive() + QStringLiteral("/Clients")).removeRecursively();
    QDir(Drive() + QStringLiteral("/Vehicles")).removeRecursively();
    MakeTree();
    WriteFile(TRenameJournal::FilePath(), QByteArray(reinterpret_cast<const char *>(data), int(size)));
    TRenameJournal::SRename rename;
    if (TRenameJournal::Pending(rename)) {
        Taken();
        // Nothing outside the drive is ever touched.
        if (!rename.to.startsWith(Drive() + QLatin1Char('/')) || !rename.from.startsWith(Drive() + QLatin1Char('/')))
            __builtin_trap();
        if (QFileInfo(rename.to).isDir())
            TRenameJournal::RenameNamedFiles(rename.to, rename.oldName, rename.newName, true);
        Touch(TRenameJournal::Renamed(rename.from + QStringLiteral("/") + rename.oldName + QStringLiteral(".ini"), rename));
        Touch(TRenameJournal::Renamed(rename.from + QStringLiteral("/Jobs/Wheat"), rename));
        Touch(TRenameJournal::Renamed(Drive(), rename));
    }
    TRenameJournal::End();
    return 0;
}
