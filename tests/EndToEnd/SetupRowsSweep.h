#ifndef SETUPROWSSWEEP_H
#define SETUPROWSSWEEP_H

#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace Walking {

// Every row of every setup page by touch: each page of a group is opened from the setup
// contents, and each row it draws as offered is touched. The touch opens the row's
// editor (its option list, its keypad on the value shown and in its unit, its text
// entry, or the window of a row that acts), and the editor's Cancel leaves the settings
// as they were. A row that the page shows for reading only opens nothing. Last, a
// list left open while the operator leaves the page by Menu goes with the page, and
// stores nothing either.

// A row the page shows but that opens nothing, and why.
struct SReadOnlyRow
{
    const char *page;
    const char *row;
    const char *reason;
};

inline const std::vector<SReadOnlyRow> ReadOnlyRows = {
    // The rows list the values the implement's logic offers for the setting; the seeded
    // console's simulated implement offers none, and a list of nothing stays shut.
    {"TImplementOutputSetup", "Auxiliary Relay", "the implement offers no relay assignments"},
    {"TSeederSettingsDownforce", "Drive", "the implement offers no drives for the down force"},
};

// What the console writes to its settings by itself while the operator is on a page: the
// speed manager's low-speed state follows the replayed drive, the running job's lowest
// and highest GPS quality follow the receiver, and the setup window keeps the page it
// shows (Next moves it on) to come back to it.
inline const char *const RunningStateKeys[] = {"Parameters.ini=Parameters/6520=", "Parameters.ini=Parameters/14328=",
                                        "Parameters.ini=Parameters/14329=", "Parameters.ini=Parameters/12827="};

// A group of setup pages walked on one console: the run command's, or the seeded one of
// that name (its --seed), which warns of an NH3 tank first where it has one.
struct SSweptGroup
{
    const char *name;
    const char *seed;
    bool nh3;
    std::vector<SStep> pages;
};

inline const std::vector<SSweptGroup> SweptGroups = {
    {"User", nullptr, false,
     {
         {"Lightbar", "Setup>User", EOutcome::Window, "TLightbarWidth", "Lightbar Setup", nullptr},
         {"Access Level", "Setup>User", EOutcome::Window, "TUserAccessLevel", "User Access Level", nullptr},
         {"Environment", "Setup>User", EOutcome::Window, "TEnvironment", "Environment Setup", nullptr},
         {"Language", "Setup>User>Region", EOutcome::Window, "TLanguage", "Select Language", nullptr},
         {"Units", "Setup>User>Region", EOutcome::Window, "TUnitsSetup", "Regional Units", nullptr},
         {"Time/Date", "Setup>User>Region", EOutcome::Window, "TTimeDateSetup", "Time/Date Setup", nullptr},
     }},
    // The camera pages before the console's features, whose Cameras switch the changes turn
    // off until they are put back.
    {"System", nullptr, false,
     {
         {"Receiver", "Setup>System>GPS", EOutcome::Window, "TGPSReceiver", "GPS Receiver Selection", nullptr},
         {"Radar", "Setup>System>GPS", EOutcome::Window, "TRadar", "Radar Output Setup", nullptr},
         {"UT", "Setup>System>ISOBUS", EOutcome::Window, "TVirtualTerminalSetup", "Terminal Setup", nullptr},
         {"General", "Setup>System>Cameras", EOutcome::Window, "TCameraGeneralSettings", "Camera Settings", nullptr},
         {"Defaults", "Setup>System>Cameras", EOutcome::Window, "TCameraNetworkSettings", "Camera Settings", nullptr},
         {"Console", "Setup>System>Features", EOutcome::Window, "TSelectFeatureConsole", "Console Features", nullptr},
         {"Implement", "Setup>System>Features", EOutcome::Window, "TSelectFeatureImplement", "Implement Features",
          nullptr},
         {"Guidance", "Setup>System>Features", EOutcome::Window, "TSelectFeatureGuidance", "Guidance Features",
          nullptr},
         {"General", "Setup>System>Alarms", EOutcome::Window, "TGeneralAlarmSetup", "General Alarm Setup", nullptr},
         {"Flag Points", "Setup>System", EOutcome::Window, "TFlagPointSetup", "Flag Point Presets", nullptr},
         {"Utilities", "Setup>System", EOutcome::Window, "TUtilities", "Utilities", nullptr},
     }},
    {"VehicleAndImplement", nullptr, false,
     {
         {"Geometry", "Setup>Vehicle", EOutcome::Window, "TVehicleSetup", "Vehicle Geometry", nullptr},
         {"Geometry", "Setup>Implement", EOutcome::Window, "TImplement", "Implement Geometry", nullptr},
         {"Sections", "Setup>Implement>Section Control", EOutcome::Window, "TASCSections", "Section Setup", nullptr},
         {"Timing", "Setup>Implement>Section Control", EOutcome::Window, "TASCTiming", "Controller Setup", nullptr},
         {"Section Switch", "Setup>Implement>Section Control", EOutcome::Window, "TSectionSwitchSetup",
          "Section Switching Setup", nullptr},
         {"Master Switch", "Setup>Implement", EOutcome::Window, "TSwitchBoxSetup", "Master Switch Setup", nullptr},
         {"ECU Simulation", "Setup>Implement>ECU", EOutcome::Window, "TECUSimulationSettings", "ECU Simulation Setup",
          nullptr},
     }},
    // The seeder's products: its granular, liquid and NH3 tanks.
    {"SeederProducts", "seeder", true,
     {
         {"Tank", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TSeederGranularSettingsTank", "Tank Setup",
          nullptr},
         {"Drive Setup", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TMultiChannelLinkInlineEdit",
          "Drive Setup", nullptr},
         {"Control Setup", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TMultiChannelLinkInlineEdit",
          "Drive Setup", nullptr},
         {"Tank Grouping", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TSeederTankGrouping",
          "Tank Grouping", nullptr},
         {"Tank", "Setup>Implement>Seeder>Liquid", EOutcome::Window, "TSeederLiquidSettingsTank", "Tank Setup",
          nullptr},
         {"Flow", "Setup>Implement>Seeder>Liquid", EOutcome::Window, "TSeederLiquidSettingsFlow", "Flow Setup",
          nullptr},
         {"Control Valve", "Setup>Implement>Seeder>Liquid", EOutcome::Window, "TMultiChannelLinkInlineEdit",
          "Drive Setup", nullptr},
         {"Pressure", "Setup>Implement>Seeder>Liquid", EOutcome::Window, "TSeederLiquidSettingsPressure",
          "Pressure Sensor Setup", nullptr},
         {"Tank", "Setup>Implement>Seeder>NH3", EOutcome::Window, "TSeederNH3SettingsTank", "Tank Setup", nullptr},
         {"Flow", "Setup>Implement>Seeder>NH3", EOutcome::Window, "TSeederNH3SettingsFlow", "Flow Setup", nullptr},
         {"Control Valve", "Setup>Implement>Seeder>NH3", EOutcome::Window, "TMultiChannelLinkInlineEdit",
          "Drive Setup", nullptr},
         {"Pressure", "Setup>Implement>Seeder>NH3", EOutcome::Window, "TSeederNH3SettingsPressure",
          "Pressure Sensor Setup", nullptr},
     }},
    // The seeder's accessories, drill control and own pages.
    {"SeederAccessories", "seeder", true,
     {
         {"Sensors", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TSensorSetup", "Sensor Setup",
          nullptr},
         {"General Inputs", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TImplementInputSetup",
          "General Input Setup", nullptr},
         {"Encoders", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TEncoderSetup", "Encoder Setup",
          nullptr},
         {"General Outputs", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TImplementOutputSetup",
          "General Output Setup", nullptr},
         {"Blocked Head", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TSeederSettingsBlockedHead",
          "Blocked Head Monitor Setup", nullptr},
         {"Granular Section", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TSeederGranularSectionSense",
          "Granular Section Monitor Setup", nullptr},
         {"Drill Fold Setup", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TDrillFoldSetup",
          "Drill Fold Setup", nullptr},
         {"Lift/Lower", "Setup>Implement>Seeder>Drill Control", EOutcome::Window, "TSeederSettingsDrillControl",
          "Drill Control Setup", nullptr},
         {"Down Force", "Setup>Implement>Seeder>Drill Control", EOutcome::Window, "TSeederSettingsDownforce",
          "Down Force Control Setup", nullptr},
         {"Control Settings", "Setup>Implement>Seeder>Drill Control", EOutcome::Window,
          "TSeederSettingsDownforceValve", "Down Force Valve Setup", nullptr},
         {"Pack Force", "Setup>Implement>Seeder>Drill Control", EOutcome::Window, "TSeederSettingsPackForceSetup",
          "Pack Force Setup", nullptr},
         {"Multi-Range", "Setup>Implement>Seeder>Drill Control", EOutcome::Window,
          "TSeederSettingsDownforcePackingFixed", "Packing Control Range Setup", nullptr},
     }},
    {"SeederConsole", "seeder", true,
     {
         {"Fans", "Setup>Implement>Seeder", EOutcome::Window, "TSeederSettingsFan", "Fan Setup", nullptr},
         {"Pumps", "Setup>Implement>Seeder", EOutcome::Window, "TSeederSettingsPump", "Pump Setup", nullptr},
         {"Speed Source", "Setup>Implement>Seeder", EOutcome::Window, "TSpeedSetup", "Speed Setup", nullptr},
         {"Audio", "Setup>Implement>Seeder", EOutcome::Window, "TImplementEventAudio", "Implement Event Audio Setup",
          nullptr},
         {"Master Switch", "Setup>Implement>Operator Inputs", EOutcome::Window, "TSwitchBoxSetup",
          "Seeder Master Switch Setup", nullptr},
         {"Keypad", "Setup>Implement>Operator Inputs", EOutcome::Window, "TKeypadSetup", "Keypad Setup", nullptr},
         {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetup", "ECU Setup", nullptr},
         {"ECU Simulation", "Setup>Implement>ECU", EOutcome::Window, "TECUSimulationSettings", "ECU Simulation Setup",
          nullptr},
         {"Seeder", "Setup>System>Alarms", EOutcome::Window, "TSeederAlarmSetup", "Seeder Alarm Setup", nullptr},
         {"User Controls", "Setup>User", EOutcome::Window, "TUserControls", "User Controls", nullptr},
         {"MMI", "Setup>System>Features", EOutcome::Window, "TSelectFeatureMMI", "MMI Feature", nullptr},
         {"Colour", "Setup>System>Cameras", EOutcome::Window, "TCameraColourSettings", "Camera", nullptr},
         {"Enhance", "Setup>System>Cameras", EOutcome::Window, "TCameraEnhanceSettings", "Camera", nullptr},
         {"Options", "Setup>System>Cameras", EOutcome::Window, "TCameraOptionSettings", "Camera", nullptr},
         {"Serial Ports", "Setup>System", EOutcome::Window, "TSerialPortSetup", "Serial Ports Setup", nullptr},
         {"Speed", "Setup>Implement", EOutcome::Window, "TVehicleSpeedOutputSetup", "GPS Speed Emulation Setup",
          nullptr},
     }},
    {"Drill", "drill", false,
     {
         {"General", "Setup>Implement>Section Control", EOutcome::Window, "TASCSettingsLocation",
          "General Section Control Setup", nullptr},
     }},
    {"Sprayer", "sprayer", false,
     {
         {"Tank", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsTank", "Tank Setup", nullptr},
         {"Flow", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsFlow", "Flow Setup", nullptr},
         {"Pressure", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsPressure",
          "Pressure Sensor Setup", nullptr},
         {"Pressure Control", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsPressureControl",
          "Pressure Control Setup", nullptr},
         {"Control Valve", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsControlValve",
          "Control Valve Setup", nullptr},
         {"Pump Speed", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsPumpSpeed", "Pump Speed Setup",
          nullptr},
         {"Speed Source", "Setup>Implement>Sprayer", EOutcome::Window, "TSpeedSetup", "Speed Setup", nullptr},
         {"Sprayer", "Setup>System>Alarms", EOutcome::Window, "TSprayerAlarmSetup", "Sprayer Alarm Setup", nullptr},
     }},
    {"Spreader", "spreader", false,
     {
         {"Bin", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsBin", "Bin Setup", nullptr},
         {"Spinner", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsSpinner", "Spinner Setup",
          nullptr},
         {"Spinner Control Valve", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsControlValve",
          "Spinner", nullptr},
         {"Actuator", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsActuatorSetup",
          "Actuator Setup", nullptr},
         {"Timing", "Setup>Implement>Section Control", EOutcome::Window, "TSpreaderSectionTiming",
          "Controller Setup", nullptr},
         {"Spreader", "Setup>System>Alarms", EOutcome::Window, "TSpreaderAlarmSetup", "Spreader Alarm Setup",
          nullptr},
     }},
    {"ValveSpreader", "valve", false,
     {
         {"Bin Control Valve", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsControlValve",
          "Bin Control Valve Setup", nullptr},
     }},
    {"Harvester", "harvester", false,
     {
         {"Yield Monitor", "Setup>Implement>Harvester", EOutcome::Window, "THarvesterSettingsYield",
          "Yield Monitor Setup", nullptr},
         {"Settings", "Setup>Implement>Harvester", EOutcome::Window, "TISOBUSImpFunctionSettings",
          "Harvester Setup", nullptr},
         {"Harvester", "Setup>System>Alarms", EOutcome::Window, "THarvesterAlarmSetup", "Harvester Alarm Setup",
          nullptr},
     }},
    {"Switching", "switching", false,
     {
         {"Implement", "Setup>System>Alarms", EOutcome::Window, "TImplementAlarmSetup", "Implement Alarm Setup",
          nullptr},
     }},
};

// What the settings hold now and did not before (+), and held before but not now (-).
inline std::string SettingsChanged(const QStringList &before, const QStringList &after)
{
    QStringList changed;
    for (const QString &line : after) {
        if (!before.contains(line))
            changed << QStringLiteral("+ ") + line;
    }
    for (const QString &line : before) {
        if (!after.contains(line))
            changed << QStringLiteral("- ") + line;
    }
    return changed.join(QLatin1Char('\n')).toStdString();
}

inline const QSize SweptPanels[] = {QSize(800, 600), QSize(1024, 768)};

struct SSweep
{
    QSize panel;
    const SSweptGroup *group;
};

// Each group is swept on one panel, the groups on the two panels in turn: what a touch on
// a row opens does not hang on the panel, and every group on both would double the
// suite's longest walks. The pages' layout on both panels is the layout walk's, and one
// change per group on both panels the touch walk's.
inline std::vector<SSweep> Sweeps()
{
    std::vector<SSweep> sweeps;
    for (std::size_t i = 0; i < SweptGroups.size(); ++i)
        sweeps.push_back({SweptPanels[i % std::size(SweptPanels)], &SweptGroups[i]});
    return sweeps;
}

// What a touched row opened.
enum class EEditor
{
    None,
    Options,
    Keypad,
    Text,
    Window,
    // A row that acts at once: its text tells what it did (an identification started).
    Acted,
};

inline const char *EditorName(EEditor editor)
{
    switch (editor) {
    case EEditor::None:
        return "nothing";
    case EEditor::Options:
        return "an option list";
    case EEditor::Keypad:
        return "a keypad";
    case EEditor::Text:
        return "a text entry";
    case EEditor::Window:
        return "a window";
    case EEditor::Acted:
        return "its action";
    }
    return "";
}

// A row changed by touch on a page of its group: its label, the option chosen on its list,
// and where the console keeps the value: a key of a settings file of the drive that holds
// the value, or (a list of numbers, as the enabled features) that lists it or not.
struct SRowChange
{
    const char *group;
    SStep page;
    const char *row;
    const char *choice;
    const char *file;
    const char *key;
    const char *value;
    enum EHeld
    {
        Holds,
        Lists,
        DoesNotList,
    } held;
};

// The kinds of value a row holds, told by the editor a touch on it opens.
enum class EValueKind
{
    Option,
    Number,
    Time,
    Text,
};

constexpr int ValueKinds = 4;

// A row the change-and-restart sweep changed: its page and tab, what it showed, the value
// given (the option chosen, the number or time typed, the text), the value that puts it
// back as it is given (the option shown, the number or time the keypad opened on), what it
// showed after the change, and when (the clock shown runs on).
struct SChangedRow
{
    const SStep *page;
    int tab;
    QString label;
    EValueKind kind;
    QString shown;
    QString given;
    QString original;
    QString changed;
    qint64 changedAt;
    const SRowChange *named;
};

class SetupRowsSweep : public TouchWalk<SetupRowsSweep, SSweep>
{
public:
    static QString Session()
    {
        // The change-and-restart test keeps a drive of its own beside the sweep's.
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        const bool changes = test && QLatin1String(test->name()).startsWith(QLatin1String("ChangedRows"));
        return QStringLiteral("%1-%2-%3x%4")
            .arg(QLatin1String(changes ? "changed" : "rows"))
            .arg(QLatin1String(GetParam().group->name))
            .arg(GetParam().panel.width())
            .arg(GetParam().panel.height());
    }

protected:
    // The group's console started (or started again on the drive the last one left), its
    // notice and its NH3 warning acknowledged, its start alarms put away.
    // Started again, it may be started as if minutes later (its receiver's time moved on).
    void StartTheGroup(bool again, int minutesLater = 0)
    {
        ASSERT_TRUE(again ? m_Console.Restart(minutesLater) : m_Console.Start());
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        if (GetParam().group->nh3) {
            AcknowledgeWindow(m_Console, QStringLiteral("TNH3AcknowledgeDialog"), QStringLiteral("OK"));
            ASSERT_FALSE(HasFatalFailure());
        }
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    }

    // The page opened from the setup contents, its rows once it has laid them out (a page
    // of a table: those of its first entry).
    void OpenThePage(const SStep &page, TShownWidgets &widgets)
    {
        OpenSetupPage(m_Console, page, widgets);
        ASSERT_FALSE(HasFatalFailure());
        // The map's own buttons give way to the setup window, whose title runs across them.
        const SShownWidget *setup = widgets.Find(QStringLiteral("TSetupManager"));
        if (!setup)
            setup = widgets.Find(QString::fromLatin1(page.shows));
        for (const SShownWidget &widget : widgets.All()) {
            EXPECT_FALSE(setup && widget.type == QLatin1String("TPermanentToolBar") && setup->area.intersects(widget.area))
                << "the map's buttons lie over the setup window at " << widget.area.x() << "," << widget.area.y();
        }
        m_Console.WaitFor([&](const TShownWidgets &now) { return !PageRows(now, page).isEmpty(); }, &widgets, 5000);
        SelectTheFirstEntry(page, widgets);
    }

    static const SReadOnlyRow *ReadOnly(const SStep &page, const QString &row)
    {
        for (const SReadOnlyRow &readOnly : ReadOnlyRows) {
            if (QLatin1String(readOnly.page) == QLatin1String(page.shows) && row == QLatin1String(readOnly.row))
                return &readOnly;
        }
        return nullptr;
    }

    // The rows the page draws, wholly in view, in their order.
    static QVector<const SShownWidget *> PageRows(const TShownWidgets &widgets, const SStep &page)
    {
        QVector<const SShownWidget *> rows;
        const SShownWidget *window = widgets.Find(QString::fromLatin1(page.shows));
        if (!window)
            return rows;
        const QVector<SShownWidget> &all = widgets.All();
        for (const SShownWidget &widget : all) {
            if (widget.type != QLatin1String("ShownRow") || widget.parent < 0 || widget.parent >= all.size())
                continue;
            const SShownWidget &owner = all[widget.parent];
            // The page's rows; its lists and tables are walked by their own tests.
            if (owner.type == QLatin1String("TEditWidget") || owner.type == QLatin1String("TTableWidget")
                || !window->area.contains(owner.area))
                continue;
            if (widget.shownArea != widget.area || widget.name.isEmpty())
                continue;
            rows << &widget;
        }
        return rows;
    }

    static const SShownWidget *PageRow(const TShownWidgets &widgets, const SStep &page, const QString &label)
    {
        for (const SShownWidget *row : PageRows(widgets, page)) {
            if (row->name == label)
                return row;
        }
        return nullptr;
    }

    // The editor open now, and its widget.
    static EEditor OpenEditor(const TShownWidgets &now, const SStep &page, const QSet<QString> &before,
                              const SShownWidget **editor, const SShownWidget *touched = nullptr)
    {
        *editor = nullptr;
        if (touched) {
            const SShownWidget *row = PageRow(now, page, touched->name);
            if (row && row->text != touched->text) {
                *editor = row;
                return EEditor::Acted;
            }
        }
        for (const SShownWidget &widget : now.All()) {
            if (widget.type == QLatin1String("TEditWidget") && widget.name == QLatin1String("OptionEditor")) {
                *editor = &widget;
                return EEditor::Options;
            }
            if (widget.type == QLatin1String("TEditWidget") && widget.name.endsWith(QLatin1String("NumberPad"))) {
                *editor = &widget;
                return EEditor::Keypad;
            }
            if (widget.name == QLatin1String("TextEditOK")) {
                *editor = &widget;
                return EEditor::Text;
            }
        }
        if (!now.Find(QString::fromLatin1(page.shows)))
            return EEditor::Window;
        // A window of its own, or a dialog over the page (a row's refusal notice, an
        // action's question): a widget of a kind the console did not show before.
        // An alarm raised meanwhile (the loaded machine's resources) is none of the row's.
        const SShownWidget *alarm = now.Find(QStringLiteral("TAlarmWidget"));
        for (const SShownWidget &widget : now.All()) {
            if (alarm && alarm->area.contains(widget.area))
                continue;
            if (widget.type.startsWith(QLatin1Char('T')) && !before.contains(widget.type)) {
                *editor = &widget;
                return EEditor::Window;
            }
        }
        return EEditor::None;
    }

    static QSet<QString> Windows(const TShownWidgets &widgets)
    {
        QSet<QString> windows;
        for (const SShownWidget &widget : widgets.All())
            windows.insert(widget.type);
        return windows;
    }

    // The widget inside the area whose text or name is one of the keys, the last listed.
    static const SShownWidget *Within(const TShownWidgets &widgets, const QRect &area, const QStringList &keys)
    {
        const SShownWidget *found = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (area.contains(widget.area) && widget.enabled
                && (keys.contains(widget.text) || keys.contains(widget.name)))
                found = &widget;
        }
        return found;
    }

    // The editor shows what the row holds: an option list its options, a keypad the
    // row's value and its unit.
    void CheckTheEditor(EEditor kind, const SShownWidget &row, const SShownWidget &editor, const TShownWidgets &now)
    {
        if (kind == EEditor::Options) {
            int options = 0;
            bool chosen = false;
            for (const SShownWidget &widget : now.All()) {
                if (widget.type != QLatin1String("ShownRow") || !editor.area.contains(widget.area)
                    || widget.name == QLatin1String("Cancel") || widget.name == QLatin1String("OK"))
                    continue;
                ++options;
                chosen = chosen || (widget.text == QLatin1String("chosen") && widget.name == row.text);
            }
            if (options == 0)
                m_Console.Grab(m_Pictures.filePath(PictureName(QStringLiteral("empty-") + row.name)));
            EXPECT_GT(options, 0) << "the list opens empty";
            // A multiple selection ticks its options; a single one marks the option shown.
            if (!Within(now, editor.area, {QStringLiteral("OK")}))
                EXPECT_TRUE(chosen) << "the list does not mark " << row.text.toStdString();
        } else if (kind == EEditor::Keypad) {
            const SShownWidget *typed = Within(now, editor.area, {QStringLiteral("NumberPadText")});
            ASSERT_NE(typed, nullptr);
            EXPECT_FALSE(typed->text.isEmpty()) << "the keypad opens empty";
            // "2.70 m": the keypad opens on 2.70, in m.
            static const QRegularExpression number(QStringLiteral("^(-?[0-9]+(?:\\.[0-9]+)?)(?: (.+))?$"));
            const QRegularExpressionMatch shown = number.match(row.text);
            if (!shown.hasMatch())
                return;
            const QString decimals = shown.captured(1).section(QLatin1Char('.'), 1);
            EXPECT_NEAR(typed->text.toDouble(), shown.captured(1).toDouble(), 0.51 * std::pow(10.0, -decimals.size()))
                << "the keypad opens on " << typed->text.toStdString();
            if (!shown.captured(2).isEmpty()) {
                const SShownWidget *unit = Within(now, editor.area, {QStringLiteral("NumberPadUnit")});
                EXPECT_TRUE(unit && unit->text == shown.captured(2)) << "the keypad shows no " << shown.captured(2).toStdString();
            }
        }
    }

    // The open editor cancelled; false where nothing on it cancels (the page is then left
    // and opened again).
    bool Cancel(EEditor kind, const SShownWidget *editor, const TShownWidgets &now)
    {
        const SShownWidget *cancel = nullptr;
        switch (kind) {
        case EEditor::Options:
        case EEditor::Keypad:
            cancel = Within(now, editor->area, {QStringLiteral("Cancel")});
            break;
        case EEditor::Text:
            cancel = now.FindNamed(QStringLiteral("TextEditCancel"));
            break;
        case EEditor::Window:
            // The way back that keeps what the console holds, before an OK that only
            // acknowledges.
            for (const char *key : {"Cancel", "No", "Close", "OK"}) {
                if (editor && !cancel)
                    cancel = Within(now, editor->area, {QString::fromLatin1(key)});
            }
            break;
        case EEditor::None:
            return true;
        case EEditor::Acted:
            // The action is done (an identification started or stopped): nothing to put away.
            return true;
        }
        if (!cancel)
            return false;
        m_Console.Tap(Centre(*cancel));
        return true;
    }

    // The row touched: what it opened is checked and cancelled, and nothing is stored.
    void SweepRow(const SStep &page, const QString &label, TShownWidgets &widgets, bool *reopen)
    {
        SCOPED_TRACE(label.toStdString());
        if (widgets.Find(QStringLiteral("TAlarmWidget"))) {
            PutAwayTheAlarm(m_Console, widgets);
            widgets = m_Console.Widgets();
        }
        const SShownWidget *row = PageRow(widgets, page, label);
        ASSERT_NE(row, nullptr) << "the row went";
        const SShownWidget touched = *row;
        const QStringList held = Held();
        const QSet<QString> before = Windows(widgets);
        m_Console.Tap(Centre(touched));
        const SShownWidget *editor = nullptr;
        const SReadOnlyRow *readOnly = ReadOnly(page, label);
        EEditor kind = EEditor::None;
        if (readOnly) {
            // Nothing opens: the page still shows the row, and no editor, a while after.
            m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    kind = OpenEditor(now, page, before, &editor, &touched);
                    return kind != EEditor::None;
                },
                &widgets, 3000);
            EXPECT_EQ(kind, EEditor::None) << label.toStdString() << " is for reading only (" << readOnly->reason
                                           << ") but opens " << EditorName(kind);
        } else {
            const bool opened = m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    kind = OpenEditor(now, page, before, &editor, &touched);
                    return kind != EEditor::None;
                },
                &widgets, 15000);
            if (!opened)
                m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QLatin1Char('-') + label)));
            EXPECT_TRUE(opened) << "a touch on " << label.toStdString() << " (" << touched.text.toStdString()
                                << ") opens nothing";
            if (editor)
                CheckTheEditor(kind, touched, *editor, widgets);
        }
        if (kind == EEditor::None)
            return;
        if (!Cancel(kind, editor, widgets)) {
            m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QLatin1Char('-') + label)));
            ADD_FAILURE() << label.toStdString() << " opens " << EditorName(kind) << " without a way back";
            *reopen = true;
            return;
        }
        const bool closed = m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *open = nullptr;
                return OpenEditor(now, page, before, &open) == EEditor::None && PageRow(now, page, label);
            },
            &widgets);
        if (!closed)
            m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-open-") + label)));
        EXPECT_TRUE(closed) << "Cancel leaves " << EditorName(kind) << " open: " << Describe(widgets).toStdString();
        if (!closed) {
            *reopen = true;
            return;
        }
        const QStringList after = Held();
        EXPECT_TRUE(after == held) << "Cancel on " << label.toStdString() << " stored:\n" << SettingsChanged(held, after);
    }

    // The shown tab's rows touched one by one, those below brought into view by panning
    // the page; each row's label goes to swept.
    void SweepTheShownTab(const SStep &page, int tab, TShownWidgets &widgets, QStringList &swept)
    {
        QStringList done;
        for (int pan = 0; pan < 8; ++pan) {
            QStringList labels;
            for (const SShownWidget *row : PageRows(widgets, page)) {
                if (!done.contains(row->name) && row->enabled)
                    labels << row->name;
            }
            if (labels.isEmpty() && pan > 0)
                break;
            for (const QString &label : labels) {
                bool reopen = false;
                SweepRow(page, label, widgets, &reopen);
                done << label;
                swept << (tab > 0 ? QStringLiteral("tab %1: ").arg(tab + 1) + label : label);
                if (reopen) {
                    LeaveSetupPage(m_Console);
                    ASSERT_FALSE(HasFatalFailure());
                    OpenSetupPage(m_Console, page, widgets);
                    ASSERT_FALSE(HasFatalFailure());
                    m_Console.WaitFor([&](const TShownWidgets &now) { return !PageRows(now, page).isEmpty(); },
                                      &widgets, 5000);
                    SelectTheFirstEntry(page, widgets);
                    if (Tabs(widgets, page).size() > 1)
                        ChooseTab(page, tab, widgets);
                }
                if (HasFatalFailure())
                    break;
            }
            ASSERT_FALSE(HasFatalFailure());
            // The rows below come into view as the finger pans the page up.
            const QVector<const SShownWidget *> rows = PageRows(widgets, page);
            if (rows.size() < 2)
                break;
            PanTheRows(page, widgets);
        }
    }

    // The rows below brought into view by a finger panning the page up; true once the
    // last row in view is another one (or found holds). A page that stands a second with
    // its rows where they were after the pan has none below: the console has by then
    // answered several times after the touch, and a page in motion moves its rows.
    bool PanTheRows(const SStep &page, TShownWidgets &widgets,
                    const std::function<bool(const TShownWidgets &)> &found = nullptr)
    {
        const QVector<const SShownWidget *> rows = PageRows(widgets, page);
        if (rows.size() < 2)
            return false;
        const QString last = rows.last()->name;
        m_Console.Drag(Centre(*rows.last()), Centre(*rows.first()), 8);
        bool moved = false;
        QString where;
        QElapsedTimer since;
        int seen = 0;
        m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const QVector<const SShownWidget *> shown = PageRows(now, page);
                moved = (found && found(now)) || (!shown.isEmpty() && shown.last()->name != last);
                if (moved)
                    return true;
                QString rowsNow;
                for (const SShownWidget *row : shown)
                    rowsNow += row->name + QLatin1Char('@') + QString::number(row->area.y()) + QLatin1Char(';');
                if (!since.isValid() || rowsNow != where) {
                    where = rowsNow;
                    since.start();
                    seen = 1;
                    return false;
                }
                return ++seen >= 3 && since.elapsed() >= 1000;
            },
            &widgets, 5000);
        return moved;
    }

    // The page's tab buttons shown, in their order: the buttons of the page's own tab bar.
    static QVector<const SShownWidget *> Tabs(const TShownWidgets &widgets, const SStep &page)
    {
        QVector<const SShownWidget *> tabs;
        const SShownWidget *window = widgets.Find(QString::fromLatin1(page.shows));
        if (!window)
            return tabs;
        const QVector<SShownWidget> &all = widgets.All();
        const int self = int(window - all.data());
        for (const SShownWidget &widget : all) {
            if (widget.type != QLatin1String("TPushButton") || widget.parent < 0)
                continue;
            const SShownWidget &bar = all[widget.parent];
            if (bar.type == QLatin1String("TBaseToolBar") && bar.parent == self)
                tabs << &widget;
        }
        return tabs;
    }

    // The tab chosen; its rows once they stand still.
    void ChooseTab(const SStep &page, int tab, TShownWidgets &widgets)
    {
        const QVector<const SShownWidget *> tabs = Tabs(widgets, page);
        ASSERT_LT(tab, tabs.size()) << "the page shows no tab " << tab + 1;
        m_Console.Tap(Centre(*tabs[tab]));
        QStringList last;
        m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                QStringList shown;
                for (const SShownWidget *row : PageRows(now, page))
                    shown << row->name + QLatin1Char('=') + row->text;
                const bool still = !shown.isEmpty() && shown == last;
                last = shown;
                return still;
            },
            &widgets, 10000);
    }

    // A page of a table and no rows yet shows the rows of the entry chosen in its table
    // (an alarm's switch and thresholds): its first entry is chosen.
    void SelectTheFirstEntry(const SStep &page, TShownWidgets &widgets)
    {
        if (!PageRows(widgets, page).isEmpty())
            return;
        const QVector<SShownWidget> &all = widgets.All();
        for (const SShownWidget &cell : all) {
            if (cell.type != QLatin1String("ShownRow") || cell.name != QLatin1String("0,0") || cell.parent < 0
                || all[cell.parent].type != QLatin1String("TTableWidget"))
                continue;
            m_Console.Tap(Centre(cell));
            m_Console.WaitFor([&](const TShownWidgets &now) { return !PageRows(now, page).isEmpty(); }, &widgets,
                              5000);
            return;
        }
    }

    // The settings held, without the console's own running state.
    QStringList Held() const
    {
        QStringList held = SettingsHeld(m_Console);
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [](const QString &line) {
                                      for (const char *key : RunningStateKeys) {
                                          if (line.startsWith(QLatin1String(key)))
                                              return true;
                                      }
                                      return false;
                                  }),
                   held.end());
        return held;
    }

    // The page's first row of options in view, its list opened, and the page left by Menu
    // (or by Next) with the list still open: the contents (or the next page) come, without
    // the list, and nothing is stored. After Menu the page is opened again.
    void LeaveWithAListOpen(const SStep &page, TShownWidgets &widgets)
    {
        widgets = m_Console.Widgets();
        const QSet<QString> before = Windows(widgets);
        const QStringList held = Held();
        QStringList labels;
        for (const SShownWidget *row : PageRows(widgets, page)) {
            if (row->enabled && !ReadOnly(page, row->name))
                labels << row->name;
        }
        for (const QString &label : labels) {
            const SShownWidget *row = PageRow(widgets, page, label);
            if (!row)
                continue;
            const QString value = row->text;
            m_Console.Tap(Centre(*row));
            const SShownWidget *editor = nullptr;
            EEditor kind = EEditor::None;
            m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    kind = OpenEditor(now, page, before, &editor);
                    return kind != EEditor::None;
                },
                &widgets);
            if (kind == EEditor::Options) {
                SCOPED_TRACE(label.toStdString());
                // Every other page is left by Next for the page after it, the rest by Menu.
                const SShownWidget *next = widgets.FindNamed(QStringLiteral("Next Setup Step"));
                if (m_LeftPages++ % 2 == 1 && next && next->enabled) {
                    // The next page may keep settings of its own as it shows: the row's value
                    // is read again on this page instead, by Back where Next moved on.
                    const auto onThePage = [&](const TShownWidgets &now) {
                        const SShownWidget *shown = now.Find(QString::fromLatin1(page.shows));
                        return shown && now.ShowsTextWithin(shown->area, QString::fromLatin1(page.title))
                            && PageRow(now, page, label);
                    };
                    m_Console.Tap(Centre(*next));
                    const bool closed = m_Console.WaitFor(
                        [&](const TShownWidgets &now) {
                            return !now.Find(QStringLiteral("TEditWidget"), QStringLiteral("OptionEditor"))
                                && now.FindNamed(QStringLiteral("Return to Table of Contents"));
                        },
                        &widgets);
                    m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-next"))));
                    ASSERT_TRUE(closed) << "the list stays after Next: " << Describe(widgets).toStdString();
                    if (!onThePage(widgets)) {
                        ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("Previous Setup Step"), widgets, true));
                        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Previous Setup Step"))));
                        if (!m_Console.WaitFor(onThePage, &widgets))
                            return;
                    }
                    const SShownWidget *again = PageRow(widgets, page, label);
                    EXPECT_TRUE(again && again->text == value)
                        << "the list left open changed " << label.toStdString() << " to "
                        << (again ? again->text.toStdString() : std::string());
                    return;
                }
                const SShownWidget *menu = widgets.FindNamed(QStringLiteral("Return to Table of Contents"));
                ASSERT_NE(menu, nullptr);
                m_Console.Tap(Centre(*menu));
                const bool left = m_Console.WaitFor(
                    [](const TShownWidgets &now) {
                        return now.FindNamed(QStringLiteral("Exit Setup Manager"))
                            && !now.Find(QStringLiteral("TEditWidget"), QStringLiteral("OptionEditor"));
                    },
                    &widgets);
                m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-left"))));
                ASSERT_TRUE(left) << "the list stays over the contents, or Menu does not leave the page: "
                                  << Describe(widgets).toStdString();
                const QStringList after = Held();
                EXPECT_TRUE(after == held) << "the list left open stored:\n" << SettingsChanged(held, after);
                const SShownWidget *exit = widgets.FindNamed(QStringLiteral("Exit Setup Manager"));
                m_Console.Tap(Centre(*exit));
                ASSERT_TRUE(m_Console.WaitFor(MainScreenWhole, &widgets))
                    << "Exit leaves no main screen: " << Describe(widgets).toStdString();
                OpenSetupPage(m_Console, page, widgets);
                return;
            }
            // A question the row asks goes with its page: left by Back unanswered, it is
            // not left over the page before.
            if (kind == EEditor::Window && editor && editor->type == QLatin1String("TMessageDialog")) {
                SCOPED_TRACE(label.toStdString());
                const SShownWidget *back = widgets.FindNamed(QStringLiteral("Previous Setup Step"));
                if (!back || !back->enabled)
                    return;
                m_Console.Tap(Centre(*back));
                const bool gone = m_Console.WaitFor(
                    [&](const TShownWidgets &now) {
                        const SShownWidget *shown = now.Find(QString::fromLatin1(page.shows));
                        return !now.Find(QStringLiteral("TMessageDialog")) && (!shown || !PageRow(now, page, label));
                    },
                    &widgets);
                m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-back"))));
                EXPECT_TRUE(gone) << "the question stays over the page Back leads to: " << Describe(widgets).toStdString();
                EXPECT_TRUE(Held() == held) << "the question left unanswered stored:\n" << SettingsChanged(held, Held());
                LeaveSetupPage(m_Console);
                ASSERT_FALSE(HasFatalFailure());
                OpenSetupPage(m_Console, page, widgets);
                return;
            }
            // Another editor: put away as the sweep did; the next row is tried.
            if (kind != EEditor::None && (!Cancel(kind, editor, widgets) || !m_Console.WaitFor(
                    [&](const TShownWidgets &now) {
                        const SShownWidget *open = nullptr;
                        return OpenEditor(now, page, before, &open) == EEditor::None;
                    },
                    &widgets)))
                return;
        }
    }

    // The change-and-restart sweep: each page's first row of each kind given another
    // allowed value by touch, and after the restart checked and put back.
    void ChangeThePage(const SStep &page, const std::vector<const SRowChange *> &named,
                       std::vector<SChangedRow> &changed);
    void ChangeTheShownTab(const SStep &page, int tab, TShownWidgets &widgets, bool (&done)[ValueKinds],
                           std::vector<SChangedRow> &changed);
    void ChangeRow(const SStep &page, int tab, const QString &label, const SRowChange *named, TShownWidgets &widgets,
                   bool (&done)[ValueKinds], std::vector<SChangedRow> &changed, bool *reopen);
    void Enter(EValueKind kind, const SShownWidget &editor, const QString &value, TShownWidgets &widgets);
    bool AwaitTheRow(const SStep &page, const QString &label, const QSet<QString> &before,
                     const std::function<bool(const QString &)> &shows, TShownWidgets &widgets);
    bool PutAway(EEditor kind, const SShownWidget *editor, const SStep &page, const QSet<QString> &before,
                 const QString &label, TShownWidgets &widgets);
    const SShownWidget *BringIntoView(const SStep &page, const QString &label, TShownWidgets &widgets);
    void CheckAndPutBack(const SStep &page, const std::vector<SChangedRow *> &rows);
    void LeaveTheChangedPage(const SStep &page);

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString::fromLatin1(GetParam().group->seed),
                              GetParam().panel};
    // How many pages were left with a list open.
    int m_LeftPages = 0;
    // Since the sweep began: when a row was changed.
    QElapsedTimer m_Since;
};

} // namespace Walking

#endif
