#include "TVirtualTerminal.h"

#include "IsoLocale.h"
#include "Iso_manager.h"
#include "ScreenGlobals.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TEditWidget.h"
#include "TGen2Component.h"
#include "TISO_Manager.h"
#include "TMessageDialog.h"
#include "TRemoteAssistanceManager.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TUserLogAccessor.h"
#include "TActivationConfig.h"
#include "TElementState.h"
#include "TMMIDef.h"
#include "TMenuManager.h"
#include "TMenuState.h"
#include "TMMIFunctionManager.h"
#include "TPushButton.h"
#include "TSharedPixmapManager.h"
#include "TSoundPlayer.h"
#include "TWindowManager.h"
#include "TVTAlarm.h"
#include "TVTAlarmExtraWidget.h"
#include "TVTTextEditWidget.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"
#include "TVirtualTerminalMiniView.h"
#include "TVerdaEventManager.h"
#include "TVirtualTerminalCanvas.h"
#include "UIColors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomElement>
#include <QFont>
#include <QMetaType>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr int VirtualTerminalFeature = 15;
constexpr int VtNumberParam = 15620;
constexpr int VtIdentityParam = 15621;
constexpr int SetupPollMs = 500;
constexpr int FlashPeriodMs = 500;
constexpr int WideScreenWidth = 1024;
constexpr int SmallScreenHeight = 272;
constexpr int TallScreenHeight = 768;
constexpr int DashboardScreenHeight = 600;
constexpr int NumberPadSmallestFont = 10;
constexpr int NumberPadLargestFont = 24;
// The brand status under which the terminal runs its second setting without delay.
constexpr int BrandStatusThree = 3;

// One VT alarm of each priority, in the order of the terminal's priorities.
struct SVTAlarmSpec
{
    int id;
    const char *text;
    int priority;
    int troubleCode;
};
constexpr SVTAlarmSpec VTAlarmSpecs[] = {
    {13359, QT_TRANSLATE_NOOP("TAlarm", "The %1 raised a high priority alarm."), 1, 20009},
    {13362, QT_TRANSLATE_NOOP("TAlarm", "The %1 raised a medium priority alarm."), 2, 20010},
    {13365, QT_TRANSLATE_NOOP("TAlarm", "The %1 raised a low priority alarm."), 3, 20011},
};

const char RemoteAssistanceText[] =
    QT_TRANSLATE_NOOP("TVirtualTerminal", "For safety reasons, the UT cannot be operated while remote assistance is "
                                          "enabled. Please disable remote assistance to continue using the UT.");

TISO_Manager *IsoManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
}

TAlarmManager *AlarmManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
}

TRemoteAssistanceManager *RemoteAssistance()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_remoteAssistanceManager : nullptr;
}

TAppFeatures *Features()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_features : nullptr;
}

// The brand whose working-set keys sit on top, and the brand of lower keys.
constexpr int BrandWorkingSetKeysOnTop = 3;
constexpr int BrandLowKeys = 5;
constexpr int SoftKeysPerColumnParam = 15622;
constexpr int SoftKeyLocationParam = 15623;
constexpr int WorkingSetKeyLocationParam = 15624;
constexpr int LocationTop = 1;
constexpr int LocationHidden = 13;
constexpr int SmallestDataMask = 200;
constexpr int SmallestKeyWidth = 60;
constexpr int SmallestKeyHeight = 32;
constexpr int FewestSoftKeys = 6;
constexpr int MediumScreenHeight = 600;
const char VTLogo[] = ":/Images/Resources/VTLogo.png";
constexpr int WarningAlarmId = 13368;
constexpr int PlaceholderNavId = 25;
constexpr int FirstWorkingSetNavId = 1638401;
constexpr int NavigationFrameSize = 55;
// The UI library's key click, at full volume.
constexpr int KeyClickSound = 2;
constexpr int KeyClickVolume = 100;
// The server's control codes; 7 is never sent.
constexpr int ControlOk = 0;
constexpr int ControlEsc = 1;
constexpr int ControlDeletePools = 2;
constexpr int ControlUp = 3;
constexpr int ControlDown = 4;
constexpr int ControlNextWorkingSet = 5;
constexpr int ControlAuxiliary = 6;
constexpr int ControlPrevious = 8;
constexpr int ControlNext = 9;
constexpr int ClickAnimationMs = 100;
constexpr int ButtonBarHeight = 70;
const char MMIGroup[] = "Universal Terminal";

// The terminal's hard-key functions in registration order.
struct SVTFunction
{
    const char *id;
    const char *text;
    const char *icon;
    int code;
};
constexpr SVTFunction VTFunctions[] = {
    {"MVTF_OK", QT_TRANSLATE_NOOP("TVirtualTerminal", "OK"), "UtOk", ControlOk},
    {"MVTF_ESC", QT_TRANSLATE_NOOP("TVirtualTerminal", "Escape"), "UtEsc", ControlEsc},
    {"MVTF_NEXT", QT_TRANSLATE_NOOP("TVirtualTerminal", "Next"), "DownArrow", ControlNext},
    {"MVTF_PREVIOUS", QT_TRANSLATE_NOOP("TVirtualTerminal", "Previous"), "UpArrow", ControlPrevious},
    {"MVTF_WS_CYCLE", QT_TRANSLATE_NOOP("TVirtualTerminal", "Cycle"), "ChangeValueLarge", ControlNextWorkingSet},
};

TMMIFunctionManager *FunctionManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_mmiFunctionManager : nullptr;
}
constexpr int WarningTroubleCode = 20012;

// A working set named in a message: " (NAME)" in upper-case hexadecimal.
QString WorkingSetSuffix(Iso::rawname ws)
{
    return QStringLiteral(" (%1)").arg(quint64(ws), 16, 16, QLatin1Char('0')).toUpper();
}

const TBrandSpecifics &Brand()
{
    static const TBrandSpecifics generic(0, TBrandSpecifics::BrandGeneric, 0);
    TAppFeatures *features = Features();
    return features && features->GetBrandSpecifics() ? *features->GetBrandSpecifics() : generic;
}

// A stored layout parameter, -1 while it is not set.
int LayoutParam(int id)
{
    if (!ConfigManager)
        return -1;
    const QVariant value = ConfigManager->GetParam(EParamID(id));
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? number : -1;
}

} // namespace

TVirtualTerminal::TVirtualTerminal(QWidget *parent, TAppUserLevels *userLevels)
    : TFullWindow(parent)
    , m_userLevels(userLevels)
{
    TAppFeatures *features = Features();
    const TBrandSpecifics generic(0, TBrandSpecifics::BrandGeneric, 0);
    const TBrandSpecifics *brand = features && features->GetBrandSpecifics() ? features->GetBrandSpecifics() : &generic;
    m_vtName = brand->GetVTName();
    m_vtShortName = brand->GetVTInitialisedName();
    m_title = m_vtName;

    for (const SVTAlarmSpec &spec : VTAlarmSpecs) {
        auto *alarm = new TVTAlarm(spec.id, QCoreApplication::translate("TAlarm", spec.text).arg(m_vtName),
                                   spec.priority, 0, -1, EDiagnosticComponent(0), spec.troubleCode,
                                   EDTCSeverity(1), -999);
        m_vtAlarms.append(alarm);
        if (TAlarmManager *alarms = AlarmManager())
            alarms->AddAlarm(alarm);
        else
            alarm->setParent(this);
    }

    m_wideScreen = SCREEN_WIDTH == WideScreenWidth;
    SVTScreenLayout layout = LoadScreenLayout();
    if (!VTLayoutIsValid(layout))
        layout = DefaultScreenLayout();
    ApplyScreenLayout(layout, false);

    m_flashTimer = new QTimer(this);
    m_flashTimer->start(FlashPeriodMs);
    RegisterMMIFunctions();
    connect(m_flashTimer, &QTimer::timeout, this, &TVirtualTerminal::OnTimeout);
}

// The alarms belong to the alarm manager, or to the window without one. The editors
// live on the main screen, or on their own without one.
TVirtualTerminal::~TVirtualTerminal()
{
    if (TMMIFunctionManager *manager = FunctionManager()) {
        for (const SVTFunction &entry : VTFunctions)
            manager->RemoveFunction(QLatin1String(MMIGroup), VTFunctionPath(QLatin1String(entry.id)));
    }
    // The working sets' mini views are the terminal's; they go with it.
    for (const int screenId : qAsConst(m_miniViewScreens))
        TScreenNavigator::RemoveScreen(screenId);
    delete m_vtWidget;
    delete m_textEditor;
    delete m_numberEditor;
}

void TVirtualTerminal::MakeSystemConnections()
{
    TFullWindow::MakeSystemConnections();
    auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
    if (TVerdaEventManager *events = application ? application->GetEventManager() : nullptr)
        connect(events, &TVerdaEventManager::LegalAcknowledged, this, &TVirtualTerminal::OnLegalAcknowledged,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void TVirtualTerminal::Setup()
{
    TFullWindow::Setup();
    if (SCREEN_HEIGHT == DashboardScreenHeight) {
        setFixedSize(SCREEN_WIDTH - NAVBAR_WIDTH - WINDOW_TOOLBAR_WIDTH, FULL_WINDOW_HEIGHT);
        move(NAVBAR_WIDTH, FULL_WINDOW_Y_POS);
        SetFollowsPanelLayout(true);
        SetClearOfDashboard(true);
    } else if (SCREEN_HEIGHT == TallScreenHeight) {
        SetFollowsPanelLayout(false);
    }
    setWindowTitle(SCREEN_HEIGHT <= SmallScreenHeight ? QString() : m_title);
    MakeSystemConnections();

    m_vtWidget = new QWidget;
    m_vtInterface = nullptr;

    m_textEditor = new TVTTextEditWidget(MainScreen);
    m_textEditor->SetAllowEmpty(true);
    if (MainScreen)
        m_textEditor->SetKeyboard(MainScreen->GetKeyboard());
    m_numberEditor = new TEditWidget(MainScreen, TEditItem());
    m_numberEditor->SetFontSizes(NumberPadSmallestFont, NumberPadLargestFont);
    connect(m_textEditor, &TVTTextEditWidget::Cancel, this, &TVirtualTerminal::UserEditCancelled);
    connect(m_textEditor, &TVTTextEditWidget::NewText, this, &TVirtualTerminal::OnUserEditStringDone);
    connect(m_numberEditor, &TEditWidget::NumberPadCancelled, this, &TVirtualTerminal::UserEditCancelled);
    connect(m_numberEditor, &TEditWidget::NewValue, this, &TVirtualTerminal::OnUserEditNumberDone);

    qRegisterMetaType<uint8_t>("uint8_t");
    qRegisterMetaType<uint16_t>("uint16_t");
    qRegisterMetaType<int32_t>("int32_t");
    qRegisterMetaType<Iso::VT_String>("Iso::VT_String");
    qRegisterMetaType<Iso::Locale>("Iso::Locale");
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    qRegisterMetaType<Iso::VT_Interface::vt_control_button_t>("Iso::VT_Interface::vt_control_button_t");
    qRegisterMetaType<Iso::VT_Interface::vt_user_input_event_t>("Iso::VT_Interface::vt_user_input_event_t");
    qRegisterMetaType<Iso::VT_Interface::vt_alarm_prio_t>("Iso::VT_Interface::vt_alarm_prio_t");
    qRegisterMetaType<Iso::VT_Interface::vt_alarm_sound_prio_t>("Iso::VT_Interface::vt_alarm_sound_prio_t");
    qRegisterMetaType<Iso::VT_Interface::vt_error_t>("Iso::VT_Interface::vt_error_t");
    qRegisterMetaType<Iso::VT_Interface::vt_warning_t>("Iso::VT_Interface::vt_warning_t");
    qRegisterMetaType<Iso::Iso_server_interface::isi_log_type_t>("Iso::Iso_server_interface::isi_log_type_t");

    TISO_Manager *iso = IsoManager();
    bool initialised = false;
    if (iso && iso->TryIsInitialised(initialised) && initialised && m_canvas) {
        QMetaObject::invokeMethod(this, "SetupCorlixVT", Qt::QueuedConnection);
    } else {
        connect(&m_setupTimer, &QTimer::timeout, this, &TVirtualTerminal::CheckIfOkToSetupCorlixVT,
                Qt::UniqueConnection);
        m_setupTimer.start(SetupPollMs);
    }
    // Runs inside the manager's stop, while its stack is still there.
    if (iso)
        connect(iso, &TThreadedObject::AboutToStop, this, &TVirtualTerminal::UnSetupCorlixVT,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));

    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(14);
    font.setWeight(75);
    setFont(font);

    if (SCREEN_HEIGHT >= TallScreenHeight && !m_buttonBar)
        CreateButtonBar();

    m_remoteAssistanceDialog = new TMessageDialog(
        this, tr("Remote Assistance Enabled"), tr(RemoteAssistanceText) + QLatin1Char('\n'),
        TMessageDialog::NoticeDialog, false, QPixmap());
    if (TRemoteAssistanceManager *assistance = RemoteAssistance()) {
        connect(assistance, &TRemoteAssistanceManager::RemoteAssistanceStarted, this,
                &TVirtualTerminal::OnRemoteAssistanceStarted);
        connect(assistance, &TRemoteAssistanceManager::RemoteAssistanceStopped, this,
                &TVirtualTerminal::OnRemoteAssistanceStopped);
    }

    ArrangeWidgets();
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    setPalette(palette);
    ApplyScreenLayout(m_screenLayout, false);
}

void TVirtualTerminal::CheckIfOkToSetupCorlixVT()
{
    TISO_Manager *iso = IsoManager();
    bool initialised = false;
    if (!iso || !iso->TryIsInitialised(initialised) || !m_canvas)
        return;
    if (!initialised) {
        if (!iso->isRunning())
            iso->start(QThread::NormalPriority);
        return;
    }
    m_setupTimer.stop();
    QMetaObject::invokeMethod(this, "SetupCorlixVT", Qt::QueuedConnection);
}

void TVirtualTerminal::SetupCorlixVT()
{
    SetPlaceholderShown(true);
    TISO_Manager *iso = IsoManager();
    Iso_manager *stack = iso ? iso->GetIsoManager() : nullptr;
    if (!stack || m_vtInterface)
        return;
    stack->start_vt_server(0, nullptr);
    m_vtInterface = stack->get_vt_interface();
    if (!m_vtInterface)
        return;

    TAppFeatures *features = Features();
    const TBrandSpecifics generic(0, TBrandSpecifics::BrandGeneric, 0);
    const TBrandSpecifics *brand = features && features->GetBrandSpecifics() ? features->GetBrandSpecifics() : &generic;
    m_vtInterface->set_setting(1000);
    m_vtInterface->set_legal_acknowledged(m_legalAcknowledged);
    m_vtInterface->set_setting(1, brand->GetBrandStatus() == BrandStatusThree ? 0 : 10);
    m_vtInterface->set_manufacturer_code(brand->GetISOManufacturerCode(), true);

    QWidget *display = m_vtInterface->create_display_widget(nullptr);
    if (!display) {
        stack->stop_vt_server();
        m_vtInterface = nullptr;
        return;
    }
    ApplyScreenLayout(m_screenLayout, false);

    connect(m_vtInterface, &Iso::VT_Interface::notify_log, this, &TVirtualTerminal::OnNotifyLog,
            Qt::QueuedConnection);
    connect(m_vtInterface, &Iso::VT_Interface::notify_comms_state, this, &TVirtualTerminal::OnNotifyCommsState,
            Qt::QueuedConnection);
    const QVariant number = ConfigManager ? ConfigManager->GetParam(EParamID(VtNumberParam)) : QVariant();
    const QVariant identity = ConfigManager ? ConfigManager->GetParam(EParamID(VtIdentityParam)) : QVariant();
    SetCommsOptions(features && features->IsEnabled(EFeature(VirtualTerminalFeature)), uint8_t(number.toUInt()),
                    int32_t(identity.toInt()));
    ConnectInterface();

    delete m_vtWidget;
    m_vtWidget = display;
    ArrangeWidgets();
    SetLanguageCommand();
    connect(m_vtInterface, &Iso::VT_Interface::notify_comms_state, iso, &TISO_Manager::OnNotifyCommsState);
}

void TVirtualTerminal::ConnectInterface()
{
    Iso::VT_Interface *vt = m_vtInterface;
    connect(this, &TVirtualTerminal::ControlButtonPressed, vt, &Iso::VT_Interface::handle_control_button_pressed);
    connect(vt, &Iso::VT_Interface::request_user_edit_cancel, this, &TVirtualTerminal::OnRequestCancelUserEdit,
            Qt::QueuedConnection);
    connect(this, &TVirtualTerminal::UserEditCancelled, vt, &Iso::VT_Interface::handle_user_edit_cancelled,
            Qt::QueuedConnection);
    connect(this, &TVirtualTerminal::UserNumberProgress, vt, &Iso::VT_Interface::handle_user_number_progress);
    connect(this, &TVirtualTerminal::UserNumberEdited, vt, &Iso::VT_Interface::handle_user_number);
    connect(this, &TVirtualTerminal::UserStringEdited, vt, &Iso::VT_Interface::handle_user_string);
    connect(vt, &Iso::VT_Interface::request_user_number, this, &TVirtualTerminal::OnRequestUserEditNumber,
            Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::request_user_string, this, &TVirtualTerminal::OnRequestUserEditString,
            Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_user_input_event, this, &TVirtualTerminal::OnUserInputEvent,
            Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_alarm_mask_visible, this, &TVirtualTerminal::OnAlarmMaskVisible,
            Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_vt_error, this, &TVirtualTerminal::OnVTError, Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_vt_warning, this, &TVirtualTerminal::OnVTWarning, Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_wset_primary, this, &TVirtualTerminal::OnNotifyWorkingSetPrimary,
            Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_wset_disconnected, this,
            &TVirtualTerminal::OnNotifyWorkingSetDisconnected, Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_wset_connected, this, &TVirtualTerminal::OnNotifyWorkingSetConnected,
            Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_wset_icon_updated, this, &TVirtualTerminal::OnNotifyWorkingIconUpdate,
            Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_wset_mask_view_remote_updates_supported, this,
            &TVirtualTerminal::OnNotifyWorkingSetMaskViewRemoteUpdatesSupported, Qt::QueuedConnection);
    connect(this, &TVirtualTerminal::LocaleChanged, vt, &Iso::VT_Interface::set_locale_options);
}

void TVirtualTerminal::UnSetupCorlixVT()
{
    TISO_Manager *iso = IsoManager();
    if (iso) {
        disconnect(iso, &TThreadedObject::Initialized, this, &TVirtualTerminal::SetupCorlixVT);
        connect(iso, &TThreadedObject::Initialized, this, &TVirtualTerminal::SetupCorlixVT, Qt::QueuedConnection);
    }

    QSet<Iso::rawname> names;
    for (Iso::rawname name : m_miniViewScreens.keys() + m_navIds.keys() + m_errorDialogs.keys())
        names.insert(name);
    for (Iso::rawname name : names) {
        if (name != 0 && name != m_primaryWorkingSet)
            OnNotifyWorkingSetDisconnected(name);
    }
    OnNotifyWorkingSetDisconnected(m_primaryWorkingSet);

    if (m_vtInterface) {
        disconnect(m_vtInterface, nullptr, this, nullptr);
        disconnect(this, nullptr, m_vtInterface, nullptr);
        if (iso)
            disconnect(m_vtInterface, nullptr, iso, nullptr);
        if (Iso_manager *stack = iso ? iso->GetIsoManager() : nullptr)
            stack->stop_vt_server();
        m_vtInterface = nullptr;
    }

    delete m_layout;
    m_layout = nullptr;
    delete m_vtWidget;
    m_vtWidget = new QWidget;
    ArrangeWidgets();
}

void TVirtualTerminal::SetCommsOptions(bool enabled, uint8_t functionInstance, int32_t identityNumber)
{
    if (m_vtInterface)
        QMetaObject::invokeMethod(m_vtInterface, "set_comms_options", Qt::QueuedConnection, Q_ARG(bool, enabled),
                                  Q_ARG(uint8_t, functionInstance), Q_ARG(int32_t, identityNumber));
    if (!enabled) {
        for (Iso::rawname name : m_navIds.keys()) {
            if (name != 0)
                OnNotifyWorkingSetDisconnected(name);
        }
    }
    SetPlaceholderShown(enabled);
}

void TVirtualTerminal::OnNotifyCommsState(bool enabled, uint8_t, int32_t)
{
    m_commsEnabled = enabled;
    emit CommsEnabledChanged(enabled);
}

QSet<int> TVirtualTerminal::GetNumberTable() const
{
    return m_vtInterface ? m_vtInterface->get_used_vt_numbers() : QSet<int>();
}

void TVirtualTerminal::SetLanguageCommand()
{
    emit LocaleChanged(GetIsoLocale());
}

SVTScreenLayout TVirtualTerminal::DefaultScreenLayout() const
{
    SVTScreenLayout layout {-1, -1, 12, 13, 480, 80, 80};
    const int brand = Brand().GetBrand();
    if (brand == BrandWorkingSetKeysOnTop) {
        layout.softKeyLocation = 12;
        layout.workingSetKeyLocation = LocationTop;
    } else if (brand == BrandLowKeys) {
        layout.keyHeight = 60;
    }
    if (SCREEN_HEIGHT == TallScreenHeight) {
        layout.availableWidth = 640;
        layout.availableHeight = 565;
    } else if (SCREEN_HEIGHT == MediumScreenHeight) {
        layout.availableWidth = 640;
        layout.availableHeight = 480;
    } else if (SCREEN_HEIGHT == SmallScreenHeight) {
        layout = SVTScreenLayout {408, 272, 12, 13, 272, 68, 68};
    }
    return layout;
}

SVTScreenLayout TVirtualTerminal::LoadScreenLayout() const
{
    SVTScreenLayout layout = DefaultScreenLayout();
    if (USE_SMALL_SCREEN_LAYOUT)
        return layout;
    const int keysPerColumn = LayoutParam(SoftKeysPerColumnParam);
    const int softKeyLocation = LayoutParam(SoftKeyLocationParam);
    const int workingSetKeyLocation = LayoutParam(WorkingSetKeyLocationParam);
    // The set-up page never stores fewer than one key a column; a damaged store that
    // says 0 (or less) gets the built-in layout rather than a division by zero.
    if (keysPerColumn <= 0 || softKeyLocation == -1 || workingSetKeyLocation == -1)
        return layout;
    layout.softKeyLocation = softKeyLocation;
    layout.workingSetKeyLocation = workingSetKeyLocation;
    layout.keyHeight = layout.dataMaskSize / keysPerColumn;
    return layout;
}

bool TVirtualTerminal::VTLayoutIsValid(const SVTScreenLayout &layout, QString *message) const
{
    QString problem;
    const QSize size = VTLayoutSize(layout);
    if (layout.dataMaskSize < SmallestDataMask)
        problem = tr("The data mask is too small.");
    else if (layout.keyWidth < SmallestKeyWidth || layout.keyHeight < SmallestKeyHeight)
        problem = tr("The key width or height is too small.");
    else if (layout.softKeyLocation == LocationHidden)
        problem = tr("Soft keys cannot be hidden.");
    else if (layout.softKeyLocation == layout.workingSetKeyLocation)
        problem = tr("The soft keys and working set keys cannot be in the same location.");
    else if (VTSoftKeyCount(layout) < FewestSoftKeys)
        problem = tr("There must be at least 6 soft keys.");
    else if (layout.availableWidth < size.width() || layout.availableHeight < size.height())
        problem = tr("The %1 is too large.").arg(m_vtShortName);
    if (message)
        *message = problem;
    return problem.isEmpty();
}

void TVirtualTerminal::ApplyScreenLayout(const SVTScreenLayout &layout, bool flag)
{
    if (!VTLayoutIsValid(layout))
        return;
    const int softKeyFlags = VTKeyLocationFlags(layout.softKeyLocation);
    const int workingSetKeyFlags = VTKeyLocationFlags(layout.workingSetKeyLocation);
    if (m_vtInterface)
        m_vtInterface->set_screen_layout(
            quint16(softKeyFlags), quint16(workingSetKeyFlags), quint16(layout.dataMaskSize),
            quint16(layout.keyWidth), quint16(layout.keyHeight), 5, workingSetKeyFlags == LocationTop,
            QString::fromLatin1(VTLogo), QColor(Qt::white), sunkenFrameHighlightColor, 5, 1, flag, QColor(),
            m_fullScreen ? 2 : 0, SCREEN_WIDTH - NAVBAR_WIDTH - WINDOW_TOOLBAR_WIDTH, SCREEN_HEIGHT);

    const QSize size = VTLayoutSize(layout);
    if (m_vtWidget) {
        if (m_fullScreen)
            m_vtWidget->setFixedSize(SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH, SCREEN_HEIGHT);
        else
            m_vtWidget->setFixedSize(size);
    }
    int spacerHeight = 0;
    if (m_headerSpacer) {
        if (SCREEN_HEIGHT <= SmallScreenHeight)
            spacerHeight = 0;
        else if (SCREEN_HEIGHT <= MediumScreenHeight)
            spacerHeight = FULL_WINDOW_TITLEBAR_HEIGHT + 5;
        else if (size.height() > 480)
            spacerHeight = FULL_WINDOW_TITLEBAR_HEIGHT + 1;
        else
            spacerHeight = FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT + 16;
        m_headerSpacer->setFixedHeight(spacerHeight);
    }
    const int barHeight = m_buttonBar ? m_buttonBar->height() + 20 : 0;
    setFixedHeight(size.height() + barHeight + spacerHeight);
    m_screenLayout = layout;
}

void TVirtualTerminal::ArrangeWidgets()
{
    if (m_vtWidget) {
        m_vtWidget->setObjectName(QStringLiteral("vt_widget"));
        m_vtWidget->setParent(this, Qt::SubWindow);
        m_vtWidget->installEventFilter(this);
        m_vtWidget->setFocusPolicy(Qt::StrongFocus);
        m_vtWidget->clearFocus();
    }
    if (!m_headerSpacer)
        m_headerSpacer = new QWidget(this);
    delete m_layout;
    m_layout = new QVBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_headerSpacer, 0, Qt::AlignRight);

    if (m_fullScreen) {
        if (m_vtWidget) {
            m_vtWidget->move(0, 0);
            m_vtWidget->show();
        }
        m_headerSpacer->hide();
        // The layout stays uninstalled: the display fills the window by itself.
        return;
    }
    if (m_vtWidget) {
        m_layout->addWidget(m_vtWidget, 0, Qt::AlignCenter);
        m_vtWidget->show();
    }
    if (SCREEN_HEIGHT > TallScreenHeight - 1 && m_buttonBar)
        m_layout->addWidget(m_buttonBar, 0, Qt::AlignBottom);
    setLayout(m_layout);
    if (m_vtWidget)
        m_headerSpacer->setFixedWidth(m_vtWidget->width() / 3 * 2);
    m_headerSpacer->show();
}

bool TVirtualTerminal::HasSunkenFrame() const
{
    return SCREEN_WIDTH == WideScreenWidth && !m_fullScreen && m_layout && m_buttonBar
        && m_layout->indexOf(m_buttonBar) >= 0;
}

void TVirtualTerminal::resizeEvent(QResizeEvent *event)
{
    if (HasSunkenFrame() && m_vtWidget) {
        m_frameImage = QImage(event->size(), QImage::Format_ARGB32_Premultiplied);
        m_frameImage.fill(Qt::transparent);
        const int width = event->size().width();
        const int height = event->size().height() - 2;
        const QRect display = m_vtWidget->geometry();
        const QRect bar = m_buttonBar->geometry();
        const int offset = VTLayoutSize(m_screenLayout).height() <= 480
            ? FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT - FULL_WINDOW_TITLEBAR_HEIGHT
            : 0;
        const qreal top = display.top() - offset;
        const qreal edge = display.bottom() + 21;
        const qreal half = bar.height() / 2;
        const qreal foot = bar.right() + 1 + bar.height() / 2 / 2;

        QPainterPath path;
        path.moveTo(10, top);
        path.lineTo(width - 10, top);
        path.lineTo(width - 10, edge);
        path.lineTo(foot + half + 10, edge);
        path.cubicTo(foot + 10 - half, edge, foot + half, height, foot - half, height);
        path.lineTo(10, height);
        path.closeSubpath();

        QPainter painter(&m_frameImage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(sunkenFrameFillColor);
        painter.setPen(QPen(sunkenFrameShadowColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPath(path);
        painter.translate(1, 1);
        painter.setPen(QPen(sunkenFrameHighlightColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPath(path);
    }
    TFullWindow::resizeEvent(event);
}

void TVirtualTerminal::paintEvent(QPaintEvent *event)
{
    TFullWindow::paintEvent(event);
    if (!HasSunkenFrame() || m_frameImage.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_frameImage);
}

void TVirtualTerminal::SetPlaceholderShown(bool shown)
{
    if (shown == m_placeholderShown)
        return;
    if (shown) {
        TAppFeatures *features = Features();
        if (!features || !features->IsEnabled(EFeature(VirtualTerminalFeature)))
            return;
        OnNotifyWorkingSetConnected(0);
        m_placeholderShown = true;
    } else {
        if (USE_MINI_VIEWS)
            if (TVirtualTerminalMiniView *miniView = GetMiniView(0))
                miniView->SetLocked(true);
        OnNotifyWorkingSetDisconnected(0);
        m_placeholderShown = false;
    }
}

int TVirtualTerminal::WorkingSetNavId(Iso::rawname ws)
{
    if (ws == 0)
        return PlaceholderNavId;
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((quint64(ws) >> (8 * i)) & 0xFF);
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    return FirstWorkingSetNavId + ((quint8(digest.at(0)) << 8) | quint8(digest.at(1)));
}

QString TVirtualTerminal::GetNavigationToolTip() const
{
    return tr("ISOBUS %1", "ToolTip").arg(m_vtName);
}

QImage TVirtualTerminal::MakeNavigationImage(const QPixmap &icon) const
{
    const QImage source = icon.toImage();
    const QColor background = source.isNull() ? QColor(Qt::transparent) : source.pixelColor(0, 0);
    int left = source.width();
    int top = source.height();
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (source.pixelColor(x, y) == background)
                continue;
            left = qMin(left, x);
            top = qMin(top, y);
            right = qMax(right, x);
            bottom = qMax(bottom, y);
        }
    }
    int width = right - left;
    int height = bottom - top;
    if (width < height) {
        left -= (height - width) / 2;
        width = height;
    } else if (height < width) {
        top -= (width - height) / 2;
        height = width;
    }

    QPixmap frame = TSharedPixmapManager::GetIcon(QStringLiteral("NavVTFrame"), NavigationFrameSize, true);
    if (frame.isNull()) {
        frame = QPixmap(NavigationFrameSize, NavigationFrameSize);
        frame.fill(Qt::transparent);
    }
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRect(8, 10, 36, 36), background);
    // A single-colour (or missing) icon leaves only the filled square.
    if (width > 0 && height > 0)
        painter.drawImage(QRect(11, 13, 30, 30), source, QRect(left, top, width, height));
    painter.end();
    return frame.toImage();
}

void TVirtualTerminal::OnRequestUserEditString(QRect geometry, Iso::VT_String vstring)
{
    if (!m_textEditor)
        return;
    m_textEditor->setGeometry(geometry);
    m_textEditor->setVTString(vstring);
    m_textEditor->show();
    m_textEditor->raise();
}

// The editor's own string goes back: it carries what the text alone does not.
void TVirtualTerminal::OnUserEditStringDone(QString)
{
    if (m_textEditor)
        emit UserStringEdited(m_textEditor->GetVTString());
}

void TVirtualTerminal::OnRequestUserEditNumber(QRect geometry, double number, double min, double max, double scale,
                                               int precision)
{
    if (!m_numberEditor)
        return;
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = qMin(min, max);
    item.Maximum = qMax(min, max);
    item.Value = number;
    item.Step = qAbs(scale);
    item.Precision = precision;
    item.ShowLimits = true;
    m_numberEditor->SetEditItem(item);
    m_numberEditor->ShowEditor(geometry.topLeft(), geometry.size(), 80, SCREEN_HEIGHT);
}

void TVirtualTerminal::OnUserEditNumberDone(double value)
{
    emit UserNumberEdited(value);
}

void TVirtualTerminal::OnUserEditNumberChanged(double value)
{
    emit UserNumberProgress(value);
}

void TVirtualTerminal::OnUserEditCancelled()
{
    if (m_textEditor)
        m_textEditor->hide();
    if (m_numberEditor)
        m_numberEditor->hide();
    emit UserEditCancelled();
}

void TVirtualTerminal::OnRequestCancelUserEdit()
{
    OnUserEditCancelled();
}

// A key of the terminal pressed by the operator clicks like every console key.
void TVirtualTerminal::OnUserInputEvent(Iso::VT_Interface::vt_user_input_event_t event, bool simulated)
{
    if (simulated || int(event) != 0 || !MainScreen)
        return;
    if (TSoundPlayer *player = MainScreen->GetSoundPlayer())
        player->Play(KeyClickSound, KeyClickVolume);
}

void TVirtualTerminal::OnNotifyLog(Iso::Iso_server_interface::isi_log_type_t, int, QString value,
                                   QString description)
{
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 0, 1, 15))
        UserLogAccessorPtr->Log(0, 1, 15, value, description);
}

void TVirtualTerminal::OnTimeout()
{
    emit FlashOn(m_flashPhase);
    m_flashPhase = !m_flashPhase;
}

void TVirtualTerminal::OnLegalAcknowledged()
{
    m_legalAcknowledged = true;
    if (m_vtInterface)
        m_vtInterface->set_legal_acknowledged(true);
}

void TVirtualTerminal::OnRemoteAssistanceStarted()
{
    m_remoteAssistanceActive = true;
    if (m_remoteAssistanceDialog) {
        m_remoteAssistanceDialog->setWindowModality(Qt::ApplicationModal);
        m_remoteAssistanceDialog->show();
    }
}

void TVirtualTerminal::OnRemoteAssistanceStopped()
{
    m_remoteAssistanceActive = false;
    if (m_remoteAssistanceDialog)
        m_remoteAssistanceDialog->hide();
}

void TVirtualTerminal::onAlarmCleared()
{
    TAlarmManager *alarms = AlarmManager();
    if (!m_activeAlarm || !alarms)
        return;
    alarms->DeactivateAlarm(m_activeAlarm);
    m_activeAlarm = nullptr;
}

void TVirtualTerminal::ShowWindow(bool modal)
{
    if (m_vtInterface)
        m_vtInterface->set_shown(true);
    TFullWindow::ShowWindow(modal);
    if (m_canvas && (SCREEN_HEIGHT == 600 || m_fullScreen))
        m_canvas->ShowMenu();
}

void TVirtualTerminal::showEvent(QShowEvent *event)
{
    // The operator sees the terminal now.
    if (TAlarmManager *alarms = AlarmManager()) {
        for (TVTAlarm *alarm : m_vtAlarms)
            alarms->DeactivateAlarm(alarm);
    }
    TFullWindow::showEvent(event);
    if (TRemoteAssistanceManager *assistance = RemoteAssistance()) {
        const bool running = assistance->IsRemoteAssistanceRunning();
        if (running && !m_remoteAssistanceActive)
            OnRemoteAssistanceStarted();
        else if (!running && m_remoteAssistanceActive)
            OnRemoteAssistanceStopped();
    }
    UpdateMMIFunctionStates();
}

void TVirtualTerminal::hideEvent(QHideEvent *event)
{
    TFullWindow::hideEvent(event);
    UpdateMMIFunctionStates();
    if (m_switchingView)
        return;
    if (m_vtInterface)
        m_vtInterface->set_shown(false);
    ExitFullScreen();
}

void TVirtualTerminal::OnFullScreenButtonPressed()
{
    if (m_fullScreen)
        ExitFullScreen();
    else
        EnterFullScreen();
}

void TVirtualTerminal::OnMiniViewOpening(int)
{
    if (m_fullScreen)
        ExitFullScreen();
}

void TVirtualTerminal::EnterFullScreen()
{
    if (m_fullScreen)
        return;
    m_normalGeometry = QRect(QPoint(x(), y()), QPoint(x() + width() - 1, y() + height() - 1));
    if (m_canvas)
        m_canvas->ShowMenu();
    if (m_buttonBar)
        m_buttonBar->hide();
    m_fullScreen = true;
    ApplyScreenLayout(m_screenLayout, false);
    ArrangeWidgets();
    setFixedSize(SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH - NAVBAR_WIDTH, SCREEN_HEIGHT);
    move(NAVBAR_WIDTH, 0);
    if (MainScreen) {
        TWindowManager *windows = MainScreen->GetWindowManager();
        windows->HideAllMiniViews(false);
        windows->InhibitRestoreMiniviews(true);
        MainScreen->SetNavigationBarShown(false);
    }
}

void TVirtualTerminal::ExitFullScreen()
{
    if (!m_fullScreen)
        return;
    move(m_normalGeometry.left(), m_normalGeometry.top());
    setFixedSize(m_normalGeometry.right() - m_normalGeometry.left() + 1,
                 m_normalGeometry.bottom() - m_normalGeometry.top() + 1);
    if (m_canvas)
        m_canvas->lower();
    if (MainScreen) {
        TWindowManager *windows = MainScreen->GetWindowManager();
        windows->InhibitRestoreMiniviews(false);
        windows->RestoreAllMiniViews();
        MainScreen->SetNavigationBarShown(true);
    }
    if (m_canvas)
        m_canvas->HideMenu();
    if (m_buttonBar)
        m_buttonBar->show();
    m_fullScreen = false;
    ApplyScreenLayout(m_screenLayout, false);
    ArrangeWidgets();
}

bool TVirtualTerminal::SaveXMLStateSnapshot(QDomElement &element)
{
    element.setAttribute(QStringLiteral("PrimaryWSNAME"),
                         QStringLiteral("%1").arg(m_primaryWorkingSet, 16, 16, QLatin1Char('0')));
    element.setAttribute(QStringLiteral("FullScreen"), m_fullScreen ? QStringLiteral("yes") : QStringLiteral("no"));
    return true;
}

bool TVirtualTerminal::RestoreXMLStateSnapshot(const QDomElement &element)
{
    if (element.hasAttribute(QStringLiteral("PrimaryWSNAME"))) {
        bool ok = false;
        const Iso::rawname name = element.attribute(QStringLiteral("PrimaryWSNAME")).toULongLong(&ok, 16);
        if (!ok)
            return false;
        if (m_vtInterface && m_miniViewScreens.contains(name))
            QMetaObject::invokeMethod(m_vtInterface, "SelectWorkingSet", Qt::QueuedConnection,
                                      Q_ARG(Iso::rawname, name));
        else
            m_pendingPrimaryWorkingSet = name;
    }
    if (element.hasAttribute(QStringLiteral("FullScreen"))) {
        if (element.attribute(QStringLiteral("FullScreen")) == QLatin1String("yes"))
            EnterFullScreen();
        else
            ExitFullScreen();
    }
    return true;
}

void TVirtualTerminal::AttachCanvas(TVirtualTerminalCanvas *canvas)
{
    if (canvas) {
        m_canvas = canvas;
        TMenuManager *menus = canvas->GetMenuManager();
        if (TMenuState *menu = menus ? menus->GetMenu(canvas->GetRootMenuID()) : nullptr) {
            struct SMenuEntry
            {
                const char *id;
                const char *name;
                const char *slot;
                EElementHideMode hideMode;
                QString toolTip;
                const char *image;
            };
            const SMenuEntry entries[] = {
                {"AuxiliaryControlSetup", QT_TRANSLATE_NOOP("QObject", "Auxiliary Control Setup"),
                 "OnAuxButtonPressed", ElementHideAllMenus, tr("Auxiliary Control Setup", "ToolTip"),
                 "SwitchCount"},
                {"DeletePools", QT_TRANSLATE_NOOP("QObject", "Delete All Stored Object Pools"),
                 "OnDeletePoolsButtonPressed", ElementHideAllMenus, tr("Delete All Stored Object Pools", "ToolTip"),
                 "Delete"},
                {"FullScreen", QT_TRANSLATE_NOOP("QObject", "Toggle Full Screen"), "OnFullScreenButtonPressed",
                 ElementHideAllMenus, tr("Exit Full Screen %1", "ToolTip").arg(m_vtShortName), "MinimizeView"},
                {"ChangeWorkingSet", QT_TRANSLATE_NOOP("QObject", "Change Working Set"), "OnNextWS",
                 ElementHideNone, tr("Change Working Set", "ToolTip"), "ChangeValueLarge"},
                {"Increment", QT_TRANSLATE_NOOP("QObject", "Increment"), "OnKeyUp", ElementHideNone,
                 tr("Increment", "ToolTip"), "UpArrow"},
                {"Decrement", QT_TRANSLATE_NOOP("QObject", "Decrement"), "OnKeyDown", ElementHideNone,
                 tr("Decrement", "ToolTip"), "DownArrow"},
                {"EscapeCancel", QT_TRANSLATE_NOOP("QObject", "Escape - Cancel"), "OnKeyESC", ElementHideNone,
                 tr("ESC", "ToolTip"), ""},
                {"OKAccept", QT_TRANSLATE_NOOP("QObject", "OK - Accept"), "OnKeyOK", ElementHideNone,
                 tr("OK", "ToolTip"), ""},
            };
            auto element = [this, &entries](const char *id) {
                for (const SMenuEntry &entry : entries) {
                    if (qstrcmp(entry.id, id) == 0)
                        return TElementState(
                            TMMIDef(QCoreApplication::translate("QObject", entry.name), QLatin1String(entry.id), true),
                            TActivationConfig(this, entry.slot, entry.hideMode, -1), entry.toolTip,
                            QLatin1String(entry.image), -1, true, true, false);
                }
                Q_UNREACHABLE();
            };
            if (SCREEN_HEIGHT >= TallScreenHeight)
                menu->AddElement(element("FullScreen"));
            if (SCREEN_HEIGHT >= MediumScreenHeight) {
                menu->AddElement(element("AuxiliaryControlSetup"));
                menu->AddElement(element("DeletePools"));
            }
            for (const char *id : {"ChangeWorkingSet", "Increment", "Decrement", "EscapeCancel", "OKAccept"})
                menu->AddElement(element(id));
            if (SCREEN_HEIGHT == SmallScreenHeight) {
                menu->AddElement(element("AuxiliaryControlSetup"));
                menu->AddElement(element("DeletePools"));
            }
        }
        m_canvas->HideMenu();
    }
    SetPlaceholderShown(true);
}

void TVirtualTerminal::OnAlarmMaskVisible(Iso::rawname ws, Iso::VT_Interface::vt_alarm_prio_t priority,
                                          Iso::VT_Interface::vt_alarm_sound_prio_t)
{
    TAlarmManager *alarms = AlarmManager();
    if (alarms) {
        for (TVTAlarm *alarm : m_vtAlarms)
            alarms->DeactivateAlarm(alarm);
    }
    const int index = int(priority);
    if (index == -1) {
        onAlarmCleared();
        return;
    }
    if (index < 0 || index >= m_vtAlarms.size())
        return;

    TVTAlarm *alarm = m_vtAlarms.at(index);
    // Small screens show the alarm as text only.
    if (SCREEN_HEIGHT > SmallScreenHeight) {
        auto *panel = qobject_cast<TVTAlarmExtraWidget *>(alarm->GetAlarmWidget());
        if (!panel) {
            panel = new TVTAlarmExtraWidget(nullptr);
            connect(panel, &TVTAlarmExtraWidget::Ok, this, &TVirtualTerminal::OnKeyOK);
            connect(panel, &TVTAlarmExtraWidget::Esc, this, &TVirtualTerminal::OnKeyESC);
            connect(panel, &TVTAlarmExtraWidget::Maximise, this, &TVirtualTerminal::OnKeyAlarmMaximise);
            alarm->SetAlarmWidget(panel);
        }
        if (m_vtInterface)
            panel->SetPicture(m_vtInterface->GetMaskPixmap(ws));
    }
    m_activeAlarm = alarm;
    if (alarms)
        alarms->DeactivateAlarm(alarm);
    onAlarmTriggered(index);
    UpdateMMIFunctionStates();
}

// While the operator has the terminal open the alarm mask is seen there.
void TVirtualTerminal::onAlarmTriggered(int priority)
{
    TAlarmManager *alarms = AlarmManager();
    TAppFeatures *features = Features();
    if (!alarms || !features || !features->IsEnabled(EFeature(VirtualTerminalFeature)) || isVisible())
        return;
    if (priority < 0 || priority >= m_vtAlarms.size())
        return;
    alarms->ActivateAlarm(m_vtAlarms.at(priority));
}

void TVirtualTerminal::SendControlCode(int code)
{
    emit ControlButtonPressed(Iso::VT_Interface::vt_control_button_t(code));
}

void TVirtualTerminal::OnKeyOK()
{
    SendControlCode(ControlOk);
}

void TVirtualTerminal::OnKeyESC()
{
    SendControlCode(ControlEsc);
}

void TVirtualTerminal::OnKeyUp()
{
    SendControlCode(ControlUp);
}

void TVirtualTerminal::OnKeyDown()
{
    SendControlCode(ControlDown);
}

void TVirtualTerminal::OnNextWS()
{
    SendControlCode(ControlNextWorkingSet);
}

void TVirtualTerminal::OnAuxButtonPressed()
{
    SendControlCode(ControlAuxiliary);
}

void TVirtualTerminal::OnDeletePoolsButtonPressed()
{
    SendControlCode(ControlDeletePools);
}

void TVirtualTerminal::OnMMIWheelLeft()
{
    if (!m_remoteAssistanceActive)
        SendControlCode(ControlPrevious);
}

void TVirtualTerminal::OnMMIWheelRight()
{
    if (!m_remoteAssistanceActive)
        SendControlCode(ControlNext);
}

void TVirtualTerminal::OnMMIEnter()
{
    if (!m_remoteAssistanceActive) {
        if (m_okButton)
            m_okButton->animateClick(ClickAnimationMs);
        else
            OnKeyOK();
    }
    TMMICapableWidget::OnMMIEnter();
}

void TVirtualTerminal::OnMMIBack()
{
    if (m_remoteAssistanceActive) {
        TMMICapableWidget::OnMMIBack();
        return;
    }
    if (m_escButton)
        m_escButton->animateClick(ClickAnimationMs);
    else
        OnKeyESC();
}

int TVirtualTerminal::GetMMIBehaviour() const
{
    return 1;
}

QString TVirtualTerminal::VTFunctionPath(const QString &function)
{
    return QLatin1String(MMIGroup) + QChar(7) + function;
}

void TVirtualTerminal::OnMMIFunctionPress(const QString &module, const QString &function)
{
    if (module != QLatin1String(MMIGroup))
        return;
    for (const SVTFunction &entry : VTFunctions) {
        if (function == VTFunctionPath(QLatin1String(entry.id))) {
            SendControlCode(entry.code);
            return;
        }
    }
}

void TVirtualTerminal::RegisterMMIFunctions()
{
    TMMIFunctionManager *manager = FunctionManager();
    if (!manager)
        return;
    const TMMIDef group(tr(MMIGroup), QLatin1String(MMIGroup), true);
    for (const SVTFunction &entry : VTFunctions) {
        const TMMIDef function = group + TMMIDef(tr(entry.text), QLatin1String(entry.id), true);
        const QString path = function.ToPath(true, char(7));
        manager->AddFunction(QLatin1String(MMIGroup), VTFunctionPath(QLatin1String(entry.id)), path, path,
                             QLatin1String(entry.icon), this, false, true);
    }
    UpdateMMIFunctionStates();
}

// Runs on every show and hide and as a VT alarm is raised: OK and Escape also answer an
// alarm while the terminal is hidden.
void TVirtualTerminal::UpdateMMIFunctionStates()
{
    TMMIFunctionManager *manager = FunctionManager();
    if (!manager)
        return;
    const bool visible = isVisible();
    const QString module = QLatin1String(MMIGroup);
    for (const SVTFunction &entry : VTFunctions) {
        const QString id = QLatin1String(entry.id);
        const bool answersAlarm = entry.code == ControlOk || entry.code == ControlEsc;
        manager->SetFunctionsEnabled(module, VTFunctionPath(id), visible || (answersAlarm && m_activeAlarm));
    }
}

void TVirtualTerminal::CreateButtonBar()
{
    struct SBarButton
    {
        int id;
        const char *icon;
        QString toolTip;
        void (TVirtualTerminal::*slot)();
    };
    const SBarButton buttons[] = {
        {7, "MaximizeView", tr("Full Screen %1", "ToolTip").arg(m_vtShortName),
         &TVirtualTerminal::OnFullScreenButtonPressed},
        {5, "SwitchCount", tr("Auxiliary Control Setup", "ToolTip"), &TVirtualTerminal::OnAuxButtonPressed},
        {6, "Delete", tr("Delete All Stored %1 Object Pools", "ToolTip").arg(m_vtShortName),
         &TVirtualTerminal::OnDeletePoolsButtonPressed},
        {0, "ChangeValueLarge", tr("Change Working Set", "ToolTip"), &TVirtualTerminal::OnNextWS},
        {3, "UpArrow", tr("Increment", "ToolTip"), &TVirtualTerminal::OnKeyUp},
        {4, "DownArrow", tr("Decrement", "ToolTip"), &TVirtualTerminal::OnKeyDown},
    };
    m_buttonBar = new QWidget(this);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 10);
    row->addSpacing(21);
    for (const SBarButton &entry : buttons) {
        auto *button = new TPushButton(this, QString(), SharedPixmapId(50), SharedPixmapId(51), entry.id,
                                       entry.toolTip);
        button->SetIcon(QLatin1String(entry.icon), QSize(-1, -1), true);
        button->SetFontProperties(regularButtonTextColor, 16, Qt::AlignCenter | Qt::TextWordWrap);
        button->SetBackground(SharedPixmapId(0));
        button->SetBackgroundSelected(SharedPixmapId(1));
        button->SetBackgroundDisabled(SharedPixmapId(2));
        button->setFixedSize(STANDARD_BUTTON_WIDTH, STANDARD_BUTTON_HEIGHT);
        connect(button, &QPushButton::clicked, this, entry.slot);
        row->addWidget(button, 0, Qt::AlignLeft | Qt::AlignVCenter);
        if (entry.id == 6)
            row->addSpacing(15);
    }
    m_escButton = CreateConfirmButton(EscButtonKind, this);
    m_okButton = CreateConfirmButton(OkButtonKind, this);
    m_okButton->setFixedWidth(int(1.5 * STANDARD_BUTTON_WIDTH));
    connect(m_escButton, &QPushButton::clicked, this, &TVirtualTerminal::OnKeyESC);
    connect(m_okButton, &QPushButton::clicked, this, &TVirtualTerminal::OnKeyOK);
    row->addWidget(m_escButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_okButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch();
    m_buttonBar->setLayout(row);
    m_buttonBar->setFixedHeight(ButtonBarHeight);
    m_buttonBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The terminal comes up through the entry of a working set in the navigation bar.
void TVirtualTerminal::OnKeyAlarmMaximise()
{
    if (m_navIds.isEmpty() || !MainScreen)
        return;
    MainScreen->GetWindowManager()->OnMaximizeMiniView(m_navIds.constBegin().value());
}

TPushButton *TVirtualTerminal::CreateConfirmButton(int kind, QWidget *parent)
{
    if (kind != OkButtonKind && kind != EscButtonKind)
        return nullptr;
    const bool ok = kind == OkButtonKind;
    auto *button = new TPushButton(parent, QString(), SharedPixmapId(50), SharedPixmapId(51), ok ? 1 : 2,
                                   ok ? tr("OK - Accept", "ToolTip") : tr("Escape - Cancel", "ToolTip"));
    const QString text = ok ? QStringLiteral("OK") : QStringLiteral("ESC");
    button->SetText(text, text, false, QString(), false);
    button->SetFontProperties(regularButtonTextColor, 16, Qt::AlignCenter | Qt::TextWordWrap);
    button->SetBackground(SharedPixmapId(0));
    button->SetBackgroundSelected(SharedPixmapId(1));
    button->SetBackgroundDisabled(SharedPixmapId(2));
    button->setFixedSize(STANDARD_BUTTON_WIDTH, STANDARD_BUTTON_HEIGHT);
    return button;
}

void TVirtualTerminal::OnVTError(Iso::rawname ws, Iso::VT_Interface::vt_error_t error, QString description)
{
    QString message;
    switch (error) {
    case 0:
        message = tr("An ECU tried to upload a %1 object pool with an error.").arg(m_vtShortName);
        break;
    case 1:
        message = tr("An ECU shut down unexpectedly.");
        break;
    case 2:
        message = tr("The %1 Number of this %1 conflicts with another %1 on the bus, and this %1 has been disabled. "
                     "Please make sure that this %1 has a unique %1 Number.")
                      .arg(m_vtShortName);
        break;
    case 3:
        message = tr("There is a problem with the auxiliary control configuration.");
        break;
    case 5:
        message = tr("Automatic auxiliary control assignment failed due to a conflict. Please check Auxiliary "
                     "assignments and reassign as necessary.");
        break;
    case 6:
        message = tr("The input type does not match the function type.");
        break;
    case 7:
        message = tr("A non-critical input cannot be assigned to a critical function.");
        break;
    case 8:
        message = tr("The input is already assigned to a function and cannot be assigned to another function due "
                     "to single assignment constraints.");
        break;
    case 13:
        message = tr("A non-volatile storage error occurred.") + QLatin1Char('\n') + description;
        break;
    default:
        message = tr("Unknown error.");
        break;
    }

    TMessageDialog *&dialog = m_errorDialogs[ws][int(error)];
    if (!dialog)
        dialog = new TMessageDialog(MainScreen, tr("%1 Error").arg(m_vtShortName), QString(),
                                    TMessageDialog::OkDialog, false, QPixmap());
    if (ws != 0) {
        message += WorkingSetSuffix(ws);
        if (m_vtInterface)
            dialog->SetPixmap(m_vtInterface->get_wset_icon(ws));
    }
    dialog->SetMessage(message);
    dialog->ShowWindow(false);
}

void TVirtualTerminal::OnVTWarning(Iso::rawname ws, Iso::VT_Interface::vt_warning_t warning, QString description)
{
    QString displayText;
    // Only the missing primary terminal is cleared once seen, as the terminal's own
    // alarms are; the other warnings stay raised until they are deactivated.
    bool hideClears = false;
    switch (warning) {
    case 0:
        displayText = tr("Unassigned auxiliary functions connected.");
        break;
    case 1:
        displayText = tr("Primary %1 not detected.").arg(m_vtShortName);
        hideClears = true;
        break;
    case 2:
        displayText = tr("Unexpected %1 client behaviour.").arg(m_vtShortName);
        break;
    default:
        break;
    }
    TAlarmManager *alarms = AlarmManager();
    if (displayText.isEmpty() || !alarms)
        return;

    TAlarm *&alarm = m_warningAlarms[ws][int(warning)];
    if (!alarm) {
        alarm = new TAlarm(WarningAlarmId, QString(), 3, 0, -1, EDiagnosticComponent(0), WarningTroubleCode,
                           EDTCSeverity(1), QString(), -999, -1, QString(), QString(), false, 1);
        alarm->m_HideClears = hideClears;
        alarm->m_Muted = false;
        alarms->AddAlarm(alarm);
    }
    QString longText = description;
    if (ws != 0)
        longText += WorkingSetSuffix(ws);
    alarm->SetAlarmDisplayString(displayText);
    alarm->SetAlarmLongString(longText);
    alarms->ActivateAlarm(alarm);
}

TVirtualTerminalMiniView *TVirtualTerminal::GetMiniView(Iso::rawname ws) const
{
    const auto found = m_miniViewScreens.constFind(ws);
    if (found == m_miniViewScreens.constEnd())
        return nullptr;
    return qobject_cast<TVirtualTerminalMiniView *>(TScreenNavigator::GetScreen(found.value()));
}

TVirtualTerminalMiniView *TVirtualTerminal::GetMiniViewBehind(int navId) const
{
    const auto found = m_navMiniViews.constFind(navId);
    if (found == m_navMiniViews.constEnd())
        return nullptr;
    return qobject_cast<TVirtualTerminalMiniView *>(TScreenNavigator::GetScreen(found.value()));
}

void TVirtualTerminal::OnNotifyWorkingSetConnected(Iso::rawname ws)
{
    const int navId = WorkingSetNavId(ws);
    TVirtualTerminalMiniView *miniView = nullptr;
    if (USE_MINI_VIEWS) {
        if (!m_miniViewScreens.contains(ws)) {
            miniView = new TVirtualTerminalMiniView(TGen2Component::BackgroundPtr, m_userLevels);
            const int screenId = TScreenNavigator::AddDynamicScreen(miniView);
            m_miniViewScreens.insert(ws, screenId);
            m_navMiniViews.insert(navId, screenId);
            miniView->OnSetWorkingSet(ws);
            connect(this, &TVirtualTerminal::FlashOn, miniView, &TVirtualTerminalMiniView::OnFlashOn);
            // A primary working set restored from a home screen is shown once it is back.
            if (m_vtInterface && ws == m_pendingPrimaryWorkingSet) {
                QMetaObject::invokeMethod(m_vtInterface, "SelectWorkingSet", Qt::QueuedConnection,
                                          Q_ARG(Iso::rawname, ws));
                m_pendingPrimaryWorkingSet = 0;
            }
        } else {
            miniView = GetMiniView(ws);
            if (!miniView)
                return;
        }
    }
    if (m_navIds.contains(ws)) {
        // Only the terminal's own entry stays registered while hidden.
        if (ws == 0) {
            if (MainScreen)
                MainScreen->SetNavigationButtonVisible(navId, true);
            if (miniView)
                miniView->SetLocked(false);
        }
        return;
    }
    m_navIds.insert(ws, navId);
    if (MainScreen)
        MainScreen->AddNavigationButton(navId, QStringLiteral("NavVirtualTerminal"), miniView, m_canvas, this,
                                        GetNavigationToolTip(), false);
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    if (ws != 0) {
        SetPlaceholderShown(false);
        if (windows && windows->GetCurrentFullView() == PlaceholderNavId) {
            if (miniView) {
                miniView->SetMaximiseEnabled(false);
                windows->OnMaximizeMiniView(navId);
                miniView->SetMaximiseEnabled(true);
            } else {
                windows->OnSwitchToView(navId);
            }
        }
    }
    TNavigationButton *button = MainScreen ? MainScreen->GetNavigationButton(navId) : nullptr;
    if (!button)
        return;
    // The terminal keeps its views consistent while one is pulled off the bar.
    if (windows)
        disconnect(button, &TNavigationButton::DraggedOffRight, windows, &TWindowManager::OnDraggedOffRight);
    connect(button, &TNavigationButton::DraggedOffRight, this, &TVirtualTerminal::OnDraggedOffRight,
            Qt::UniqueConnection);
    if (!USE_MINI_VIEWS)
        connect(button, &TNavigationButton::Clicked, this, &TVirtualTerminal::OnNavButtonClicked, Qt::UniqueConnection);
    if (ws != 0 && m_vtInterface) {
        const QPixmap icon = m_vtInterface->get_wset_icon(ws);
        MainScreen->SetNavigationButtonIcon(navId, MakeNavigationImage(icon));
    }
}

void TVirtualTerminal::OnNotifyWorkingSetDisconnected(Iso::rawname ws)
{
    // Its warnings no longer hold; the alarms stay for a later report.
    if (TAlarmManager *alarms = AlarmManager()) {
        for (TAlarm *alarm : m_warningAlarms.value(ws))
            alarms->DeactivateAlarm(alarm);
    }
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    const auto entry = m_navIds.constFind(ws);
    if (entry != m_navIds.constEnd()) {
        const int navId = entry.value();
        if (ws != 0 && ws == m_primaryWorkingSet) {
            // The last implement leaves: the terminal's own entry comes back.
            if (m_navIds.size() == 2)
                SetPlaceholderShown(true);
            if (windows && windows->GetCurrentFullView() == navId) {
                if (USE_MINI_VIEWS) {
                    if (TVirtualTerminalMiniView *miniView = GetMiniView(ws))
                        miniView->SetLocked(true);
                    windows->OnMaximizeMiniView(PlaceholderNavId);
                } else {
                    windows->OnSwitchToView(PlaceholderNavId);
                }
            }
        }
        if (ws != 0) {
            m_navMiniViews.remove(navId);
            m_navIds.remove(ws);
            if (MainScreen)
                MainScreen->RemoveNavigationButton(navId);
        } else {
            if (MainScreen)
                MainScreen->SetNavigationButtonVisible(navId, false);
            if (windows)
                windows->OnHideMiniView(PlaceholderNavId, true);
        }
    }
    if (USE_MINI_VIEWS && ws != 0 && m_miniViewScreens.contains(ws))
        TScreenNavigator::RemoveScreen(m_miniViewScreens.take(ws));
}

void TVirtualTerminal::OnNotifyWorkingSetPrimary(Iso::rawname ws)
{
    m_primaryWorkingSet = ws;
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    if (!windows)
        return;
    const int current = windows->GetCurrentFullView();
    const int target = m_navIds.value(ws, 0);
    // The operator looking at something else than the terminal is not disturbed.
    if (target == current || !m_navIds.contains(ws) || !m_navMiniViews.contains(current))
        return;
    m_switchingView = true;
    TVirtualTerminalMiniView *shown = GetMiniViewBehind(current);
    TVirtualTerminalMiniView *next = GetMiniViewBehind(target);
    if (shown && next) {
        shown->SetLocked(true);
        next->SetMaximiseEnabled(false);
        windows->OnMaximizeMiniView(target);
        next->SetMaximiseEnabled(true);
        if (current != PlaceholderNavId)
            shown->SetLocked(false);
    }
    m_switchingView = false;
}

void TVirtualTerminal::OnDraggedOffRight(int id)
{
    m_switchingView = true;
    if (MainScreen)
        MainScreen->GetWindowManager()->OnDraggedOffRight(id);
    m_switchingView = false;
}

void TVirtualTerminal::OnNotifyWorkingIconUpdate(Iso::rawname ws, QPixmap pix)
{
    if (!m_navIds.contains(ws) || !MainScreen)
        return;
    MainScreen->SetNavigationButtonIcon(m_navIds.value(ws), MakeNavigationImage(pix));
}

void TVirtualTerminal::OnNavButtonClicked(int navBtnId)
{
    const Iso::rawname ws = m_navIds.key(navBtnId, 0);
    if (ws != m_primaryWorkingSet && m_vtInterface && !USE_MINI_VIEWS)
        QMetaObject::invokeMethod(m_vtInterface, "SelectWorkingSet", Qt::QueuedConnection, Q_ARG(Iso::rawname, ws));
}

void TVirtualTerminal::OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Iso::rawname, bool)
{
}
