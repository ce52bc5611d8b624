#include "TFlagPointManager.h"

#include "TConfigManager.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace {

constexpr int FirstPresetIconParam = 13754;
constexpr int FirstPresetNameParam = 13763;
const char TranslationContext[] = "TFlagPointManager";
const char IconNameTemplate[] = ":/FlagPoints/flagpoint%0";

// The factory preset names, as the translations carry them.
[[maybe_unused]] const char *const DefaultPresetNames[] = {
    QT_TRANSLATE_NOOP("TFlagPointManager", "Bunker"),    QT_TRANSLATE_NOOP("TFlagPointManager", "Caution"),
    QT_TRANSLATE_NOOP("TFlagPointManager", "Danger"),    QT_TRANSLATE_NOOP("TFlagPointManager", "Disease"),
    QT_TRANSLATE_NOOP("TFlagPointManager", "Flag"),      QT_TRANSLATE_NOOP("TFlagPointManager", "Goal"),
    QT_TRANSLATE_NOOP("TFlagPointManager", "Hole"),      QT_TRANSLATE_NOOP("TFlagPointManager", "Rocks"),
    QT_TRANSLATE_NOOP("TFlagPointManager", "Sprinkler"), QT_TRANSLATE_NOOP("TFlagPointManager", "Tee"),
    QT_TRANSLATE_NOOP("TFlagPointManager", "Tower"),     QT_TRANSLATE_NOOP("TFlagPointManager", "Tree"),
    QT_TRANSLATE_NOOP("TFlagPointManager", "Water"),     QT_TRANSLATE_NOOP("TFlagPointManager", "Water Hazard"),
    QT_TRANSLATE_NOOP("TFlagPointManager", "Weeds"),
};

// A name that survives the trip to ASCII and back (read up to its first zero byte) is one
// the translations may know; any other is the operator's own.
bool IsPlainAscii(const QString &name)
{
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x80; });
}

} // namespace

// The resources live in a static library: registering them by hand makes the linker keep
// them. Outside any namespace, as the resource's registration function is.
static void RegisterFlagPointIcons()
{
    Q_INIT_RESOURCE(FlagPointIcons);
}

TFlagPointManager *TFlagPointManager::m_Instance = nullptr;
QRecursiveMutex TFlagPointManager::m_Mutex;
QPointer<QObject> TFlagPointManager::m_ChangeReceiver;
std::function<void()> TFlagPointManager::m_OnChange;

void TFlagPointManager::SetChangeReceiver(QObject *receiver, std::function<void()> onChange)
{
    QMutexLocker locker(&m_Mutex);
    m_ChangeReceiver = receiver;
    m_OnChange = receiver ? std::move(onChange) : std::function<void()>();
}

TFlagPointManager *TFlagPointManager::Instance()
{
    QMutexLocker locker(&m_Mutex);
    if (!m_Instance)
        m_Instance = new TFlagPointManager;
    return m_Instance;
}

TFlagPointManager::TFlagPointManager()
{
    // Whichever thread asks first, the manager and its flag points belong to the
    // application's thread, where the screens that edit them live.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        moveToThread(application->thread());
        m_FlagPoints.moveToThread(application->thread());
    }
    static std::once_flag registered;
    std::call_once(registered, RegisterFlagPointIcons);
    m_Icons = LoadPresetIcons(QLatin1String(IconNameTemplate));
    // Every change of the flag points reaches the map through the central controller.
    if (m_ChangeReceiver && m_OnChange)
        connect(&m_FlagPoints, &TFlagPointsData::FlagPointsChanged, m_ChangeReceiver.data(), m_OnChange);
}

QList<QImage> TFlagPointManager::LoadPresetIcons(const QString &nameTemplate)
{
    QList<QImage> icons;
    for (int n = 1; n <= PresetCount; ++n) {
        const QImage image(nameTemplate.arg(n));
        if (!image.isNull())
            icons.append(image);
    }
    return icons;
}

QList<QImage> TFlagPointManager::GetFlagPointIcons() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Icons;
}

QList<TFlagPointPreset> TFlagPointManager::GetFlagPointPresets() const
{
    QMutexLocker locker(&m_Mutex);
    QList<TFlagPointPreset> presets;
    for (int k = 0; k < PresetCount; ++k) {
        TFlagPointPreset preset;
        preset.icon = ConfigManager ? ConfigManager->GetParam(EParamID(FirstPresetIconParam + k)).toInt() : 0;
        const QString stored =
            ConfigManager ? ConfigManager->GetParam(EParamID(FirstPresetNameParam + k)).toString() : QString();
        preset.name = IsPlainAscii(stored)
                          ? QCoreApplication::translate(TranslationContext, stored.toLatin1().constData())
                          : stored;
        preset.name.truncate(MaxPresetNameLength);
        presets.append(preset);
    }
    return presets;
}

void TFlagPointManager::SetFlagPointPreset(const TFlagPointPreset &preset, uint index)
{
    QMutexLocker locker(&m_Mutex);
    if (index >= uint(PresetCount) || !ConfigManager)
        return;
    ConfigManager->SetParam(EParamID(FirstPresetIconParam + int(index)), preset.icon, true);
    ConfigManager->SetParam(EParamID(FirstPresetNameParam + int(index)), preset.name, true);
    emit FlagPointPresetsChanged();
}
