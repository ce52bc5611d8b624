#include "TColorManager.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

std::vector<SColorMapperEntry>::iterator FindEntry(std::vector<SColorMapperEntry> &entries,
                                                   const SColorMapperEntry &probe)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&probe](const SColorMapperEntry &entry) { return entry.HasSameKey(probe); });
}

} // namespace

TColorManager::TColorManager()
{
    qRegisterMetaType<ECoverageDisplayType>("ECoverageDisplayType");
}

TColorMapper TColorManager::GetColorMapping(int configID, int channel, ECoverageDisplayType displayType)
{
    QMutexLocker locker(&m_Mutex);
    return FindOrAddColorMapper(m_Entries, configID, channel, displayType);
}

TColorMapper TColorManager::FindOrAddColorMapper(std::vector<SColorMapperEntry> &entries, int configID, int channel,
                                                 ECoverageDisplayType displayType)
{
    const SColorMapperEntry probe(configID, channel, displayType);
    const auto found = FindEntry(entries, probe);
    if (found != entries.end())
        return found->mapper;
    entries.push_back(probe);
    return probe.mapper;
}

void TColorManager::SetColorMapper(int configID, int channel, ECoverageDisplayType displayType,
                                   const TColorMapper &mapper)
{
    {
        QMutexLocker locker(&m_Mutex);
        const SColorMapperEntry probe(configID, channel, displayType);
        const auto found = FindEntry(m_Entries, probe);
        if (found != m_Entries.end()) {
            found->mapper = mapper;
        } else {
            m_Entries.push_back(probe);
            m_Entries.back().mapper = mapper;
        }
    }
    emit ColorMapperUpdated(configID, channel, displayType);
}

QVector<TColorInterpolator *> TColorManager::GetColorSchemes() const
{
    return {};
}

int TColorManager::GetDefaultSchemeIndex(int displayType) const
{
    switch (displayType) {
    case AppliedRateDisplay:
        return 0;
    case GPSQualityDisplay:
        return 8;
    case UnusedDisplay:
        return 9;
    case CropSensorDisplay:
        return 10;
    default:
        return 0;
    }
}

void TColorManager::SetEditingView(int viewID)
{
    m_EditingView = viewID;
    emit StartedEditing(viewID);
}

void TColorManager::StopEditing(int viewID)
{
    int editing = viewID;
    m_EditingView.compare_exchange_strong(editing, -1);
}
