#include "GuiThreadGap.h"
#include "TConfigManager.h"
#include "TFileListControl.h"
#include "TISO_Manager.h"
#include "TImportTaskData.h"
#include "TLoadKovrimFirmwareWizard.h"
#include "TMessageDialog.h"
#include "TVerdaController.h"
#include "UIBenchmarkApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// A drive, an internal drive and a temporary folder of the benchmark's own, the system
// root pointing at them, and the task controller's server to wait on.
class TBenchConsole
{
public:
    TBenchConsole()
    {
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        qputenv("TMPDIR", m_Temp.path().toLocal8Bit());
        qputenv("AGTERM_SYSROOT", m_Temp.filePath(QStringLiteral("root")).toLocal8Bit());
        qputenv("AGTERM_DRIVE_SPACE", "1000000 900000");
        QDir().mkpath(Usb(QString()));
        ConfigManager = &m_Config;
        m_Iso.start();
        QEventLoop wait;
        while (!m_Iso.GetIsoManager())
            wait.processEvents(QEventLoop::AllEvents, 10);
        m_Light.m_isoManager = &m_Iso;
    }
    ~TBenchConsole()
    {
        m_Light.m_isoManager = nullptr;
        m_Iso.Stop();
        m_Iso.wait();
        ConfigManager = nullptr;
        for (const char *name : {"AGTERM_INTERNAL_DRIVE", "TMPDIR", "AGTERM_SYSROOT", "AGTERM_DRIVE_SPACE"})
            qunsetenv(name);
    }
    QString Usb(const QString &path) const { return m_Temp.filePath(QStringLiteral("root/media/usb/") + path); }

private:
    QTemporaryDir m_Drive;
    QTemporaryDir m_Temp;
    TConfigManager m_Config;
    TISO_Manager m_Iso;
    TVerdaController m_Light;
};

// A farm office's set of about bytes: tasks with long descriptions.
void WriteTaskData(const QString &path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" "
               "ManagementSoftwareManufacturer=\"Farm Office\" DataTransferOrigin=\"1\">\n<PFD A=\"PFD1\" C=\"North\"/>\n");
    const QByteArray note(1000, 'n');
    for (int task = 1; file.size() < bytes; ++task)
        file.write("<TSK A=\"TSK" + QByteArray::number(task) + "\" B=\"" + note + "\" G=\"1\"/>\n");
    file.write("</ISO11783_TaskData>\n");
}

// The import window imports a set of the first argument's MiB, picked in the navigator,
// while the firmware wizard digests a package of the second argument's MiB from the
// same drive; the GUI thread's longest gap meanwhile is the figure.
void BM_GuiGapWhileImportingAndHashing(benchmark::State &state)
{
    UIBenchmarkApplication();
    const qint64 MiB = 1024 * 1024;
    TBenchConsole console;
    WriteTaskData(console.Usb(QStringLiteral("TASKDATA/TASKDATA.XML")), state.range(0) * MiB);
    {
        QFile package(console.Usb(QStringLiteral("set/kovrim-ecu_upgrade.ipk")));
        QDir().mkpath(console.Usb(QStringLiteral("set")));
        package.open(QIODevice::WriteOnly);
        package.resize(state.range(1) * MiB);
    }
    qint64 longest = 0;
    for (auto _ : state) {
        TImportTaskData window(nullptr);
        window.ShowWindow(false);
        TFileListControl &navigator = *window.GetFileNavigator();
        navigator.EnterFolder(QStringLiteral("TASKDATA"));
        navigator.SelectItem(QStringLiteral("TASKDATA.XML"), true);

        TLoadKovrimFirmwareWizard wizard(nullptr);
        wizard.Setup();
        wizard.SetUpgrades({{0, {0, 1}}});
        wizard.SetECUClasses({{0, 1}});
        wizard.PrepareUpgrade();
        wizard.ShowWindow(true);
        wizard.OnNext();
        wizard.GetFileList()->SelectRow(wizard.GetFileList()->GetIndexfromText(QStringLiteral("set")), true);
        wizard.OnNext();
        bool reported = false;
        QObject::connect(&wizard, &TLoadKovrimFirmwareWizard::LoadKovrimFirmwareCompleted, [&reported] { reported = true; });

        QElapsedTimer clock;
        clock.start();
        window.OnOk();
        wizard.OnOk();
        longest = LongestGapUntil([&] {
            return !wizard.IsHashing() && !window.IsReading() && !window.IsCopying() && !window.IsCounting()
                && !window.IsReloading();
        });
        state.counters["import_and_hash_ms"] = double(clock.elapsed());
        state.counters["reported"] = reported ? 1 : 0;
        state.counters["imported"] = window.isVisible() ? 0 : 1;
    }
    state.counters["longest_gui_gap_ms"] = double(longest);
    std::printf("GUI thread's longest gap while a %lld MiB task-data set is imported and a %lld MiB package is "
                "hashed: %lld ms\n",
                static_cast<long long>(state.range(0)), static_cast<long long>(state.range(1)),
                static_cast<long long>(longest));
}
// Small enough for the sanitized run that keeps every benchmark alive; the figures are
// the full sizes', measured in a Release build.
BENCHMARK(BM_GuiGapWhileImportingAndHashing)->Args({1, 16})->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef NDEBUG
BENCHMARK(BM_GuiGapWhileImportingAndHashing)->Args({60, 256})->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace
