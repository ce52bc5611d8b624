#include "RuntimeScenarios.h"

#include "QmWriter.h"

#include "TAbout.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAlarmSetup.h"
#include "TAlarmWidget.h"
#include "TAppFeatures.h"
#include "ScreenGlobals.h"
#include "TCameraFullView.h"
#include "TCanvas.h"
#include "TConfigManager.h"
#include "TCustomizeEditWidget.h"
#include "TDashboard.h"
#include "TDiagnosticAddressManager.h"
#include "TDiagnosticConfigureSectionDialog.h"
#include "TDiagnostics.h"
#include "TDiagnosticsFullView.h"
#include "TDiagnosticsLayoutWidget.h"
#include "TDiagnosticsWidget.h"
#include "TProperty.h"
#include "TPropertyWidget.h"
#include "TTabBar.h"
#include "TGlobalHomeScreenManager.h"
#include "TGuideWidget.h"
#include "TISO_Manager.h"
#include "TLanguage.h"
#include "TLegal.h"
#include "TRestartWarningMessage.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TOffScreenButtons.h"
#include "TMMICapableWidgetNavigator.h"
#include "TMMIManager.h"
#include "TMapCanvas.h"
#include "TNavigationButton.h"
#include "TPermanentToolBar.h"
#include "TPopupWindow.h"
#include "TPushButton.h"
#include "TExpandingCollapsingBlock.h"
#include "TInfoBlock.h"
#include "TLabel.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TMenuManager.h"
#include "TSetupManager.h"
#include "TSoundOutput.h"
#include "TSystemInfomation.h"
#include "TSystemSettings.h"
#include "TThessorLink.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"
#include "TVerdaEventManager.h"
#include "TVirtualTerminal.h"
#include "TVirtualTerminalCanvas.h"
#include "TRemoteViewManager.h"
#include "TSystemSettingsProxy.h"
#include "TVncBlock.h"
#include "TWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QStackedWidget>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <cstring>
#include <functional>
#include <map>

namespace {

// The console's application with its translators in view.
class TRuntimeApplication : public TVerdaApplication
{
public:
    using TVerdaApplication::TVerdaApplication;

    int TranslatorCount() const { return m_Translators.size(); }
};

// The hard-key function manager's events, in the order they came: "press 0", ...
class TRecordingFunctions : public TMMIFunctionManager
{
public:
    QStringList events;

    void OnKeyPress(int key) override { events << QStringLiteral("press %1").arg(key); }
    void OnKeyRelease(int key) override { events << QStringLiteral("release %1").arg(key); }
    void OnKeyDoubleClick(int key) override { events << QStringLiteral("double %1").arg(key); }
    void OnKeyDoubleClickTimeout(int key) override { events << QStringLiteral("double-timeout %1").arg(key); }
    void OnKeyHold(int key) override { events << QStringLiteral("hold %1").arg(key); }
    void OnKeyHoldTimeout(int key) override { events << QStringLiteral("hold-timeout %1").arg(key); }
};

// Translation files under the names the application loads, compiled into a resource
// bundle in the folder and registered.
bool RegisterTranslationFiles(const QString &folder, const QList<std::pair<QString, QList<SQmMessage>>> &files)
{
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/Translations\">");
    for (const auto &file : files) {
        QFile qm(folder + QLatin1Char('/') + file.first);
        if (!qm.open(QIODevice::WriteOnly) || qm.write(WriteQm(file.second)) < 0)
            return false;
        qrc += QStringLiteral("<file>%1</file>").arg(file.first);
    }
    qrc += QStringLiteral("</qresource></RCC>");
    QFile list(folder + QStringLiteral("/translations.qrc"));
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc.toUtf8()) < 0)
        return false;
    list.close();
    const QString bundle = folder + QStringLiteral("/translations.rcc");
    return QProcess::execute(QStringLiteral(AGTERM_RCC), {QStringLiteral("-binary"), list.fileName(),
                                                          QStringLiteral("-o"), bundle}) == 0
           && QResource::registerResource(bundle);
}

// English translations of the program and of the ISOBUS stack under the names the
// application loads; both translate the shared text.
bool RegisterTestTranslations(const QString &folder)
{
    const QByteArray context = "LanguageCheck";
    return RegisterTranslationFiles(
        folder, {
                    {QStringLiteral("pellmar_en.qm"),
                     {{context, "Shared text", QStringLiteral("shared, program")},
                      {context, "Own text", QStringLiteral("own, program")}}},
                    {QStringLiteral("ISOMAN_en.qm"), {{context, "Shared text", QStringLiteral("shared, ISOBUS")}}},
                });
}

// The language page changes the language before it asks: the warning and the rows come
// out in the new language, and Cancel brings the old one back.
void LanguagePage(TRuntimeApplication &application, QTextStream &out)
{
    QTemporaryDir translations;
    out << "german_registered "
        << RegisterTranslationFiles(translations.path(),
                                    {{QStringLiteral("pellmar_de.qm"),
                                      {{"TLanguage", "Language", QStringLiteral("Sprache")},
                                       {"TRestartWarningMessage", "Operation Requires Restart",
                                        QStringLiteral("Neustart erforderlich")}}}})
        << '\n';
    auto *page = qobject_cast<TLanguage *>(TScreenNavigator::GetScreen(TLanguage::ScreenId));
    out << "page " << (page != nullptr) << '\n';
    if (!page || !application.GetSetupManager())
        return;
    application.GetSetupManager()->show();
    page->show();
    out << "shown " << page->isVisible() << '\n';
    page->OnEditOption(TLanguage::LanguageRow);
    page->SetEditedValue(1);
    page->OnFinishedEditing();
    const auto report = [page, &out](const char *when) {
        out << when << "_stored " << ConfigManager->GetParam(EParamID(12823)).toInt() << '\n';
        out << when << "_row " << QString(page->GetProperty(TLanguage::LanguageRow)->Label).replace(' ', '_') << '\n';
        out << when << "_warning " << QString(page->GetRestartWarning()->GetTitle()).replace(' ', '_') << ' '
            << page->GetRestartWarning()->isVisible() << '\n';
    };
    out << "closes " << page->SafeToCloseWindow() << '\n';
    report("leave");
    emit page->GetRestartWarning()->Cancel();
    page->GetRestartWarning()->HideWindow();
    report("cancel");
}

// The legal notice read in another language: the warning comes out in it, OK marks the
// restart, and the acknowledgement reaches the event manager.
void LegalLanguage(TRuntimeApplication &application, QTextStream &out)
{
    QTemporaryDir translations;
    out << "german_registered "
        << RegisterTranslationFiles(translations.path(),
                                    {{QStringLiteral("pellmar_de.qm"),
                                      {{"TRestartWarningMessage", "Operation Requires Restart",
                                        QStringLiteral("Neustart erforderlich")}}}})
        << '\n';
    auto *legal = qobject_cast<TLegal *>(TScreenNavigator::GetScreen(46));
    out << "notice_shown " << (legal && legal->isVisible()) << '\n';
    if (!legal)
        return;
    legal->GetButton(1)->click();
    out << "picker_shown " << legal->GetLanguagePicker()->isVisible() << '\n';
    legal->GetLanguagePicker()->Accept(1);
    TRestartWarningMessage *warning = legal->GetRestartWarning();
    out << "picked_stored " << ConfigManager->GetParam(EParamID(12823)).toInt() << '\n';
    out << "picked_warning " << QString(warning->GetTitle()).replace(' ', '_') << ' ' << warning->isVisible() << '\n';
    emit warning->Ok();
    warning->HideWindow();
    out << "restart_pending " << (VerdaControllerPtr && VerdaControllerPtr->IsRestartRequired()) << '\n';
    QScrollBar *bar = legal->GetNoticeView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    legal->GetButton(0)->click();
    out << "acknowledged " << application.IsLegalAcknowledged() << ' ' << legal->isVisible() << '\n';
}

void Languages(TRuntimeApplication &application, QTextStream &out)
{
    QTemporaryDir translations;
    out << "translations_registered " << RegisterTestTranslations(translations.path()) << '\n';
    for (int language : {0, 1, 5, 27, 28, -1, 3}) {
        ConfigManager->SetParam(EParamID(12823), language, true);
        application.ReloadLanguages();
        const TKeyboard *keyboard = MainScreen->GetKeyboard();
        out << "language_" << language << ' ' << ConfigManager->GetParam(EParamID(12823)).toInt() << ' '
            << keyboard->GetPrimaryLayout() << ' ' << keyboard->GetSecondaryLayout() << '\n';
    }
    ConfigManager->SetParam(EParamID(12823), 0, true);
    application.ReloadLanguages();
    out << "translators " << application.TranslatorCount() << '\n';
    for (const char *text : {"Shared text", "Own text"}) {
        out << "translated_" << QByteArray(text).split(' ').first().toLower() << ' '
            << QCoreApplication::translate("LanguageCheck", text).replace(' ', '_') << '\n';
    }
}

// One step of a key script: a press or a release of a key, then a wait.
struct SKeyStep
{
    bool press;
    Qt::Key key;
    int waitMs;
};

// Without a target the keys come from the keyboard; with one they are sent to it as the
// hard-key manager sends the device's keys to itself. False where the steps before the last
// took more than 100 ms longer than planned, as a loaded machine may make them: then a quick
// double press may have come too late for the key's timers.
bool RunKeys(const std::vector<SKeyStep> &steps, QObject *target = nullptr)
{
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    int planned = 0;
    bool onTime = true;
    for (const SKeyStep &step : steps) {
        if (&step == &steps.back())
            onTime = sinceFirst.elapsed() <= planned + 100;
        if (target) {
            QKeyEvent event(step.press ? QEvent::KeyPress : QEvent::KeyRelease, step.key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        } else if (step.press) {
            QTest::keyPress(MainScreen, step.key);
        } else {
            QTest::keyRelease(MainScreen, step.key);
        }
        QTest::qWait(step.waitMs);
        // A timer that fell due while the machine slept through the end of the wait still
        // runs before the next step.
        QCoreApplication::processEvents();
        planned += step.waitMs;
    }
    return onTime;
}

// Notes what the hard keys ask of the screen's navigator.
class TRecordingNavigator : public TMMICapableWidgetNavigator
{
public:
    using TMMICapableWidgetNavigator::TMMICapableWidgetNavigator;
    bool OnBack() override
    {
        calls << QStringLiteral("back");
        return true;
    }
    void OnEnter() override { calls << QStringLiteral("enter"); }
    void OnWheelLeft() override { calls << QStringLiteral("left"); }
    void OnWheelRight() override { calls << QStringLiteral("right"); }
    void OnHoldBack() override { calls << QStringLiteral("hold-back"); }
    QStringList calls;
};

void HardKeys(TRuntimeApplication &application, QTextStream &out)
{
    TMMIFunctionManager *const installed = VerdaControllerPtr->m_mmiFunctionManager;
    TRecordingFunctions functions;
    VerdaControllerPtr->m_mmiFunctionManager = &functions;
    const std::map<QString, std::vector<SKeyStep>> scripts = {
        {QStringLiteral("double_click"),
         {{true, Qt::Key_F1, 50}, {false, Qt::Key_F1, 50}, {true, Qt::Key_F1, 50}, {false, Qt::Key_F1, 800}}},
        {QStringLiteral("held"), {{true, Qt::Key_F2, 800}, {false, Qt::Key_F2, 100}}},
        {QStringLiteral("early_release"), {{true, Qt::Key_F3, 100}, {false, Qt::Key_F3, 600}}},
        {QStringLiteral("last_key"), {{true, Qt::Key_F4, 100}, {false, Qt::Key_F4, 600}}},
        {QStringLiteral("second_key"),
         {{true, Qt::Key_F1, 50}, {true, Qt::Key_F2, 50}, {false, Qt::Key_F2, 50}, {false, Qt::Key_F1, 800}}},
    };
    QObject *const hardKeys = VerdaControllerPtr->m_mmiManager;
    out << "hard_key_manager " << (hardKeys != nullptr) << '\n';
    for (const auto &[name, steps] : scripts) {
        // A run that came late is driven again: the last step's wait lets every timer of
        // the one before run out.
        for (int attempt = 0; attempt < 5; ++attempt) {
            functions.events.clear();
            if (RunKeys(steps, hardKeys))
                break;
        }
        out << "keys_" << name << ' ' << functions.events.join(QLatin1Char(',')) << '\n';
    }
    // The same keys from the keyboard (or injected by a remote-support session) are no
    // hard keys.
    functions.events.clear();
    RunKeys({{true, Qt::Key_F1, 50}, {false, Qt::Key_F1, 600}});
    out << "keys_from_keyboard " << functions.events.size() << '\n';

    // The knob and the back key move the screen's navigator; a held back key repeats.
    TRecordingNavigator navigator(MainScreen);
    MainScreen->SetMMINavigator(&navigator);
    RunKeys({{true, Qt::Key_Right, 10}, {false, Qt::Key_Right, 10}, {true, Qt::Key_Up, 10},
             {false, Qt::Key_Up, 10}, {true, Qt::Key_Return, 10}, {false, Qt::Key_Return, 10},
             {true, Qt::Key_F5, 1100}, {false, Qt::Key_F5, 600}},
            hardKeys);
    const int holdBacks = navigator.calls.removeAll(QStringLiteral("hold-back"));
    out << "navigator " << navigator.calls.join(QLatin1Char(',')) << '\n';
    out << "navigator_hold_backs " << holdBacks << '\n';
    MainScreen->SetMMINavigator(nullptr);

    // A key the program posts itself is no console key.
    QSignalSpy decreases(&application, qOverload<double>(&TGen2Application::decreaseBrightness));
    QCoreApplication::postEvent(MainScreen, new QKeyEvent(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier));
    QCoreApplication::processEvents();
    out << "posted_f10 " << decreases.count() << '\n';
    QTest::keyPress(MainScreen, Qt::Key_F10);
    out << "pressed_f10 " << decreases.count() << '\n';
    VerdaControllerPtr->m_mmiFunctionManager = installed;
}

// How many screenshots F9 takes on the main screen, pressed alone or also released: in a
// folder of this run's own, since another run of the suite on the machine takes its shots too.
int ScreenshotsOfF9(bool released)
{
    QTemporaryDir shots;
    MainScreen->SetScreenShotFolder(shots.path());
    QTest::keyPress(MainScreen, Qt::Key_F9);
    if (released)
        QTest::keyRelease(MainScreen, Qt::Key_F9);
    const int taken = QDir(shots.path()).entryList({QStringLiteral("*.png")}, QDir::Files).size();
    MainScreen->SetScreenShotFolder(QString());
    return taken;
}

void ConsoleKeys(TRuntimeApplication &application, QTextStream &out)
{
    QSignalSpy powerDown(&application, &TGen2Application::RequestPowerDown);
    QSignalSpy cycles(&application, &TGen2Application::cycleBrightnessMode);
    QSignalSpy messages(&application, &TGen2Application::showBrightnessMessage);
    TWindow *confirm = TScreenNavigator::GetScreen(47);
    QTest::keyPress(MainScreen, Qt::Key_Escape);
    out << "escape_confirm_shown " << (confirm && confirm->isVisible()) << '\n';
    if (confirm)
        confirm->HideWindow();
    const bool tips = MainScreen->AreToolTipsShown();
    QTest::keyPress(MainScreen, Qt::Key_F7);
    out << "f7_toggles " << (MainScreen->AreToolTipsShown() != tips) << '\n';
    QTest::keyPress(MainScreen, Qt::Key_F12);
    QTest::keyPress(MainScreen, Qt::Key_VolumeMute);
    out << "mode_cycles " << cycles.count() << ' ' << messages.count() << '\n';
    out << "f9_screenshots " << ScreenshotsOfF9(false) << '\n';
    Q_UNUSED(powerDown)
}

void RemoteView(TRuntimeApplication &application, QTextStream &out)
{
    for (int number : {0, 1, 2, -1}) {
        application.OnRemoteViewTooltipChange(number, QStringLiteral("tip %1").arg(number));
        application.OnRemoteViewIconChange(number, QImage(4, 4, QImage::Format_ARGB32));
    }
    out << "tooltips";
    for (int button = 19; button <= 23; ++button)
        out << ' ' << button << '=' << MainScreen->GetNavigationButtonToolTip(button).replace(' ', '_');
    out << '\n';
    out << "icons " << !MainScreen->GetNavigationButtonIcon(20).isNull() << !MainScreen->GetNavigationButtonIcon(21).isNull()
        << !MainScreen->GetNavigationButtonIcon(22).isNull() << '\n';
}

// The remote-view application's block on the main screen's dashboard. The operator makes
// room for it by leaving the GPS block out through the GPS block's list, then ticks one of
// the application's items in the remote-view block's own list.
QPushButton *ListButton(TCustomizeEditWidget *list, const QString &text)
{
    for (QPushButton *button : list ? list->findChildren<QPushButton *>() : QList<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void DashboardBlock(TRuntimeApplication &, QTextStream &out)
{
    TDashboard *dashboard = MainScreen->GetDashboard();
    QStringList ids;
    for (const EParamID id : dashboard->GetBlockIds())
        ids << QString::number(id);
    out << "dashboard_blocks " << ids.join(QLatin1Char(' ')) << Qt::endl;
    out << "dashboard_editable " << dashboard->IsEditable() << Qt::endl;
    auto *block = dashboard->findChild<TVncBlock *>(QStringLiteral("DashboardBlock13726"));
    auto *gps = dashboard->findChild<TDashboardBlock *>(QStringLiteral("DashboardBlock13457"));
    TRemoteViewManager *manager = VerdaControllerPtr->m_remoteViewManager;
    if (!block || !gps || !manager)
        return;
    QTest::mouseClick(gps, Qt::LeftButton, {}, gps->rect().center());
    QPushButton *blocks = ListButton(dashboard->GetOpenCustomizeEditor(), QStringLiteral("Blocks"));
    out << "gps_list " << (dashboard->GetOpenCustomizeEditor() == gps->GetCustomizeEditWidget()) << (blocks != nullptr)
        << Qt::endl;
    if (!blocks)
        return;
    blocks->click();
    TCustomizeEditWidget *choice = dashboard->GetOpenCustomizeEditor();
    QPushButton *gpsChoice = ListButton(choice, QStringLiteral("GPS"));
    QPushButton *remoteChoice = ListButton(choice, QStringLiteral("Remote View"));
    out << "block_list " << (gpsChoice && gpsChoice->isChecked()) << (remoteChoice && remoteChoice->isChecked())
        << Qt::endl;
    if (!gpsChoice)
        return;
    gpsChoice->click();
    choice->GetDoneButton()->click();
    const bool shown = QTest::qWaitFor(
        [&] { return block->isVisible() && dashboard->rect().contains(block->geometry()) && !gps->isVisible(); },
        10000);
    out << "block_shown " << shown << Qt::endl;

    manager->AddDashBoardData(1, QStringLiteral("Rate"));
    manager->AddDashBoardData(1, QStringLiteral("Speed"));
    manager->SetDashBoardDataMax(1, 1);
    QTest::mouseClick(block, Qt::LeftButton, {}, block->rect().center());
    TCustomizeEditWidget *list = dashboard->GetOpenCustomizeEditor();
    out << "list " << (list && list == block->GetCustomizeEditWidget() && list->isVisible()) << ' '
        << (list ? list->GetElementCount() : -1) << Qt::endl;
    if (!list || !list->GetElementButton(1))
        return;
    list->GetElementButton(1)->click();
    list->GetDoneButton()->click();
    out << "selected " << manager->IsDashDataSelected(0, 0) << manager->IsDashDataSelected(0, 1) << Qt::endl;
    const QSettings profile(TSystemSettingsProxy::GetRemoteViewProfilePath(1), QSettings::IniFormat);
    out << "stored " << profile.value(QStringLiteral("Parameters/13735")).toBool()
        << profile.value(QStringLiteral("Parameters/13736")).toBool() << Qt::endl;
}

void Snapshot(TRuntimeApplication &application, QTextStream &out)
{
    out << "snapshot_before " << application.HasViewSnapshot() << '\n';
    application.SaveViewSnapshot();
    out << "snapshot_saved " << application.HasViewSnapshot() << '\n';
    application.RestoreViewSnapshot();
    out << "snapshot_after_restore " << application.HasViewSnapshot() << '\n';
    out << "snapshot_cleared " << application.ClearViewSnapshot() << application.ClearViewSnapshot() << '\n';
    MainScreen->GetWindowManager()->OnMaximizeMiniView(7);
    application.SaveViewSnapshot();
    MainScreen->GetWindowManager()->OnMaximizeMiniView(19);
    application.RestoreViewSnapshot();
    out << "snapshot_full_view " << MainScreen->GetWindowManager()->GetMaximizedMiniView() << '\n';
    application.ClearViewSnapshot();
    if (TWindow *setup = application.GetSetupManager()) {
        setup->show();
        application.SaveViewSnapshot();
        out << "snapshot_with_setup " << application.HasViewSnapshot() << '\n';
        setup->hide();
    }
}

void Camera(TRuntimeApplication &application, QTextStream &out)
{
    auto *view = dynamic_cast<TCameraFullView *>(TScreenNavigator::GetScreen(13));
    if (!view)
        return;
    TWindowManager *windows = MainScreen->GetWindowManager();
    application.OnShowCameraFullView(3);
    out << "camera_shown " << view->GetSelectedCamera() << ' ' << windows->GetMaximizedMiniView() << ' '
        << application.HasViewSnapshot() << '\n';
    view->ShowWindow(false);
    view->ShowCamera(1);
    // The camera already shown, asked for again: the next camera, of which there is none.
    application.ShowCameraFullView(3, false);
    out << "camera_again " << view->GetSelectedCamera() << '\n';
    application.ShowCameraFullView(4, false);
    out << "camera_other " << view->GetSelectedCamera() << '\n';
    application.ShowCameraFullView(4, true);
    out << "camera_forced " << view->GetSelectedCamera() << '\n';
    application.OnShowCameraRestore();
    out << "camera_restored " << windows->GetMaximizedMiniView() << ' ' << application.HasViewSnapshot() << '\n';
}

// Keys before the legal notice is acknowledged, with the hard keys in use.
void EarlyKeys(TRuntimeApplication &application, QTextStream &out)
{
    TWindow *confirm = TScreenNavigator::GetScreen(47);
    QTest::keyPress(MainScreen, Qt::Key_Escape);
    out << "escape_confirm_shown " << (confirm && confirm->isVisible()) << '\n';
    out << "f9_screenshots " << ScreenshotsOfF9(true) << '\n';
    out << "ready_for_mmi " << application.IsSystemReadyForMMI() << '\n';
}

// What the main screen was furnished with: canvases by name with their backgrounds,
// off-screen buttons by name, and the navigation buttons in their order as "index form
// name canvas mini full tooltip", windows by their screen ids.
void Furniture(TRuntimeApplication &application, QTextStream &out)
{
    const auto screenId = [](const QWidget *window) {
        for (auto entry = TScreenNavigator::Screens.cbegin(); entry != TScreenNavigator::Screens.cend(); ++entry) {
            if (entry.value() == window)
                return QString::number(entry.key());
        }
        return window ? QStringLiteral("other") : QStringLiteral("-");
    };
    for (const TCanvas *canvas : MainScreen->GetCanvases()) {
        out << "canvas_" << (canvas->objectName().isEmpty() ? QStringLiteral("General") : canvas->objectName()).remove(' ')
            << ' ' << canvas->GetBackgroundPicture() << ' ' << canvas->GetBackgroundOffset() << ' ' << canvas->m_IsPublic
            << '\n';
    }
    QStringList buttons;
    if (auto *panel = qobject_cast<TOffScreenButtons *>(MainScreen->GetOffScreenButtons())) {
        for (const TPushButton *button : panel->GetButtons())
            buttons << button->objectName();
    }
    out << "offscreen " << buttons.join(QLatin1Char(',')) << '\n';
    QStringList registrations;
    for (const TScreen::SNavigationRegistration &r : MainScreen->GetNavigationRegistrations()) {
        const QString canvas = !r.canvas ? QStringLiteral("-")
                               : r.canvas->objectName().isEmpty() ? QStringLiteral("General")
                                                                  : r.canvas->objectName().remove(' ');
        registrations << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                             .arg(r.index)
                             .arg(QLatin1Char(r.form))
                             .arg(r.name, canvas, screenId(r.miniWindow), screenId(r.fullWindow),
                                  QString(r.tooltip).replace(' ', '_'));
    }
    out << "navigation " << registrations.join(QLatin1Char(';')) << '\n';
    out << "navigation_closed " << MainScreen->AreNavigationButtonsAdded() << '\n';
    out << "icon_0 " << !MainScreen->GetNavigationButtonIcon(0).isNull() << '\n';
    QStringList guides;
    for (const TGuideWidget *guide : MainScreen->GetGuideWidgets(0))
        guides << QString::number(guide->GetStep());
    out << "job_assist_steps " << guides.join(QLatin1Char(',')) << '\n';
    if (auto *terminal = dynamic_cast<TVirtualTerminal *>(TScreenNavigator::GetScreen(11))) {
        const auto *canvas = static_cast<const TVirtualTerminalCanvas *>(terminal->GetCanvas());
        out << "terminal_canvas " << (canvas ? canvas->objectName().remove(' ') : QStringLiteral("none")) << ' '
            << (canvas && canvas->GetMenuManager()->IsMenuOpen(canvas->GetRootMenuID())) << '\n';
    }

    // A press on the screen's top edge brings the off-screen buttons up, the home buttons
    // shown while the setup is hidden.
    auto *panel = qobject_cast<TOffScreenButtons *>(MainScreen->GetOffScreenButtons());
    if (!panel)
        return;
    const auto shown = [panel](const char *name) {
        for (const TPushButton *button : panel->GetButtons()) {
            if (button->objectName() == QLatin1String(name))
                return QString::number(!button->isHidden());
        }
        return QStringLiteral("none");
    };
    const auto homeShown = [&shown] { return shown("OffscreenHome"); };
    const QPoint edge(MainScreen->width() / 2, 2);
    QTest::mouseClick(MainScreen, Qt::LeftButton, {}, edge);
    out << "panel_shown " << panel->isVisible() << ' ' << homeShown() << '\n';
    panel->hide();

    // The eject button is there while a USB drive is, and goes with it.
    const QString drive = TSystemSettings::GetExternalDrivePath();
    QStringList eject;
    QTest::mouseClick(MainScreen, Qt::LeftButton, {}, edge);
    eject << shown("OffscreenUSBEjectIcon");
    panel->hide();
    QDir().mkpath(drive);
    QTest::mouseClick(MainScreen, Qt::LeftButton, {}, edge);
    eject << shown("OffscreenUSBEjectIcon");
    QDir(drive).removeRecursively();
    // What the event manager's periodic drive check announces.
    if (TVerdaEventManager *events = application.GetEventManager())
        emit events->USBPresent(false);
    eject << shown("OffscreenUSBEjectIcon");
    panel->hide();
    out << "usb_eject_shown " << eject.join(QLatin1Char(',')) << '\n';
    if (TSetupManager *setup = application.GetSetupManager()) {
        setup->show();
        QTest::mouseClick(MainScreen, Qt::LeftButton, {}, edge);
        out << "panel_with_setup " << panel->isVisible() << ' ' << homeShown() << '\n';
        setup->hide();
    }
}

// The legal notice acknowledged again, as the event manager may emit it twice.
void Legal(TRuntimeApplication &application, QTextStream &out)
{
    TWindow *message = TScreenNavigator::GetScreen(48);
    out << "incorrect_power_down_shown " << (message && message->isVisible()) << '\n';
    application.OnLegalAcknowledged();
    QFile maps(QStringLiteral("/proc/self/maps"));
    const bool mapped = maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libyieldpane.so.1");
    out << "yieldpane_mapped " << mapped << '\n';
    const TThessorLink *link = VerdaControllerPtr ? VerdaControllerPtr->m_thessorLink : nullptr;
    out << "thessor_logged_in " << (link ? QString::number(link->IsLoggedIn()) : QStringLiteral("none")) << '\n';
}

void Defaults(TRuntimeApplication &application, QTextStream &out)
{
    for (int id : {12828, 12829, 12830, 12834, 12831, 12568, 12608, 12674, 12576, 13425, 12730, 12819})
        out << "param_" << id << ' ' << ConfigManager->GetParam(EParamID(id)).toString() << '\n';
    Q_UNUSED(application)
}

// Whether section control may run while the setup window shows, with and without the
// setup kept closed during application (parameter 12673).
void SectionPermission(TRuntimeApplication &application, QTextStream &out)
{
    TSetupManager *setup = application.GetSetupManager();
    if (!setup || !VerdaControllerPtr)
        return;
    for (bool closed : {false, true}) {
        ConfigManager->SetParam(EParamID(12673), closed, false);
        setup->show();
        out << "permitted_shown_" << closed << ' ' << VerdaControllerPtr->IsSectionControlPermitted(0) << '\n';
        setup->hide();
        out << "permitted_hidden_" << closed << ' ' << VerdaControllerPtr->IsSectionControlPermitted(0) << '\n';
    }
}

// The setup button, every 250 ms, with the setup kept closed during application and
// without; with no implement the master switch counts as on.
void SetupButton(TRuntimeApplication &, QTextStream &out)
{
    for (bool closed : {false, true, false}) {
        ConfigManager->SetParam(EParamID(12673), closed, false);
        // The refresh follows within 250 ms; a loaded machine may take longer.
        (void)QTest::qWaitFor([closed] { return MainScreen->IsNavigationButtonEnabled(23) == !closed; }, 30000);
        out << "setup_button_" << closed << ' ' << MainScreen->IsNavigationButtonEnabled(23) << '\n';
    }
}

// The System Information button opens the information window, which fills its rows
// before it shows and refreshes them every second.
void SystemInformation(TRuntimeApplication &, QTextStream &out)
{
    auto *window = qobject_cast<TSystemInfomation *>(TScreenNavigator::GetScreen(TSystemInfomation::ScreenId));
    out << "sysinfo_registered " << (window != nullptr) << '\n';
    TNavigationButton *button = MainScreen->GetNavigationButton(0);
    if (!window || !button)
        return;
    out << "sysinfo_hidden_before " << window->isHidden() << '\n';
    button->click();
    out << "sysinfo_shown " << QTest::qWaitFor([window] { return window->isVisible(); }, 30000) << '\n';
    out << "sysinfo_title " << window->GetTitle().replace(' ', '_') << '\n';
    QStringList headings;
    for (const auto *block : window->findChildren<TExpandingCollapsingBlock *>())
        headings << block->GetEnglishTitle().replace(' ', '_');
    out << "sysinfo_blocks " << headings.join(',') << '\n';
    out << "sysinfo_brand " << window->GetConsoleBlock()->GetEntryValue(1) << '\n';
    ConfigManager->SetParam(EParamID(14392), QStringLiteral("TS-9"), false);
    out << "sysinfo_refreshed "
        << QTest::qWaitFor([window] { return window->GetConsoleBlock()->GetEntryValue(4) == QLatin1String("TS-9"); },
                           30000)
        << '\n';
}

// The mini-view strip as the operator reaches it: the minimise control of a full view,
// a press of a button without a canvas (twice: open and closed), a tap on a strip title.
// "strip_<button>" tells the class of the window the strip shows for the button.
void MiniViewStrip(TRuntimeApplication &, QTextStream &out)
{
    const auto press = [](int index) {
        if (TNavigationButton *button = MainScreen->GetNavigationButton(index))
            button->click();
    };
    const auto tap = [](QWidget *parent, const char *name) {
        for (auto *button : parent->findChildren<QPushButton *>(QLatin1String(name))) {
            if (button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return false;
    };
    const auto strip = [](int index) -> QString {
        QWidget *frame = MainScreen->GetMiniViewFrame(index);
        if (!frame || !frame->isVisible())
            return QStringLiteral("none");
        for (const auto *window : frame->findChildren<TWindow *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (window->isVisible())
                return QLatin1String(window->metaObject()->className());
        }
        return QStringLiteral("empty");
    };
    const auto shown = [](int id) {
        const TWindow *window = TScreenNavigator::GetScreen(id);
        return window && window->isVisible();
    };
    press(0);
    out << "about_minimised " << tap(MainScreen, "MinimiseView") << ' ' << shown(2) << ' ' << strip(0) << '\n';
    if (auto *about = qobject_cast<TAbout *>(TScreenNavigator::GetScreen(TAbout::ScreenId))) {
        out << "about_version " << about->GetVersionLabel()->text().replace('\n', '|').replace(' ', '_') << '\n';
        out << "about_time " << about->GetDateTimeLabel()->text().trimmed().replace(' ', '_') << '\n';
        out << "about_notice " << !about->GetNoticeLabel()->text().isEmpty() << '\n';
    }
    QWidget *frame = MainScreen->GetMiniViewFrame(0);
    out << "about_maximised " << (frame && tap(frame, "MiniViewTitle")) << ' ' << shown(2) << ' ' << strip(0)
        << '\n';
    for (int index : {14, 21}) {
        press(index);
        out << "strip_" << index << ' ' << strip(index);
        press(index);
        out << ' ' << strip(index) << '\n';
    }
    for (const auto &[index, full] : {std::make_pair(20, 14), std::make_pair(19, 13)}) {
        press(index);
        out << "minimised_" << index << ' ' << shown(full);
        out << ' ' << tap(MainScreen, "MinimiseView") << ' ' << shown(full) << ' ' << strip(index) << '\n';
    }
}

// What the ISOBUS manager's GUI-thread part and the hard-key guidance functions were
// handed while the main screen was furnished.
void ISOClient(TRuntimeApplication &application, QTextStream &out)
{
    QTest::qWait(20);
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
    if (!iso)
        return;
    const TISO_Manager_MainThreadAPI *api = iso->GetMainThreadAPI();
    const QWidget *toolbar = MainScreen->GetPermanentToolBar();
    out << "iso_toolbar " << (toolbar && dynamic_cast<const QWidget *>(api->GetPermanentToolBar()) == toolbar) << '\n';
    out << "iso_functions "
        << (api->GetMMIFunctionManager() && api->GetMMIFunctionManager() == VerdaControllerPtr->m_mmiFunctionManager)
        << '\n';
    out << "iso_aux_allowed " << api->IsAuxConfigAllowed() << '\n';
    if (const TMMIGuidanceFunctions *guidance = VerdaControllerPtr->m_mmiGuidanceFunctions) {
        out << "guidance_functions "
            << (guidance->GetMapCanvas() == application.GetMapCanvas() && guidance->GetMapCanvas()
                && static_cast<const QWidget *>(guidance->GetToolBar()) == toolbar)
            << '\n';
    }
}

// The NH3 warning that the legal notice brought up, and the operator's OK on it.
void NH3(TRuntimeApplication &, QTextStream &out)
{
    auto *warning = qobject_cast<TPopupWindow *>(TScreenNavigator::GetScreen(49));
    out << "nh3_shown " << (warning && warning->isVisible()) << '\n';
    if (!warning || !warning->isVisible() || !VerdaControllerPtr)
        return;
    out << "pending_before " << VerdaControllerPtr->IsPending() << '\n';
    warning->GetButton(0)->click();
    QTest::qWait(20);
    out << "nh3_after_ok " << warning->isVisible() << ' ' << VerdaControllerPtr->IsPending() << '\n';
}

// Taps the middle of a widget, as the operator's finger would.
void Tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The System Diagnostics button opens the full view; the view's shown tab goes with the
// view snapshot; on the implement tab the two per-section values open their section
// dialogs, whose OK stores the section.
void DiagnosticsView(TRuntimeApplication &application, QTextStream &out)
{
    auto *view = qobject_cast<TDiagnosticsFullView *>(TScreenNavigator::GetScreen(TDiagnosticsFullView::ScreenId));
    TNavigationButton *button = MainScreen->GetNavigationButton(3);
    out << "full_view_registered " << (view != nullptr) << '\n';
    if (!view || !button)
        return;
    button->click();
    out << "full_view_shown " << QTest::qWaitFor([view] { return view->isVisible(); }, 30000) << '\n';
    // The console page it opens on shows the registry's console values under their names.
    TDiagnosticsLayoutWidget *console = view->GetComponentPage(TDiagnosticsFullView::ConsoleTab);
    const QList<TProperty *> shown = console->GetShownRows();
    bool named = !shown.isEmpty();
    for (TProperty *row : shown) {
        const int code = console->GetRows().indexOf(row);
        named = named && row->isVisible() && !row->GetValue().isEmpty()
                && row->GetLabel() == TDiagnosticAddressManager::GetName(DiagnosticConsole, code);
    }
    out << "console_rows " << named << ' ' << shown.size() << '\n';
    Tap(view->GetTabButton(TDiagnosticsFullView::ImplementTab));
    application.SaveViewSnapshot();
    Tap(view->GetTabButton(TDiagnosticsFullView::ConsoleTab));
    application.RestoreViewSnapshot();
    out << "full_view_restored " << view->GetTitle().replace(' ', '_') << '\n';

    TDiagnosticsLayoutWidget *page = view->GetComponentPage(TDiagnosticsFullView::ImplementTab);
    const auto openDialog = [&](const QString &name) -> TDiagnosticConfigureSectionDialog * {
        for (TProperty *row : page->GetRows()) {
            if (row->GetLabel() != name)
                continue;
            if (!QTest::qWaitFor([row] { return row->isVisible(); }, 30000))
                return nullptr;
            Tap(row);
            for (auto *dialog : page->findChildren<TDiagnosticConfigureSectionDialog *>()) {
                if (dialog->isVisible())
                    return dialog;
            }
        }
        return nullptr;
    };
    // The section of the monitor speed is offered with all channels, that of the cycles
    // with a channel chosen.
    const struct
    {
        const char *key;
        const char *name;
        int channel;
        int parameter;
    } values[] = {{"monitor", "Section Monitor Speed", 0, 12632}, {"cycles", "Section Cycles", 1, 12633}};
    for (const auto &value : values) {
        if (value.channel > 0)
            Tap(page->GetButton(QStringLiteral("NextChannel")));
        TDiagnosticConfigureSectionDialog *dialog = openDialog(QLatin1String(value.name));
        out << value.key << "_dialog " << (dialog ? dialog->GetTitle().replace(' ', '_') : QStringLiteral("none"))
            << '\n';
        if (!dialog)
            continue;
        // The operator sees the dialog whole and reaches its OK button.
        QWidget *ok = dialog->GetOkButton();
        const QRect onScreen(dialog->mapTo(MainScreen, QPoint(0, 0)), dialog->size());
        QWidget *hit = MainScreen->childAt(ok->mapTo(MainScreen, ok->rect().center()));
        out << value.key << "_reachable " << MainScreen->rect().contains(onScreen) << ' '
            << (hit == ok || ok->isAncestorOf(hit)) << '\n';
        dialog->GetSectionRow()->EnterNumber(7);
        Tap(ok);
        out << value.key << "_stored " << ConfigManager->GetParam(EParamID(value.parameter)).toString() << ' '
            << dialog->isVisible() << '\n';
    }
}

// Without the full diagnostics view the System Diagnostics button opens the small
// diagnostics window in its place.
void DiagnosticsMini(TRuntimeApplication &, QTextStream &out)
{
    auto *window = qobject_cast<TDiagnostics *>(TScreenNavigator::GetScreen(TDiagnostics::ScreenId));
    TNavigationButton *button = MainScreen->GetNavigationButton(3);
    out << "mini_registered " << (window != nullptr) << ' '
        << (TScreenNavigator::GetScreen(TDiagnosticsFullView::ScreenId) != nullptr) << '\n';
    if (!window || !button)
        return;
    out << "mini_offered " << button->isEnabled() << '\n';
    button->click();
    out << "mini_shown " << QTest::qWaitFor([window] { return window->isVisible(); }, 30000) << '\n';
    out << "mini_title " << window->GetTitle().replace(' ', '_') << '\n';
    out << "mini_page " << window->GetPageStack()->currentIndex() << ' ' << window->GetMemoryPage()->isVisible()
        << '\n';
    // The console tab, where the console reports its own health.
    QListWidget *console = window->GetConsoleList();
    QPushButton *tab = window->GetTabBar()->GetTabButton(TDiagnostics::ConsoleTab);
    if (!console || !tab)
        return;
    Tap(tab);
    out << "mini_console " << window->GetTitle().replace(' ', '_') << ' ' << console->isVisible() << ' '
        << console->item(0)->text().replace(' ', '_') << '\n';
}

// The loudspeaker, counting what the alarm channel is asked to sound.
class TCountingSoundOutput : public TSoundOutput
{
public:
    void Play(bool on, int, ESoundType) override
    {
        if (on)
            ++alarmSounds;
    }
    int alarmSounds = 0;
};

QPushButton *AlarmBarButton(TAlarmWidget *bar, const QString &text)
{
    for (QPushButton *button : bar->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// An alarm raised on a worker thread reaches the alarm bar with its sound. The bar's
// Setup button opens the setup window on the alarm page that lists the alarm, with the
// alarm chosen; the bar's Hide button takes the alarm out of the queue.
void AlarmBar(TRuntimeApplication &application, QTextStream &out)
{
    constexpr int ResourcesExhausted = 13042;
    constexpr int GeneralAlarmPage = 142;
    TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    TAlarmWidget *bar = MainScreen->GetAlarmWidget();
    TSetupManager *setup = application.GetSetupManager();
    out << "alarm_parts " << (alarms && bar && setup) << Qt::endl;
    if (!alarms || !bar || !setup)
        return;
    TCountingSoundOutput speaker;
    TSoundOutput *const installed = MainScreen->GetSoundOutput();
    MainScreen->SetSoundOutput(&speaker);
    ConfigManager->SetParam(EParamID(ResourcesExhausted), true, false);
    ConfigManager->SetParam(EParamID(12768), true, false);
    ConfigManager->SetParam(EParamID(12764), 80, false);
    auto *alarm = new TAlarm(ResourcesExhausted, QStringLiteral("Test Alarm"), 0, 1, -1, EDiagnosticComponent(0),
                             30412, EDTCSeverity(2), QString(), -1, -1, QString(), QString(), true, 0);
    alarms->AddAlarm(alarm);
    QThread *worker = QThread::create([alarms, alarm] { alarms->ActivateAlarm(alarm); });
    worker->start();
    // The GUI thread runs on while the worker raises the alarm, as in the console.
    out << "alarm_raised " << QTest::qWaitFor([worker] { return worker->isFinished(); }, 30000) << Qt::endl;
    worker->wait();
    delete worker;

    const bool shown = QTest::qWaitFor(
        [bar] { return bar->isVisible() && bar->GetText().startsWith(QLatin1String("Test Alarm")); }, 30000);
    out << "alarm_shown " << shown << Qt::endl;
    out << "alarm_sounded " << QTest::qWaitFor([&speaker] { return speaker.alarmSounds > 0; }, 30000) << Qt::endl;
    QPushButton *setupButton = AlarmBarButton(bar, QStringLiteral("Setup"));
    out << "alarm_setup_enabled " << (setupButton && setupButton->isEnabled()) << Qt::endl;
    if (shown && setupButton) {
        setupButton->click();
        auto *page = qobject_cast<TAlarmSetup *>(TScreenNavigator::GetScreen(GeneralAlarmPage));
        const bool opened = QTest::qWaitFor(
            [setup, page] {
                return setup->isVisible() && setup->GetCurrentScreenId() == GeneralAlarmPage && page
                       && page->isVisible();
            },
            30000);
        out << "alarm_page " << opened << ' ' << setup->GetCurrentScreenId() << Qt::endl;
        const TAlarmSetup::TParamInfo *chosen = page ? page->GetSelectedAlarm() : nullptr;
        out << "alarm_chosen " << (chosen ? int(chosen->ParamID) : -1) << Qt::endl;
        setup->OnClose();
        out << "alarm_setup_closed " << QTest::qWaitFor([setup] { return !setup->isVisible(); }, 30000) << Qt::endl;
    }
    // The console's own start alarms may be queued too, but none as urgent as this one.
    out << "alarm_most_urgent " << alarms->GetHighestActivePriority() << Qt::endl;
    if (QPushButton *hide = AlarmBarButton(bar, QStringLiteral("Hide")))
        hide->click();
    out << "alarm_unqueued "
        << QTest::qWaitFor([alarms] { return alarms->GetHighestActivePriority() > 0; }, 30000) << Qt::endl;
    out << "alarm_bar_left "
        << QTest::qWaitFor([bar] { return !bar->isVisible() || !bar->GetText().startsWith(QLatin1String("Test Alarm")); },
                           30000)
        << Qt::endl;
    MainScreen->SetSoundOutput(installed);
}

} // namespace

int RuntimeScenario(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const char *which = argv[2];
    // Options: "height=<panel height>", "minis=1" (mini views).
    for (int i = 3; i < argc; ++i) {
        const QList<QByteArray> option = QByteArray(argv[i]).split('=');
        if (option[0] == "height")
            SCREEN_HEIGHT = option.value(1).toInt();
        else if (option[0] == "minis")
            USE_MINI_VIEWS = option.value(1) == "1";
    }
    TRuntimeApplication application(argc, argv);
    application.Initialise();
    MainScreen->show();
    QTest::qWait(50);
    QTextStream out(stdout);
    out << "legal_acknowledged " << application.IsLegalAcknowledged() << '\n';
    out << "hard_keys_in_use " << application.AreHardKeysInUse() << '\n';
    const std::map<std::string, std::function<void(TRuntimeApplication &, QTextStream &)>> cases = {
        {"languages", Languages}, {"languagepage", LanguagePage},
        {"legallanguage", LegalLanguage}, {"hardkeys", HardKeys}, {"consolekeys", ConsoleKeys},
        {"remoteview", RemoteView}, {"dashboardblock", DashboardBlock}, {"snapshot", Snapshot}, {"defaults", Defaults}, {"legal", Legal},
        {"camera", Camera}, {"earlykeys", EarlyKeys}, {"furniture", Furniture},
        {"sectionpermission", SectionPermission}, {"setupbutton", SetupButton},
        {"isoclient", ISOClient},
        {"nh3", NH3},
        {"systeminfo", SystemInformation},
        {"diagnosticsview", DiagnosticsView}, {"diagnosticsmini", DiagnosticsMini},
        {"alarmbar", AlarmBar},
        {"ministrip", MiniViewStrip},
    };
    const auto found = cases.find(which);
    if (found != cases.end())
        found->second(application, out);
    out.flush();
    application.Finalise();
    return found != cases.end() ? 0 : 2;
}
