/*
 * Builds the fixed colour schemes and keeps one colour scale for each configuration, channel and
 * display type. A scale asked for the first time is filled from its display type's default scheme
 * and stored; SetColorMapper replaces it and announces the change. The mutex guards the stored
 * scales, while the schemes are filled in by the constructor and read without it. An atomic view
 * number records which map legend is being edited.
 */
#include "TColorManager.h"

#include "TDiscreteColorInterpolator.h"
#include "TLinearColorInterpolator.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

// Every default scale is drawn at this strength.
constexpr double DefaultColorAttribute = 60.0;

// Returns end() when no entry has the probe's key. Adding to the list invalidates the iterator, so
// callers add only after a failed search.
std::vector<SColorMapperEntry>::iterator FindEntry(std::vector<SColorMapperEntry> &entries,
                                                   const SColorMapperEntry &probe)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&probe](const SColorMapperEntry &entry) { return entry.HasSameKey(probe); });
}

// Each colour comes with its position as a fraction of the scale. The calls that pass true for
// endsInScale list inner positions only; those that pass false list 0.0 and 1.0 themselves or no
// colours at all.
std::unique_ptr<TColorInterpolator> Linear(unsigned index, QColor low, QColor high, bool endsInScale,
                                           std::initializer_list<std::pair<double, QColor>> colors)
{
    auto scheme = std::make_unique<TLinearColorInterpolator>(low, high, index, endsInScale);
    for (const auto &color : colors)
        scheme->AddColor(color.first, color.second);
    return scheme;
}

// The colours carry no positions, so their order alone places them.
std::unique_ptr<TColorInterpolator> Discrete(unsigned index, QColor low, QColor high,
                                             std::initializer_list<QColor> colors)
{
    auto scheme = std::make_unique<TDiscreteColorInterpolator>(low, high, index);
    for (const QColor &color : colors)
        scheme->AddColor(color);
    return scheme;
}

// The steps of a display type's default scale.
struct SDefaultScale
{
    unsigned count;
    double low;
    double high;
};

// Coverage gets 100 steps from 10 to 100 and GPS quality 10 steps from 0 to 10; other types get 10
// steps from 0 to 100.
SDefaultScale DefaultScale(ECoverageDisplayType displayType)
{
    switch (displayType) {
    case CoverageDisplay:
        return {100, 10.0, 100.0};
    case GPSQualityDisplay:
        return {10, 0.0, 10.0};
    default:
        return {10, 0.0, 100.0};
    }
}

} // namespace

TColorManager::TColorManager()
{
    // Lets ColorMapperUpdated carry the type through a queued connection to a receiver in another
    // thread.
    qRegisterMetaType<ECoverageDisplayType>("ECoverageDisplayType");
    const QColor black(0, 0, 0);
    const QColor grey(220, 220, 220);
    // The first argument must equal the scheme's position in the list, because the default table
    // and GetInterpolator find schemes by position. A scheme inserted in the middle would shift
    // those after it.
    m_Schemes.push_back(Linear(0, QColor(100, 0, 0), grey, true, {{2.0 / 3.0, QColor(250, 250, 0)}}));
    m_Schemes.push_back(Linear(1, LowerBoundAsAppliedMapColor, UpperBoundAsAppliedMapColor, false, {}));
    m_Schemes.push_back(Linear(2, black, grey, false,
                               {{0.0, QColor(200, 0, 0)}, {0.5, QColor(200, 200, 0)}, {1.0, QColor(0, 0, 200)}}));
    m_Schemes.push_back(Linear(3, black, grey, false,
                               {{0.0, QColor(0, 0, 200)}, {0.5, QColor(200, 200, 0)}, {1.0, QColor(200, 0, 0)}}));
    m_Schemes.push_back(Discrete(4, black, grey,
                                 {QColor(0, 128, 0), QColor(0, 0, 128), QColor(128, 0, 128), QColor(0, 128, 128),
                                  QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 255, 0), QColor(0, 0, 255),
                                  QColor(255, 0, 255), QColor(0, 255, 255)}));
    m_Schemes.push_back(Linear(5, black, grey, false,
                               {{0.0, QColor(0, 0, 128)},
                                {2.0 / 9.0, QColor(0, 255, 255)},
                                {4.0 / 9.0, QColor(0, 128, 0)},
                                {7.0 / 9.0, QColor(255, 255, 0)},
                                {1.0, QColor(255, 0, 0)}}));
    m_Schemes.push_back(Linear(6, black, grey, false,
                               {{0.0, QColor(0, 0, 128)}, {5.0 / 9.0, QColor(0, 255, 255)}, {1.0, QColor(0, 128, 0)}}));
    m_Schemes.push_back(Linear(7, black, grey, false,
                               {{0.0, QColor(255, 0, 0)}, {4.0 / 9.0, QColor(255, 255, 0)}, {1.0, QColor(0, 128, 0)}}));
    m_Schemes.push_back(Linear(8, LowerBoundGPSQualityColor, UpperBoundGPSQualityColor, false, {}));
    m_Schemes.push_back(Discrete(9, QColor(0, 0, 50), QColor(50, 0, 0),
                                 {QColor(0, 0, 95), QColor(0, 0, 175), QColor(0, 0, 255), QColor(0, 143, 255),
                                  QColor(0, 255, 255), QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 143, 0),
                                  QColor(255, 0, 0), QColor(175, 0, 0)}));
    m_Schemes.push_back(Linear(10, QColor(181, 225, 120), QColor(49, 78, 70), true, {{0.5, QColor(69, 163, 73)}}));
    // The values are positions in m_Schemes; a display type left out here gets scheme 0.
    m_DefaultSchemes.emplace(AppliedRateDisplay, 0);
    m_DefaultSchemes.emplace(GPSQualityDisplay, 8);
    m_DefaultSchemes.emplace(UnusedDisplay, 9);
    m_DefaultSchemes.emplace(CropSensorDisplay, 10);
    // Kept outside m_Schemes, so GetColorSchemes does not offer it and its index 0 does not clash
    // with the first scheme.
    m_CoverageInterpolator = Linear(0, QColor(200, 200, 0), QColor(0, 255, 0), false,
                                    {{0.0, QColor(0, 150, 0)}, {1.0, QColor(0, 255, 0)}});
}

// Defined here, where the interpolator types are complete; the header only declares
// TColorInterpolator, and deleting the schemes needs the full type.
TColorManager::~TColorManager() = default;

const TColorManager &TColorManager::SchemeSource()
{
    if (VerdaControllerPtr && VerdaControllerPtr->GetColorManager())
        return *VerdaControllerPtr->GetColorManager();
    static const TColorManager standIn;
    return standIn;
}

TColorMapper TColorManager::GetColorMapping(int configID, int channel, ECoverageDisplayType displayType)
{
    QMutexLocker locker(&m_Mutex);
    // DefaultColorMapper may run under this lock and reach GetInterpolator on this same object.
    // The mutex is not recursive, so nothing on that path may take it.
    return FindOrAddColorMapper(m_Entries, configID, channel, displayType);
}

const TColorInterpolator *TColorManager::GetInterpolator(int displayType) const
{
    if (displayType == CoverageDisplay)
        return m_CoverageInterpolator.get();
    // Relies on the enum's order, with coverage already dealt with above. The crop sensor, for
    // example, maps to index 10, the last of the 11 schemes.
    if (displayType < GPSQualityDisplay || displayType > CropSensorDisplay)
        return nullptr;
    const size_t index = size_t(GetDefaultSchemeIndex(displayType));
    return index < m_Schemes.size() ? m_Schemes[index].get() : nullptr;
}

TColorMapper TColorManager::DefaultColorMapper(ECoverageDisplayType displayType)
{
    TColorMapper mapper(10.0);
    const SDefaultScale scale = DefaultScale(displayType);
    // Without an interpolator for the type the scale stays unfilled but still gets its colour
    // attribute.
    if (const TColorInterpolator *scheme = SchemeSource().GetInterpolator(displayType))
        mapper.Fill(scale.count, scale.low, scale.high, *scheme);
    mapper.SetColorAttribute(DefaultColorAttribute);
    return mapper;
}

// Takes no lock itself: the caller guards the list, as GetColorMapping does for m_Entries. The
// scale is returned by value, since a later addition may move the entries in memory.
TColorMapper TColorManager::FindOrAddColorMapper(std::vector<SColorMapperEntry> &entries, int configID, int channel,
                                                 ECoverageDisplayType displayType)
{
    const SColorMapperEntry probe(configID, channel, displayType);
    const auto found = FindEntry(entries, probe);
    if (found != entries.end())
        return found->mapper;
    entries.push_back(probe);
    entries.back().mapper = DefaultColorMapper(displayType);
    return entries.back().mapper;
}

SColorMapperEntry TColorManager::UpdateColorMapperInList(std::vector<SColorMapperEntry> &entries, int configID,
                                                         int channel, ECoverageDisplayType displayType,
                                                         const TColorMapper &mapper)
{
    SColorMapperEntry result(configID, channel, displayType);
    result.mapper = mapper;
    const auto found = FindEntry(entries, result);
    if (found == entries.end()) {
        entries.push_back(result);
    } else {
        // Compared with the default rather than simply set, so storing the default scale again
        // clears the mark.
        found->customised = mapper != DefaultColorMapper(displayType);
        found->mapper = mapper;
    }
    return result;
}

void TColorManager::SetColorMapper(int configID, int channel, ECoverageDisplayType displayType,
                                   const TColorMapper &mapper)
{
    {
        QMutexLocker locker(&m_Mutex);
        UpdateColorMapperInList(m_Entries, configID, channel, displayType, mapper);
    }
    // Announced without the lock: the central controller's receiver reaches a scene
    // coordinator that still lives in this thread directly, and it asks for its scale.
    emit ColorMapperUpdated(configID, channel, displayType);
}

// The manager keeps ownership, so the pointers are valid only while it lives. Positions match the
// numbers GetDefaultSchemeIndex returns.
QVector<TColorInterpolator *> TColorManager::GetColorSchemes() const
{
    QVector<TColorInterpolator *> schemes;
    for (const std::unique_ptr<TColorInterpolator> &scheme : m_Schemes)
        schemes.append(scheme.get());
    return schemes;
}

int TColorManager::GetDefaultSchemeIndex(int displayType) const
{
    const auto found = m_DefaultSchemes.find(displayType);
    return found == m_DefaultSchemes.end() ? 0 : found->second;
}

void TColorManager::SetEditingView(int viewID)
{
    // Stored before the signal, so a receiver that asks GetEditingView already sees the new view.
    m_EditingView = viewID;
    emit StartedEditing(viewID);
}

// Clears the editing view only if it is still the given one. When view 1 takes over from view 0, a
// late StopEditing(0) finds 1 and leaves it.
void TColorManager::StopEditing(int viewID)
{
    // A copy is needed because a failed exchange writes the current value into its first argument.
    int editing = viewID;
    m_EditingView.compare_exchange_strong(editing, -1);
}
