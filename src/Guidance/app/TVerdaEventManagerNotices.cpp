#include "TVerdaEventManager.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TFeatureManager.h"
#include "TShapeFile.h"
#include "TVRCThread.h"
#include "TVerdaController.h"

#include <QFileInfo>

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
    // The prescription thread does not yet hand out its channels' map files, so no map is
    // found far away here.
    UnloadFarMaps(vrc, QVector<TShapeFile *>());
}

void TVerdaEventManager::UnloadFarMaps(TVRCThread *vrc, const QVector<TShapeFile *> &channelFiles)
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    SFarMaps far;
    for (int channel = 0; channel < channelFiles.size(); ++channel) {
        TShapeFile *file = channelFiles.at(channel);
        // A closed file lies nowhere: it counts as within range.
        if (!file || !file->IsOpen() || !file->IsFartherThan(FarMapDistance))
            continue;
        far.Add(QFileInfo(file->GetFileName()).completeBaseName());
        emit controller->UnLoadVRCChannel(channel);
    }
    if (far.names.isEmpty() || far.count < 1)
        return;
    m_PrescriptionMapDistantAlarm->SetAlarmLongString(far.LongText());
    Activate(m_PrescriptionMapDistantAlarm);
    if (vrc && !vrc->IsAnyChannelReady())
        controller->ConnectVRCThread(false);
}
