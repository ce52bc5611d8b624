#include "TColorManager.h"

#include <QMutexLocker>

#include <algorithm>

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
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&probe](const SColorMapperEntry &entry) { return entry.HasSameKey(probe); });
    if (found != entries.end())
        return found->mapper;
    entries.push_back(probe);
    return probe.mapper;
}
