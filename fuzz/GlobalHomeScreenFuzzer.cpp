// The files of a saved global home screen of any content: the list file, the window
// layout and the base file with its description, read the way the manager reads them
// when it starts, when it lists the screens and when it restores one.

#include "FuzzSupport.h"
#include "TBinarySerializer.h"
#include "TGlobalHomeScreenManager.h"
#include "TObstructionManager.h"
#include "TWindowManager.h"

#include <QBuffer>
#include <QDomElement>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

QByteArray Base(const QString &description)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TBinarySerializer serializer(&buffer);
    TGlobalHomeScreenManager::WriteBase(serializer, description);
    return buffer.data();
}

// Files as the manager writes them: one screen with a description, and a list of three
// after a delete with a screen saved without one; the layouts of a main screen's window
// manager and of a screen without one.
std::vector<QByteArray> Seeds(const QString &)
{
    TObstructionManager obstructions;
    TWindowManager windows(&obstructions);
    windows.SetDefaultView(1);
    return {
        JoinFiles({TGlobalHomeScreenManager::ListBytes({0}), TGlobalHomeScreenManager::LayoutXml(&windows),
                   Base(QStringLiteral("Spraying, north field"))}),
        JoinFiles({TGlobalHomeScreenManager::ListBytes({1, 2, 0}), TGlobalHomeScreenManager::LayoutXml(nullptr),
                   Base(QString())}),
    };
}

QBuffer *Open(QBuffer &buffer, const QByteArray &bytes)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return &buffer;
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
    const std::vector<QByteArray> files = SplitFiles(data, size);
    QBuffer list;
    for (int slot : TGlobalHomeScreenManager::ReadList(*Open(list, files.at(0)))) {
        // Every slot names files: it must be one of the sixteen.
        if (slot < 0 || slot >= TGlobalHomeScreenManager::GetMaxScreens())
            __builtin_trap();
    }
    if (files.size() > 1) {
        QDomElement windows;
        if (TGlobalHomeScreenManager::ReadLayoutXml(files.at(1), windows)) {
            Taken();
            TObstructionManager obstructions;
            TWindowManager(&obstructions).RestoreStateFromSnapShot(windows);
        }
    }
    if (files.size() > 2) {
        QBuffer base;
        Touch(TGlobalHomeScreenManager::ReadDescription(*Open(base, files.at(2))));
    }
    return 0;
}
