/*
 * Runs the window of the ISOBUS virtual terminal, starting the terminal server in the ISO stack,
 * hosting its display widget and relaying events between operator and server. Setup builds the
 * editors and waits until the stack is initialised and a canvas is attached; SetupCorlixVT then
 * creates the interface and display, and UnSetupCorlixVT takes them down again when the stack
 * stops. Edit requests come in as queued signals, open an editor over the field, and go back as
 * signals or queued calls. A null m_vtInterface means that no server is in use, so code that talks
 * to the server checks it first. Alarms and full screen follow the window's visibility.
 */
#include "TVirtualTerminal.h"
#include "TVirtualTerminalShared.h"

#include "Iso_manager.h"
#include "IsoLocale.h"
#include "ScreenGlobals.h"
#include "TActivationConfig.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TEditWidget.h"
#include "TElementState.h"
#include "TISO_Manager.h"
#include "TMenuManager.h"
#include "TMenuState.h"
#include "TMessageDialog.h"
#include "TMMIDef.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSharedPixmapManager.h"
#include "TSoundPlayer.h"
#include "TUserLogAccessor.h"
#include "TVTAlarm.h"
#include "TVTAlarmExtraWidget.h"
#include "TVTTextEditWidget.h"
#include "TWindowManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomElement>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

using namespace VirtualTerminalShared;

TVirtualTerminal::TVirtualTerminal(QWidget *parent, TAppUserLevels *userLevels)
    : TFullWindow(parent)
    , m_userLevels(userLevels)
{
    TAppFeatures *features = Features();
    // Stands in when there is no feature object or it has no brand, so the names below are read
    // from a valid object either way. It lives on the stack, so the brand pointer must not be kept
    // beyond this constructor.
    const TBrandSpecifics generic(0, TBrandSpecifics::BrandGeneric, 0);
    const TBrandSpecifics *brand = features && features->GetBrandSpecifics() ? features->GetBrandSpecifics() : &generic;
    m_vtName = brand->GetVTName();
    m_vtShortName = brand->GetVTInitialisedName();
    m_title = m_vtName;

    // The order of VTAlarmSpecs matters: alarms are appended in table order, and
    // OnAlarmMaskVisible and onAlarmTriggered use the priority number from the server as an index
    // into this list.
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
    // A stored layout that fails the check is replaced as a whole by the default, so
    // ApplyScreenLayout does not start from a partly usable one.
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
    // Takes out the functions under the same group and paths that VTFunctions defines, so the
    // registry keeps no entry for a window that no longer exists. The registry can be absent, and
    // then there is nothing to undo.
    if (TMMIFunctionRegistry *manager = FunctionManager()) {
        for (const SVTFunction &entry : VTFunctions)
            manager->RemoveFunction(QLatin1String(MMIGroup), VTFunctionPath(QLatin1String(entry.id)));
    }
    // The working sets' mini views are the terminal's; they go with it.
    for (const int screenId : qAsConst(m_miniViewScreens))
        TScreenNavigator::RemoveScreen(screenId);
    delete m_vtWidget;
    delete m_textEditor;
    delete m_numberEditor;
    delete m_listEditor;
}

// The unique flag makes a repeated call harmless for this connection, since Qt refuses a second
// identical one. The queued flag lets the slot run from this window's own event loop and not
// inside the emitter's call.
void TVirtualTerminal::MakeSystemConnections()
{
    TFullWindow::MakeSystemConnections();
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::LegalAcknowledged, this, &TVirtualTerminal::OnLegalAcknowledged,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

// Builds what does not depend on the stack, then either queues SetupCorlixVT or starts polling for
// it. The editors and the empty display widget must exist before that, because the slots and
// ArrangeWidgets work on them.
void TVirtualTerminal::Setup()
{
    TFullWindow::Setup();
    // On the dashboard height the window takes the width left over by the navigation bar and the
    // toolbar, and starts right of the navigation bar. Heights that match neither branch keep the
    // geometry and flags set by the base class.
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

    // An empty widget holds the display's place until SetupCorlixVT swaps in the real one. The
    // null interface marks the server as not started.
    m_vtWidget = new QWidget;
    m_vtInterface = nullptr;

    m_textEditor = new TVTTextEditWidget(MainScreen);
    m_textEditor->SetAllowEmpty(true);
    if (MainScreen)
        m_textEditor->SetKeyboard(MainScreen->GetKeyboard());
    m_textEditor->setObjectName(QStringLiteral("VTTextEditor"));
    m_numberEditor = new TEditWidget(MainScreen, TEditItem());
    m_numberEditor->setObjectName(QStringLiteral("VTNumberPad"));
    m_numberEditor->SetFontSizes(NumberPadSmallestFont, NumberPadLargestFont);
    m_numberEditor->UseKeypad();
    m_numberEditor->hide();
    TEditItem list;
    list.Kind = TEditItem::ChoiceKind;
    m_listEditor = new TEditWidget(MainScreen, list);
    m_listEditor->setObjectName(QStringLiteral("VTListEditor"));
    m_listEditor->hide();
    // The editors' cancel signals are chained straight to the UserEditCancelled signal and do not
    // pass through OnUserEditCancelled, which would also hide the editors.
    connect(m_listEditor, &TEditWidget::NumberPadCancelled, this, &TVirtualTerminal::UserEditCancelled);
    connect(m_listEditor, &TEditWidget::NewValue, this, &TVirtualTerminal::OnUserEditListDone);
    connect(m_textEditor, &TVTTextEditWidget::Cancel, this, &TVirtualTerminal::UserEditCancelled);
    connect(m_textEditor, &TVTTextEditWidget::NewText, this, &TVirtualTerminal::OnUserEditStringDone);
    connect(m_numberEditor, &TEditWidget::NumberPadCancelled, this, &TVirtualTerminal::UserEditCancelled);
    connect(m_numberEditor, &TEditWidget::NewValue, this, &TVirtualTerminal::OnUserEditNumberDone);

    // Queued connections and Q_ARG calls copy their arguments through Qt's meta-type system and
    // find the types by name. Without these registrations Qt drops such calls at run time with
    // just a warning, so they must come before the first queued use.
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
    // TryIsInitialised reports whether it could give an answer, and the answer itself arrives in
    // the variable; both must be true. Without a canvas the setup waits too, even if the stack is
    // ready.
    if (iso && iso->TryIsInitialised(initialised) && initialised && m_canvas) {
        // Queued so that the rest of Setup, such as the font, the button bar and the arrangement
        // of widgets, is finished before the server display is created.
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
    // 75 is the value of QFont::Bold on Qt 5's weight scale.
    font.setWeight(75);
    setFont(font);

    if (SCREEN_HEIGHT >= TallScreenHeight && !m_buttonBar)
        CreateButtonBar();

    m_remoteAssistanceDialog = new TMessageDialog(
        this, tr("Remote Assistance Enabled"), tr(RemoteAssistanceText) + QLatin1Char('\n'),
        TMessageDialog::NoticeDialog, false, QPixmap());
    if (TRemoteAssistanceState *assistance = RemoteAssistance()) {
        connect(assistance, &TRemoteAssistanceState::RemoteAssistanceStarted, this,
                &TVirtualTerminal::OnRemoteAssistanceStarted);
        connect(assistance, &TRemoteAssistanceState::RemoteAssistanceStopped, this,
                &TVirtualTerminal::OnRemoteAssistanceStopped);
    }

    ArrangeWidgets();
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    setPalette(palette);
    ApplyScreenLayout(m_screenLayout, false);
}

// Called at each tick of m_setupTimer until the stack is ready. No manager, no answer or no canvas
// means waiting for the next tick; a manager that is not initialised has its thread started if it
// is not running, and is asked again later. The timer stops just before the setup is queued.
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

// Starts the server and connects it to this window. It can be queued more than once, by Setup, by
// the poll timer or by the manager's Initialized signal, so it returns early when an interface
// already exists.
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
    // Without a display the server is stopped and the pointer cleared, so a later call starts from
    // the beginning instead of returning at the check for an existing interface.
    if (!display) {
        stack->stop_vt_server();
        m_vtInterface = nullptr;
        return;
    }
    ApplyScreenLayout(m_screenLayout, false);

    // These two are connected before SetCommsOptions, so that log entries and the state change
    // which that call may cause already have a receiver.
    connect(m_vtInterface, &Iso::VT_Interface::notify_log, this, &TVirtualTerminal::OnNotifyLog,
            Qt::QueuedConnection);
    connect(m_vtInterface, &Iso::VT_Interface::notify_comms_state, this, &TVirtualTerminal::OnNotifyCommsState,
            Qt::QueuedConnection);
    // Without a config manager both values are invalid variants, which convert to 0. The number is
    // cut to 8 bits when passed on, so a stored 256 would arrive as 0.
    const QVariant number = ConfigManager ? ConfigManager->GetParam(EParamID(VtNumberParam)) : QVariant();
    const QVariant identity = ConfigManager ? ConfigManager->GetParam(EParamID(VtIdentityParam)) : QVariant();
    SetCommsOptions(features && features->IsEnabled(EFeature(VirtualTerminalFeature)), uint8_t(number.toUInt()),
                    int32_t(identity.toInt()));
    ConnectInterface();

    // The old widget is deleted before the display takes over the pointer, and ArrangeWidgets must
    // follow so that the window's layout holds the new one.
    delete m_vtWidget;
    m_vtWidget = display;
    ArrangeWidgets();
    // Must come after ConnectInterface: the locale travels by the LocaleChanged signal, which has
    // no link to the interface until then and would be lost.
    SetLanguageCommand();
    connect(m_vtInterface, &Iso::VT_Interface::notify_comms_state, iso, &TISO_Manager::OnNotifyCommsState);
}

// Signals from the interface are queued so that the slots, which touch widgets, run from this
// window's event loop. Most signals towards it use Qt's automatic type, which becomes queued when
// the threads differ. The connections are not unique, so a second call on the same interface would
// deliver each event twice; the early return in SetupCorlixVT prevents that.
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
    connect(vt, &Iso::VT_Interface::request_user_list, this, &TVirtualTerminal::OnRequestUserEditList,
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

// Undoes SetupCorlixVT in reverse: working sets first, then the connections, the server and last
// the display widget. The window stays usable with an empty widget and can be set up again.
void TVirtualTerminal::UnSetupCorlixVT()
{
    TISO_Manager *iso = IsoManager();
    if (iso) {
        // Disconnecting first leaves exactly one connection however many times the stack stops.
        // Through it a restarted manager brings the terminal back without the poll timer.
        disconnect(iso, &TThreadedObject::Initialized, this, &TVirtualTerminal::SetupCorlixVT);
        connect(iso, &TThreadedObject::Initialized, this, &TVirtualTerminal::SetupCorlixVT, Qt::QueuedConnection);
    }

    // A working set can appear in more than one of the three maps, and the set keeps it from being
    // disconnected twice. Collecting the names first also means the loop does not walk a map while
    // entries are removed from it.
    QSet<Iso::rawname> names;
    for (Iso::rawname name : m_miniViewScreens.keys() + m_navIds.keys() + m_errorDialogs.keys())
        names.insert(name);
    for (Iso::rawname name : names) {
        // Name 0 stands for the placeholder and not for a working set. The primary one is held
        // back and disconnected after the others.
        if (name != 0 && name != m_primaryWorkingSet)
            OnNotifyWorkingSetDisconnected(name);
    }
    OnNotifyWorkingSetDisconnected(m_primaryWorkingSet);

    if (m_vtInterface) {
        // Both directions are cut before the server stops, so signals emitted during the stop do
        // not reach this window and its own do not reach an interface about to go.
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

// The options go to the interface as a queued call by name, so they take effect in its own thread
// and after this method may have returned. OnNotifyCommsState records the state that is actually
// reached.
void TVirtualTerminal::SetCommsOptions(bool enabled, uint8_t functionInstance, int32_t identityNumber)
{
    if (m_vtInterface)
        QMetaObject::invokeMethod(m_vtInterface, "set_comms_options", Qt::QueuedConnection, Q_ARG(bool, enabled),
                                  Q_ARG(uint8_t, functionInstance), Q_ARG(int32_t, identityNumber));
    if (!enabled) {
        // keys() returns a copy, so the map may change while the sets are disconnected. Entry 0,
        // the placeholder, is skipped here and handled by SetPlaceholderShown below.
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

// Turns a working set's name into a navigation id that is the same on each run, so nothing has to
// be stored. The first two bytes of an MD5 digest form an offset from 0 to 65535: a digest
// starting with 0x12 0x34 gives 0x1234, which is 4660, added to FirstWorkingSetNavId. MD5 serves
// here to spread the ids.
int TVirtualTerminal::WorkingSetNavId(Iso::rawname ws)
{
    if (ws == 0)
        return PlaceholderNavId;
    // The bytes are laid out lowest first by shifting, so the id does not depend on the machine's
    // byte order. Name 0x0102 becomes 02 01 followed by six zero bytes.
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

// Takes the top left pixel as the background, finds the box around the pixels that differ from it,
// widens that box to a square and draws it into the navigation frame. The square keeps the icon's
// proportions when it is scaled to 30 by 30.
QImage TVirtualTerminal::MakeNavigationImage(const QPixmap &icon) const
{
    const QImage source = icon.toImage();
    const QColor background = source.isNull() ? QColor(Qt::transparent) : source.pixelColor(0, 0);
    // Starts with an inverted box, so the first differing pixel sets all four edges. If there is
    // none, width and height stay at or below zero: a plain 32 by 16 icon gives -32 and -16, and
    // the squaring makes both -16.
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
    // The shorter side grows equally at both ends. With left 10, right 30, top 5 and bottom 15,
    // width is 20 and height 10; top moves up by 5 to 0 and height becomes 20.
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
    // QPixmap shares its data until it is written to, so painting detaches this copy and the icon
    // held by the pixmap manager stays unchanged.
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The background square is 36 pixels wide and the icon drawn into it 30, starting 3 pixels
    // further in, which leaves an even margin of 3 on each side.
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
    m_textEditor->setVTString(vstring);
    // Room for the field's text and the editor's OK and Cancel beside it.
    PlaceEditorOver(m_textEditor, geometry,
                    QSize(std::max(geometry.width() + TextEditorButtonsWidth, TextEditorWidth),
                          std::max(geometry.height(), TextEditorHeight)));
    m_textEditor->show();
    m_textEditor->raise();
}

// The editor's own string goes back: it carries what the text alone does not.
void TVirtualTerminal::OnUserEditStringDone(QString)
{
    if (m_textEditor)
        emit UserStringEdited(m_textEditor->GetVTString());
}

// Prepares the keypad from the field's values. The limits may arrive in either order: min 100 and
// max -5 become Minimum -5 and Maximum 100, and the negative minimum turns on signed entry. The
// step is the size of scale without its sign.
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
    item.SignedEntry = item.Minimum < 0;
    m_numberEditor->SetEditItem(item);
    m_numberEditor->SetDecimals(precision);
    // A keypad a finger can type on, not the field's own size.
    m_numberEditor->Place(mapToGlobal(geometry.topLeft()), QSize(NumberPadWidth, NumberPadHeight),
                          QSize(80, SCREEN_HEIGHT), false);
    // Runs after Place so that this geometry, kept inside the window, is the one that counts.
    PlaceEditorOver(m_numberEditor, geometry, QSize(NumberPadWidth, NumberPadHeight));
    m_numberEditor->show();
    m_numberEditor->raise();
}

void TVirtualTerminal::OnRequestUserEditList(QRect geometry, QStringList items, int current)
{
    if (!m_listEditor)
        return;
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    for (const QString &text : items)
        item.Options.append(text);
    // For a choice the value is the position in Options, and the same kind of index comes back in
    // OnUserEditListDone.
    item.Value = current;
    m_listEditor->SetEditItem(item);
    m_listEditor->Place(mapToGlobal(geometry.topLeft()), QSize(std::max(geometry.width(), ListEditorWidth), 0),
                        QSize(), false);
    // The list's height is passed to Place as 0, so its size is read back only after that call and
    // then fitted to the window.
    PlaceEditorOver(m_listEditor, geometry, m_listEditor->size());
    m_listEditor->show();
    m_listEditor->raise();
}

// The index arrives as a double because the list shares its NewValue signal with the number pad;
// the cast makes it a whole position again.
void TVirtualTerminal::OnUserEditListDone(double index)
{
    // The choice is applied in the terminal's thread, which may close its working set first.
    if (m_vtInterface)
        QMetaObject::invokeMethod(m_vtInterface, "handle_user_list", Qt::QueuedConnection, Q_ARG(int, int(index)));
}

// Puts the editor's corner on the field's corner and moves it back as far as needed to stay inside
// the window. In a window of 800 by 480, an editor of 300 by 100 for a field at 700, 460 lands at
// 500, 380.
void TVirtualTerminal::PlaceEditorOver(QWidget *editor, const QRect &field, const QSize &size) const
{
    // Cutting the size to the window first keeps the upper bounds below from going negative;
    // std::clamp requires that its lower bound not exceed the upper.
    const QSize fitted = size.boundedTo(this->size());
    QRect area(field.topLeft(), fitted);
    area.moveLeft(std::clamp(area.left(), 0, width() - fitted.width()));
    area.moveTop(std::clamp(area.top(), 0, height() - fitted.height()));
    const QPoint global = mapToGlobal(area.topLeft());
    // The field is given in this window's coordinates, but setGeometry expects those of the
    // editor's parent, or global ones for an editor without a parent. Going through global
    // coordinates serves both.
    editor->setGeometry(QRect(editor->parentWidget() ? editor->parentWidget()->mapFromGlobal(global) : global, fitted));
}

void TVirtualTerminal::OnUserEditNumberDone(double value)
{
    emit UserNumberEdited(value);
}

void TVirtualTerminal::OnUserEditNumberChanged(double value)
{
    emit UserNumberProgress(value);
}

// Hides whichever editor is open without having to know which one, then tells the interface. A
// cancel requested by the server takes this path too, so the server also gets the cancelled signal
// as a reply.
void TVirtualTerminal::OnUserEditCancelled()
{
    if (m_textEditor)
        m_textEditor->hide();
    if (m_numberEditor)
        m_numberEditor->hide();
    if (m_listEditor)
        m_listEditor->hide();
    emit UserEditCancelled();
}

void TVirtualTerminal::OnRequestCancelUserEdit()
{
    OnUserEditCancelled();
}

// A key of the terminal pressed by the operator clicks like every console key.
void TVirtualTerminal::OnUserInputEvent(Iso::VT_Interface::vt_user_input_event_t event, bool simulated)
{
    // Input the server marks as simulated stays silent, and so does each event other than value 0.
    // The sound player belongs to the main screen, so without one there is no click.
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

// Sends the current phase and then flips it, so receivers get on and off in turn. Each phase lasts
// one FlashPeriodMs, and a full cycle takes two.
void TVirtualTerminal::OnTimeout()
{
    emit FlashOn(m_flashPhase);
    m_flashPhase = !m_flashPhase;
}

// The flag is kept as well as passed on, because the acknowledgement can come before the server
// exists; SetupCorlixVT then hands it over.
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

// Does nothing when no alarm mask is active. The pointer is dropped but the alarm itself stays in
// m_vtAlarms for the next mask.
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
    // Compares the service's state with the window's own flag and acts only on a difference. This
    // picks up assistance that was already running before Setup connected the signals, and does
    // not open the dialog again on each show.
    if (TRemoteAssistanceState *assistance = RemoteAssistance()) {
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
    // When the window is hidden only as part of a view switch, the server is still told it is
    // shown and full screen is kept. The function states above are refreshed in both cases.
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

// Full screen hides the mini views and blocks their return, so it has to end before one can open.
void TVirtualTerminal::OnMiniViewOpening(int)
{
    if (m_fullScreen)
        ExitFullScreen();
}

void TVirtualTerminal::EnterFullScreen()
{
    if (m_fullScreen)
        return;
    // Built from two corners, and QRect counts the lower right one as inside. With x 60 and width
    // 700 the right edge is 759, and ExitFullScreen gets back 759 - 60 + 1 = 700. It must be taken
    // before the window is resized below.
    m_normalGeometry = QRect(QPoint(x(), y()), QPoint(x() + width() - 1, y() + height() - 1));
    if (m_canvas)
        m_canvas->ShowMenu();
    if (m_buttonBar)
        m_buttonBar->hide();
    // Set before the layout is applied and the widgets are arranged, so both run with the new
    // mode. ExitFullScreen clears it at the matching point.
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

// The check matters because hideEvent calls this whatever the mode: outside full screen
// m_normalGeometry may be unset or out of date and must not be applied.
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
        // The block set by EnterFullScreen is lifted before the mini views are asked to return.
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
    // Writes the name as 16 hexadecimal digits with leading zeros, so 0x1A is stored as
    // 000000000000001a. RestoreXMLStateSnapshot reads it back in base 16.
    element.setAttribute(QStringLiteral("PrimaryWSNAME"),
                         QStringLiteral("%1").arg(m_primaryWorkingSet, 16, 16, QLatin1Char('0')));
    element.setAttribute(QStringLiteral("FullScreen"), m_fullScreen ? QStringLiteral("yes") : QStringLiteral("no"));
    return true;
}

// A missing attribute leaves that part of the state as it is. A name that is not valid hexadecimal
// ends the restore with false before the full screen setting is looked at.
bool TVirtualTerminal::RestoreXMLStateSnapshot(const QDomElement &element)
{
    if (element.hasAttribute(QStringLiteral("PrimaryWSNAME"))) {
        bool ok = false;
        const Iso::rawname name = element.attribute(QStringLiteral("PrimaryWSNAME")).toULongLong(&ok, 16);
        if (!ok)
            return false;
        // A working set that already has a mini view screen is selected at once through the
        // interface. Otherwise the name is kept as pending, since a snapshot can be restored
        // before the working set has connected.
        if (m_vtInterface && m_miniViewScreens.contains(name))
            QMetaObject::invokeMethod(m_vtInterface, "SelectWorkingSet", Qt::QueuedConnection,
                                      Q_ARG(Iso::rawname, name));
        else
            m_pendingPrimaryWorkingSet = name;
    }
    if (element.hasAttribute(QStringLiteral("FullScreen"))) {
        // Any value other than yes counts as no. Both calls return at once if the window is
        // already in the wanted mode.
        if (element.attribute(QStringLiteral("FullScreen")) == QLatin1String("yes"))
            EnterFullScreen();
        else
            ExitFullScreen();
    }
    return true;
}

// Takes over the canvas and fills its root menu with the terminal's entries. Setting m_canvas also
// releases the setup, which polls until there is one. A null canvas leaves the current one in
// place and just shows the placeholder.
void TVirtualTerminal::AttachCanvas(TTerminalCanvas *canvas)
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
            // The slots are given by name, so renaming one of those methods means changing its
            // string here; the compiler does not check it. QT_TRANSLATE_NOOP only marks the text,
            // and the lambda below does the translation.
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
            // Builds the menu element for an id in the table. An id without an entry would reach
            // Q_UNREACHABLE, which is undefined behaviour, so each id used below must be listed
            // above.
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
            // The screen height decides which entries exist and in what order they are added. The
            // auxiliary setup and pool deletion come before the key entries from
            // MediumScreenHeight up, and after them on SmallScreenHeight.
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
        // The menu starts hidden; ShowWindow and EnterFullScreen bring it up when it is needed.
        m_canvas->HideMenu();
    }
    SetPlaceholderShown(true);
}

// Follows the alarm mask on show at the server. Earlier terminal alarms are cleared first, so a
// change of priority does not leave two of them active. The priority then picks the alarm by its
// position in m_vtAlarms.
void TVirtualTerminal::OnAlarmMaskVisible(Iso::rawname ws, Iso::VT_Interface::vt_alarm_prio_t priority,
                                          Iso::VT_Interface::vt_alarm_sound_prio_t)
{
    TAlarmManager *alarms = AlarmManager();
    if (alarms) {
        for (TVTAlarm *alarm : m_vtAlarms)
            alarms->DeactivateAlarm(alarm);
    }
    const int index = int(priority);
    // -1 reports that no alarm mask is shown any more. Other values outside the list are ignored.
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
        // The panel is made and connected once per alarm and reused for later masks, so its
        // buttons do not fire twice. Just the picture is fetched anew each time, from the working
        // set that raised the mask.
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
    // Recorded even if onAlarmTriggered decides not to raise the alarm, so onAlarmCleared knows
    // which one to drop when the mask goes.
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
    // QList::at needs an index within the list, so the range is checked here as well, for callers
    // other than OnAlarmMaskVisible.
    if (priority < 0 || priority >= m_vtAlarms.size())
        return;
    alarms->ActivateAlarm(m_vtAlarms.at(priority));
}
