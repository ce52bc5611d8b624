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

#include <limits>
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

// The internal drive's file system in blocks, in all and free, or what a test's console is
// given for it (TSystemRoot::GivenDriveSpace). A given value that is not two counts, free at
// most total, is no reading.
int ReadDriveSpace(const TSystemSettingsProxy &settings, quint32 &total, quint32 &free)
{
    const TSystemRoot::SDriveSpace given = TSystemRoot::GivenDriveSpace();
    if (!given.given)
        return settings.GetFileSystemInfo(total, free);
    if (given.valid && given.total <= std::numeric_limits<quint32>::max()) {
        total = quint32(given.total);
        free = quint32(given.free);
        return 0;
    }
    static bool told = false;
    if (!std::exchange(told, true))
        qWarning().noquote() << "AGTERM_DRIVE_SPACE is not \"TOTAL FREE\" in blocks, free at most total:"
                             << qgetenv("AGTERM_DRIVE_SPACE");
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
