#ifndef TFLAGPOINTMANAGER_H
#define TFLAGPOINTMANAGER_H

#include "TFlagPointsData.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>

#include <functional>

// One of the nine ready-made flag points the operator picks from: an icon (an index
// into the preset icons) and a name.
struct TFlagPointPreset
{
    int icon = 0;
    QString name;
};

// The process-wide owner of the current job's flag points and of the flag-point presets.
// Screens, map layers, the scene coordinators and the central controller reach it through
// Instance(), from the GUI thread and the rendering threads alike: every operation holds
// one recursive mutex, so a slot connected directly to FlagPointPresetsChanged() may call
// back in. The flag points themselves guard their own state.
class TFlagPointManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int PresetCount = 9;
    // The longest preset name handed out.
    static constexpr int MaxPresetNameLength = 32;

    // The one manager, made on the first call; it lives until the program ends.
    static TFlagPointManager *Instance();
    // Who brings every change of the flag points to the map (the central controller, which
    // hands itself down as it starts): the manager, when it is made while receiver exists,
    // has onChange called in receiver's thread at each change. Null for none.
    static void SetChangeReceiver(QObject *receiver, std::function<void()> onChange);

    // The preset icons as they were loaded at construction.
    QList<QImage> GetFlagPointIcons() const;
    // The nine presets as the configuration holds them; default English names come back
    // in the operator's language.
    QList<TFlagPointPreset> GetFlagPointPresets() const;
    // Stores preset index 0 to 8 and announces it; any other index changes nothing.
    void SetFlagPointPreset(const TFlagPointPreset &preset, uint index);

    // The images named by nameTemplate with %0 replaced by 1 to 9, in that order; an
    // image that cannot be loaded is left out and the following ones move up.
    static QList<QImage> LoadPresetIcons(const QString &nameTemplate);

    // The current job's flag points.
    TFlagPointsData m_FlagPoints;

signals:
    void FlagPointPresetsChanged();

private:
    TFlagPointManager();

    QList<QImage> m_Icons;

    static TFlagPointManager *m_Instance;
    static QRecursiveMutex m_Mutex;
    static QPointer<QObject> m_ChangeReceiver;
    static std::function<void()> m_OnChange;
};

#endif
