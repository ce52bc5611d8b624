/*
 * Colour scales live here in one list of records, each found by configuration id, channel and
 * display type and created from a default when first asked for. A scale is filled from a table of
 * colour schemes built once in the constructor. Changes go into the list under a mutex and from
 * there into the job's parameters, where each storable record has a numbered slot; loading a
 * stored job reads the slots back and replaces the list. Assigning prescriptions refits the rate
 * scales that are not customised. The static functions work on a list handed to them and take no
 * lock, so the caller must already hold the mutex when it passes the manager's own list.
 */
#include "TColorManager.h"

#include "TConfigManager.h"
#include "TDbfFileProxy.h"
#include "TDiscreteColorInterpolator.h"
#include "TFeatureManager.h"
#include "TLinearColorInterpolator.h"
#include "TLiveRangeLimits.h"
#include "TParamGetter.h"
#include "TSystemSettingsProxy.h"
#include "TVRCThread.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

// Every default scale is drawn at this strength.
constexpr double DefaultColorAttribute = 60.0;

// Where a scale is kept: per slot a count, the outer colours, the scheme, the colour
// attribute and the customised flag, and per slot and range its bounds and colour.
constexpr int CountParam = 15627;
// The plain blocks lie Slots apart, so each begins where the one before ends: 15627 + 21 = 15648,
// then 15669 and so on. More slots would run into the next block.
constexpr int LowColorParam = 15648;
constexpr int HighColorParam = 15669;
constexpr int SchemeParam = 15690;
constexpr int ColorAttributeParam = 15711;
constexpr int CustomisedParam = 15732;
// The three per-range blocks lie 210 apart, which is 21 slots of 10 ranges, so this spacing
// depends on both Slots and StoredRanges.
constexpr int LowerBoundParam = 15753;
constexpr int UpperBoundParam = 15963;
constexpr int RangeColorParam = 16173;
// Ranges kept per slot; a longer scale keeps its count but only its first ranges.
constexpr int StoredRanges = 10;
// Rate channels use their own number as slot, 0 to 8. Slots 9 to 17 are neither written nor read
// here.
constexpr int RateChannels = 9;
constexpr int GPSQualitySlot = 18;
constexpr int UnusedSlot = 19;
constexpr int CropSensorSlot = 20;
constexpr int Slots = 21;
// Prescription rates closer together than this are one rate.
constexpr double SameRate = 0.00001;
// Prescription source kinds.
constexpr int ShapefileSource = 1;
constexpr int IsoXmlSource = 2;

// Returns the first record with the probe's key, or end(). The iterator points into the vector, so
// it must not be used after a push_back.
std::vector<SColorMapperEntry>::iterator FindEntry(std::vector<SColorMapperEntry> &entries,
                                                   const SColorMapperEntry &probe)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&probe](const SColorMapperEntry &entry) { return entry.HasSameKey(probe); });
}

std::unique_ptr<TColorInterpolator> Linear(unsigned index, QColor low, QColor high, bool endsInScale,
                                           std::initializer_list<std::pair<double, QColor>> colors)
{
    auto scheme = std::make_unique<TLinearColorInterpolator>(low, high, index, endsInScale);
    for (const auto &color : colors)
        scheme->AddColor(color.first, color.second);
    return scheme;
}

// The colours carry no positions, unlike those of Linear, so their order in the list is what
// places them.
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

// A rate scale takes the default branch and so starts with 10 ranges over 0 to 100 until a
// prescription or an edit replaces it.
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
    : TColorManager(true)
{
}

TColorManager::TColorManager(bool followsJobs)
{
    // ColorMapperUpdated carries this enum, and Qt can queue an argument to a receiver in another
    // thread only when its type is registered.
    qRegisterMetaType<ECoverageDisplayType>("ECoverageDisplayType");
    if (followsJobs && VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::JobLoaded, this, &TColorManager::OnJobLoaded);
        connect(VerdaControllerPtr, &TVerdaController::VRCFilesAssignedToJob, this,
                &TColorManager::OnVRCFilesAssignedToJob);
    }
    const QColor black(0, 0, 0);
    const QColor grey(220, 220, 220);
    // The number given to each scheme must equal its position in m_Schemes, because lookups go by
    // position. The number is also what a job stores for its scale, so inserting or reordering
    // schemes would recolour scales of existing jobs; new ones belong at the end.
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
    m_DefaultSchemes.emplace(AppliedRateDisplay, 0);
    m_DefaultSchemes.emplace(GPSQualityDisplay, 8);
    m_DefaultSchemes.emplace(UnusedDisplay, 9);
    m_DefaultSchemes.emplace(CropSensorDisplay, 10);
    m_CoverageInterpolator = Linear(0, QColor(200, 200, 0), QColor(0, 255, 0), false,
                                    {{0.0, QColor(0, 150, 0)}, {1.0, QColor(0, 255, 0)}});
}

TColorManager::~TColorManager() = default;

const TColorManager &TColorManager::SchemeSource()
{
    if (VerdaControllerPtr && VerdaControllerPtr->GetColorManager())
        return *VerdaControllerPtr->GetColorManager();
    static const TColorManager standIn(false);
    return standIn;
}

// Even a plain lookup may append a record, so it needs the same mutex as a change does. The result
// is a copy, which the caller can go on using after the lock is gone.
TColorMapper TColorManager::GetColorMapping(int configID, int channel, ECoverageDisplayType displayType)
{
    QMutexLocker locker(&m_Mutex);
    return FindOrAddColorMapper(m_Entries, configID, channel, displayType);
}

// Takes no lock, since the schemes and the default table are filled in the constructor and not
// changed afterwards. That also lets it be called while m_Mutex is held, as happens through
// DefaultColorMapper. The pointer is borrowed and lasts as long as this manager.
const TColorInterpolator *TColorManager::GetInterpolator(int displayType) const
{
    if (displayType == CoverageDisplay)
        return m_CoverageInterpolator.get();
    if (displayType < GPSQualityDisplay || displayType > CropSensorDisplay)
        return nullptr;
    const size_t index = size_t(GetDefaultSchemeIndex(displayType));
    return index < m_Schemes.size() ? m_Schemes[index].get() : nullptr;
}

// Built anew at each call. UpdateColorMapperInList compares against the result to decide whether a
// scale is customised, so the same display type has to give an equal scale every time.
TColorMapper TColorManager::DefaultColorMapper(ECoverageDisplayType displayType)
{
    TColorMapper mapper(10.0);
    const SDefaultScale scale = DefaultScale(displayType);
    if (const TColorInterpolator *scheme = SchemeSource().GetInterpolator(displayType))
        mapper.Fill(scale.count, scale.low, scale.high, *scheme);
    mapper.SetColorAttribute(DefaultColorAttribute);
    return mapper;
}

TColorMapper TColorManager::FindOrAddColorMapper(std::vector<SColorMapperEntry> &entries, int configID, int channel,
                                                 ECoverageDisplayType displayType)
{
    const SColorMapperEntry probe(configID, channel, displayType);
    const auto found = FindEntry(entries, probe);
    if (found != entries.end())
        return found->mapper;
    // The record is appended first and its scale set in place, so the next lookup of the key finds
    // it and the default is built once.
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
        // The flag follows from comparing values, not from the fact of an edit: putting the
        // default scale back clears it, and the next prescription may then fit the scale again.
        found->customised = mapper != DefaultColorMapper(displayType);
        found->mapper = mapper;
    }
    return result;
}

// The mutex covers the list change alone; the record leaves the block as a copy, so that storing
// it needs no further access to the list.
void TColorManager::SetColorMapper(int configID, int channel, ECoverageDisplayType displayType,
                                   const TColorMapper &mapper)
{
    SColorMapperEntry updated;
    {
        QMutexLocker locker(&m_Mutex);
        updated = UpdateColorMapperInList(m_Entries, configID, channel, displayType, mapper);
    }
    // Announced and stored without the lock: the central controller's receiver reaches a
    // scene coordinator that still lives in this thread directly, and it asks for its
    // scale; so may a listener to the stored parameters.
    emit ColorMapperUpdated(configID, channel, displayType);
    // The result is not looked at: when the record is refused, for a coverage scale or with no
    // active job, the new scale still holds in memory until the list is replaced.
    StoreColorMapper(updated);
}

TColorMapper TColorManager::FitColorMapperToRange(std::vector<SColorMapperEntry> &entries, int configID,
                                                  int channel, ECoverageDisplayType displayType,
                                                  const TLiveRangeLimits *limits)
{
    TColorMapper mapper = FindOrAddColorMapper(entries, configID, channel, displayType);
    // The scale's own ends are the starting point, so without limits, or with an invalid range, it
    // is refilled over the span it already had.
    double low = mapper.GetLowestValue();
    double high = mapper.GetHighestValue();
    if (limits) {
        const TRangeLimit range =
            limits->GetFocusedRangeLimits(TLiveRangeLimits::RATE_TO_AREA_PERCENTAGE_RANGE).first;
        if (range.IsValid()) {
            low = range.GetMinimum();
            high = range.GetMaximum();
        }
    }
    const TColorManager &source = SchemeSource();
    const QVector<TColorInterpolator *> schemes = source.GetColorSchemes();
    // The scheme number may come from stored parameters, which are read without a check, so it is
    // tested before it is used as a position. With the 11 schemes of the table, a stored 11 or
    // more falls back to the display type's default, such as 8 for GPS quality.
    const unsigned index = mapper.GetInterpolatorIndex() < unsigned(schemes.size())
        ? mapper.GetInterpolatorIndex()
        : unsigned(source.GetDefaultSchemeIndex(displayType));
    mapper.Fill(unsigned(mapper.GetNumMappings()), low, high, *schemes[int(index)]);
    // Going through the list update also sets the customised flag, by the same comparison with the
    // default as for an edit.
    UpdateColorMapperInList(entries, configID, channel, displayType, mapper);
    return mapper;
}

namespace {

// The scales' plain parameters, set together: each file they go to written once.
void SetTogether(const QVector<QPair<int, QVariant>> &values)
{
    // A refused record adds no values, so the call then ends here without touching the
    // configuration.
    if (values.isEmpty() || !ConfigManager)
        return;
    TConfigManager::TParamValues together;
    for (const QPair<int, QVariant> &value : values)
        together.append({EParamID(value.first), value.second});
    ConfigManager->SetParams(together, true);
}

} // namespace

bool TColorManager::StoreColorMapper(const SColorMapperEntry &entry)
{
    QVector<QPair<int, QVariant>> values;
    // The range bounds and colours are already set when this returns; the count, scheme and other
    // plain values follow in SetTogether.
    const bool stored = CollectColorMapper(entry, values);
    SetTogether(values);
    return stored;
}

bool TColorManager::CollectColorMapper(const SColorMapperEntry &entry, QVector<QPair<int, QVariant>> &values)
{
    // The configuration id has no part in the slot, so scales that differ in it alone share one
    // place, and ReadColorMappers gives records back with id 0.
    int slot = 0;
    switch (entry.displayType) {
    case AppliedRateDisplay:
        slot = entry.channel;
        break;
    case GPSQualityDisplay:
        slot = GPSQualitySlot;
        break;
    case UnusedDisplay:
        slot = UnusedSlot;
        break;
    case CropSensorDisplay:
        slot = CropSensorSlot;
        break;
    default:
        return false;
    }
    // A rate channel outside the nine would write into another slot's parameters.
    if (slot < 0 || slot >= Slots || (entry.displayType == AppliedRateDisplay && slot >= RateChannels))
        return false;
    if (entry.displayType == UnusedDisplay) {
        if (!VerdaControllerPtr || !VerdaControllerPtr->IsFieldLoaded())
            return false;
    } else if (TSystemSettingsProxy().GetActiveJob().isEmpty()) {
        return false;
    }
    if (!ConfigManager)
        return false;
    const TColorMapper &mapper = entry.mapper;
    const int count = mapper.GetNumMappings();
    // The slot is added to each block's base: for rate channel 3 the count goes to 15627 + 3 =
    // 15630 and the low colour to 15651.
    values.append({CountParam + slot, count});
    // Colours are kept as one unsigned number including alpha. Reading must use QColor::fromRgba,
    // as ReadColorMappers does, because the QColor constructor taking such a number ignores alpha.
    values.append({LowColorParam + slot, uint(mapper.GetLowColor().rgba())});
    values.append({HighColorParam + slot, uint(mapper.GetHighColor().rgba())});
    values.append({SchemeParam + slot, int(mapper.GetInterpolatorIndex())});
    values.append({ColorAttributeParam + slot, mapper.GetColorAttribute()});
    values.append({CustomisedParam + slot, entry.customised});
    const std::vector<TColorMapping> mappings = mapper.GetMappings();
    // A scale of 12 ranges stores the count 12 but ranges 0 to 9, and the reading loop stops at
    // the same limit.
    for (int j = 0; j < std::min(count, StoredRanges); ++j) {
        const TColorMapping &mapping = mappings[size_t(j)];
        ConfigManager->SetParamIndexed(EParamID(LowerBoundParam), slot, j, mapping.lowerBound, true);
        ConfigManager->SetParamIndexed(EParamID(UpperBoundParam), slot, j, mapping.upperBound, true);
        ConfigManager->SetParamIndexed(EParamID(RangeColorParam), slot, j, uint(mapping.color.rgba()), true);
    }
    return true;
}

// The getter decides whose scales are read: RefreshMappings passes one for the current parameters,
// CreateForStoredJob one for a given job's settings. No manager state is touched, so no lock is
// needed.
std::vector<SColorMapperEntry> TColorManager::ReadColorMappers(const TBaseParamGetter &getter)
{
    std::vector<SColorMapperEntry> entries;
    for (int slot = 0; slot < Slots; ++slot) {
        ECoverageDisplayType displayType = AppliedRateDisplay;
        int channel = 0;
        // This has to mirror the slot choice in CollectColorMapper; a slot assigned differently in
        // one of them would bring a scale back under another key.
        if (slot < RateChannels)
            channel = slot;
        else if (slot == GPSQualitySlot)
            displayType = GPSQualityDisplay;
        else if (slot == UnusedSlot)
            displayType = UnusedDisplay;
        else if (slot == CropSensorSlot)
            displayType = CropSensorDisplay;
        else
            continue;
        SColorMapperEntry entry(0, channel, displayType);
        entry.mapper = DefaultColorMapper(displayType);
        // A missing value converts to 0, and 0 leaves the default scale set just above in place.
        const int count = getter.GetParamIndexed(EParamID(CountParam), slot).toInt();
        if (count != 0) {
            TColorMapper &mapper = entry.mapper;
            mapper.SetLowColor(QColor::fromRgba(getter.GetParamIndexed(EParamID(LowColorParam), slot).toUInt()));
            mapper.SetHighColor(QColor::fromRgba(getter.GetParamIndexed(EParamID(HighColorParam), slot).toUInt()));
            const unsigned scheme = getter.GetParamIndexed(EParamID(SchemeParam), slot).toUInt();
            mapper.SetColorAttribute(getter.GetParamIndexed(EParamID(ColorAttributeParam), slot).toDouble());
            entry.customised = getter.GetParamIndexed(EParamID(CustomisedParam), slot).toBool();
            std::vector<TColorMapping> mappings;
            // Both limits are needed: the count may exceed what was stored, and a negative count
            // gives no ranges.
            for (int j = 0; j < count && j < StoredRanges; ++j) {
                mappings.push_back({getter.GetParamIndexed2(EParamID(LowerBoundParam), slot, j).toDouble(),
                                    getter.GetParamIndexed2(EParamID(UpperBoundParam), slot, j).toDouble(),
                                    QColor::fromRgba(
                                        getter.GetParamIndexed2(EParamID(RangeColorParam), slot, j).toUInt())});
            }
            mapper.SetAllMappings(mappings, scheme);
        }
        entries.push_back(entry);
    }
    return entries;
}

bool TColorManager::StoreAll()
{
    QMutexLocker locker(&m_Mutex);
    bool stored = true;
    QVector<QPair<int, QVariant>> values;
    // The call stands left of && so that it runs even after an earlier refusal; the other way
    // round, one refused record would keep the later ones from being collected. Coverage records
    // are refused every time, so a list holding one makes the result false.
    for (const SColorMapperEntry &entry : m_Entries)
        stored = CollectColorMapper(entry, values) && stored;
    SetTogether(values);
    return stored;
}

void TColorManager::OnJobLoaded(bool newJob)
{
    // The current list is dropped for a stored job, so nothing is written first; the scales of the
    // job come from its parameters.
    if (!newJob) {
        RefreshMappings();
        return;
    }
    {
        QMutexLocker locker(&m_Mutex);
        for (SColorMapperEntry &entry : m_Entries)
            entry.customised = false;
    }
    // Called after the block has released the mutex, because StoreAll locks it itself and a QMutex
    // is not recursive.
    StoreAll();
}

void TColorManager::RefreshMappings()
{
    // Parameters are read before locking, so rendering threads wait just for the swap. The old
    // list ends up in this local and is destroyed after the lock is released.
    std::vector<SColorMapperEntry> stored = ReadColorMappers(TParamGetter());
    {
        QMutexLocker locker(&m_Mutex);
        m_Entries.swap(stored);
    }
    // Sent with the mutex free, since a receiver called directly may ask for its scale at once.
    // Coverage scales are not among those read, so they have left the list and start again from
    // the default when next asked for.
    emit AllColorMappersUpdated();
}

void TColorManager::OnVRCFilesAssignedToJob()
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    TVRCThread *prescriptions = features ? features->GetVRCThread() : nullptr;
    if (!prescriptions)
        return;
    // Each continue below, including those inside the switch, moves on to the next channel and
    // leaves this one's scale as it was: when it is customised, its table is not loaded or its
    // source is of neither kind.
    for (int channel = 0; channel < RateChannels; ++channel) {
        {
            QMutexLocker locker(&m_Mutex);
            // Only the check is done under the lock. The block must end before SetColorMapper,
            // which takes the same mutex.
            const auto found = FindEntry(m_Entries, SColorMapperEntry(0, channel, AppliedRateDisplay));
            if (found != m_Entries.end() && found->customised)
                continue;
        }
        double low = 0.0;
        double high = 0.0;
        switch (prescriptions->GetChannelSourceType(channel)) {
        case ShapefileSource: {
            const TDbfFileProxy *table = prescriptions->GetChannelDbfProxy(channel);
            if (!table || !table->IsLoaded())
                continue;
            const int column = prescriptions->GetChannelRateColumn(channel);
            low = table->GetFieldMinimumNonZero(column);
            high = table->GetFieldMaximum(column);
            break;
        }
        case IsoXmlSource: {
            const QPair<double, double> range = prescriptions->GetChannelIsoXmlRateRange(channel);
            low = range.first;
            high = range.second;
            break;
        }
        default:
            continue;
        }
        unsigned count = 10;
        // A single rate would leave a scale without width, so it becomes one range starting at 0:
        // a prescription of 150 throughout gives 0 to 150. If that one rate is itself 0, the range
        // is 0 to 100. Rates from 50 to 200 skip this and get ten ranges over that span.
        if (std::abs(high - low) < SameRate) {
            count = 1;
            low = 0.0;
            if (!(high > SameRate))
                high = 100.0;
        }
        // Starts from a fresh default instead of the kept scale, so nothing of an earlier fitting
        // carries over.
        TColorMapper mapper = DefaultColorMapper(AppliedRateDisplay);
        if (const TColorInterpolator *scheme = GetInterpolator(AppliedRateDisplay))
            mapper.Fill(count, low, high, *scheme);
        // Announces and stores channel by channel, under configuration id 0, the id that stored
        // scales are read back with.
        SetColorMapper(0, channel, AppliedRateDisplay, mapper);
    }
}

// Keeps the table's order, so a position in the result is the scheme number; FitColorMapperToRange
// depends on that.
QVector<TColorInterpolator *> TColorManager::GetColorSchemes() const
{
    QVector<TColorInterpolator *> schemes;
    for (const std::unique_ptr<TColorInterpolator> &scheme : m_Schemes)
        schemes.append(scheme.get());
    return schemes;
}

// 0 is both the applied rate's real scheme and the answer for a type without an entry, such as
// coverage, so a caller cannot tell the two apart.
int TColorManager::GetDefaultSchemeIndex(int displayType) const
{
    const auto found = m_DefaultSchemes.find(displayType);
    return found == m_DefaultSchemes.end() ? 0 : found->second;
}

void TColorManager::SetEditingView(int viewID)
{
    // Set before the signal, so a receiver that asks for the editing view already gets the new
    // one.
    m_EditingView = viewID;
    emit StartedEditing(viewID);
}

void TColorManager::StopEditing(int viewID)
{
    int editing = viewID;
    // Clears the editor only if it is still the calling view. When view 0 edits and view 1 starts,
    // the value is 1; view 0 then stops, finds 1 instead of 0 and leaves view 1 editing. A plain
    // store of -1 would end the wrong view's editing.
    m_EditingView.compare_exchange_strong(editing, -1);
}

std::shared_ptr<TColorManager> TColorManager::CreateForStoredJob(const TBaseParamGetter &jobSettings)
{
    // The constructor is private, so std::make_shared could not reach it. No lock is needed for
    // the list, as nobody else has the manager yet.
    std::shared_ptr<TColorManager> manager(new TColorManager(false));
    manager->m_Entries = ReadColorMappers(jobSettings);
    return manager;
}

// Looking up, fitting and putting back happen under one lock, so no other change can fall in
// between. Unlike SetColorMapper, it neither announces the new scale nor stores it for the job.
TColorMapper TColorManager::GetFittedColorMapping(int configID, int channel, ECoverageDisplayType displayType,
                                                  const TLiveRangeLimits *limits)
{
    QMutexLocker locker(&m_Mutex);
    return FitColorMapperToRange(m_Entries, configID, channel, displayType, limits);
}
