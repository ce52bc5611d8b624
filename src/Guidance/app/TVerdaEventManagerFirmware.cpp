/*
 * Compares the firmware versions that the Tarkel ECUs report with the installed package, reports
 * what the firmware loader left in its log, and starts an ECU upgrade by ending the program. The
 * periodic tick drives the first two: the version check comes round every tenth tick until an ECU
 * has reported a real version, and the log is read once during start-up. Both keep their progress
 * in member flags, so a repeated call returns at once when the work is done. An upgrade request
 * writes the chosen ECU's NAME to a marker file first and exits only when that file is complete.
 */
#include "TVerdaEventManager.h"

#include "FeatureManagerParams.h"
#include "TVerdaApplicationShared.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

constexpr EParamID SpreaderECUCountParam = EParamID(12187);
constexpr int NextChannelECUNameParam = 6808;
constexpr int SprayerImplement = 0;
constexpr int SpreaderImplement = 1;
// GetInstalledFirmwareVersion's device type and version kind of the Tarkel ECU package.
constexpr int TarkelFirmwareDevice = 0;
constexpr int TarkelFirmwareKind = 1;
constexpr int TarkelUpgradeCode = 11;
// QTextStream hands out a longer line in pieces of this length, and the loop tests each piece as a
// line of its own.
constexpr int LogLineLength = 75;
// An ECU reporting this is skipped: it neither counts as a mismatch nor ends the check.
const QLatin1String NoVersionReported("0.00.00");

// Parts are compared as numbers, so 1.02.03 equals 1.2.3. Only inequality is offered: a newer
// version differs just as an older one does.
struct SVersion
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool operator!=(const SVersion &other) const
    {
        return major != other.major || minor != other.minor || patch != other.patch;
    }
};

// a.b.c, each part read as an integer; false for a text of another shape.
bool ParseVersion(const QString &text, SVersion &version)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return false;
    version = {parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()};
    return true;
}

// Keeps what follows the last colon, including a leading space: "load: Error: no device" gives "
// no device". A line without a colon is returned whole.
QString ErrorText(const QString &line)
{
    const int colon = line.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? line : line.mid(colon + 1);
}

} // namespace

void TVerdaEventManager::CheckTarkelFirmware()
{
    if (m_TarkelVersionSeen)
        return;
    TVerdaController *controller = VerdaControllerPtr;
    SVersion installed;
    if (!controller
        || !ParseVersion(controller->GetInstalledFirmwareVersion(TarkelFirmwareDevice, TarkelFirmwareKind), installed))
        installed = SVersion();
    QStringList versions;
    TFeatureManager *features = controller ? controller->GetFeatureManager() : nullptr;
    if (features) {
        const int implementType = IntParam(ImplementTypeParam);
        // Which ECUs are asked depends on the implement: one rate logic per channel for a sprayer
        // with rate control, ECU logic 0 for a sprayer without it, one rate logic per ECU for a
        // spreader with it. Other combinations leave the list empty, and the check runs again
        // later.
        if (implementType == SprayerImplement && features->IsRateControlAvailable()) {
            for (int channel = 0; channel < IntParam(ChannelCountParam); ++channel) {
                if (TBaseECURateLogic *rate = features->GetRateLogic(channel))
                    versions.append(rate->GetFirmwareVersion());
            }
        } else if (implementType == SprayerImplement) {
            if (TBaseECULogic *boom = features->GetECULogic(0))
                versions.append(boom->GetFirmwareVersion());
        } else if (implementType == SpreaderImplement && features->IsRateControlAvailable()) {
            // Counts channels while the loop counts ECUs. If the first of two ECUs has two
            // channels, channels 0 and 2 are asked, so that ECU is not counted twice.
            int channel = 0;
            for (int ecu = 0; ecu < IntParam(SpreaderECUCountParam); ++ecu) {
                if (TBaseECURateLogic *rate = features->GetRateLogic(channel))
                    versions.append(rate->GetFirmwareVersion());
                // Two channels of one ECU carry the same NAME.
                const QVariant next = ConfigManager->GetParam(EParamID(NextChannelECUNameParam + channel));
                const QVariant current = ConfigManager->GetParam(EParamID(ChannelECUNameParam + channel));
                channel += next.toString() == current.toString() ? 2 : 1;
            }
        }
    }
    int mismatches = 0;
    for (const QString &text : qAsConst(versions)) {
        if (text == NoVersionReported)
            continue;
        // Set even when the version matches or cannot be parsed: one real report ends the check
        // for this run, after the rest of this list has been compared.
        m_TarkelVersionSeen = true;
        SVersion version;
        if (ParseVersion(text, version) && version != installed)
            ++mismatches;
    }
    TAlarm *alarm = controller ? controller->m_tarkelFirmwareMismatchAlarm : nullptr;
    if (mismatches < 1 || !alarm || !controller->m_alarmManager)
        return;
    alarm->SetAlarmDisplayString(mismatches == 1
                                     ? tr("Tarkel has incorrect firmware version and should be upgraded.")
                                     : tr("%1 Tarkel ECUs have outdated firmware and should be upgraded.")
                                           .arg(mismatches));
    alarm->SetAlarmLongString(tr("Press the alarm setup button to go directly to the ECU Setup screen and choose "
                                 "the firmware version to upgrade."));
    controller->m_alarmManager->ActivateAlarm(alarm);
}

void TVerdaEventManager::CheckFirmwareLoaderLog()
{
    if (m_LoaderLogRead)
        return;
    // Set before the file is opened, so a missing log is not looked for again on later ticks.
    m_LoaderLogRead = true;
    QFile log(TSystemSettings::GetInternalDrivePath() + TSystemSettings::DiagnosticsFolder
              + QStringLiteral("/floader.log"));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString message;
    bool loadProcess = false;
    QTextStream stream(&log);
    while (!stream.atEnd()) {
        const QString line = stream.readLine(LogLineLength);
        // The first line that matches a failure word supplies the message and ends the reading.
        // This test comes before the load_oaf one, so an "Error" line that itself names load_oaf
        // does not select the load dialog; an earlier line must have done so.
        if (line.contains(QLatin1String("Error"), Qt::CaseInsensitive)) {
            message = ErrorText(line);
            break;
        }
        if (line.contains(QLatin1String("load_oaf"), Qt::CaseInsensitive))
            loadProcess = true;
        if (line.contains(QLatin1String("Unknown"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("Abort"), Qt::CaseInsensitive)) {
            message = ErrorText(line).replace(QLatin1String("digest.tpo"), QLatin1String("option file."));
            break;
        }
        if (line.contains(QLatin1String("Cannot"), Qt::CaseInsensitive)) {
            // The loader's temporary file name means nothing to the operator: "Cannot open
            // '/tmp/digest.tpo'" becomes "Cannot open option file."
            message = ErrorText(line).replace(QLatin1String("'/tmp/digest.tpo'"), QLatin1String("option file."));
            break;
        }
        if (line.contains(QLatin1String("Segmentation fault"), Qt::CaseInsensitive)) {
            message = tr("An unknown software error occurred.");
            break;
        }
    }
    log.close();
    // Emptied, so that the failure is reported once.
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.close();
    if (message.isEmpty())
        return;
    TMessageDialog &dialog = loadProcess ? m_OAFLoadFailedDialog : m_FirmwareUpgradeFailedDialog;
    dialog.SetMessage(loadProcess
                          ? tr("The following error was reported during the load process: %1 Please try again.")
                                .arg(message)
                          : tr("The following error was reported during the upgrade process: %1").arg(message));
    dialog.ShowWindow(false);
}

void TVerdaEventManager::OnTarkelFirmwareUpgrade(QString ecuName)
{
    QString failure;
    if (ecuName.size() != 16) {
        failure = tr("Invalid ECU Selected.");
    } else {
        // Prepending each pair of characters reverses the byte order but keeps the two digits of a
        // byte together: 0123456789ABCDEF becomes EFCDAB8967452301.
        QString reversed;
        for (int pair = 0; pair < 8; ++pair)
            reversed.prepend(ecuName.mid(pair * 2, 2));
        // The start-up environment reads the whole NAME: a short write must not start the
        // upgrade, and the rename keeps a link planted at the fixed name from redirecting
        // the write.
        // Qt names no temporary folder when the one configured is missing; the marker
        // then has nowhere to go (and must not land in the root folder).
        const QString folder = QDir::tempPath();
        QSaveFile marker(folder + QStringLiteral("/tarkel_iso_name"));
        const QByteArray content = reversed.toLatin1();
        // The steps run in order and stop at the first failure. QSaveFile writes to a temporary
        // file, and only commit puts it under the final name, so a failed attempt leaves no
        // partial marker there.
        if (!folder.isEmpty() && marker.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)
            && marker.write(content) == content.size() && marker.commit()) {
            ShutDownAndExit(TarkelUpgradeCode);
            return;
        }
        failure = tr("Upgrade process cannot be started.");
    }
    m_FirmwareUpgradeFailedDialog.SetMessage(failure);
    m_FirmwareUpgradeFailedDialog.ShowWindow(false);
    // After a failure the program keeps running, so the selection is cleared in every item view of
    // the setup screen and the operator has to choose an ECU afresh.
    if (TWindow *setup = TScreenNavigator::GetScreen(VerdaApplicationShared::ECUSetupScreen)) {
        for (QAbstractItemView *table : setup->findChildren<QAbstractItemView *>())
            table->clearSelection();
    }
}
