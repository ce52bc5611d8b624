// The diagnostic logging set-up of any content, as the console reads it: the internal
// drive's set-up when the logging page opens, and a set-up imported from a drive's
// diagnostics folder through the compact page's chooser. Then the page shows what it
// read, and a choice on it is stored back into the set-up.
//
// Input: the files in this order, split at FuzzSupport::FileSeparator: the internal
// drive's set-up, a set-up on the drive. A file the input leaves out is missing.

#include "FuzzSupport.h"
#include "TLoggingWidget.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TSystemSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace FuzzSupport;

const char DriveVariable[] = "AGTERM_INTERNAL_DRIVE";
const char RootVariable[] = "AGTERM_SYSROOT";
const QString ImportedName = QStringLiteral("Imported");

void TouchSettings()
{
    Touch(TLoggingWidget::GetFileNamePrefix());
    Touch(TLoggingWidget::GetConfigFileName());
    Touch(double(TLoggingWidget::GetSuffixIndex()) + double(TLoggingWidget::GetIterationNumber())
          + double(TLoggingWidget::GetDurationIndex()) + double(TLoggingWidget::GetDurationMs())
          + double(TLoggingWidget::GetLoggingModeIndex()) + double(TLoggingWidget::GetEventLevelMask())
          + double(TLoggingWidget::IsConfigLoadedFromUSB()));
    for (int component = 0; component < TLoggingWidget::ComponentCount; ++component) {
        for (int type = 0; type < 2; ++type) {
            for (int code = 0; code < 64; ++code)
                Touch(double(TLoggingWidget::IsDiagnosticCodeSelected(component, type, code)));
        }
    }
}

// Points the console's drives into the input's folder: the internal drive, and a drive
// inserted (the system root's USB mount).
// The prefix of a page that found no set-up, known once the fuzzer starts.
QString UnconfiguredPrefix;

void UseDrives(const QString &run)
{
    qputenv(DriveVariable, QFile::encodeName(run + QStringLiteral("/internal/")));
    qputenv(RootVariable, QFile::encodeName(run + QStringLiteral("/root")));
    QDir().mkpath(run + QStringLiteral("/internal"));
    QDir().mkpath(run + QStringLiteral("/root/media/usb"));
}

// The set-ups as the page writes them: a prefix, a suffix, a duration, a mode, event
// levels and components, selected addresses; and the file found with a damaged value.
std::vector<QByteArray> Seeds(const QString &folder)
{
    UseDrives(folder);
    TLoggingWidget::ResetSharedState();
    QByteArray written;
    {
        TLoggingWidget full(nullptr, nullptr, false);
        full.Setup();
        full.OnRefresh();
        full.GetLogFileNameRow()->EnterText(QStringLiteral("Spring"));
        full.GetSuffixRow()->ChooseOption(1);
        full.GetDurationRow()->ChooseOption(3);
        full.GetLoggingModeRow()->ChooseOption(2);
        full.GetAddressRow(1)->ChooseOption(2);
        full.GetConfigFileNameRow()->EnterText(QStringLiteral("Trial"));
        written = ReadFile(TLoggingWidget::GetConfigFilePath());
    }
    DeletePendingObjects();
    TLoggingWidget::ResetSharedState();
    std::vector<QByteArray> seeds {written, JoinFiles({QByteArray(), written})};
    for (const QByteArray &damaged : DamagedSettingsValues()) {
        const QByteArray file = "[Misc]\nFileNamePrefix=Field\n[DiagnosticLogging]\nAddress_0_0_1=" + damaged + '\n';
        seeds.push_back(file);
        seeds.push_back(JoinFiles({written, file}));
    }
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);
    {
        const TRunFolder run;
        UseDrives(run.Path());
        TLoggingWidget::ResetSharedState();
        {
            TLoggingWidget page(nullptr, nullptr, false);
            page.Setup();
            page.OnRefresh();
            UnconfiguredPrefix = TLoggingWidget::GetFileNamePrefix();
        }
        DeletePendingObjects();
        TLoggingWidget::ResetSharedState();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const TRunFolder run;
    UseDrives(run.Path());
    TLoggingWidget::ResetSharedState();
    const QString own = TLoggingWidget::GetConfigFilePath();
    run.Write(QDir(run.Path()).relativeFilePath(own), files[0]);

    {
        // The page opens on the internal drive's set-up.
        auto full = std::make_unique<TLoggingWidget>(nullptr, nullptr, false);
        full->Setup();
        full->OnRefresh();
        if (TLoggingWidget::GetFileNamePrefix() != UnconfiguredPrefix)
            Taken();
        TouchSettings();

        // The drive's set-up chosen on the compact page.
        if (files.size() > 1) {
            const QString diagnostics = TSystemSettings::GetExternalDrivePath() + QLatin1Char('/')
                + TSystemSettings::DiagnosticsFolder + QLatin1Char('/');
            run.Write(QDir(run.Path()).relativeFilePath(diagnostics + ImportedName + QLatin1Char('/') + ImportedName
                                                        + TSystemSettings::IniExtension),
                      files[1]);
            auto compact = std::make_unique<TLoggingWidget>(nullptr, nullptr, true);
            compact->Setup();
            compact->OnRefresh();
            compact->OnLoadConfigFileFromUSB();
            compact->GetNotLoadedDialog()->hide();
            compact->GetConfigFileRow()->ChooseOption(0);
            TouchSettings();
        }
        // A choice stored back.
        full->GetDurationRow()->ChooseOption(1);
        TouchSettings();
    }
    DeletePendingObjects();
    TLoggingWidget::ResetSharedState();
    return 0;
}
