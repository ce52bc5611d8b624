/*
 * Coordinates external applications that draw into regions of the console's screen: it reads their
 * profiles, has their programs validated on a thread of its own, and passes messages between the
 * bus and the console's views. Calls from the bus name a uid, which IndexOfUid turns into the
 * index used for m_Applications and for the signals to the views. ReadProfiles fills that list in
 * the constructor; until Start sets m_Started, sizes are only stored, and Start then sends them.
 * Afterwards timers repeat the start for applications that have not answered and ask for new
 * checks, and validation results restart applications and release requests that were held back.
 */
#include "TRemoteViewManager.h"

#include "DevicesNumbers.h"

#include "EFeature.h"
#include "ESoundType.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TBrightnessController.h"
#include "TConfigManager.h"
#include "TDeviceControllerServices.h"
#include "TEditWidget.h"
#include "TKeyBrightness.h"
#include "TMMIFunctionRegistry.h"
#include "TMessageDialog.h"
#include "TRemoteValidationManager.h"
#include "TRemoteViewAdaptorCalls.h"
#include "TRemoteViewImageArgument.h"
#include "TRemoteViewScheme.h"
#include "TScreen.h"
#include "TSharedPixmapManager.h"
#include "TSoundOutput.h"
#include "TSystemSettingsProxy.h"
#include "TTextEditWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <utility>

namespace {

constexpr int StartIntervalMs = 2000;
constexpr int ValidationIntervalMs = 2000;
// Five minutes. This timer asks for the check with true, while the two-second timer asks with
// false.
constexpr int DeepValidationIntervalMs = 300000;
// No signal of the sound device is connected here, so a change of its mute switch is found by
// polling.
constexpr int SoundPollIntervalMs = 1000;

constexpr int RemoteViewProfile = 10;
constexpr int MiniViewParam = 13728;
constexpr int FullViewParam = 13729;
constexpr int DashboardParam = 13730;
constexpr int ProgramParam = 13731;
constexpr int DigestParam = 13732;
constexpr int BrandsParam = 13734;
// Only the first two profiles of the folder are ever read.
using RemoteViewScheme::MaxApplications;

constexpr int SplashScreenParam = 14481;
constexpr int AboutIconParam = 14482;

constexpr int OnRoadFeature = 75;
// Used in place of a view size wherever tooltips are requested or filed while the pop-up is shown.
constexpr int PopupSize = 4;
constexpr int KeyClickSound = 2;
constexpr int InvalidApplicationError = 15;

// The widths of an application's region by the views its profile enables.
constexpr int FullViewWidth = 680;
constexpr int MiniViewWidth = 248;
constexpr int DashboardWidth = 108;

// Without a configuration manager the result is an invalid QVariant, which converts to false or an
// empty string, so callers need no check of their own.
QVariant ProfileParam(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

// The console's display brightness; null while no controller runs.
TBrightnessController *RemoteViewBrightness()
{
    return DeviceControllerServices ? DeviceControllerServices->GetBrightnessController() : nullptr;
}

} // namespace

// The three objects are not owned and are not deleted by the manager. Their pointers are tested
// before use, so null simply switches off the matching function.
TRemoteViewManager::TRemoteViewManager(TMMIFunctionRegistry *functionManager, TKeyBrightness *mmiManager,
                                       TAppFeatures *features)
    : m_FunctionManager(functionManager)
    , m_MMIManager(mmiManager)
    , m_Features(features)
{
    // Two separate registrations: this one lets Qt carry pictures through queued connections, the
    // next one lets D-Bus marshal them.
    qRegisterMetaType<QImage>("QImage");
    RemoteViewImageArgument::Register();
    if (MainScreen)
        connect(MainScreen, &TScreen::NotifyToolTipsToggled, this, &TRemoteViewManager::OnNotifyToolTipsToggled);

    // Has to exist before ReadProfiles, which hands it each accepted program. It gets no parent,
    // so the destructor has to delete it.
    m_Validation = new TRemoteValidationManager;
    m_Validation->start(QThread::InheritPriority);
    RemoteViewAdaptorCalls::SetValidation(m_Validation);
    ReadProfiles();
    // Queued even if the signal is raised in the manager's own thread: the slot restarts
    // applications and changes m_Applications, which must not happen in the middle of a method
    // that has just called CheckValid.
    connect(m_Validation, &TRemoteValidationManager::ValidationWarning, this, &TRemoteViewManager::OnValidationWarning,
            Qt::QueuedConnection);
    connect(m_Validation, &TRemoteValidationManager::ValidationCaution, this, &TRemoteViewManager::OnValidationCaution,
            Qt::QueuedConnection);
    connect(m_Validation, &TRemoteValidationManager::ValidationError, this, &TRemoteViewManager::OnValidationError);

    // The timers are only created here and belong to the manager; Start and InitialiseDeviceState
    // set them running.
    const auto makeTimer = [this](void (TRemoteViewManager::*slot)()) {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, slot);
        return timer;
    };
    m_ValidationTimer = makeTimer(&TRemoteViewManager::OnValidationTimeout);
    m_DeepValidationTimer = makeTimer(&TRemoteViewManager::OnDeepValidationTimeout);
    m_StartTimer = makeTimer(&TRemoteViewManager::OnStartTimeout);
    m_SoundPoll = makeTimer(&TRemoteViewManager::OnSoundMuteChanged);
    CreateRequestWindows();
    if (TBrightnessController *brightness = RemoteViewBrightness()) {
        connect(brightness, &TBrightnessController::backlightChanged, this, &TRemoteViewManager::OnBacklightChanged);
        connect(brightness, qOverload<double>(&TBrightnessController::brightnessChanged), this,
                &TRemoteViewManager::OnBrightnessChanged);
    }
}

TRemoteViewManager::~TRemoteViewManager()
{
    // The order matters: first the adaptor calls lose their pointer, then the thread is told to
    // stop and waited for, and only then is it deleted. Destroying a QThread that still runs
    // aborts the program.
    RemoteViewAdaptorCalls::SetValidation(nullptr);
    m_Validation->Stop();
    m_Validation->wait();
    delete m_Validation;
    // The pointers become null by themselves when a dialog is deleted elsewhere, and deleting null
    // does nothing.
    for (const QPointer<TMessageDialog> &dialog : m_Dialogs)
        delete dialog.data();
    delete m_TextEditor.data();
    delete m_NumberEditor.data();
    delete m_DateEditor.data();
    delete m_TimeEditor.data();
    delete m_ListEditor.data();
}

bool TRemoteViewManager::IsFeatureAvailable(int feature) const
{
    return m_Features && m_Features->IsAvailable(EFeature(feature));
}

bool TRemoteViewManager::AreToolTipsShown() const
{
    return MainScreen && MainScreen->AreToolTipsShown();
}

void TRemoteViewManager::ReadProfiles()
{
    const QString folder = TSystemSettingsProxy::GetRemoteViewProfilePath();
    if (folder.isEmpty() || !ConfigManager)
        return;
    // Sorted by name without regard to case, so that the same folder gives the same order, and
    // with it the same indexes and positions, at each run.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    const TBrandSpecifics *brand = m_Features ? m_Features->GetBrandSpecifics() : nullptr;
    const QString brandId = brand ? QString::number(brand->GetBrand()) : QString();
    int position = 0;
    // The limit applies to the files before they are checked, so a file that is skipped below
    // still takes one of the places.
    for (const QFileInfo &file : files.mid(0, MaxApplications)) {
        bool converted = false;
        // The uid is the file name up to the first dot: 12.profile gives 12. A name such as
        // notes.txt does not convert, and 0 is refused because GetUid returns it for an index out
        // of range.
        const int uid = file.fileName().section(QLatin1Char('.'), 0, 0).toInt(&converted, 10);
        if (!converted || uid == 0)
            continue;
        // Points the shared remote-view profile at this application's file. The ProfileParam calls
        // below read through it, so this line has to stay ahead of them.
        ConfigManager->SetProfilePath(RemoteViewProfile, TSystemSettingsProxy::GetRemoteViewProfilePath(uid));
        SRemoteViewApplication application;
        application.uid = uid;
        application.hasDashboard = ProfileParam(DashboardParam).toBool();
        application.hasMiniView = ProfileParam(MiniViewParam).toBool();
        application.hasFullView = ProfileParam(FullViewParam).toBool();
        application.program = ProfileParam(ProgramParam).toString();
        application.expectedDigest = ProfileParam(DigestParam).toString();
        application.brands = ProfileParam(BrandsParam).toString();
        // Without a known brand no application is accepted at all.
        if (brandId.isEmpty() || !application.brands.contains(brandId))
            continue;
        // The largest enabled view decides the width: full and mini view together give 680, mini
        // view and dashboard 248, no view at all 0.
        application.width = application.hasFullView ? FullViewWidth
            : application.hasMiniView              ? MiniViewWidth
            : application.hasDashboard             ? DashboardWidth
                                                   : 0;
        application.position = position;
        // Choices are stored by place, not by text; the texts arrive later through
        // AddDashBoardData and meet the flag already loaded for their place.
        for (int n = 0; n < DashDataCount; ++n)
            application.dashData[n].selected = ProfileParam(FirstDashDataSelectedParam + n).toBool();
        m_Validation->AddExternalApplication(uid, application.program, application.expectedDigest);
        m_Applications.append(application);
        // Regions stand side by side. If the first application has only a mini view, it lies at 0
        // and the second starts at 248.
        position += application.width;
    }
}

void TRemoteViewManager::InitialiseDeviceState()
{
    // This also takes up the sound device's mute switch.
    TBrightnessController *brightness = RemoteViewBrightness();
    // Without a controller the known value is passed in again, so the backlight counts as
    // unchanged and only the mute switch can cause a report.
    OnBacklightChanged(brightness ? brightness->IsBacklightOn() : m_BacklightEnabled);
    if (brightness)
        OnBrightnessChanged(brightness->brightness());
    m_SoundPoll->start(SoundPollIntervalMs);
}

void TRemoteViewManager::Start()
{
    // Each application hears its position before any size, since SetViewSize stays silent until
    // m_Started is set.
    for (const SRemoteViewApplication &application : qAsConst(m_Applications))
        emit RemoteViewStart(application.uid, application.position);
    m_Started = true;
    m_Validation->CheckValid(true);
    for (int index = 0; index < m_Applications.size(); ++index) {
        // Sizes chosen before the start were stored without being sent. Setting the same size
        // again sends it, because SetViewSize does not compare it with the old one.
        if (m_Applications[index].size != 0)
            SetViewSize(index, m_Applications[index].size);
    }
    m_StartTimer->start(StartIntervalMs);
    m_ValidationTimer->start(ValidationIntervalMs);
    m_DeepValidationTimer->start(DeepValidationIntervalMs);
}

// An unknown uid gives NoApplication, so callers test the result with IsIndex before they use it
// on m_Applications.
int TRemoteViewManager::IndexOfUid(int uid) const
{
    for (int index = 0; index < m_Applications.size(); ++index) {
        if (m_Applications[index].uid == uid)
            return index;
    }
    return NoApplication;
}

bool TRemoteViewManager::HasDashboardView(int index) const
{
    return IsIndex(index) && m_Applications[index].hasDashboard;
}

bool TRemoteViewManager::HasMiniView(int index) const
{
    return IsIndex(index) && m_Applications[index].hasMiniView;
}

bool TRemoteViewManager::HasFullView(int index) const
{
    return IsIndex(index) && m_Applications[index].hasFullView;
}

bool TRemoteViewManager::IsDashDataSelected(int index, int n) const
{
    return IsIndex(index) && n >= 0 && n < DashDataCount && m_Applications[index].dashData[n].selected;
}

int TRemoteViewManager::GetViewPosition(int index) const
{
    return IsIndex(index) ? m_Applications[index].position : 0;
}

int TRemoteViewManager::GetViewWidth(int index) const
{
    return IsIndex(index) ? m_Applications[index].width : 0;
}

int TRemoteViewManager::GetUid(int index) const
{
    return IsIndex(index) ? m_Applications[index].uid : 0;
}

void TRemoteViewManager::SetViewSize(int index, int size)
{
    if (!IsIndex(index))
        return;
    // The areas belong to the view as it was, so they are dropped even if the size stays the same;
    // the application is asked for new ones further down.
    emit ClearAllToolTips(index);
    SRemoteViewApplication &application = m_Applications[index];
    application.size = size;
    if (!m_Started)
        return;
    emit RemoteViewResize(application.uid, size);
    if (AreToolTipsShown()) {
        // The pop-up has priority: a mini view of size 1 with an open pop-up is asked for tooltips
        // of size 4. With size 0 and no pop-up nothing is on screen, and no request goes out.
        const int shown = application.popupShown ? PopupSize : size;
        if (shown != 0)
            emit RemoteViewTooltips(application.uid, shown);
    }
}

int TRemoteViewManager::GetViewSize(int index) const
{
    return IsIndex(index) ? m_Applications[index].size : 0;
}

void TRemoteViewManager::SetDashDataSelectedAt(int index, int n, bool selected)
{
    if (!IsIndex(index) || n < 0 || n >= DashDataCount)
        return;
    SRemoteViewDashData &data = m_Applications[index].dashData[n];
    if (data.selected == selected)
        return;
    data.selected = selected;
    SaveDashDataSelections();
    // The choice is saved in either case. An application that has not been started or is not valid
    // is told later, when FlushPendingRequests sends the choices out.
    if (m_Started && IsRemoteViewValid(index))
        emit DashDataSelectionChanged(m_Applications[index].uid, data.text, selected);
    else
        m_DashSelectionsPending = true;
}

void TRemoteViewManager::SetDashDataSelected(int index, const QString &data, bool selected)
{
    if (!IsIndex(index))
        return;
    for (int n = 0; n < DashDataCount; ++n) {
        const SRemoteViewDashData &entry = m_Applications[index].dashData[n];
        // Places are filled from the front, so the first empty one ends the search.
        if (!entry.present)
            return;
        if (entry.text == data) {
            SetDashDataSelectedAt(index, n, selected);
            return;
        }
    }
}

bool TRemoteViewManager::IsRemoteViewValid(int index) const
{
    return IsIndex(index) && m_Validation->IsValid(GetUid(index));
}

bool TRemoteViewManager::IsValidationOk() const
{
    return m_Validation->IsCautionClear();
}

// Repeats the start message and the present size for one application. The answers it has given so
// far stay recorded, so the start timer goes on only for those that are missing.
void TRemoteViewManager::RestartApplication(int index)
{
    if (!IsIndex(index))
        return;
    const SRemoteViewApplication &application = m_Applications[index];
    emit RemoteViewStart(application.uid, application.position);
    if (application.size != 0)
        SetViewSize(index, application.size);
}

void TRemoteViewManager::RemoteViewReady(int uid)
{
    const int index = IndexOfUid(uid);
    // Before the start the call can be dropped, since Start sends the same messages to every
    // application itself.
    if (!m_Started || !IsIndex(index))
        return;
    m_Validation->CheckValid(false);
    m_Applications[index].resizeComplete = true;
    RestartApplication(index);
}

void TRemoteViewManager::RemoteViewResizeComplete(int uid, int size)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    m_Applications[index].resizeComplete = true;
    emit RemoteViewResizeReady(index, size);
}

void TRemoteViewManager::RemoteViewButtonClick()
{
    if (IsValidationOk())
        tscreenPlaySound(ESoundType(KeyClickSound));
}

void TRemoteViewManager::SetRemoteViewTitle(int uid, QString title)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    m_Applications[index].titleSet = true;
    emit RemoteViewTitleChange(index, title);
}

void TRemoteViewManager::SetRemoteViewTooltip(int uid, QString tooltip)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    m_Applications[index].tooltipSet = true;
    emit RemoteViewToolTipChange(index, tooltip);
}

void TRemoteViewManager::SetRemoteViewIcon(int uid, QImage icon)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    m_Applications[index].iconSet = true;
    emit RemoteViewIconChange(index, icon);
}

void TRemoteViewManager::ShowPopup(int uid, QString title, bool modal, int width, int height)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    // Set before the request goes out, because AddTooltip files the answers by this flag.
    m_Applications[index].popupShown = true;
    if (AreToolTipsShown()) {
        emit ClearAllToolTips(index);
        emit RemoteViewTooltips(uid, PopupSize);
    }
    emit RemoteViewShowPopup(index, title, modal, width, height);
}

void TRemoteViewManager::HidePopup(int uid)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    SRemoteViewApplication &application = m_Applications[index];
    application.popupShown = false;
    emit RemoteViewHidePopup(index);
    if (AreToolTipsShown()) {
        // Removes the areas of the pop-up before those of the view are requested; popupShown is
        // already false, so the answers are filed under the view's size.
        emit ClearAllToolTips(index);
        if (application.size != 0)
            emit RemoteViewTooltips(uid, application.size);
    }
}

void TRemoteViewManager::SetFullView(int uid)
{
    // Also for a uid of no application: no full view has that number.
    emit MaximizeFullView(IndexOfUid(uid));
}

void TRemoteViewManager::AddDashBoardData(int uid, QString data)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    // Takes the first free place. The stored flags go by place, so an application has to add its
    // texts in the same order at each run to get its old choices back: Speed and then Rate take
    // places 0 and 1, and a second Speed ends the loop at place 0.
    for (SRemoteViewDashData &entry : m_Applications[index].dashData) {
        if (!entry.present) {
            entry.present = true;
            entry.text = data;
            emit DashBoardDataAdded(index, data);
            // Tells the application what was chosen in an earlier run, as the flag was read from
            // the profile before this text was known.
            emit DashDataSelectionChanged(uid, data, entry.selected);
            return;
        }
        if (entry.text == data)
            return;
    }
}

void TRemoteViewManager::SetDashBoardTitle(int uid, QString title)
{
    const int index = IndexOfUid(uid);
    if (IsIndex(index))
        emit DashBoardTitleChange(index, title);
}

void TRemoteViewManager::SetDashBoardDataMax(int uid, int max)
{
    const int index = IndexOfUid(uid);
    if (IsIndex(index))
        emit DashBoardDataMaxChange(index, max);
}

void TRemoteViewManager::SetOnRoad(bool onRoad)
{
    // An unchanged state is dropped here, so applications hear OnRoadChanged only for a real
    // change.
    if (m_OnRoad == onRoad || !IsFeatureAvailable(OnRoadFeature))
        return;
    m_OnRoad = onRoad;
    emit OnRoadChanged(onRoad);
}

void TRemoteViewManager::OnNotifyToolTipsToggled()
{
    // Tooltip mode on: every shown application is asked for its tooltips again.
    if (!AreToolTipsShown())
        return;
    for (const SRemoteViewApplication &application : qAsConst(m_Applications)) {
        // Follows the same rule as SetViewSize: an open pop-up is asked for in place of its view.
        const int size = application.popupShown ? PopupSize : application.size;
        if (size != 0)
            emit RemoteViewTooltips(application.uid, size);
    }
}

void TRemoteViewManager::OnStartTimeout()
{
    // The start is repeated until the application has answered with all four.
    for (int index = 0; index < m_Applications.size(); ++index) {
        const SRemoteViewApplication &application = m_Applications[index];
        // One missing answer is enough to repeat the whole start. Title, icon and tooltip stay
        // recorded once given, while a validation warning or caution clears resizeComplete and so
        // brings the application back into this repetition.
        if (!(application.titleSet && application.iconSet && application.tooltipSet && application.resizeComplete))
            RestartApplication(index);
    }
}

void TRemoteViewManager::OnValidationTimeout()
{
    m_Validation->CheckValid(false);
}

void TRemoteViewManager::OnDeepValidationTimeout()
{
    m_Validation->CheckValid(true);
}

void TRemoteViewManager::OnValidationWarning(int uid, bool warning)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    // The application has to report a finished resize again; until it does, or calls
    // RemoteViewReady, the start timer keeps on restarting it.
    if (warning) {
        m_Applications[index].resizeComplete = false;
        RestartApplication(index);
    }
    // Also once a program is found valid: questions asked before the start, or while it
    // was not valid, would otherwise wait for a fault to be shown.
    FlushPendingRequests();
    emit RemoteViewValidationWarning(index, warning);
}

void TRemoteViewManager::OnValidationCaution(bool caution)
{
    // A warning names one uid, but a caution stands for the whole console, so all applications are
    // restarted.
    if (caution) {
        for (int index = 0; index < m_Applications.size(); ++index) {
            m_Applications[index].resizeComplete = false;
            RestartApplication(index);
        }
    }
    // A question held back while the caution stood would otherwise wait until the next
    // caution or warning, which a console without faults never raises.
    FlushPendingRequests();
    emit RemoteViewValidationCaution(caution);
}

void TRemoteViewManager::OnValidationError()
{
    // The start-up error is set once, however often the report comes.
    if (m_ValidationErrorReported)
        return;
    m_ValidationErrorReported = true;
    if (DeviceControllerServices)
        DeviceControllerServices->SetStartupError(InvalidApplicationError);
}

void TRemoteViewManager::FlushPendingRequests()
{
    // The flag is cleared before the queue is worked through. A request that has to be held back
    // again can then set it anew, which clearing it afterwards would undo.
    if (std::exchange(m_InputsPending, false))
        ProcessInputQueue();
    if (std::exchange(m_DialogsPending, false))
        ProcessDialogQueue();
    if (std::exchange(m_ListsPending, false))
        ProcessListQueue();
    if (m_DashSelectionsPending) {
        // Cleared first here too, before any signal goes out, so that a change made by a listener
        // can mark itself as pending.
        m_DashSelectionsPending = false;
        ReemitDashDataSelections();
    }
}

void TRemoteViewManager::SaveDashDataSelections()
{
    if (!ConfigManager)
        return;
    for (const SRemoteViewApplication &application : qAsConst(m_Applications)) {
        const QString profile = TSystemSettingsProxy::GetRemoteViewProfilePath(application.uid);
        // The shared profile path is left at the last application, so code that reads profile
        // parameters later has to set the path it needs first.
        ConfigManager->SetProfilePath(RemoteViewProfile, profile);
        // Written into the profile itself: a flag the profile did not hold yet would
        // otherwise land in the console's own store.
        for (int n = 0; n < DashDataCount; ++n)
            ConfigManager->SetParamInFile(EParamID(FirstDashDataSelectedParam + n), application.dashData[n].selected,
                                          profile);
    }
}

void TRemoteViewManager::ReemitDashDataSelections()
{
    for (int index = 0; index < m_Applications.size(); ++index) {
        if (!HasDashboardView(index))
            continue;
        const SRemoteViewApplication &application = m_Applications[index];
        for (const SRemoteViewDashData &entry : application.dashData) {
            // No text can follow an empty place.
            if (!entry.present)
                break;
            emit DashDataSelectionChanged(application.uid, entry.text, entry.selected);
        }
    }
}

namespace {

// Looked up at each use and null while there is no main screen, so callers have to test the
// result.
TSoundOutput *SoundDevice()
{
    return MainScreen ? MainScreen->GetSoundOutput() : nullptr;
}

} // namespace

void TRemoteViewManager::OnSoundMuteChanged()
{
    // Runs on every tick of the poll timer, so it returns quietly unless the switch differs from
    // the last known state.
    TSoundOutput *sound = SoundDevice();
    if (!sound || sound->IsMuted() == m_SoundMuted)
        return;
    m_SoundMuted = sound->IsMuted();
    emit DeviceOptionsChanged(IsBacklightEnabled(), IsTouchScreenEnabled(), IsSoundEnabled());
}

void TRemoteViewManager::OnBacklightChanged(bool enabled)
{
    bool changed = enabled != m_BacklightEnabled;
    m_BacklightEnabled = enabled;
    // A change of the mute switch since the last poll goes out with it.
    if (TSoundOutput *sound = SoundDevice(); sound && sound->IsMuted() != m_SoundMuted) {
        m_SoundMuted = sound->IsMuted();
        changed = true;
    }
    // One signal covers both, even if the backlight and the mute switch changed together.
    if (changed)
        emit DeviceOptionsChanged(IsBacklightEnabled(), IsTouchScreenEnabled(), IsSoundEnabled());
}

void TRemoteViewManager::OnBrightnessChanged(double value)
{
    // The fraction is cut off, not rounded: 74.9 becomes 74.
    m_Brightness = int(value);
    emit BrightnessChanged(m_Brightness);
}

void TRemoteViewManager::SetDeviceOptions(bool backlight, bool touchscreen, bool sound)
{
    bool changed = false;
    if (touchscreen != m_TouchScreenEnabled) {
        m_TouchScreenEnabled = touchscreen;
        changed = true;
    }
    TSoundOutput *device = SoundDevice();
    if (sound != IsSoundEnabled() && device) {
        device->SetMuted(!sound);
        // Read back at once from the device, so the next poll finds no difference and does not
        // send the same change a second time.
        m_SoundMuted = device->IsMuted();
        changed = true;
    }
    // The controller reports the switch back, and that report tells all three options. A
    // switch the console refused reports nothing: the other two are then told here.
    TBrightnessController *brightness = RemoteViewBrightness();
    if (backlight != m_BacklightEnabled && brightness) {
        brightness->SetBacklightEnabled(backlight);
        // Equal values mean that OnBacklightChanged has already run inside the call above. If the
        // touch screen was changed as well, that one signal has carried both, and another would
        // only repeat it.
        if (m_BacklightEnabled == backlight)
            return;
    }
    if (changed)
        emit DeviceOptionsChanged(IsBacklightEnabled(), IsTouchScreenEnabled(), IsSoundEnabled());
}

void TRemoteViewManager::SetBrightness(int value)
{
    // The new level comes back through the controller's brightnessChanged.
    if (TBrightnessController *brightness = RemoteViewBrightness())
        brightness->SetManualBrightness(value);
}

void TRemoteViewManager::SetMMIBrightness(int level)
{
    if (m_MMIManager)
        m_MMIManager->SetBrightnessPercent(level);
}

void TRemoteViewManager::SetSplashScreen(QString splash_screen)
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(SplashScreenParam), splash_screen, true);
}

QString TRemoteViewManager::GetSplashScreen() const
{
    return ProfileParam(SplashScreenParam).toString();
}

void TRemoteViewManager::SetAboutIcon(QString about_icon)
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(AboutIconParam), about_icon, true);
    // The path is stored before this test, so the setting is kept even if there is no button to
    // show it on yet.
    if (!MainScreen)
        return;
    const QImage icon = !about_icon.isEmpty() && QFileInfo::exists(about_icon) ? QImage(about_icon) : QImage();
    MainScreen->SetNavigationButtonIcon(
        0, !icon.isNull() ? icon : TSharedPixmapManager::GetNamedPixmap(QStringLiteral("NavSystemInformation")).toImage());
}

QString TRemoteViewManager::GetAboutIcon() const
{
    return ProfileParam(AboutIconParam).toString();
}

// Takes the index of a view, not a uid. The result tells the caller whether there was an
// application to send the key to.
bool TRemoteViewManager::SendKeyPress(int index, int key)
{
    if (!IsIndex(index))
        return false;
    emit MMIKeyPressed(m_Applications[index].uid, key);
    return true;
}

void TRemoteViewManager::AddMMIFunctionKey(int uid, int key, QString text, QString dash_text, QImage icon)
{
    AddMMIFunctionKey(uid, key, text, dash_text, icon, false);
}

void TRemoteViewManager::AddMMIFunctionKey(int uid, int key, QString text, QString dash_text, QImage icon,
                                           bool fullscreen)
{
    if (!IsIndex(IndexOfUid(uid)))
        return;
    constexpr int IconSide = 46;
    // Built from uid and key alone, with or without full screen: uid 12 and key 3 give
    // REMOTEVIEW_12_MMI_3.
    const QString iconName = QStringLiteral("REMOTEVIEW_%1_MMI_%2").arg(uid).arg(key);
    // The picture is forced into a square without keeping its proportions, so one of 92 x 46 is
    // squeezed to half its width.
    TSharedPixmapManager::SetNamedPixmap(
        iconName, QPixmap::fromImage(icon.scaled(IconSide, IconSide, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    if (!m_FunctionManager)
        return;
    // HandleMMIFunction takes these names apart again, so the two have to change together. Uid 12,
    // key 3 and full screen give module REMOTEVIEWFULL_12 and function KEY_3.
    const QString module = (fullscreen ? QStringLiteral("REMOTEVIEWFULL_%1") : QStringLiteral("REMOTEVIEW_%1")).arg(uid);
    m_FunctionManager->AddFunction(module, QStringLiteral("KEY_%1").arg(key), text, dash_text, iconName, this, true,
                                   true);
}

void TRemoteViewManager::HandleMMIFunction(const QString &module, const QString &function, int event)
{
    const QStringList moduleParts = module.split(QLatin1Char('_'));
    // Exactly one underscore is allowed. REMOTEVIEW_12 passes, while an icon name such as
    // REMOTEVIEW_12_MMI_3 splits into four parts and is dropped, as are the functions of other
    // modules.
    if (moduleParts.size() != 2
        || (moduleParts[0] != QLatin1String("REMOTEVIEW") && moduleParts[0] != QLatin1String("REMOTEVIEWFULL")))
        return;
    const QStringList functionParts = function.split(QLatin1Char('_'));
    if (functionParts.size() != 2 || functionParts[0] != QLatin1String("KEY"))
        return;
    // Text that is no number becomes 0, a uid that ReadProfiles gives to no application.
    const int uid = moduleParts[1].toInt(nullptr, 10);
    const int key = functionParts[1].toInt(nullptr, 10);
    // The numbers are an agreement with the six handlers below, which differ only in the one they
    // pass; other values are ignored.
    switch (event) {
    case 0:
        // The request to maximise goes out before the press, so the view has been asked for by the
        // time the application hears of its key.
        if (moduleParts[0] == QLatin1String("REMOTEVIEWFULL"))
            emit MaximizeFullView(IndexOfUid(uid));
        emit MMIKeyPressed(uid, key);
        break;
    case 1:
        emit MMIKeyRelease(uid, key);
        break;
    case 2:
        emit MMIKeyDoubleClick(uid, key);
        break;
    case 3:
        emit MMIKeyDoubleClickTimeout(uid, key);
        break;
    case 4:
        emit MMIKeyHold(uid, key);
        break;
    case 5:
        emit MMIKeyHoldTimeout(uid, key);
        break;
    default:
        break;
    }
}

void TRemoteViewManager::OnMMIFunctionPress(const QString &module, const QString &function)
{
    HandleMMIFunction(module, function, 0);
}

void TRemoteViewManager::OnMMIFunctionRelease(const QString &module, const QString &function)
{
    HandleMMIFunction(module, function, 1);
}

void TRemoteViewManager::OnMMIFunctionDoubleClick(const QString &module, const QString &function)
{
    HandleMMIFunction(module, function, 2);
}

void TRemoteViewManager::OnMMIFunctionDoubleClickTimeout(const QString &module, const QString &function)
{
    HandleMMIFunction(module, function, 3);
}

void TRemoteViewManager::OnMMIFunctionHold(const QString &module, const QString &function)
{
    HandleMMIFunction(module, function, 4);
}

void TRemoteViewManager::OnMMIFunctionHoldTimeout(const QString &module, const QString &function)
{
    HandleMMIFunction(module, function, 5);
}

void TRemoteViewManager::AddTooltip(int uid, int x, int y, int width, int height, QString tooltip)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    const SRemoteViewApplication &application = m_Applications[index];
    // The area is filed by what is on screen when the call arrives, not by the size the
    // application was asked for. With an open pop-up over a full view it goes under 4, not 2.
    emit NewTooltip(index, application.popupShown ? PopupSize : application.size, x, y, width, height, tooltip);
}

void TRemoteViewManager::AddTooltip(int uid, int x, int y, int width, int height, QString tooltip, QImage icon)
{
    const int index = IndexOfUid(uid);
    if (!IsIndex(index))
        return;
    const SRemoteViewApplication &application = m_Applications[index];
    // Same filing as in the form without a picture; the icon travels as an extra last argument of
    // NewTooltip.
    emit NewTooltip(index, application.popupShown ? PopupSize : application.size, x, y, width, height, tooltip,
                    icon);
}
