#include "TVerdaEventManager.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TFeatureManager.h"
#include "TShapeFile.h"
#include "TVRCThread.h"
#include "TVerdaController.h"


namespace {

constexpr double FarMapDistance = 15000.0;

} // namespace

void TVerdaEventManager::SFarMaps::Add(const QString &name)
{
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    if (names.contains(quoted))
        return;
    names += QLatin1Char(' ') + quoted + QLatin1Char(' ');
    ++count;
}

QString TVerdaEventManager::SFarMaps::LongText() const
{
    return count == 1 ? tr("%1 Prescription map is very far from the current GPS position.").arg(names)
                      : tr("%1 Prescription maps are very far from the current GPS position.").arg(names);
}

void TVerdaEventManager::CheckPrescriptionMapDistance()
{
    TVerdaController *controller = VerdaControllerPtr;
    TFeatureManager *features = controller ? controller->GetFeatureManager() : nullptr;
    TVRCThread *vrc = features ? features->GetVRCThread() : nullptr;
    if (!vrc || !(m_StateFlags & ReferenceDataSeen))
        return;
    QVector<TShapeFileProxy *> channelFiles;
    for (int channel = 0; channel < TVRCThread::ChannelCount; ++channel)
        channelFiles.append(vrc->GetChannelShapeFile(channel));
    UnloadFarMaps(vrc, channelFiles);
}

void TVerdaEventManager::UnloadFarMaps(TVRCThread *vrc, const QVector<TShapeFileProxy *> &channelFiles)
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    SFarMaps far;
    for (int channel = 0; channel < channelFiles.size(); ++channel) {
        TShapeFileProxy *file = channelFiles.at(channel);
        if (!file)
            continue;
        // The prescription thread reads the file while it is open; the write lock keeps
        // it from closing or reloading it between the check and the unload.
        file->LockForWrite();
        // A closed file lies nowhere: it counts as within range.
        if (!file->IsWithinRange(FarMapDistance)) {
            far.Add(file->GetBaseName());
            emit controller->UnLoadVRCChannel(channel);
        }
        file->Unlock();
    }
    if (far.names.isEmpty() || far.count < 1)
        return;
    m_PrescriptionMapDistantAlarm->SetAlarmLongString(far.LongText());
    Activate(m_PrescriptionMapDistantAlarm);
    if (vrc && !vrc->IsAnyChannelLoaded())
        controller->ConnectVRCThread(false);
}
