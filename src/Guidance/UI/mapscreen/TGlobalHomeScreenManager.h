#ifndef TGLOBALHOMESCREENMANAGER_H
#define TGLOBALHOMESCREENMANAGER_H

#include "TMMIFunctionKey.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class QByteArray;
class QDomElement;
class QIODevice;
class QPixmap;
class TMessageDialog;
class TSerializer;
class TTaskWindowGlobalHomeScreen;
class TWindowManager;

// What a load restored, one bit per kind of data.
enum EGlobalHomeScreenDataType
{
    GHS_DATA_TYPE_BASE = 1,
    GHS_DATA_TYPE_DASHBOARD = 2,
    GHS_DATA_TYPE_MINIVIEWS = 4,
    GHS_DATA_TYPE_FULLVIEW = 8,
    GHS_DATA_TYPE_GUIDANCE_MINI = 16,
    GHS_DATA_TYPE_GUIDANCE = 32,
};

// Keeps the operator's saved global home screens: a short press of its key restores the
// next one, a hold opens the window in which the operator saves and manages them.
//
// Each saved screen has a slot number 0-15 that names its files and its active-state
// parameter; the list file gives the saved slots in the operator's order, whose
// positions are the list indexes every slot of this class takes.
class TGlobalHomeScreenManager : public QObject, public TMMIFunctionKey
{
    Q_OBJECT

public:
    TGlobalHomeScreenManager();
    ~TGlobalHomeScreenManager() override;

    // True while one of the manager's windows is shown.
    virtual bool IsWindowShown() const;
    // The hard key of the function "SAVELOAD": a hold saves, a shorter press restores.
    void OnMMIFunctionPress(const QString &module, const QString &function) override;
    void OnMMIFunctionHold(const QString &module, const QString &function) override;
    void OnMMIFunctionHoldTimeout(const QString &module, const QString &function) override;

    // Whether the current screen lets the operator use global home screens.
    bool IsFeatureUsable() const;

    // The multi-function key, pressed or released. A hold of a second or more saves, a
    // shorter press restores; an auto-repeated release within the second does nothing.
    void OnMultiFunctionKey(bool pressed, bool autoRepeat);

    int GetCount() const { return m_List.size(); }
    static int GetMaxScreens() { return 16; }
    // 1 active, 0 inactive, -1 outside the list or without a stored state.
    int GetActiveState(int index) const;
    // The slot of a listed screen; for any other index the slot a new screen would take,
    // -1 when every slot is taken.
    int SlotForIndex(int index) const;
    // The first list index with an active screen, trying from start + step onwards in
    // steps, round the list once; -1 when none is active.
    int NextActiveIndex(int start, int step);
    void SelectNextActive();
    int GetCurrentIndex() const { return m_CurrentIndex; }
    int GetCyclePosition() const { return m_CyclePosition; }

    // The files of the saved screens.
    static QString GetFolderPath();
    QString GetDescription(int index) const;
    // Leaves the pixmap as it was and answers false without a thumbnail.
    bool LoadThumbnail(int index, QPixmap *pixmap) const;
    void SaveList() const;
    void SaveLayoutXml(int slot) const;
    // The kinds of data the last load restored.
    int GetLastLoadedKinds() const { return m_LastLoadedKinds; }

    // The writers' contents: the list file, the base file and the layout of a main
    // screen with that window manager (none without one).
    static QByteArray ListBytes(const QVector<int> &list);
    static void WriteBase(TSerializer &serializer, const QString &description);
    static QByteArray LayoutXml(const TWindowManager *windows);

    // The readers of the stored files. The list: at most 16 slots, each 0-15.
    static QVector<int> ReadList(QIODevice &device);
    // The "Windows" element of a layout document; false unless there is exactly one.
    static bool ReadLayoutXml(const QByteArray &xml, QDomElement &windows);
    // The description of a base file; empty when it holds none.
    static QString ReadDescription(QIODevice &device);
    // The developer's account of the kinds a load did not restore.
    static QString LoadDiagnostic(int restoredKinds);

    TMessageDialog *GetMessageDialog() const { return m_MessageDialog; }
    TTaskWindowGlobalHomeScreen *GetTaskWindow() const { return m_TaskWindow; }
    // The clock of the multi-function key's hold, in milliseconds.
    void SetClock(std::function<qint64()> clock) { m_Clock = std::move(clock); }

signals:
    void GlobalHomeScreenDeletedSignal(int index);
    void GlobalHomeScreenToggledSignal(int index, int state);

public slots:
    void OnSaveGlobalHomeScreen(int index, QString strDescription);
    void OnLoadGlobalHomeScreen(int index);
    void OnDeleteGlobalHomeScreen(int index);
    void OnGlobalHomeScreenToggled(int index);
    void OnSaveActiveGlobalHomeScreenStates();
    void Save();
    void Load();

private:
    void ShowMessage(const QString &title, const QString &text);
    void ShowNotUsableMessage();
    void LoadList();
    void SaveScreenFiles(int slot, const QString &description) const;
    // Runs the loading steps for the slot; false when its window layout was refused.
    bool RestoreScreen(int slot);
    bool IsListed(int slot) const { return m_List.contains(slot); }

    TMessageDialog *m_MessageDialog;
    TTaskWindowGlobalHomeScreen *m_TaskWindow;
    // Slot numbers of the saved screens, in list order.
    QVector<int> m_List;
    // Slot number to 1 (active) or 0.
    QMap<int, int> m_States;
    qint64 m_PressTime = 0;
    bool m_KeyHeld = false;
    int m_CurrentIndex = -1;
    int m_CyclePosition = 0;
    int m_LastLoadedKinds = 0;
    std::function<qint64()> m_Clock;
};

TGlobalHomeScreenManager *GetGlobalHomeScreenManager();
int GetGlobalHomeThumbnailWidth();
int GetGlobalHomeThumbnailHeight();

#endif
