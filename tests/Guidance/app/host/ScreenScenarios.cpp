/*
 * Drives the application inside a test process and prints what can be observed as "key value"
 * lines on stdout. On its full path each scenario builds a TVerdaApplication, calls Initialise,
 * works the screens through slots and button clicks, and calls Finalise before returning. Screens
 * are found by number in the registry that TScreenNavigator shares, so the numbers here must match
 * the registered ones. ExitScenario alone enters Run: it queues one entry of the ExitWays table
 * for the event loop, then reads the configuration and the user log before Finalise deletes their
 * owners.
 */
#include "ScreenScenarios.h"

#include "ECU.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TAppliedRateManager.h"
#include "TBaseChannelInlineProperty.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TConfirmPowerDown.h"
#include "TEnvironment.h"
#include "TGPSReceiver.h"
#include "TGuidelineController.h"
#include "TFileListControl.h"
#include "TJobController.h"
#include "TLoadFirmwareWizard.h"
#include "TLoadImplementConfirmationDialog.h"
#include "TMultiChannelLinkInlineEdit.h"
#include "TNewISOImplementWizard.h"
#include "TParamPeeker.h"
#include "TPushButton.h"
#include "TPropertyWidget.h"
#include "TPopupWindow.h"
#include "TRestartWarningMessage.h"
#include "TSelectImplementDialog.h"
#include "TLabel.h"
#include "TListControl.h"
#include "TProductSetup.h"
#include "TSceneCoordinator.h"
#include "TSelectFeature.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSystemSettings.h"
#include "TUserControls.h"
#include "TSystemSettingsProxy.h"
#include "TSystemRoot.h"
#include "TUserLogAccessor.h"
#include "TUtilities.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"
#include "TVerdaEventManager.h"
#include "TWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace {

// What a window is to the registry: "class parent hidden setup" with parent "setup"
// (the setup manager), "none" or "other".
QString Describe(const TWindow *window, const QObject *setupManager)
{
    // The window must not be null. A missing parent is tested before the comparison with the setup
    // manager, so a parentless window reads "none" even when there is no setup manager.
    const QObject *parent = window->parent();
    const QString parentKind = !parent ? QStringLiteral("none")
                               : parent == setupManager ? QStringLiteral("setup")
                                                        : QStringLiteral("other");
    // The two flags print as 0 or 1, so a hidden page of the setup manager that has not been set
    // up yet reads like "TUtilities setup 1 0".
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(window->metaObject()->className()), parentKind)
        .arg(window->isHidden())
        .arg(window->IsSetUp());
}

// The registered setup pages in the order they were created: the setup manager's
// children keep that order.
QString PageOrder(const QObject *setupManager)
{
    // Walks the children rather than the registry, because only the child list keeps the creation
    // order. Children that are not registered add nothing, and a page registered under two numbers
    // would appear once for each.
    QStringList ids;
    for (const QObject *child : setupManager->children()) {
        // The registry is keyed by number, so finding the number of a given window takes a search
        // over the values.
        for (auto entry = TScreenNavigator::Screens.cbegin(); entry != TScreenNavigator::Screens.cend(); ++entry) {
            if (entry.value() == child)
                ids << QString::number(entry.key());
        }
    }
    return ids.join(QLatin1Char(' '));
}

// Prints the registry first and the details of particular screens after it. A screen that is
// absent or of another class gives no line in the later blocks, so a missing key is itself a
// result.
void PrintScreens(TVerdaApplication &application, QTextStream &out)
{
    // Serves only for comparing parents and listing children.
    const QObject *setupManager = application.GetSetupManager();
    QList<int> ids = TScreenNavigator::Screens.keys();
    // Sorted by number so that the output does not depend on the order in which the registry hands
    // out its keys.
    std::sort(ids.begin(), ids.end());
    QStringList idList;
    for (int id : ids) {
        idList << QString::number(id);
        // These lines must come before the user controls screen is set up below, or its set-up
        // flag would show the work of this function instead of the state Initialise left.
        out << "screen_" << id << ' ' << Describe(TScreenNavigator::GetScreen(id), setupManager) << '\n';
    }
    out << "screens " << idList.join(QLatin1Char(' ')) << '\n';
    out << "page_order " << PageOrder(setupManager) << '\n';
    out << "background_null " << (TGen2Component::BackgroundPtr == nullptr) << '\n';
    // The user controls screen, set up as its first showing does, lists the elements of
    // the menus that were built after it.
    if (auto *controls = qobject_cast<TUserControls *>(TScreenNavigator::GetScreen(TUserControls::ScreenId))) {
        controls->SetupIfRequired();
        out << "user_controls " << controls->GetControls().size() << '\n';
    }
    // The windows that answer the main map's picks on boundaries and flag points.
    if (TSceneCoordinator *map = VerdaControllerPtr ? VerdaControllerPtr->GetSceneCoordinator(0) : nullptr) {
        // The key carries the enum's numeric value, so renumbering the layer types changes the
        // printed keys. A layer without a handler prints "none".
        for (const TLayer::ELayerType type : {TLayer::ActiveBoundaryLayer, TLayer::FlagPointLayer}) {
            const QObject *handler = map->GetPickHandler(type);
            out << "pick_" << int(type) << ' ' << (handler ? handler->metaObject()->className() : "none") << '\n';
        }
    }
    // The title goes last on the line because it may contain spaces.
    for (int id : {150, 151, 152}) {
        if (auto *page = qobject_cast<TProductSetup *>(TScreenNavigator::GetScreen(id)))
            out << "product_" << id << ' ' << page->GetProductType() << ' ' << page->windowTitle() << '\n';
    }
    // The last field is 1 only for a group that exists and has no QObject parent. A page without a
    // group prints "none 0", so a 0 has to be read together with the class name.
    for (int id : {124, 128, 162, 163}) {
        if (auto *page = qobject_cast<TMultiChannelLinkInlineEdit *>(TScreenNavigator::GetScreen(id))) {
            const TBaseChannelInlineProperty *group = page->GetGroup();
            out << "group_" << id << ' ' << (group ? group->metaObject()->className() : "none") << ' '
                << (group && group->parent() == nullptr) << '\n';
        }
    }
}

// Runs the event loop in slices until the condition holds or the time is up. It does not report
// which of the two happened, so callers test the condition again afterwards.
void ProcessEventsFor(int milliseconds, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the first slice, so one that already holds returns without
    // handling events. The clock is read only between slices, which means the limit can be overrun
    // by the length of the last one.
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Counts the central controller's shut-downs by the entry each writes to the user log.
int DataSavedEntries()
{
    // Tells a missing log (-1) apart from a log in which no shut-down was recorded (0).
    if (!UserLogAccessorPtr)
        return -1;
    const QVector<SUserLogEntry> entries = UserLogAccessorPtr->GetEntries();
    // Matches the whole message text, so rewording that log entry would bring the count to 0.
    return int(std::count_if(entries.begin(), entries.end(),
                             [](const SUserLogEntry &entry) { return entry.message == QLatin1String("Data Saved"); }));
}

// Calls a slot without parameters by its name, which also reaches slots that are not public. The
// direct connection runs it before this function returns. The name is looked up at run time, so
// renaming a slot calls for the same change in the strings passed here.
void Invoke(QObject *receiver, const char *slot)
{
    QMetaObject::invokeMethod(receiver, slot, Qt::DirectConnection);
}

// The ways out, each run once the event loop runs.
std::map<std::string, std::function<void(TVerdaApplication &)>> ExitWays()
{
    // The keys are the case names given on the command line. Each entry runs from a timer inside
    // Run, so the scenario gets past Run only if the entry, or what it sets going, ends the loop.
    // The temporary text streams flush at the end of their statement, which puts their lines ahead
    // of those ExitScenario prints later.
    return {
        {"power_down_ok",
         [](TVerdaApplication &application) {
             // The request brings up the dialog and the click answers it, so visibility is printed
             // between the two.
             application.OnRequestPowerDown();
             auto *confirm = qobject_cast<TConfirmPowerDown *>(TScreenNavigator::GetScreen(47));
             QTextStream(stdout) << "confirm_visible " << (confirm && confirm->isVisible()) << '\n';
             confirm->GetOkButton()->click();
         }},
        {"fatal", [](TVerdaApplication &application) { Invoke(application.GetEventManager(), "OnFatalErrorConfirmed"); }},
        {"restart", [](TVerdaApplication &application) { Invoke(application.GetEventManager(), "OnRestartConfirmed"); }},
        {"request_restart", [](TVerdaApplication &application) { application.GetEventManager()->RequestRestart(); }},
        {"recalibrate",
         [](TVerdaApplication &application) { Invoke(application.GetEventManager(), "OnRecalibrateTouchscreen"); }},
        {"sensitivity",
         [](TVerdaApplication &application) { Invoke(application.GetEventManager(), "OnTouchscreenSensitivity"); }},
        {"software",
         [](TVerdaApplication &application) { Invoke(application.GetEventManager(), "OnConsoleSoftwareUpgrade"); }},
        {"firmware",
         [](TVerdaApplication &application) { Invoke(application.GetEventManager(), "OnFirmwareUpgradeConfirmed"); }},
        // The console feature screen's upgrade row, confirmed; the other feature screens'
        // upgrade signal reaches nothing.
        {"feature_upgrade",
         [](TVerdaApplication &) {
             // Emitted first on a screen whose signal should have no effect. If it did upgrade the
             // console, the steps on the console feature screen would no longer be what ended the
             // run.
             auto *guidance = qobject_cast<TSelectFeature *>(TScreenNavigator::GetScreen(90));
             emit guidance->ConsoleSoftwareUpgrade();
             auto *console = qobject_cast<TSelectFeature *>(TScreenNavigator::GetScreen(89));
             console->OnEditOption(TSelectFeature::ConsoleSoftwareUpgradeRow);
             QTextStream(stdout) << "upgrade_warning_visible " << console->GetUpgradeRestartWarning()->isVisible()
                                 << '\n';
             console->GetUpgradeRestartWarning()->OnOk();
         }},
        // Advanced mode changed on the console feature screen and the restart confirmed: the
        // event manager's next check restarts the console.
        {"feature_restart",
         [](TVerdaApplication &) {
             auto *console = qobject_cast<TSelectFeature *>(TScreenNavigator::GetScreen(89));
             // Shown as on a console that offers advanced mode.
             console->Row(TSelectFeature::ConfigurationRow).Shown = true;
             // The three calls stand for one edit by the operator: open the row, enter the value,
             // finish. The warning's visibility is read only after the edit is finished.
             console->OnEditOption(TSelectFeature::ConfigurationRow);
             console->SetEditedValue(1);
             console->OnFinishedEditing();
             QTextStream(stdout) << "warning_visible " << console->GetRestartWarning()->isVisible() << '\n';
             console->GetRestartWarning()->OnOk();
         }},
        // The operator picks another receiver on its page, the last it offers, and confirms
        // the restart; the next check of the event manager restarts the console.
        {"receiver_change",
         [](TVerdaApplication &) {
             auto *page = qobject_cast<TGPSReceiver *>(TScreenNavigator::GetScreen(TGPSReceiver::ScreenId));
             // The page may never have been shown in this run, so it is set up and filled here
             // before its rows are used.
             page->SetupIfRequired();
             page->setProperties();
             page->OnEditOption(TGPSReceiver::ReceiverRow);
             page->SetEditedValue(page->Row(TGPSReceiver::ReceiverRow).Maximum);
             page->OnFinishedEditing();
             QTextStream(stdout) << "warning_visible " << page->GetRestartWarning()->isVisible() << '\n';
             page->GetRestartWarning()->OnOk();
             // Read straight after the confirmation and still inside the loop, so the values are
             // those the configuration holds before the restart check comes round.
             QTextStream(stdout) << "receiver " << ConfigManager->GetParam(EParamID(12570)).toInt() << '\n'
                                 << "source " << ConfigManager->GetParam(EParamID(12571)).toInt() << '\n'
                                 << "baud " << ConfigManager->GetParam(EParamID(12569)).toInt() << '\n';
         }},
        // A firmware description chosen on the USB drive and Okay pressed: the marker names
        // it and the console ends into the firmware loader.
        {"firmware_description",
         [](TVerdaApplication &) {
             // The run's own temporary folder, as the start-up environment gives it.
             const QString temp = TSystemRoot::Resolve(QStringLiteral("/tmp"));
             // The folder is created and TMPDIR set before the wizard exists, because Qt on Unix
             // takes its temporary path from that variable when asked for it.
             QDir().mkpath(temp);
             qputenv("TMPDIR", temp.toLocal8Bit());
             const QString usb = TSystemSettings::GetExternalDrivePath();
             QDir().mkpath(usb);
             // Creates an empty file. The temporary QFile closes at the end of the statement, so
             // the file is on the drive before the wizard is built.
             QFile(usb + QStringLiteral("/isobus.xml")).open(QIODevice::WriteOnly);
             auto *wizard = new TLoadFirmwareWizard(MainScreen);
             wizard->MakeSystemConnections();
             wizard->Setup();
             wizard->ShowWindow(true);
             // The first step forward comes before the selection and the second after it, since
             // the second acts on the chosen file.
             wizard->OnNext();
             // The row is looked up by its text, so other files on the drive do not change which
             // one is chosen.
             wizard->GetFileList()->SelectRow(wizard->GetFileList()->GetIndexfromText(QStringLiteral("isobus.xml")),
                                              true);
             wizard->OnNext();
             QTextStream(stdout) << "finish_page " << (wizard->GetPage() == TLoadFromUSBWizard::FinishPage) << '\n';
             wizard->GetOkButton()->click();
             QFile marker(TLoadFirmwareWizard::GetFirmwareMarkerFilePath());
             marker.open(QIODevice::ReadOnly);
             // Compares the whole content byte for byte: a trailing newline or a relative path in
             // the marker would print 0.
             QTextStream(stdout) << "marker_names_file " << (marker.readAll() == (usb + QStringLiteral("/isobus.xml")).toLatin1())
                                 << '\n';
         }},
        // Yes to the Utilities page's factory restore and deletion questions.
        {"utilities_restore",
         [](TVerdaApplication &) {
             auto *page = qobject_cast<TUtilities *>(TScreenNavigator::GetScreen(TUtilities::ScreenId));
             // Set up by hand because this case uses the page's rows and dialogs without showing
             // the page first.
             page->SetupIfRequired();
             page->OnEditOptionCustom(TUtilities::RestoreRow);
             page->GetDialog(TUtilities::RestoreConfirm)->OnYes();
         }},
        {"utilities_delete",
         [](TVerdaApplication &) {
             auto *page = qobject_cast<TUtilities *>(TScreenNavigator::GetScreen(TUtilities::ScreenId));
             page->SetupIfRequired();
             page->OnEditOptionCustom(TUtilities::DeleteRow);
             page->GetDialog(TUtilities::DeleteConfirm)->OnYes();
         }},
        // The touch-screen buttons of the environment page, confirmed in their warnings.
        {"environment_recalibrate",
         [](TVerdaApplication &) {
             auto *page = qobject_cast<TEnvironment *>(TScreenNavigator::GetScreen(TEnvironment::ScreenId));
             page->SetupIfRequired();
             page->OnEditOptionCustom(TEnvironment::RecalibrateRow);
             QTextStream(stdout) << "warning_visible " << page->GetRecalibrateWarning()->isVisible() << '\n';
             page->GetRecalibrateWarning()->OnOk();
         }},
        {"environment_sensitivity",
         [](TVerdaApplication &) {
             auto *page = qobject_cast<TEnvironment *>(TScreenNavigator::GetScreen(TEnvironment::ScreenId));
             page->SetupIfRequired();
             page->OnEditOptionCustom(TEnvironment::SensitivityRow);
             QTextStream(stdout) << "warning_visible " << page->GetSensitivityWarning()->isVisible() << '\n';
             page->GetSensitivityWarning()->OnOk();
         }},
        {"twice",
         [](TVerdaApplication &application) {
             // The codes differ on purpose: "exit_code" then shows which call decided the result,
             // and "shut_downs" shows how often the shut-down work ran.
             application.ShutDownAndExit(2);
             application.ShutDownAndExit(3);
         }},
        {"term", [](TVerdaApplication &application) { application.OnTermSignal(); }},
        // Asked before the loop runs (ExitScenario), twice.
        {"term_while_starting", [](TVerdaApplication &) {}},
        {"legal",
         [](TVerdaApplication &application) {
             // Read right after the click, so it prints 1 only if the signal arrives while the
             // click is still being handled.
             bool acknowledged = false;
             QObject::connect(application.GetEventManager(), &TVerdaEventManager::LegalAcknowledged,
                              [&acknowledged] { acknowledged = true; });
             auto *legal = qobject_cast<TPopupWindow *>(TScreenNavigator::GetScreen(46));
             QTextStream out(stdout);
             out << "legal_visible " << (legal && legal->isVisible()) << '\n';
             if (legal)
                 legal->GetButton(0)->click();
             out << "legal_acknowledged " << acknowledged << '\n';
             out << "legal_hidden " << (legal && legal->isHidden()) << '\n';
             // Ends the loop explicitly, as this case is about the legal window and not about a
             // way out.
             application.ShutDownAndExit(2);
         }},
    };
}

// The order in which Finalise deletes the objects it owns.
QStringList *WatchFinalise(TVerdaApplication &application)
{
    // Allocated on the heap because the connected lambdas append to it after this function has
    // returned. The caller owns the list and may delete it only once Finalise is done.
    auto *order = new QStringList;
    // The pointers are read when this is called, so the call belongs after Initialise and before
    // Finalise. Objects that do not exist are skipped below and never appear in the order.
    const std::pair<const char *, QObject *> watched[] = {
        {"controller", VerdaControllerPtr},           {"boundary", BoundaryControllerPtr},
        {"guideline", GuidelineControllerPtr},        {"job", JobControllerPtr},
        {"applied_rate", AppliedRateManagerPtr},
        {"user_levels", application.GetUserLevels()}, {"features", application.GetAppFeatures()},
        {"config", ConfigManager},
    };
    for (const auto &[name, object] : watched) {
        // QObject emits destroyed from its destructor, so names are added in the real order of
        // deletion: if the job controller goes before the configuration, "job" stands before
        // "config". The name is copied into the lambda, so it does not depend on the array above.
        if (object)
            QObject::connect(object, &QObject::destroyed, [order, name = QString::fromLatin1(name)] { *order << name; });
    }
    return order;
}

} // namespace

// Never enters the event loop, so the registry is shown as Initialise leaves it.
int ScreensScenario(int argc, char **argv)
{
    TVerdaApplication application(argc, argv);
    application.Initialise();
    QTextStream out(stdout);
    PrintScreens(application, out);
    // Flushed before the teardown so that the listing is out even if Finalise ends the process
    // early.
    out.flush();
    application.Finalise();
    return 0;
}

// Follows a path through the setup menus, one key for each argument from the third on. With "A B",
// A is clicked in the root menu and B is then looked up in A's submenu.
int SetupPathScenario(int argc, char **argv)
{
    TVerdaApplication application(argc, argv);
    application.Initialise();
    QTextStream out(stdout);
    TSetupManager *setup = application.GetSetupManager();
    TConfigMenu *menu = setup ? setup->GetRootMenu() : nullptr;
    // Refreshes the menus before the walk, which picks items by their visibility.
    if (setup)
        setup->UpdateMenus();
    // The walk also ends at an item without a submenu, so any arguments after such an item are
    // ignored.
    for (int arg = 2; arg < argc && menu; ++arg) {
        const QVector<TConfigMenuElement *> items = menu->GetItems();
        const auto item = std::find_if(items.begin(), items.end(), [argv, arg](const TConfigMenuElement *element) {
            return element->GetKey() == QLatin1String(argv[arg]) && element->IsItemVisible();
        });
        // A key that is hidden or unknown ends the walk and lists the visible keys instead. The
        // screen reached so far is still printed below.
        if (item == items.end()) {
            out << "not_offered " << argv[arg] << '\n';
            QStringList offered;
            for (const TConfigMenuElement *element : items) {
                if (element->IsItemVisible())
                    offered << element->GetKey();
            }
            out << "offered " << offered.join(QLatin1Char('|')) << '\n';
            break;
        }
        // The index counts hidden items too, as it is a position in the full item list: with a
        // hidden item followed by A and B, choosing B passes 2.
        menu->OnItemClicked(int(item - items.begin()));
        menu = (*item)->GetSubMenu();
    }
    // Without a setup manager the number is -1, and the page line then depends on what the
    // registry answers for that number.
    const int shown = setup ? setup->GetCurrentScreenId() : -1;
    const TWindow *page = TScreenNavigator::GetScreen(shown);
    out << "screen " << shown << '\n';
    out << "page " << (page ? page->metaObject()->className() : "none") << ' ' << (page && !page->isHidden()) << '\n';
    out.flush();
    application.Finalise();
    return 0;
}

// Runs the application through one entry of ExitWays and reports how it ended. An unknown case
// returns 2 before an application is built, so the table is searched first.
int ExitScenario(int argc, char **argv)
{
    const auto ways = ExitWays();
    const auto way = ways.find(argc > 2 ? argv[2] : "");
    if (way == ways.end())
        return 2;
    TVerdaApplication application(argc, argv);
    application.Initialise();
    // An optional number sets parameter 12570 before the loop starts, the same one
    // "receiver_change" prints as "receiver". Text that is not a number sets 0.
    if (argc > 3)
        ConfigManager->SetParam(EParamID(12570), QByteArray(argv[3]).toInt(), false);
    // Called before Run, so both requests arrive while no event loop is running to be ended. What
    // became of them shows in the exit code and the shut-down count.
    if (way->first == "term_while_starting") {
        application.OnTermSignal();
        application.OnTermSignal();
    }
    // A zero delay means the case runs once the loop turns. Capturing by reference holds because
    // Run blocks inside this function, which keeps both the table entry and the application alive.
    QTimer::singleShot(0, &application, [&] { way->second(application); });
    const int code = application.Run();
    QTextStream out(stdout);
    out << "exit_code " << code << '\n';
    // This and the lines down to the shut-down count must precede Finalise, which deletes the
    // configuration manager among other objects.
    out << "param_16436 " << ConfigManager->GetParam(EParamID(16436)).toInt() << '\n';
    out << "marker_exists " << QFile::exists(GetIncorrectPowerDownMarkerPath()) << '\n';
    out << "shut_downs " << DataSavedEntries() << '\n';
    // Connected only now, after the loop has ended, so the list records the teardown and nothing
    // from the run.
    QStringList *order = WatchFinalise(application);
    application.Finalise();
    out << "finalise_order " << order->join(QLatin1Char(' ')) << '\n';
    delete order;
    return 0;
}

// Waits for the power-down dialog without causing it from within, so the event has to come from
// outside the process.
int PowerButtonScenario(int argc, char **argv)
{
    TVerdaApplication application(argc, argv);
    application.Initialise();
    const TWindow *confirm = TScreenNavigator::GetScreen(47);
    QTextStream out(stdout);
    out << "ready 1" << '\n';
    // Flushed at once so that whoever started the process can read the line and knows when to act.
    out.flush();
    // The wait is in milliseconds, 3000 unless given. An argument that is not a number counts as
    // 0, and then no events are handled at all.
    const int waitMs = argc > 2 ? QByteArray(argv[2]).toInt() : 3000;
    ProcessEventsFor(waitMs, [confirm] { return confirm && confirm->isVisible(); });
    out << "confirm_visible " << (confirm && confirm->isVisible()) << '\n';
    out.flush();
    application.Finalise();
    return 0;
}

// Takes a new ISOBUS implement from its announcement on the bus through the wizard to the
// confirmed load, printing the state after each step.
int ISOImplementScenario(int argc, char **argv)
{
    TVerdaApplication application(argc, argv);
    application.Initialise();
    QTextStream out(stdout);
    // A sprayer (device class 6) whose pool's device is called "Boomer"; the bus carries
    // the NAME least significant byte first.
    const quint64 name = 77 | quint64(99) << 21 | quint64(6) << 49 | quint64(2) << 60;
    QByteArray raw;
    // Shifts out one byte at a time, lowest first. The value above gives 4D 00 60 0C 00 00 0C 20
    // in hexadecimal: 77 is the first byte, 99 shifted by 21 spreads over the third and fourth, 6
    // shifted by 49 is the 0C in the seventh, and 2 shifted by 60 is the 20 in the eighth.
    for (int i = 0; i < 8; ++i)
        raw.append(char((name >> (8 * i)) & 0xff));
    Implement_control::ECU ecu(raw);
    ecu.add_device(1, QStringLiteral("Boomer"));
    TVerdaEventManager *events = application.GetEventManager();
    // The event manager is handed the address of a local object, which therefore has to live until
    // the question and the wizard are finished with it. It lasts to the end of this function.
    events->OnAddPendingISOECU(SummariseEcu(&ecu), &ecu);
    events->PromptNextPendingISOECU();
    auto *question = qobject_cast<TMessageDialog *>(TScreenNavigator::GetScreen(195));
    out << "question_visible " << (question && question->isVisible()) << '\n';
    if (!question)
        return 1;
    out << "question_tip " << question->GetAnswerButton(TMessageDialog::NoButton)->toolTip() << '\n';
    question->GetAnswerButton(TMessageDialog::YesButton)->click();
    auto *wizard = qobject_cast<TNewISOImplementWizard *>(TScreenNavigator::GetScreen(196));
    out << "wizard_visible " << (wizard && wizard->isVisible()) << '\n';
    if (!wizard)
        return 1;
    out << "wizard_step " << wizard->GetStepTitle() << '\n';
    wizard->GetNextButton()->click();
    out << "wizard_name " << wizard->GetNamePage()->GetNameEntry()->GetPropertyValue() << '\n';
    wizard->GetNextButton()->click();
    out << "wizard_created " << wizard->GetInstructionText() << '\n';
    const QString profile = TSystemSettings::GetInternalDrivePath() + TSystemSettings::ImplementsFolder
        + QStringLiteral("/Boomer/Boomer.ini");
    // Reads the parameter from the profile file, not from the running configuration, so it shows
    // what the wizard put on disk.
    out << "profile_6565 " << TParamPeeker(profile).GetParam(EParamID(6565)).toInt() << '\n';
    auto *confirmation = qobject_cast<TLoadImplementConfirmationDialog *>(TScreenNavigator::GetScreen(58));
    if (!confirmation)
        return 1;
    // Declared before the connection and counted, not just flagged, so a confirmation sent twice
    // would print 2.
    int confirmed = 0;
    QObject::connect(confirmation, &TLoadImplementConfirmationDialog::LoadImplementConfirmed,
                     [&confirmed] { ++confirmed; });
    wizard->GetOkButton()->click();
    out << "wizard_closed " << !wizard->isVisible() << '\n';
    // The confirmation need not be up when the click returns, so events are processed until it
    // shows, for up to ten seconds. The next line prints 0 if the time ran out.
    ProcessEventsFor(10000, [confirmation] { return confirmation->isVisible(); });
    out << "confirmation_visible " << confirmation->isVisible() << '\n';
    out << "confirmation_title " << confirmation->GetTitle() << '\n';
    confirmation->GetAnswerButton(TMessageDialog::OkButton)->click();
    out << "confirmed " << confirmed << '\n';
    // Read after the confirmation is answered, so it shows which implement that answer left
    // active.
    out << "active_implement " << TSystemSettingsProxy().GetActiveImplement() << '\n';
    out.flush();
    application.Finalise();
    return 0;
}

// Offers two profiles at once and tries the chooser in turn with no selection, a row that is
// refused, a row that is taken, and the cross.
int ChooseImplementScenario(int argc, char **argv)
{
    TVerdaApplication application(argc, argv);
    application.Initialise();
    QTextStream out(stdout);
    // A scraper, whose feature the console lacks, and an ISOBUS sprayer.
    QList<TImplementInfo> found;
    // Each name serves as both folder and file name, so "Boomer" becomes Boomer/Boomer plus the
    // profile extension under the implements folder. The number is written as parameter 6565 of
    // that profile.
    for (const auto &profile : {std::make_pair("Scraper", 14), std::make_pair("Boomer", 1)}) {
        const QString folder = TSystemSettings::GetInternalDrivePath() + TSystemSettings::ImplementsFolder
            + QLatin1Char('/') + QLatin1String(profile.first);
        QDir().mkpath(folder);
        TImplementInfo info;
        info.m_name = QLatin1String(profile.first);
        info.m_implementProfilePath = folder + QLatin1Char('/') + info.m_name + TSystemSettings::IniExtension;
        QFile file(info.m_implementProfilePath);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("[Parameters]\n6565=" + QByteArray::number(profile.second) + "\n");
        // Closed before the chooser is given the profiles, so the content is on disk if they are
        // read.
        file.close();
        found << info;
    }
    auto *chooser = qobject_cast<TSelectImplementDialog *>(TScreenNavigator::GetScreen(67));
    auto *confirmation = qobject_cast<TLoadImplementConfirmationDialog *>(TScreenNavigator::GetScreen(58));
    if (!chooser || !confirmation)
        return 1;
    // Runs on through the whole scenario without being reset, so each printed count has to be
    // compared with the one before it.
    int chosen = 0;
    QObject::connect(chooser, &TSelectImplementDialog::ImplementSelected, [&chosen] { ++chosen; });
    // Calls the handler directly with both profiles in place of a search of the drives.
    application.GetEventManager()->OnImplementsDetected(found);
    TListControl *list = chooser->GetProfileList();
    QStringList rows;
    // Each row prints its shown text and the file name held in its item data, such as
    // "text=Boomer.ini", so a label paired with the wrong profile becomes visible.
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows << list->GetItemText(row) + QLatin1Char('=')
                + QFileInfo(list->GetItemData(row, Qt::UserRole).value<TImplementInfo>().m_implementProfilePath)
                      .fileName();
    out << "chooser_visible " << chooser->isVisible() << '\n';
    out << "chooser_title " << chooser->GetTitle() << '\n';
    out << "chooser_message " << chooser->GetMessageLabel()->text() << '\n';
    out << "chooser_rows " << rows.join(QLatin1Char('|')) << '\n';
    // Pressed before any row is selected, to show whether the chooser stays open and the count
    // stays the same.
    chooser->GetButton(0)->click();
    out << "nothing_selected " << chooser->isVisible() << ' ' << chosen << '\n';
    list->SelectRow(0, true);
    chooser->GetButton(0)->click();
    out << "refused " << chooser->isVisible() << ' ' << chosen << ' ' << confirmation->isVisible() << '\n';
    // Row 0 is released before row 1 is selected, so the next press does not depend on whether the
    // list allows several selected rows.
    list->SelectRow(0, false);
    list->SelectRow(1, true);
    chooser->GetButton(0)->click();
    out << "taken " << chooser->isVisible() << ' ' << chosen << '\n';
    out << "confirmation_visible " << confirmation->isVisible() << '\n';
    out << "confirmation_title " << confirmation->GetTitle() << '\n';
    // Cancelled so that the dialog is out of the way before the second round, whose last field
    // reads its visibility again.
    confirmation->GetAnswerButton(TMessageDialog::CancelButton)->click();
    // The cross closes the chooser with nothing chosen.
    application.GetEventManager()->OnImplementsDetected(found);
    // Kept in a variable because the click below changes it before the line is printed.
    const bool shownAgain = chooser->isVisible();
    // A row is selected first, so the count also shows that the cross ignores a selection and does
    // not take it.
    list->SelectRow(1, true);
    chooser->GetButton(1)->click();
    out << "crossed " << shownAgain << ' ' << chooser->isVisible() << ' ' << chosen << ' '
        << confirmation->isVisible() << '\n';
    out.flush();
    application.Finalise();
    return 0;
}
