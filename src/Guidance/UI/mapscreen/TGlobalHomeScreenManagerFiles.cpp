// The files of the saved global home screens: the list, and per slot the window layout,
// the base, dashboard, full-view and map-view data and the thumbnail.

#include "TGlobalHomeScreenManager.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "TBinarySerializer.h"
#include "TConfigManager.h"
#include "TDashboard.h"
#include "TScreen.h"
#include "TSoundPlayer.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"
#include "TWindowManager.h"
#include "TXMLSettings.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPixmap>
#include <QSaveFile>
#include <QtEndian>

#include <functional>

namespace {

// This number leads the base file, and both readers step over it before anything else. The
// description therefore has to remain the second value.
constexpr quint32 BaseFormat = 1;
// Has to equal ToggleMode in the manager's other source file, as both are compared with the same
// parameter; otherwise the sound would play in a different mode from the one that toggles.
constexpr int GlobalHomeScreenManagerFilesToggleMode = 1;
// The sound of a mini view maximised, which a restore in toggle mode plays too.
constexpr int MaximiseSound = 8;
constexpr int MaximiseSoundVolume = 100;
const QString ListFileName = QStringLiteral("GlobalHomeScreens.list.dat");
const QString LayoutDocumentType = QStringLiteral("Lumora_ui_state");
// The reader finds the saved layout by this element name and the next one. Changing either makes
// layouts that are already stored unreadable.
const QString LayoutRoot = QStringLiteral("Ui_state");
const QString WindowsElement = QStringLiteral("Windows");

// The slot fills the first place and the kind the second, so slot 3 with "base" gives
// globalHomeScreen.3.base.dat. Saving and restoring have to pass the same kind, as nothing else
// links the two.
QString DataFilePath(int slot, const char *kind)
{
    return TGlobalHomeScreenManager::GetFolderPath()
           + QStringLiteral("globalHomeScreen.%1.%2.dat").arg(slot).arg(QLatin1String(kind));
}

QString LayoutFilePath(int slot)
{
    return TGlobalHomeScreenManager::GetFolderPath() + QStringLiteral("globalHomeScreen.%1.xml").arg(slot);
}

QString ThumbnailPath(int slot)
{
    return TGlobalHomeScreenManager::GetFolderPath() + QStringLiteral("globalHomeScreen.%1.png").arg(slot);
}

// Every file is written beside its old self and takes its place only once complete, so
// a power loss mid-write keeps the old file whole. A file that cannot be written is
// left for the next one: the operator is not told, the developer log names it.
void WriteFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Global home screen file not written:" << path << file.errorString();
        return;
    }
    if (!write(file)) {
        // Cancelling discards the partly written data, so the previous file keeps its content.
        file.cancelWriting();
        qWarning().noquote() << "Global home screen file not written:" << path;
        return;
    }
    if (!file.commit())
        qWarning().noquote() << "Global home screen file not written:" << path << file.errorString();
}

// The writer has no result to return, so the callback reports success. A failed write to the
// device is still noticed, because QSaveFile remembers it and commit then fails, which WriteFile
// logs.
void WriteSerialized(const QString &path, const std::function<void(TSerializer &)> &write)
{
    WriteFile(path, [&write](QIODevice &device) {
        TBinarySerializer serializer(&device);
        write(serializer);
        return true;
    });
}

// Reads a data file through the serializer; false when it is missing or refused.
bool ReadSerialized(const QString &path, const std::function<bool(TSerializer &)> &read)
{
    QFile file(path);
    // A slot may lack some of its files, for instance when it was saved without guidance. That is
    // an ordinary false for the caller and is not logged here.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TBinarySerializer serializer(&file);
    return read(serializer);
}

// The save and restore callbacks use VerdaControllerPtr without testing it again, so they may only
// run after this has returned true.
bool HasGuidance()
{
    return IsFeatureAvailable(EFeature(CoreConsoleFeature)) && VerdaControllerPtr;
}

TWindowManager *WindowManager()
{
    return MainScreen ? MainScreen->GetWindowManager() : nullptr;
}

TDashboard *Dashboard()
{
    return MainScreen ? MainScreen->GetDashboard() : nullptr;
}

bool PlaysLoadSound()
{
    // The order of the tests protects the pointers: features and ConfigManager are each checked
    // before they are used.
    const TAppFeatures *features = GetAppFeatures();
    return features && features->UseMaximiseMiniviewSoundEffect() && ConfigManager
           && ConfigManager->GetParam(EParamID(GlobalHomeScreenModeParam)).toInt() == GlobalHomeScreenManagerFilesToggleMode;
}

// The byte order is fixed as little-endian whatever the processor, which matches ReadList. The
// value 3 becomes the bytes 3, 0, 0, 0.
QByteArray Int32(qint32 value)
{
    QByteArray bytes(sizeof(qint32), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

QString TGlobalHomeScreenManager::GetFolderPath()
{
    // The path ends with a slash, and the callers append file names to it directly.
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::GlobalHomeScreensFolder + QLatin1Char('/');
}

QVector<int> TGlobalHomeScreenManager::ReadList(QIODevice &device)
{
    QVector<int> list;
    const QByteArray countBytes = device.read(sizeof(qint32));
    if (countBytes.size() < int(sizeof(qint32)))
        return list;
    // The stored count is capped at 16, so a damaged file cannot cause a long loop, and a negative
    // count reads nothing. A count of 3 followed by 5, 20 and 2 gives the list {5, 2}.
    const int count = qMin(qFromLittleEndian<qint32>(countBytes.constData()), qint32(GetMaxScreens()));
    for (int entry = 0; entry < count; ++entry) {
        const QByteArray bytes = device.read(sizeof(qint32));
        if (bytes.size() < int(sizeof(qint32)))
            continue;
        // Slot numbers name files: only 0-15 are taken.
        const qint32 slot = qFromLittleEndian<qint32>(bytes.constData());
        if (slot >= 0 && slot < GetMaxScreens())
            list.append(slot);
    }
    return list;
}

void TGlobalHomeScreenManager::LoadList()
{
    // The folder is created before anything is read, because a later save opens its files there
    // and would fail without it.
    QDir().mkpath(GetFolderPath());
    m_List.clear();
    m_States.clear();
    QFile file(GetFolderPath() + ListFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_List = ReadList(file);
    for (int slot : qAsConst(m_List)) {
        // Only listed slots get a state. Without a configuration manager they start inactive, and
        // so does any slot whose parameter is something other than 1.
        const int state = ConfigManager ? ConfigManager->GetParam(EParamID(FirstActiveStateParam + slot)).toInt() : 0;
        m_States.insert(slot, state);
    }
}

QByteArray TGlobalHomeScreenManager::ListBytes(const QVector<int> &list)
{
    // The count comes first, then one number for each slot in list order. The list {4, 1} becomes
    // twelve bytes holding 2, 4 and 1.
    QByteArray bytes = Int32(list.size());
    for (int slot : list)
        bytes += Int32(slot);
    return bytes;
}

void TGlobalHomeScreenManager::SaveList() const
{
    const QByteArray bytes = ListBytes(m_List);
    WriteFile(GetFolderPath() + ListFileName,
              [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}

void TGlobalHomeScreenManager::WriteBase(TSerializer &serializer, const QString &description)
{
    // ReadDescription reads these two values in the same order, and RestoreScreen reads the first;
    // a new value can only follow them without breaking either.
    serializer.WriteUnsigned(BaseFormat);
    serializer.Write(description);
}

// Each kind of data goes to a file of its own, so one failed write does not stop the rest. Parts
// whose object does not exist are skipped. The layout is not among these files;
// OnSaveGlobalHomeScreen writes it afterwards.
void TGlobalHomeScreenManager::SaveScreenFiles(int slot, const QString &description) const
{
    WriteSerialized(DataFilePath(slot, "base"),
                    [&description](TSerializer &serializer) { WriteBase(serializer, description); });
    if (TDashboard *dashboard = Dashboard()) {
        WriteSerialized(DataFilePath(slot, "dashboard"),
                        [dashboard](TSerializer &serializer) { dashboard->SaveDashboardStateSnapshot(serializer); });
    }
    if (TWindowManager *windows = WindowManager()) {
        WriteSerialized(DataFilePath(slot, "fullview"),
                        [windows](TSerializer &serializer) { windows->SaveFullViewStateSnapshot(serializer); });
    }
    if (HasGuidance()) {
        // The mini view is stored with 1 and the full guidance view with 0. RestoreScreen has to
        // use the same pairing of file and number.
        WriteSerialized(DataFilePath(slot, "guidance_mini"),
                        [](TSerializer &serializer) { VerdaControllerPtr->StoreViewSettings(serializer, 1); });
        WriteSerialized(DataFilePath(slot, "guidance"),
                        [](TSerializer &serializer) { VerdaControllerPtr->StoreViewSettings(serializer, 0); });
    }
    if (MainScreen) {
        // The grab shows the main screen as it is at this moment, scaled to fit the thumbnail box
        // without distortion.
        const QPixmap thumbnail =
            MainScreen->grab().scaled(GetGlobalHomeThumbnailWidth(), GetGlobalHomeThumbnailHeight(),
                                      Qt::KeepAspectRatio, Qt::SmoothTransformation);
        WriteFile(ThumbnailPath(slot), [&thumbnail](QIODevice &device) { return thumbnail.save(&device, "PNG"); });
    }
}

QByteArray TGlobalHomeScreenManager::LayoutXml(const TWindowManager *windows)
{
    QDomDocument document(LayoutDocumentType);
    QDomElement root = document.createElement(LayoutRoot);
    document.appendChild(root);
    // Without a window manager the document has an empty root. ReadLayoutXml refuses such a file,
    // so a slot saved that way cannot be restored.
    if (windows) {
        QDomElement element = document.createElement(WindowsElement);
        windows->SaveStateSnapshot(document, element);
        root.appendChild(element);
    }
    return document.toString(1).toUtf8();
}

void TGlobalHomeScreenManager::SaveLayoutXml(int slot) const
{
    const QByteArray xml = LayoutXml(WindowManager());
    WriteFile(LayoutFilePath(slot), [&xml](QIODevice &device) { return device.write(xml) == xml.size(); });
}

bool TGlobalHomeScreenManager::ReadLayoutXml(const QByteArray &xml, QDomElement &windows)
{
    QDomDocument document;
    // Malformed XML is refused here. On every false return the caller's element is left as it was.
    if (!document.setContent(xml))
        return false;
    // The document type is the writer's; any name is read.
    const QDomElement root = document.elementsByTagName(LayoutRoot).item(0).toElement();
    if (root.isNull())
        return false;
    // Taking all children of that name, not just the first, lets a document with two of them be
    // refused as ambiguous, like one with none.
    const QList<QDomElement> found = TXMLSettings::GetChildrenAsMap(root).values(WindowsElement);
    if (found.size() != 1)
        return false;
    windows = found.first();
    return true;
}

QString TGlobalHomeScreenManager::ReadDescription(QIODevice &device)
{
    TBinarySerializer serializer(&device);
    quint32 format = 0;
    QString description;
    // The number has to be read first to reach the description. If either read fails the result is
    // empty, the same as for a description saved empty.
    if (!serializer.ReadUnsigned(format) || !serializer.Read(description))
        return QString();
    return description;
}

// The window layout decides the result. It is applied before the dashboard, full-view and guidance
// data, and if it is missing or refused none of those are touched. Failures after that only leave
// their bit clear and the load still counts as done. The bits are added to m_LastLoadedKinds, so
// the caller has to reset it first.
bool TGlobalHomeScreenManager::RestoreScreen(int slot)
{
    QDomElement windows;
    bool layoutRead = false;
    {
        QFile layout(LayoutFilePath(slot));
        // The document lives as long as the element handed on is used.
        layoutRead = layout.open(QIODevice::ReadOnly) && ReadLayoutXml(layout.readAll(), windows);
    }
    // Only the leading number is read, to show that the file is there and readable. This happens
    // before the layout check, so a refused layout can still end with the base bit set, a value of
    // 1.
    if (ReadSerialized(DataFilePath(slot, "base"), [](TSerializer &serializer) {
            quint32 format = 0;
            return serializer.ReadUnsigned(format);
        }))
        m_LastLoadedKinds |= GHS_DATA_TYPE_BASE;

    TWindowManager *windowManager = WindowManager();
    // The tests stop at the first failure, so the window manager is never given an element that
    // was not read.
    if (!layoutRead || !windowManager || !windowManager->RestoreStateFromSnapShot(windows))
        return false;
    m_LastLoadedKinds |= GHS_DATA_TYPE_MINIVIEWS;

    // The sound comes only once the layout has been accepted, so a refused load stays silent.
    if (PlaysLoadSound() && MainScreen && MainScreen->GetSoundPlayer())
        MainScreen->GetSoundPlayer()->Play(MaximiseSound, MaximiseSoundVolume);

    if (TDashboard *dashboard = Dashboard()) {
        if (ReadSerialized(DataFilePath(slot, "dashboard"), [dashboard](TSerializer &serializer) {
                return dashboard->RestoreDashboardStateFromSnapshot(serializer);
            }))
            m_LastLoadedKinds |= GHS_DATA_TYPE_DASHBOARD;
    }
    if (ReadSerialized(DataFilePath(slot, "fullview"), [windowManager](TSerializer &serializer) {
            return windowManager->RestoreFullViewStateFromSnapShot(serializer);
        }))
        m_LastLoadedKinds |= GHS_DATA_TYPE_FULLVIEW;
    if (HasGuidance()) {
        if (ReadSerialized(DataFilePath(slot, "guidance_mini"), [](TSerializer &serializer) {
                return VerdaControllerPtr->ApplyViewSettings(serializer, 1);
            }))
            m_LastLoadedKinds |= GHS_DATA_TYPE_GUIDANCE_MINI;
        if (ReadSerialized(DataFilePath(slot, "guidance"), [](TSerializer &serializer) {
                return VerdaControllerPtr->ApplyViewSettings(serializer, 0);
            }))
            m_LastLoadedKinds |= GHS_DATA_TYPE_GUIDANCE;
    }
    return true;
}

QString TGlobalHomeScreenManager::GetDescription(int index) const
{
    if (index < 0 || index >= m_List.size())
        return QString();
    QFile file(DataFilePath(m_List.at(index), "base"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The file is opened and read on every call, so the text is current even after the screen has
    // been saved again.
    return ReadDescription(file);
}

bool TGlobalHomeScreenManager::LoadThumbnail(int index, QPixmap *pixmap) const
{
    if (!pixmap || index < 0 || index >= m_List.size())
        return false;
    // Loading goes through a local pixmap, so a missing or damaged picture leaves the caller's one
    // untouched.
    QPixmap loaded;
    if (!loaded.load(ThumbnailPath(m_List.at(index)), "PNG"))
        return false;
    *pixmap = loaded;
    return true;
}

QString TGlobalHomeScreenManager::LoadDiagnostic(int restoredKinds)
{
    static const struct
    {
        int kind;
        const char *name;
    } Kinds[] = {
        {GHS_DATA_TYPE_BASE, "GHS_DATA_TYPE_BASE "},
        {GHS_DATA_TYPE_DASHBOARD, "GHS_DATA_TYPE_DASHBOARD "},
        {GHS_DATA_TYPE_MINIVIEWS, "GHS_DATA_TYPE_MINIVIEWS "},
        {GHS_DATA_TYPE_FULLVIEW, "GHS_DATA_TYPE_FULLVIEW "},
        {GHS_DATA_TYPE_GUIDANCE_MINI, "GHS_DATA_TYPE_GUIDANCE_MINI "},
        {GHS_DATA_TYPE_GUIDANCE, "GHS_DATA_TYPE_GUIDANCE "},
    };
    QString text = QStringLiteral("LoadGlobalHomeScreen: Data failed to load: ");
    for (const auto &kind : Kinds) {
        // Names are added for the bits that are missing. For 61, which is 63 without the 2, the
        // text names only GHS_DATA_TYPE_DASHBOARD.
        if (!(restoredKinds & kind.kind))
            text += QLatin1String(kind.name);
    }
    return text;
}
