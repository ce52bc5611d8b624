#include "TVerdaEventManager.h"

#include "RecordingStorage.h"
#include "TAlarmManager.h"
#include "TSystemRoot.h"
#include "TSystemSettingsProxy.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QByteArray>
#include <QDebug>

#include <utility>

namespace {

constexpr int RAMCode = 20003;
constexpr int FlashCode = 20004;
constexpr int LogLevel = 2;

// Warnings shown since the program started; they start off on each run, so a shortage
// already present is reported on the first check.
bool RAMWarning = false;
bool FlashWarning = false;
// A recording was failing to be stored at the last check.
bool StoreFailing = false;

// Percent used, from what is free; in 64 bits, as free x 100 passes 32 bits on large
// drives.
int UsedPercent(quint32 total, quint32 free)
{
    return int(100 - (quint64(free) * 100) / total);
}

// The internal drive's file system in blocks, in all and free. Under a system root of its
// own (a test's or a development run's console), AGTERM_DRIVE_SPACE ("TOTAL FREE") stands
// for it when given: the disk of the machine the console runs on then decides nothing of its
// warnings and of its recording. A value that is not two counts, free at most total, is no
// reading; a real console (no system root) never looks at it.
int ReadDriveSpace(const TSystemSettingsProxy &settings, quint32 &total, quint32 &free)
{
    const QByteArray given = qgetenv("AGTERM_DRIVE_SPACE");
    if (TSystemRoot::Root().isEmpty() || given.isNull())
        return settings.GetFileSystemInfo(total, free);
    const QList<QByteArray> fields = given.simplified().split(' ');
    bool totalRead = false;
    bool freeRead = false;
    total = fields.size() == 2 ? fields.at(0).toUInt(&totalRead) : 0;
    free = fields.size() == 2 ? fields.at(1).toUInt(&freeRead) : 0;
    if (totalRead && freeRead && total != 0 && free <= total)
        return 0;
    static bool told = false;
    if (!std::exchange(told, true))
        qWarning().noquote() << "AGTERM_DRIVE_SPACE is not \"TOTAL FREE\" in blocks, free at most total:" << given;
    total = free = 0;
    return -1;
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void LogChange(int code, const char *entry, bool value)
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, LogLevel, code, BoolText(value), QLatin1String(entry));
}

void Report(int code, int kind, const QString &message)
{
    if (TroubleCodeManager)
        TroubleCodeManager->ReportTroubleCode(code, kind, QStringLiteral("E"), message);
}

} // namespace

void TVerdaEventManager::CheckStorageAndMemory()
{
    m_MemoryCheckSlow = true;
    bool newRecordingOff = false;
    bool newWarning = false;
    bool mayClearExhausted = false;
    bool mayClearLow = false;
    TSystemSettingsProxy settings;

    quint32 total = 0;
    quint32 free = 0;
    if (settings.GetMainMemoryInfo(total, free) == 0 && total / 1024 != 0) {
        const int used = UsedPercent(total / 1024, free / 1024);
        const bool recordingOff = used > 92;
        if (recordingOff)
            m_MemoryCheckSlow = false;
        if (settings.UpdateLowRAMRecordingOff(recordingOff) != recordingOff) {
            LogChange(RAMCode, "LowRAMRecordingOff flag changed", recordingOff);
            if (recordingOff) {
                Report(RAMCode, 0, tr("System is out of memory, turning off recording."));
                newRecordingOff = true;
            }
        }
        mayClearExhausted = used <= 89;
        const bool warning = used > 90;
        if (warning)
            m_MemoryCheckSlow = false;
        if (warning != RAMWarning) {
            RAMWarning = warning;
            LogChange(RAMCode, "LowRAMWarning flag changed", warning);
            if (warning) {
                Report(RAMCode, 1, tr("System is almost out of memory."));
                newWarning = true;
            }
        }
        mayClearLow = used <= 87;
    }

    if (ReadDriveSpace(settings, total, free) == 0 && total != 0) {
        const int used = UsedPercent(total, free);
        const bool recordingOff = used > RecordingStorage::RecordingOffFillPercent;
        if (recordingOff)
            m_MemoryCheckSlow = false;
        if (settings.UpdateLowFlashRecordingOff(recordingOff) != recordingOff) {
            LogChange(FlashCode, "LowFlashRecordingOff flag changed", recordingOff);
            if (recordingOff) {
                Report(FlashCode, 0, tr("Filesystem is full, turning off recording."));
                newRecordingOff = true;
            }
        }
        if (used >= 93)
            mayClearExhausted = false;
        const bool warning = used > 90;
        if (warning)
            m_MemoryCheckSlow = false;
        if (warning != FlashWarning) {
            FlashWarning = warning;
            LogChange(FlashCode, "LowFlashWarning flag changed", warning);
            if (warning) {
                Report(FlashCode, 1, tr("Filesystem is almost full."));
                newWarning = true;
            }
        }
        if (used >= 88)
            mayClearLow = false;
    }

    // A recording that cannot be stored (a folder that cannot be written, a drive at its
    // reserve) is lost as one turned off is: the same alarm, held while it lasts.
    const bool storeFailing = RecordingStorage::IsFailing();
    if (storeFailing) {
        m_MemoryCheckSlow = false;
        mayClearExhausted = false;
        newRecordingOff = newRecordingOff || !StoreFailing;
    }
    StoreFailing = storeFailing;

    TVerdaController *controller = VerdaControllerPtr;
    TAlarmManager *alarms = controller ? controller->m_alarmManager : nullptr;
    if (!alarms)
        return;
    if (newRecordingOff)
        alarms->ActivateAlarm(m_ResourcesExhaustedAlarm);
    else if (newWarning)
        alarms->ActivateAlarm(m_LowResourcesAlarm);
    if (mayClearExhausted)
        alarms->DeactivateAlarm(m_ResourcesExhaustedAlarm);
    if (mayClearLow)
        alarms->DeactivateAlarm(m_LowResourcesAlarm);
}
