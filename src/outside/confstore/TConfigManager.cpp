#include "TConfigManager.h"

#include "TCheckedSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

TConfigManager *ConfigManager = nullptr;

namespace {

// Factory defaults, answered until a profile or a caller stores a value.
QVariant DefaultValue(int id)
{
    static const QHash<int, QVariant> defaults = {
        {12, 6.0},       // implement width of boom 0, metres
        {48, 1},         // sections of boom 0
        {6572, 1},       // booms (area counters) in use
        {12610, 1000},   // NMEA re-output period, milliseconds
        {12619, 1},      // altitude decimals of re-output sentences
        {12620, 1},      // time decimals of re-output sentences
        {12621, 4},      // latitude and longitude minute decimals of re-output sentences
        {12664, false},  // reverse direction from the receiver
        {12680, 0.1},    // nudge step, metres: a nudge moves the guideline by it
        {12840, true},   // the operator may drag the map to pan it
        // Zoom of each map view mode (pixels per metre), for both views: a map shows
        // the ground around the vehicle in every mode before the operator first zooms.
        {12844, 3.0},
        {12845, 3.0},
        {12846, 3.0},
        {12847, 3.0},
        {12848, 3.0},
        {12849, 3.0},
        {14113, 0.0},    // headland width, metres
        {14328, 0.0},    // smallest GPS quality value of the job
        {14329, 0.0},    // largest GPS quality value of the job
        {14421, 10},     // camera thumbnail frames per second
        {14422, 0},      // colour encoding of a new camera: PAL
        // A new camera settings file holds no camera number, so the pair takes a free one.
        {14425, 16777215},
    };
    return defaults.value(id);
}

struct SParamRange
{
    int first;
    int last;
};

template <std::size_t Count>
bool InRanges(int id, const SParamRange (&ranges)[Count])
{
    for (const SParamRange &range : ranges) {
        if (id >= range.first && id <= range.last)
            return true;
    }
    return false;
}

// The implement's own configuration is numbered below the console's, the vehicle's and
// the job's parameters: its hitch and geometry, booms and sections, channels, tanks and
// drives, ECUs and the settings of its sprayer, seeder, spreader or harvester. Each
// implement profile keeps its own; a second implement does not share the first one's.
constexpr int LastImplementParam = 12399;

// Numbers in the implement's range that are the console's running state, whichever
// implement it pulls: the speed manager's last low-speed state and the yield monitor's
// running totals of each tab (samples, yields, moisture, harvested amounts, last total
// reading), which the job's totals page keeps across implements.
constexpr SParamRange ConsoleStateParams[] = {{6520, 6520}, {7041, 7094}};

// The profile kind a parameter is declared for, 0 for the console-wide ones: the
// settings of one camera input (kind 6) and the implement's configuration (kind 3).
int DeclaredProfileKind(int id)
{
    if (id >= 14425 && id <= 14442)
        return 6;
    if (id >= 0 && id <= LastImplementParam && !InRanges(id, ConsoleStateParams))
        return TConfigManager::ImplementProfile;
    return 0;
}

// Defaults shared by every element of a two-index parameter.
QVariant DefaultElement(int id)
{
    static const QHash<int, QVariant> defaults = {
        {1633, 6.0},  // section width, metres
    };
    return defaults.value(id);
}

} // namespace

TConfigManager::TConfigManager()
{
    qRegisterMetaType<EParamID>("EParamID");
    qRegisterMetaType<TTankProfileKeyList>("TTankProfileKeyList");
}

TConfigManager::TConfigManager(const QString &version)
    : TConfigManager()
{
    m_version = version;
}

TConfigManager::~TConfigManager() = default;

namespace {
const QString parameterGroup = QStringLiteral("Parameters");
}

void TConfigManager::SetStoreFile(const QString &fileName)
{
    QMutexLocker locker(&m_storeMutex);
    m_storeFile = fileName;
}

namespace {

// Secret parameters (passwords) are kept apart from the parameter file, which is copied
// to backups, in a file only the console's user may read. No key is built into the
// program: the file's permissions are what protects them.
bool IsSecretParam(EParamID id)
{
    // The password of the online data-exchange service; the keys of the five remembered
    // wireless networks and of the hot spot; the salts of the hot spot's default keys.
    return id == 14380 || (id >= 14400 && id <= 14404) || id == 14413 || id == 14443 || id == 14444;
}

QString SecretFile(const QString &storeFile)
{
    if (storeFile.isEmpty())
        return QString();
    const QFileInfo store(storeFile);
    return store.path() + QStringLiteral("/.") + store.completeBaseName() + QStringLiteral("-secrets.ini");
}

void StoreSecret(const QString &storeFile, EParamID id, const QVariant &value)
{
    const QString file = SecretFile(storeFile);
    if (file.isEmpty())
        return;
    // Created for the owner alone before anything is written into it; Qt's writer keeps
    // the permissions of the file it replaces.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    {
        QFile secrets(file);
        if (!secrets.exists() && secrets.open(QIODevice::WriteOnly))
            secrets.close();
        secrets.setPermissions(ownerOnly);
    }
    {
        TCheckedSettings store(file);
        store.setValue(parameterGroup + QLatin1Char('/') + QString::number(id), value);
        store.sync();
    }
    QFile::setPermissions(file, ownerOnly);
}

} // namespace

void TConfigManager::Restore()
{
    QMutexLocker storeLocker(&m_storeMutex);
    if (m_storeFile.isEmpty())
        return;
    TCheckedSettings store(m_storeFile);
    store.beginGroup(parameterGroup);
    QWriteLocker locker(&m_lock);
    QList<int> secretsInClear;
    for (const QString &key : store.childKeys()) {
        bool isNumber = false;
        const int id = key.toInt(&isNumber);
        if (!isNumber)
            continue;
        m_values.insert(id, store.value(key));
        if (IsSecretParam(EParamID(id)))
            secretsInClear << id;
    }
    {
        TCheckedSettings secrets(SecretFile(m_storeFile));
        secrets.beginGroup(parameterGroup);
        for (const QString &key : secrets.childKeys()) {
            bool isNumber = false;
            const int id = key.toInt(&isNumber);
            if (isNumber && IsSecretParam(EParamID(id)))
                m_values.insert(id, secrets.value(key));
        }
    }
    // A secret that an earlier version kept in the parameter file moves out of it, so
    // that copies of that file no longer carry it.
    for (const int id : secretsInClear) {
        StoreSecret(m_storeFile, EParamID(id), m_values.value(id));
        store.remove(QString::number(id));
    }
    store.endGroup();
    store.beginGroup(QStringLiteral("TankProfiles"));
    for (const QString &key : store.childKeys())
        m_tankProfileValues.insert(key, store.value(key));
    store.endGroup();
    RestoreProducts(store);
}

QString TConfigManager::ValueFile(EParamID id, bool &openJob)
{
    auto kind = m_profileParams.constFind(id);
    // A parameter of a profile kind belongs to the kind's bound profile even before
    // its file holds it: a new profile file starts empty.
    const int declared = DeclaredProfileKind(id);
    if (kind == m_profileParams.constEnd() && declared != 0 && m_profiles.count(declared) != 0) {
        m_profileParams.insert(id, declared);
        m_paramKinds.insert(id, declared);
        kind = m_profileParams.constFind(id);
    }
    openJob = kind != m_profileParams.constEnd() && *kind == JobProfile;
    return kind != m_profileParams.constEnd() ? m_profiles.at(*kind) : QString();
}

void TConfigManager::StoreValue(EParamID id, const QVariant &value)
{
    StoreValues({{id, value}});
}

void TConfigManager::StoreValues(const TParamValues &values)
{
    // The values by the file they go to (empty for the console's own), the files in the
    // order first met.
    struct SFileValues
    {
        QString file;
        bool openJob = false;
        TParamValues values;
    };
    std::vector<SFileValues> files;
    {
        QWriteLocker locker(&m_lock);
        for (const auto &value : values) {
            bool openJob = false;
            const QString file = ValueFile(value.first, openJob);
            auto group = std::find_if(files.begin(), files.end(), [&file](const SFileValues &f) { return f.file == file; });
            if (group == files.end())
                group = files.insert(files.end(), SFileValues {file, openJob, {}});
            group->values.append(value);
        }
    }
    const auto write = [](const QString &file, bool openJob, const TParamValues &written) {
        if (file.isEmpty() || written.isEmpty())
            return;
        TCheckedSettings store(file);
        // The open job's file takes its values in bursts, a new job's hundreds one by one and
        // its totals every few seconds: a sync at each write would stall the writer. The job
        // syncs its file once a burst is written (its information before the first record).
        if (openJob)
            store.LeaveSyncToTheOwner();
        for (const auto &value : written)
            store.setValue(parameterGroup + QLatin1Char('/') + QString::number(value.first), value.second);
    };
    QMutexLocker locker(&m_storeMutex);
    for (const SFileValues &group : files) {
        if (!group.file.isEmpty()) {
            write(group.file, group.openJob, group.values);
            continue;
        }
        TParamValues own;
        for (const auto &value : group.values) {
            if (IsSecretParam(value.first))
                StoreSecret(m_storeFile, value.first, value.second);
            else
                own.append(value);
        }
        write(m_storeFile, false, own);
    }
}

namespace {

const QString indexedGroup = QStringLiteral("Indexed");

QString ElementKey(int id, int i, int j)
{
    return QStringLiteral("%1_%2_%3").arg(id).arg(i).arg(j);
}

} // namespace

// Only a profile keeps indexed elements.
void TConfigManager::StoreElement(EParamID id, int i, int j, const QVariant &value)
{
    QString file;
    bool openJob = false;
    {
        QWriteLocker locker(&m_lock);
        auto kind = m_profileElements.constFind(id);
        const int declared = DeclaredProfileKind(id);
        if (kind == m_profileElements.constEnd() && declared != 0 && m_profiles.count(declared) != 0)
            kind = m_profileElements.insert(id, declared);
        if (kind == m_profileElements.constEnd())
            return;
        file = m_profiles.at(*kind);
        openJob = *kind == JobProfile;
    }
    QMutexLocker locker(&m_storeMutex);
    TCheckedSettings profile(file);
    if (openJob)
        profile.LeaveSyncToTheOwner();
    profile.setValue(indexedGroup + QLatin1Char('/') + ElementKey(id, i, j), value);
}

namespace {

// Older software kept a profile's parameters by number in the file's top level.
bool HoldsFlatParameters(const QSettings &profile)
{
    for (const QString &key : profile.childKeys()) {
        bool isNumber = false;
        key.toInt(&isNumber);
        if (isNumber)
            return true;
    }
    return false;
}

} // namespace

namespace {

// The elements of one two-index parameter, in index order.
template <typename TElements>
std::vector<std::pair<typename TElements::key_type, QVariant>> ElementsOf(const TElements &elements, int id)
{
    using TKey = typename TElements::key_type;
    std::vector<std::pair<TKey, QVariant>> found;
    for (auto element = elements.lower_bound(TKey(id, INT_MIN, INT_MIN));
         element != elements.end() && std::get<0>(element->first) == id; ++element)
        found.emplace_back(element->first, element->second);
    return found;
}

} // namespace

std::set<int> TConfigManager::UnbindProfile(int kind)
{
    std::set<int> ids;
    for (auto held = m_profileParams.begin(); held != m_profileParams.end();) {
        if (held.value() != kind) {
            ++held;
            continue;
        }
        ids.insert(held.key());
        m_values.remove(held.key());
        held = m_profileParams.erase(held);
    }
    for (auto held = m_profileElements.begin(); held != m_profileElements.end();) {
        if (held.value() != kind) {
            ++held;
            continue;
        }
        ids.insert(held.key());
        for (auto element = m_elements.begin(); element != m_elements.end();) {
            if (std::get<0>(element->first) == held.key())
                element = m_elements.erase(element);
            else
                ++element;
        }
        held = m_profileElements.erase(held);
    }
    m_profiles.erase(kind);
    return ids;
}

void TConfigManager::SetProfilePath(int kind, const QString &path)
{
    std::set<int> changed;
    QHash<int, QVariant> adopted;
    std::map<TElementKey, QVariant> adoptedElements;
    {
        TCheckedSettings profile(path);
        QWriteLocker locker(&m_lock);
        // Listeners hear of what the binding changes: the same profile bound again, or one
        // that holds the same values, announces nothing.
        const QHash<int, QVariant> before = m_values;
        const std::map<TElementKey, QVariant> beforeElements = m_elements;
        changed = UnbindProfile(kind);
        if (kind == ImplementProfile)
            m_legacyImplementProfile = HoldsFlatParameters(profile);
        if (!path.isEmpty()) {
            m_profiles[kind] = path;
            profile.beginGroup(parameterGroup);
            for (const QString &key : profile.childKeys()) {
                bool isNumber = false;
                const int id = key.toInt(&isNumber);
                if (!isNumber)
                    continue;
                m_values.insert(id, profile.value(key));
                m_profileParams.insert(id, kind);
                m_paramKinds.insert(id, kind);
                changed.insert(id);
            }
            profile.endGroup();
            profile.beginGroup(indexedGroup);
            for (const QString &key : profile.childKeys()) {
                const QStringList parts = key.split(QLatin1Char('_'));
                bool valid = parts.size() == 3;
                int numbers[3] = {};
                for (int part = 0; valid && part < 3; ++part)
                    numbers[part] = parts[part].toInt(&valid);
                if (!valid)
                    continue;
                m_elements[TElementKey(numbers[0], numbers[1], numbers[2])] = profile.value(key);
                m_profileElements.insert(numbers[0], kind);
                changed.insert(numbers[0]);
            }
            profile.endGroup();
            // The implement's settings that older software kept in the console's own file
            // (it stored a value in a profile only where the profile held it already).
            if (kind == ImplementProfile)
                AdoptDeclaredParams(kind, adopted, adoptedElements);
        }
        for (auto id = changed.begin(); id != changed.end();) {
            const auto was = before.constFind(*id);
            const auto is = m_values.constFind(*id);
            const bool same = (was == before.constEnd()) == (is == m_values.constEnd())
                && (was == before.constEnd() || *was == *is)
                && ElementsOf(beforeElements, *id) == ElementsOf(m_elements, *id);
            id = same ? changed.erase(id) : std::next(id);
        }
    }
    if (kind == ImplementProfile && !path.isEmpty())
        KeepAdoptedParams(kind, path, adopted, adoptedElements);
    for (int id : changed)
        Notify(EParamID(id));
}

void TConfigManager::AdoptDeclaredParams(int kind, QHash<int, QVariant> &adopted,
                                         std::map<TElementKey, QVariant> &adoptedElements)
{
    for (auto value = m_values.constBegin(); value != m_values.constEnd(); ++value) {
        if (DeclaredProfileKind(value.key()) == kind && !m_profileParams.contains(value.key()))
            adopted.insert(value.key(), value.value());
    }
    for (auto id = adopted.constBegin(); id != adopted.constEnd(); ++id) {
        m_profileParams.insert(id.key(), kind);
        m_paramKinds.insert(id.key(), kind);
    }
    std::set<int> elementIds;
    for (const auto &element : m_elements) {
        const int id = std::get<0>(element.first);
        if (DeclaredProfileKind(id) == kind && !m_profileElements.contains(id)) {
            adoptedElements.insert(element);
            elementIds.insert(id);
        }
    }
    for (const int id : elementIds)
        m_profileElements.insert(id, kind);
}

void TConfigManager::KeepAdoptedParams(int kind, const QString &path, const QHash<int, QVariant> &adopted,
                                       const std::map<TElementKey, QVariant> &adoptedElements)
{
    QMutexLocker locker(&m_storeMutex);
    if (!adopted.isEmpty() || !adoptedElements.empty()) {
        TCheckedSettings profile(path);
        for (auto value = adopted.constBegin(); value != adopted.constEnd(); ++value)
            profile.setValue(parameterGroup + QLatin1Char('/') + QString::number(value.key()), value.value());
        for (const auto &element : adoptedElements) {
            const TElementKey &key = element.first;
            profile.setValue(indexedGroup + QLatin1Char('/') + ElementKey(std::get<0>(key), std::get<1>(key), std::get<2>(key)),
                             element.second);
        }
        profile.sync();
    }
    if (m_storeFile.isEmpty())
        return;
    // Once a profile of the kind holds them, the console's own file keeps none: another
    // profile of the kind starts from the defaults, not from what this one took.
    TCheckedSettings store(m_storeFile);
    store.beginGroup(parameterGroup);
    for (const QString &key : store.childKeys()) {
        bool isNumber = false;
        const int id = key.toInt(&isNumber);
        if (isNumber && DeclaredProfileKind(id) == kind)
            store.remove(key);
    }
    store.endGroup();
}

QString TConfigManager::GetProfilePath(int kind) const
{
    QReadLocker locker(&m_lock);
    const auto found = m_profiles.find(kind);
    return found != m_profiles.end() ? found->second : QString();
}

void TConfigManager::RefreshProfile(int kind)
{
    const QString path = GetProfilePath(kind);
    if (!path.isEmpty())
        SetProfilePath(kind, path);
}

bool TConfigManager::IsLegacyProfileLoaded() const
{
    QReadLocker locker(&m_lock);
    return m_legacyImplementProfile;
}

bool TConfigManager::HasParam(EParamID id) const
{
    QReadLocker locker(&m_lock);
    return m_values.contains(id);
}

void TConfigManager::SetParam(EParamID id, const QVariant &value, bool notify)
{
    bool changed = false;
    {
        QWriteLocker locker(&m_lock);
        const auto stored = m_values.constFind(id);
        const QVariant previous = stored != m_values.constEnd() ? *stored : DefaultValue(id);
        changed = previous != value || previous.isValid() != value.isValid();
        m_values.insert(id, value);
    }
    if (changed)
        StoreValue(id, value);
    if (notify && changed)
        Notify(id);
}

void TConfigManager::SetParams(const TParamValues &values, bool notify)
{
    TParamValues changed;
    {
        QWriteLocker locker(&m_lock);
        for (const auto &value : values) {
            const auto stored = m_values.constFind(value.first);
            const QVariant previous = stored != m_values.constEnd() ? *stored : DefaultValue(value.first);
            if (previous == value.second && previous.isValid() == value.second.isValid())
                continue;
            m_values.insert(value.first, value.second);
            changed.append(value);
        }
    }
    StoreValues(changed);
    for (const auto &value : changed) {
        if (notify)
            Notify(value.first);
    }
}

QVariant TConfigManager::GetParam(EParamID id) const
{
    QReadLocker locker(&m_lock);
    const auto stored = m_values.constFind(id);
    return stored != m_values.constEnd() ? *stored : DefaultValue(id);
}

QVariant TConfigManager::GetDefaultParam(EParamID id) const
{
    return DefaultValue(id);
}

TConfigManager::TFileReader::TFileReader(const QString &path)
{
    if (!path.isEmpty())
        m_file = std::make_unique<const TCheckedSettings>(path);
}

TConfigManager::TFileReader::~TFileReader() = default;

QVariant TConfigManager::TFileReader::Param(EParamID id) const
{
    if (m_file) {
        const QVariant stored = m_file->value(parameterGroup + QLatin1Char('/') + QString::number(id));
        if (stored.isValid())
            return stored;
    }
    return DefaultValue(id);
}

QVariant TConfigManager::TFileReader::ParamIndexed(EParamID id, int i, int j) const
{
    if (m_file) {
        const QVariant stored = m_file->value(indexedGroup + QLatin1Char('/') + ElementKey(id, i, j));
        if (stored.isValid())
            return stored;
    }
    return DefaultElement(id);
}

QVariant TConfigManager::GetParamFromFile(EParamID id, const QString &path) const
{
    return TFileReader(path).Param(id);
}

QVariant TConfigManager::GetParamIndexedFromFile(EParamID id, int i, int j, const QString &path) const
{
    return TFileReader(path).ParamIndexed(id, i, j);
}

bool TConfigManager::HasParamIndexed(EParamID id, int i, int j) const
{
    QReadLocker locker(&m_lock);
    return m_elements.find(TElementKey(id, i, j)) != m_elements.end();
}

QVariant TConfigManager::GetParamIndexed2(EParamID id, int i, int j) const
{
    QReadLocker locker(&m_lock);
    const auto stored = m_elements.find(TElementKey(id, i, j));
    return stored != m_elements.end() ? stored->second : DefaultElement(id);
}

void TConfigManager::SetParamIndexed(EParamID id, int i, int j, const QVariant &value, bool notify)
{
    bool changed = false;
    {
        QWriteLocker locker(&m_lock);
        QVariant &element = m_elements[TElementKey(id, i, j)];
        const QVariant previous = element.isValid() ? element : DefaultElement(id);
        changed = previous != value || previous.isValid() != value.isValid();
        element = value;
    }
    if (changed)
        StoreElement(id, i, j, value);
    if (notify && changed)
        Notify(id);
}

bool TConfigManager::ConnectNotifier(TNotifiers &notifiers, int key, const QObject *receiver, const char *slot)
{
    QMutexLocker locker(&m_notifierMutex);
    std::unique_ptr<TParamNotifier> &notifier = notifiers[key];
    if (!notifier)
        notifier = std::make_unique<TParamNotifier>();
    return QObject::connect(notifier.get(), SIGNAL(ParamChanged(EParamID)), receiver, slot);
}

bool TConfigManager::DisconnectNotifier(TNotifiers &notifiers, int key, const QObject *receiver, const char *slot)
{
    QMutexLocker locker(&m_notifierMutex);
    const auto notifier = notifiers.find(key);
    if (notifier == notifiers.end())
        return false;
    return QObject::disconnect(notifier->second.get(), SIGNAL(ParamChanged(EParamID)), receiver, slot);
}

bool TConfigManager::ConnectParamChanged(EParamID id, const QObject *receiver, const char *slot)
{
    return ConnectNotifier(m_notifiers, id, receiver, slot);
}

bool TConfigManager::DisconnectParamChanged(EParamID id, const QObject *receiver, const char *slot)
{
    return DisconnectNotifier(m_notifiers, id, receiver, slot);
}

bool TConfigManager::IsUserLogEnabled(int category, int kind, int flag, int level) const
{
    QReadLocker locker(&m_lock);
    return (category & m_userLogCategories) != 0
        && m_userLogEntriesOff.count(TEntryKey(kind, flag, level)) == 0;
}

void TConfigManager::SetUserLogCategories(int mask)
{
    QWriteLocker locker(&m_lock);
    m_userLogCategories = mask;
}

void TConfigManager::SetUserLogEntryEnabled(int kind, int flag, int level, bool enabled)
{
    QWriteLocker locker(&m_lock);
    if (enabled)
        m_userLogEntriesOff.erase(TEntryKey(kind, flag, level));
    else
        m_userLogEntriesOff.insert(TEntryKey(kind, flag, level));
}

void TConfigManager::Notify(EParamID id)
{
    std::vector<TParamNotifier *> notifiers;
    {
        QMutexLocker locker(&m_notifierMutex);
        const auto found = m_notifiers.find(id);
        if (found != m_notifiers.end())
            notifiers.push_back(found->second.get());
        for (const auto &group : m_groupNotifiers) {
            if (IsInParamGroup(group.first, id))
                notifiers.push_back(group.second.get());
        }
    }
    // Emitted without a lock held, so a listener may read or write parameters.
    for (TParamNotifier *notifier : notifiers)
        emit notifier->ParamChanged(id);
}

namespace {

// Boom count, section counts, section widths, on and off delays, channel switches,
// channel booms, channel on and off delays, and the rate channels' further switches.
constexpr SParamRange SectionControlParams[] = {{6572, 6572}, {48, 53},     {1633, 2832}, {4033, 6432},
                                                {6834, 6851}, {6942, 6959}, {9565, 9573}};

} // namespace

bool TConfigManager::IsInParamGroup(int group, EParamID id)
{
    return group == SectionControlGroup && InRanges(id, SectionControlParams);
}

bool TConfigManager::ConnectParamGroupChanged(int group, const QObject *receiver, const char *slot)
{
    return ConnectNotifier(m_groupNotifiers, group, receiver, slot);
}

bool TConfigManager::DisconnectParamGroupChanged(int group, const QObject *receiver, const char *slot)
{
    return DisconnectNotifier(m_groupNotifiers, group, receiver, slot);
}

QVariant TConfigManager::GetProductChannelValue(const QString &productKey, int channel, int index) const
{
    static constexpr int TanksAttribute = 8;
    TTankProfileKey tank;
    {
        QReadLocker locker(&m_lock);
        const auto product = m_products.constFind(productKey);
        if (product == m_products.cend() || index < 0 || index > 3)
            return QVariant();
        const TTankProfileKeyList tanks = product->value(TanksAttribute).value<TTankProfileKeyList>();
        const auto used = std::find_if(tanks.cbegin(), tanks.cend(),
                                       [channel](const TTankProfileKey &key) { return key.channel == channel; });
        if (used == tanks.cend())
            return QVariant();
        tank = *used;
    }
    return GetProductCalFactor(productKey, tank, index);
}

QVariant TConfigManager::GetChannelValue(int channel, int field) const
{
    QReadLocker locker(&m_lock);
    const auto stored = m_channelValues.find({channel, field});
    return stored != m_channelValues.end() ? stored->second : QVariant();
}

void TConfigManager::SetChannelValue(int channel, int field, const QVariant &value)
{
    {
        QWriteLocker locker(&m_lock);
        m_channelValues[{channel, field}] = value;
    }
    StoreProducts();
}

QStringList TConfigManager::GetProductList() const
{
    QReadLocker locker(&m_lock);
    return m_productKeys;
}

QVariant TConfigManager::GetProductParam(const QString &productKey, int attribute) const
{
    QReadLocker locker(&m_lock);
    return m_products.value(productKey).value(attribute);
}

void TConfigManager::SetChannelCalibrationFactor(int channel, int index, double factor)
{
    static constexpr int FactorParams[] = {7136, 7145, 7154};
    if (channel < 0 || channel > 8 || index < 0 || index > 2)
        return;
    SetParam(EParamID(FactorParams[index] + channel), factor, true);
}

QVariant TConfigManager::GetProductValueByName(const QString &name, int field) const
{
    static constexpr int NameAttribute = 1;
    if (name.isEmpty())
        return QString();
    QReadLocker locker(&m_lock);
    for (const QString &key : m_productKeys) {
        const QHash<int, QVariant> &product = m_products.value(key);
        if (product.value(NameAttribute).toString() == name)
            return field == 0 ? QVariant(name) : product.value(field);
    }
    return QString();
}

namespace {

constexpr int ProductNameAttribute = 1;

} // namespace

QString TConfigManager::MapProductName(const QString &name, bool toStored) const
{
    QReadLocker locker(&m_lock);
    for (const QString &key : m_productKeys) {
        const QString productName = m_products.value(key).value(ProductNameAttribute).toString();
        if (toStored && productName == name)
            return key;
        if (!toStored && key == name)
            return productName;
    }
    return name;
}

void TConfigManager::RenameProduct(const QString &oldName, const QString &newName)
{
    if (newName.isEmpty())
        return;
    {
        QWriteLocker locker(&m_lock);
        bool renamed = false;
        for (const QString &key : qAsConst(m_productKeys)) {
            QHash<int, QVariant> &product = m_products[key];
            if (product.value(ProductNameAttribute).toString() == oldName) {
                product.insert(ProductNameAttribute, newName);
                renamed = true;
                break;
            }
        }
        if (!renamed) {
            if (m_products.contains(newName))
                return;
            m_productKeys.append(newName);
            m_products[newName].insert(ProductNameAttribute, newName);
        }
    }
    StoreProducts();
}

void TConfigManager::RemoveProduct(const QString &name)
{
    {
        QWriteLocker locker(&m_lock);
        int index = 0;
        while (index < m_productKeys.size()
               && m_products.value(m_productKeys.at(index)).value(ProductNameAttribute).toString() != name)
            ++index;
        if (index == m_productKeys.size())
            return;
        m_products.remove(m_productKeys.at(index));
        m_productKeys.removeAt(index);
    }
    StoreProducts();
}

bool TConfigManager::GetReservedProductName(QString &name) const
{
    QReadLocker locker(&m_lock);
    name = m_reservedProduct;
    return !name.isEmpty();
}

void TConfigManager::SetReservedProductName(const QString &name)
{
    QWriteLocker locker(&m_lock);
    m_reservedProduct = name;
}

void TConfigManager::SetProductParam(const QString &productKey, int attribute, const QVariant &value)
{
    {
        QWriteLocker locker(&m_lock);
        if (!m_products.contains(productKey))
            m_productKeys.append(productKey);
        m_products[productKey].insert(attribute, value);
    }
    StoreProducts();
}


bool TConfigManager::IsOpenJobFile(const QString &path) const
{
    QReadLocker locker(&m_lock);
    const auto job = m_profiles.find(JobProfile);
    return job != m_profiles.end() && job->second == path;
}

bool TConfigManager::SetParamInFile(EParamID id, const QVariant &value, const QString &path)
{
    if (path.isEmpty())
        return false;
    const bool openJob = IsOpenJobFile(path);
    {
        QMutexLocker locker(&m_storeMutex);
        TCheckedSettings file(path);
        // A new job's every value is written here first: the job syncs its file once they are.
        if (openJob)
            file.LeaveSyncToTheOwner();
        file.setValue(parameterGroup + QLatin1Char('/') + QString::number(id), value);
        file.sync();
        if (file.status() != QSettings::NoError)
            return false;
    }
    int boundKind = -1;
    {
        QWriteLocker locker(&m_lock);
        for (const auto &profile : m_profiles) {
            if (profile.second == path)
                boundKind = profile.first;
        }
        if (boundKind < 0)
            return true;
        m_values.insert(id, value);
        m_profileParams.insert(id, boundKind);
        m_paramKinds.insert(id, boundKind);
    }
    Notify(id);
    return true;
}

bool TConfigManager::SetParamsInFile(const TParamValues &values, const QString &path)
{
    if (path.isEmpty()) {
        for (const auto &value : values)
            SetParam(value.first, value.second, true);
        return false;
    }
    const bool openJob = IsOpenJobFile(path);
    // The values the file did not hold, latest first found, and the order in which the
    // listeners hear of the values (each id with whether it was new to the file).
    QHash<int, QVariant> added;
    std::vector<std::pair<EParamID, bool>> heard;
    // Changed values that belong in another file than this one.
    TParamValues elsewhere;
    bool written = false;
    {
        QMutexLocker storeLocker(&m_storeMutex);
        TCheckedSettings file(path);
        if (openJob)
            file.LeaveSyncToTheOwner();
        for (const auto &value : values) {
            const EParamID id = value.first;
            const QString key = parameterGroup + QLatin1Char('/') + QString::number(id);
            const auto earlier = added.find(id);
            if (earlier == added.end() && !file.contains(key)) {
                file.setValue(key, value.second);
                added.insert(id, value.second);
                heard.emplace_back(id, true);
                continue;
            }
            if (earlier != added.end()) {
                // Set again within the same values: the store holds it once they are written.
                if (*earlier == value.second && earlier->isValid() == value.second.isValid())
                    continue;
                *earlier = value.second;
                file.setValue(key, value.second);
                heard.emplace_back(id, false);
                continue;
            }
            bool changed = false;
            bool inThisFile = false;
            {
                QWriteLocker locker(&m_lock);
                const auto stored = m_values.constFind(id);
                const QVariant previous = stored != m_values.constEnd() ? *stored : DefaultValue(id);
                changed = previous != value.second || previous.isValid() != value.second.isValid();
                m_values.insert(id, value.second);
                bool ownersFile = false;
                if (changed)
                    inThisFile = ValueFile(id, ownersFile) == path;
            }
            if (!changed)
                continue;
            if (inThisFile)
                file.setValue(key, value.second);
            else
                elsewhere.append(value);
            heard.emplace_back(id, false);
        }
        file.sync();
        written = file.status() == QSettings::NoError;
    }
    StoreValues(elsewhere);
    bool bound = false;
    if (written) {
        QWriteLocker locker(&m_lock);
        int boundKind = -1;
        for (const auto &profile : m_profiles) {
            if (profile.second == path)
                boundKind = profile.first;
        }
        bound = boundKind >= 0;
        for (auto value = added.constBegin(); bound && value != added.constEnd(); ++value) {
            m_values.insert(value.key(), value.value());
            m_profileParams.insert(value.key(), boundKind);
            m_paramKinds.insert(value.key(), boundKind);
        }
    }
    for (const auto &[id, isNew] : heard) {
        if (isNew && !written)
            SetParam(id, added.value(id), true);
        else if (!isNew || bound)
            Notify(id);
    }
    return written;
}

bool TConfigManager::SetParamIndexedInFile(EParamID id, int i, int j, const QVariant &value, const QString &path)
{
    if (path.isEmpty())
        return false;
    const bool openJob = IsOpenJobFile(path);
    {
        QMutexLocker locker(&m_storeMutex);
        TCheckedSettings file(path);
        const QString key = indexedGroup + QLatin1Char('/') + ElementKey(id, i, j);
        if (file.value(key) != value) {
            if (openJob)
                file.LeaveSyncToTheOwner();
            file.setValue(key, value);
            file.sync();
            if (file.status() != QSettings::NoError)
                return false;
        }
    }
    QWriteLocker locker(&m_lock);
    for (const auto &profile : m_profiles) {
        if (profile.second == path) {
            m_elements[TElementKey(id, i, j)] = value;
            m_profileElements.insert(id, profile.first);
        }
    }
    return true;
}

bool TConfigManager::IsParamInFile(EParamID id, const QString &path) const
{
    if (path.isEmpty())
        return false;
    const TCheckedSettings file(path);
    return file.contains(parameterGroup + QLatin1Char('/') + QString::number(id));
}

int TConfigManager::GetParamKind(EParamID id) const
{
    QReadLocker locker(&m_lock);
    const auto held = m_profileParams.constFind(id);
    if (held != m_profileParams.constEnd())
        return *held;
    return m_paramKinds.value(id, DeclaredProfileKind(id));
}

void TConfigManager::StoreProfile(int kind)
{
    QString path;
    QHash<int, QVariant> values;
    {
        QReadLocker locker(&m_lock);
        const auto profile = m_profiles.find(kind);
        if (profile == m_profiles.end())
            return;
        path = profile->second;
        for (auto held = m_profileParams.constBegin(); held != m_profileParams.constEnd(); ++held) {
            if (held.value() == kind)
                values.insert(held.key(), m_values.value(held.key()));
        }
    }
    QMutexLocker locker(&m_storeMutex);
    TCheckedSettings file(path);
    for (auto value = values.constBegin(); value != values.constEnd(); ++value)
        file.setValue(parameterGroup + QLatin1Char('/') + QString::number(value.key()), value.value());
    file.sync();
}

namespace {

QString TankProfileValueKey(const QString &channelName, const TTankProfileKey &key, int index)
{
    // The channel name is operator text: percent-encoded, so that no character of it
    // can reach into another key or group of the file.
    return QStringLiteral("%1_%2_%3_%4_%5")
        .arg(QString::fromLatin1(channelName.toUtf8().toPercentEncoding()))
        .arg(key.channel)
        .arg(key.product)
        .arg(QString::fromLatin1(key.implementId.toUtf8().toPercentEncoding()))
        .arg(index);
}

} // namespace

QVariant TConfigManager::GetTankProfileValue(const QString &channelName, const TTankProfileKey &key, int index) const
{
    QReadLocker locker(&m_lock);
    return m_tankProfileValues.value(TankProfileValueKey(channelName, key, index));
}

void TConfigManager::SetTankProfileValue(const QString &channelName, const TTankProfileKey &key, int index,
                                         const QVariant &value)
{
    const QString valueKey = TankProfileValueKey(channelName, key, index);
    {
        QWriteLocker locker(&m_lock);
        m_tankProfileValues.insert(valueKey, value);
    }
    QMutexLocker locker(&m_storeMutex);
    if (m_storeFile.isEmpty())
        return;
    TCheckedSettings store(m_storeFile);
    store.setValue(QStringLiteral("TankProfiles/") + valueKey, value);
}

int TConfigManager::GetParamInt(EParamID id) const
{
    return GetParam(id).toInt();
}

bool TConfigManager::IsParamStored(EParamID id) const
{
    return HasParam(id);
}

namespace {

QString CalFactorKey(const QString &productKey, const TTankProfileKey &key, int index)
{
    return TankProfileValueKey(productKey, key, index);
}

} // namespace

double TConfigManager::GetProductCalFactor(const QString &productKey, const TTankProfileKey &key, int index) const
{
    QReadLocker locker(&m_lock);
    return m_productCalFactors.value(CalFactorKey(productKey, key, index), 0.0);
}

void TConfigManager::SetProductCalFactor(const QString &productKey, const TTankProfileKey &key, int index,
                                         double factor)
{
    {
        QWriteLocker locker(&m_lock);
        m_productCalFactors.insert(CalFactorKey(productKey, key, index), factor);
    }
    StoreProducts();
}

QString TConfigManager::GetTankLabel(int number) const
{
    QReadLocker locker(&m_lock);
    return m_tankLabels.value(number);
}

void TConfigManager::SetTankLabel(int number, const QString &label)
{
    QWriteLocker locker(&m_lock);
    m_tankLabels.insert(number, label);
}

QString TConfigManager::GetDiagnosticAddressKey(int component, int type, int code)
{
    return QStringLiteral("DiagnosticLogging/Address_%1_%2_%3").arg(component).arg(type).arg(code);
}

QString TConfigManager::GetDiagnosticEventLevelKey()
{
    return QStringLiteral("DiagnosticLogging/EventLevelMask");
}
