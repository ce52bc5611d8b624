#include "SetupRowsSweep.h"

#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace Walking {

namespace {

const std::vector<SRowChange> RowChanges = {
    // The light bar switched off: its feature (65) leaves the enabled ones.
    {"User", {"Lightbar", "Setup>User", EOutcome::Window, "TLightbarWidth", "Lightbar Setup", nullptr}, "Light Bar",
     "Disabled", "Features.ini", "Features/Enabled", "65", SRowChange::DoesNotList},
    // The radar output (feature 22) switched on.
    {"System", {"Radar", "Setup>System>GPS", EOutcome::Window, "TRadar", "Radar Output Setup", nullptr},
     "Radar Output:", "Enabled", "Features.ini", "Features/Enabled", "22", SRowChange::Lists},
    // A switch of the console's features: the cameras (26) off.
    {"System",
     {"Console", "Setup>System>Features", EOutcome::Window, "TSelectFeatureConsole", "Console Features", nullptr},
     "Cameras", "Disabled", "Features.ini", "Features/Enabled", "26", SRowChange::DoesNotList},
    // The guidance's reverse detection on.
    {"System",
     {"Guidance", "Setup>System>Features", EOutcome::Window, "TSelectFeatureGuidance", "Guidance Features", nullptr},
     "Reverse Detection", "Enabled", "Parameters.ini", "Parameters/12664", "true", SRowChange::Holds},
};

// Rows that a named change puts out of use: the page then draws them greyed, in an ink
// that stands out less than the changed row's, and offers them to no touch.
const struct
{
    const char *page;
    const char *row;
    const char *greyed[2];
} GreyedByAChange[] = {
    {"TLightbarWidth", "Light Bar", {"LED Spacing:", "LED Mode:"}},
};

// Rows the sweep leaves as they are, and why.
const std::vector<SReadOnlyRow> UnchangedRows = {
    {"TLanguage", "Language", "another language renames the pages and menus that the sweep opens by their names"},
    // An accepted number puts the terminal online again: it would undo the change of the
    // page's Universal Terminal row.
    {"TVirtualTerminalSetup", "UT Number", "an accepted number puts the terminal online, undoing the row above"},
    // Online and Offline take the terminal on and off the bus for the run: at the next start
    // the terminal comes online as its feature switch says.
    {"TVirtualTerminalSetup", "Universal Terminal", "it switches the terminal for the run only; its feature keeps it"},
    // Off, the drill control takes its pages (the down force, the pack force) off the
    // setup contents, where the group's pages after it are opened.
    {"TSeederSettingsDrillControl", "Drill Control", "off, it takes the group's next pages off the setup contents"},
    {"TSeederSettingsDownforce", "Down Force Control", "off, it takes the group's next pages off the setup contents"},
    // Off, the drill fold takes its own page off the setup contents at the next start.
    {"TDrillFoldSetup", "Drill Fold", "off, it takes its own page off the setup contents at the next start"},
    {"TSeederSettingsPackForceSetup", "Pack Force Control", "standard, it takes the group's next page off the setup contents"},
    // Bin renames the tanks' pages and their places on the setup contents.
    {"TSeederGranularSettingsTank", "Name as Bin or Tank", "Bin renames the pages that the sweep opens by their names"},
    // A fresh seeder's alarms are on only as unset; turned on again they hold the page
    // until their limits, on the entries of their own, are set apart.
    {"TSeederAlarmSetup", "All Seeder Alarms", "on again, the alarms hold the page until their limits are set apart"},
    // OK on the page's restart warning takes the change, and the page then asks again at
    // every attempt to leave it until the console restarts.
    {"TLanguage", "Decimal Point Format", "the change is taken by a restart that holds the page open until then"},
    // The other sources (a wheel sensor) hold the page until a factor is given, on a row
    // that only they show.
    {"TSpeedSetup", "Speed Source:", "another source holds the page until its factor, on a row of its own, is given"},
    // A sensor holds the page until its range, on rows of its own, is given.
    {"TSprayerSettingsPressure", "Sensor Type", "a sensor holds the page until its range, on rows of its own, is given"},
    {"TSeederLiquidSettingsPressure", "Sensor", "a sensor holds the page until its range, on rows of its own, is given"},
    {"TSeederNH3SettingsPressure", "Sensor", "a sensor holds the page until its range, on rows of its own, is given"},
    {"TSpeedSetup", "Fallback Type:", "a wheel sensor holds the page until its factor, on a row of its own, is given"},
};

// Settings a row put back writes afresh, by a rule of its own, where they held something else
// before the sweep: the section switch type None writes each boom's linear switch mapping.
const struct
{
    const char *page;
    const char *row;
    const char *keys;
} RewrittenWhenPutBack[] = {{"TSectionSwitchSetup", "Type:", "Indexed/2833_"}};

bool RewrittenByAPutBackRow(const std::vector<SChangedRow> &changed, const QString &key)
{
    for (const auto &rewritten : RewrittenWhenPutBack) {
        for (const SChangedRow &row : changed) {
            if (QLatin1String(row.page->shows) == QLatin1String(rewritten.page)
                && row.label == QLatin1String(rewritten.row) && key.contains(QLatin1String(rewritten.keys)))
                return true;
        }
    }
    return false;
}

const char *KindName(EValueKind kind)
{
    switch (kind) {
    case EValueKind::Option:
        return "option";
    case EValueKind::Number:
        return "number";
    case EValueKind::Time:
        return "time";
    case EValueKind::Text:
        return "text";
    }
    return "";
}

const SReadOnlyRow *Unchanged(const SStep &page, const QString &row)
{
    for (const SReadOnlyRow &unchanged : UnchangedRows) {
        if (QLatin1String(unchanged.page) == QLatin1String(page.shows) && row == QLatin1String(unchanged.row))
            return &unchanged;
    }
    return nullptr;
}

// The minutes of the day a time "14:30" names; -1 for none.
int Minutes(const QString &shown)
{
    static const QRegularExpression time(QStringLiteral("^(\\d\\d):(\\d\\d)"));
    const QRegularExpressionMatch match = time.match(shown);
    return match.hasMatch() ? match.captured(1).toInt() * 60 + match.captured(2).toInt() : -1;
}

QString TimeOfDay(int minutes)
{
    minutes = ((minutes % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The console is started again as if this many minutes after it stopped: a clock set by
// touch must have run on by them, which a restart at once would not tell apart from a
// clock that starts again at the time it was set.
constexpr int RestartMinutesLater = 10;

// Whether a row shows what it was given: the same text, or for a time, the time given as
// far on as the clock has run since, the minutes passed while the console was stopped
// (the gap) and those the test measured (within the minute the row shows).
bool ShowsAsGiven(EValueKind kind, const QString &shown, const QString &given, qint64 sinceMs, int gapMinutes = 0)
{
    if (kind != EValueKind::Time)
        return shown == given;
    const int now = Minutes(shown);
    const int set = Minutes(given);
    if (now < 0 || set < 0)
        return false;
    const int apart = (now - set - gapMinutes + 2 * 1440) % 1440;
    return apart <= sinceMs / 60000 + 1;
}

// Another number the keypad takes: the middle of its limits in the decimals shown (or an
// end where that is the value already), one more without limits.
QString OtherNumber(const QString &typed, const QString &limits)
{
    const int decimals = typed.section(QLatin1Char('.'), 1).size();
    const double step = std::pow(10.0, -decimals);
    const double value = typed.toDouble();
    double other = std::isfinite(value) ? value + 1.0 : 1.0;
    static const QRegularExpression range(QStringLiteral("^(-?[0-9]+(?:\\.[0-9]+)?) to (-?[0-9]+(?:\\.[0-9]+)?)"));
    const QRegularExpressionMatch match = range.match(limits);
    if (match.hasMatch()) {
        const double low = match.captured(1).toDouble();
        const double high = match.captured(2).toDouble();
        other = std::round((low + high) / 2.0 / step) * step;
        if (std::abs(other - value) < step / 2.0)
            other = std::abs(value - low) < step / 2.0 ? high : low;
    }
    return QString::number(other, 'f', decimals);
}

// The options of an open list: each offered row but its Cancel and OK.
QVector<const SShownWidget *> Options(const TShownWidgets &widgets, const SShownWidget &list)
{
    QVector<const SShownWidget *> options;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("ShownRow") && list.area.contains(widget.area) && widget.enabled
            && widget.name != QLatin1String("Cancel") && widget.name != QLatin1String("OK"))
            options << &widget;
    }
    return options;
}

// A question the console asks over the page: a dialog of its own (the message dialog or a
// kind of it) with an OK or a Yes; null for none. A notice under the setup window is not
// one: a tap at its OK lands on what covers it, such as an open list's option.
const SShownWidget *Question(const TShownWidgets &widgets)
{
    for (const SShownWidget &dialog : widgets.All()) {
        if (!dialog.type.startsWith(QLatin1Char('T'))
            || !(dialog.type.endsWith(QLatin1String("Dialog")) || dialog.type.endsWith(QLatin1String("Message")))
            || widgets.IsCovered(dialog))
            continue;
        for (const SShownWidget &button : widgets.All()) {
            if (dialog.area.contains(button.area) && button.enabled
                && (button.text == QLatin1String("OK") || button.text == QLatin1String("Yes")))
                return &dialog;
        }
    }
    return nullptr;
}

// Whether two stored values are the same: numbers as numbers in a float's precision, as
// a file written again may spell a number another way (52.2, 52.199999999996585, a float's
// 0.6000000238418579).
bool SameStored(const QString &one, const QString &other)
{
    bool numbers = false;
    const double first = one.toDouble(&numbers);
    bool second = false;
    const double then = other.toDouble(&second);
    if (!numbers || !second)
        return one == other;
    return std::abs(first - then) <= 1e-6 * std::max({1.0, std::abs(first), std::abs(then)});
}

// The settings held as key (file=key) and value.
QMap<QString, QString> Keyed(const QStringList &held)
{
    QMap<QString, QString> keyed;
    for (const QString &line : held) {
        const int file = line.indexOf(QLatin1Char('='));
        const int value = line.indexOf(QLatin1Char('='), file + 1);
        keyed.insert(line.left(value), line.mid(value + 1));
    }
    return keyed;
}

// What the drive keeps of a named change (or, put back, of the value before it), for a
// failure's message; empty when it keeps it.
std::string NotKept(const TWalkedConsole &console, const SRowChange &change, bool changed = true)
{
    const QSettings file(console.DrivePath(QString::fromLatin1(change.file)), QSettings::IniFormat);
    const QVariant stored = file.value(QString::fromLatin1(change.key));
    const QString value = QString::fromLatin1(change.value);
    bool kept = false;
    if (change.held == SRowChange::Holds) {
        kept = (stored.toString() == value) == changed;
    } else {
        QStringList listed;
        for (const QString &item : stored.toStringList())
            listed << item.trimmed();
        kept = (listed.contains(value) == (change.held == SRowChange::Lists)) == changed;
    }
    if (kept)
        return std::string();
    return std::string(change.file) + " holds " + change.key + "=" + stored.toStringList().join(QStringLiteral(", ")).toStdString();
}

} // namespace

bool SetupRowsSweep::PutAway(EEditor kind, const SShownWidget *editor, const SStep &page, const QSet<QString> &before,
                             const QString &label, TShownWidgets &widgets)
{
    if (!Cancel(kind, editor, widgets))
        return false;
    return m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *open = nullptr;
            return OpenEditor(now, page, before, &open) == EEditor::None && PageRow(now, page, label);
        },
        &widgets);
}

const SShownWidget *SetupRowsSweep::BringIntoView(const SStep &page, const QString &label, TShownWidgets &widgets)
{
    m_Console.WaitFor([&](const TShownWidgets &now) { return PageRow(now, page, label); }, &widgets, 5000);
    for (int pan = 0; pan < 8 && !PageRow(widgets, page, label); ++pan) {
        if (PageRows(widgets, page).size() < 2)
            break;
        PanTheRows(page, widgets, [&](const TShownWidgets &now) { return PageRow(now, page, label) != nullptr; });
    }
    return PageRow(widgets, page, label);
}

// The page left by Menu for the contents and the setup window by its Exit. A change that
// takes effect at the next start asks for it as the page is left: the operator takes it.
void SetupRowsSweep::LeaveTheChangedPage(const SStep &page)
{
    TShownWidgets widgets;
    const QString menu = QStringLiteral("Return to Table of Contents");
    const QString exit = QStringLiteral("Exit Setup Manager");
    for (int question = 0; question < 3 && !widgets.FindNamed(exit); ++question) {
        ASSERT_TRUE(m_Console.WaitUntilStill(menu, widgets, true)) << "no Menu: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*widgets.FindNamed(menu)));
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                return Question(now) || now.FindNamed(exit);
            },
            &widgets))
            << "Menu does not lead back to the contents: " << Describe(widgets).toStdString();
        const SShownWidget *dialog = Question(widgets);
        if (!dialog)
            break;
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-leaving"))));
        const SShownWidget *ok = Within(widgets, dialog->area, {QStringLiteral("OK")});
        ASSERT_NE(ok, nullptr) << "the question on leaving offers no OK: " << Describe(widgets).toStdString();
        std::cout << "[ on leave ] " << page.title << ": " << dialog->title.toStdString() << ", OK" << std::endl;
        m_Console.Tap(Centre(*ok));
        // The answer leaves the page for the contents, or leaves it open for Menu again.
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *shown = now.FindNamed(menu);
                return !Question(now) && (now.FindNamed(exit) || (shown && shown->enabled));
            },
            &widgets))
            << "the question stays: " << Describe(widgets).toStdString();
    }
    ASSERT_TRUE(m_Console.WaitUntilStill(exit, widgets, true))
        << "Menu does not lead back to the contents: " << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*widgets.FindNamed(exit)));
    ASSERT_TRUE(m_Console.WaitFor(MainScreenWhole, &widgets))
        << "Exit leaves no main screen: " << Describe(widgets).toStdString();
}

// The open editor given the value: the option of that name chosen on its list (ticked and
// taken by OK on a list of several), the number or time typed on the keypad and taken by
// its OK, the text typed on the on-screen keyboard in place of what the field held and
// taken by its OK.
void SetupRowsSweep::Enter(EValueKind kind, const SShownWidget &open, const QString &value, TShownWidgets &widgets)
{
    // The editor as it opened: what is shown is read anew as it changes.
    const SShownWidget editor = open;
    switch (kind) {
    case EValueKind::Option: {
        // A list opening over the page may still be moving into its place, and a tap at an
        // option's earlier place lands on its neighbour: the option is tapped once it has
        // stood in one place for a third of a second.
        const SShownWidget *option = nullptr;
        TStillness stillness;
        m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *list = now.Find(editor.type);
                const SShownWidget *found = nullptr;
                for (const SShownWidget *offered : Options(now, list ? *list : editor)) {
                    if (offered->name == value)
                        found = offered;
                }
                return stillness.Holds(found);
            },
            &widgets);
        const SShownWidget *list = widgets.Find(editor.type);
        for (const SShownWidget *offered : Options(widgets, list ? *list : editor)) {
            if (offered->name == value)
                option = offered;
        }
        ASSERT_NE(option, nullptr) << "the list offers no " << value.toStdString();
        const QRect listArea = list ? list->area : editor.area;
        const QString ticked = option->text;
        const SShownWidget *ok = Within(widgets, listArea, {QStringLiteral("OK")});
        const QPoint okAt = ok ? Centre(*ok) : QPoint();
        m_Console.Tap(Centre(*option));
        if (ok) {
            // A list of several ticks the option, and OK takes what is ticked.
            ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) {
                for (const SShownWidget &widget : now.All()) {
                    if (widget.type == QLatin1String("ShownRow") && widget.name == value
                        && listArea.contains(widget.area))
                        return widget.text != ticked;
                }
                return false;
            }, &widgets))
                << value.toStdString() << " is not ticked";
            m_Console.Tap(okAt);
        }
        return;
    }
    case EValueKind::Number:
    case EValueKind::Time:
        TypeOnKeypad(m_Console, editor.area, kind == EValueKind::Time ? QString(value).remove(QLatin1Char(':')) : value,
                     widgets);
        return;
    case EValueKind::Text:
        TypeOnTheKeyboard(m_Console, value, widgets);
        return;
    }
}

// Waits until the editor has gone and the row shows what the test wants; a question the
// console asks about the change (a dialog of its own) is answered Yes, or acknowledged.
bool SetupRowsSweep::AwaitTheRow(const SStep &page, const QString &label, const QSet<QString> &before,
                                 const std::function<bool(const QString &)> &shows, TShownWidgets &widgets)
{
    for (int question = 0; question < 3; ++question) {
        const bool shown = m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                if (Question(now))
                    return true;
                // The change may show more of the page (a table, tabs): only the editors
                // are awaited to go.
                const SShownWidget *open = nullptr;
                const SShownWidget *row = PageRow(now, page, label);
                const EEditor editor = OpenEditor(now, page, before, &open);
                return (editor == EEditor::None || editor == EEditor::Window) && now.Find(QString::fromLatin1(page.shows))
                    && row && shows(row->text);
            },
            &widgets);
        if (!shown)
            return false;
        const SShownWidget *dialog = Question(widgets);
        if (!dialog)
            return true;
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-asks-") + label)));
        const SShownWidget *answer = Within(widgets, dialog->area, {QStringLiteral("Yes")});
        if (!answer)
            answer = Within(widgets, dialog->area, {QStringLiteral("OK")});
        if (!answer)
            return false;
        std::cout << "[ answered ] " << label.toStdString() << ": " << answer->text.toStdString() << std::endl;
        m_Console.Tap(Centre(*answer));
        m_Console.WaitFor([](const TShownWidgets &now) { return !Question(now); }, &widgets);
    }
    return false;
}

// The row touched: where it opens an editor of a kind that the page has not had changed
// yet, the editor is given another allowed value (the named change's option where the
// row is named); any other editor is put away.
void SetupRowsSweep::ChangeRow(const SStep &page, int tab, const QString &label, const SRowChange *named,
                               TShownWidgets &widgets, bool (&done)[ValueKinds], std::vector<SChangedRow> &changed,
                               bool *reopen)
{
    SCOPED_TRACE(label.toStdString());
    if (widgets.Find(QStringLiteral("TAlarmWidget"))) {
        PutAwayTheAlarm(m_Console, widgets);
        widgets = m_Console.Widgets();
    }
    const SShownWidget *row = PageRow(widgets, page, label);
    if (!row)
        return;
    const SShownWidget touched = *row;
    const QSet<QString> before = Windows(widgets);
    m_Console.Tap(Centre(touched));
    const SShownWidget *editor = nullptr;
    EEditor opened = EEditor::None;
    // A row that opens nothing is the open-and-cancel sweep's to name.
    if (!m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                opened = OpenEditor(now, page, before, &editor, &touched);
                return opened != EEditor::None;
            },
            &widgets, 15000))
        return;
    int kind = -1;
    QString original;
    QString given;
    if (opened == EEditor::Options) {
        kind = int(EValueKind::Option);
        const QVector<const SShownWidget *> options = Options(widgets, *editor);
        // An option names what it is in full: no empty brackets where a name was left out.
        for (const SShownWidget *option : options)
            EXPECT_FALSE(option->name.contains(QLatin1String("()"))) << "the option " << option->name.toStdString();
        EXPECT_FALSE(touched.text.contains(QLatin1String("()"))) << "the row shows " << touched.text.toStdString();
        const bool several = Within(widgets, editor->area, {QStringLiteral("OK")}) != nullptr;
        for (const SShownWidget *option : options) {
            if (given.isEmpty() && (several || option->name != touched.text))
                given = option->name;
        }
        if (named)
            given = QString::fromLatin1(named->choice);
        // A list of several puts back by ticking the same option again.
        original = several ? given : touched.text;
    } else if (opened == EEditor::Keypad) {
        const SShownWidget *typed = Within(widgets, editor->area, {QStringLiteral("NumberPadText")});
        const SShownWidget *limits = Within(widgets, editor->area, {QStringLiteral("NumberPadLimits")});
        original = typed ? typed->text : QString();
        if (Minutes(original) >= 0) {
            kind = int(EValueKind::Time);
            given = TimeOfDay(Minutes(original) + 120);
        } else if (!original.contains(QLatin1Char('/'))) {
            // A date follows the receiver; a number is any other allowed one.
            kind = int(EValueKind::Number);
            given = OtherNumber(original, limits ? limits->text : QString());
            // A value its keypad would not take back cannot be put back.
            static const QRegularExpression range(QStringLiteral("^(-?[0-9.]+) to (-?[0-9.]+)"));
            const QRegularExpressionMatch match = range.match(limits ? limits->text : QString());
            if (match.hasMatch()
                && (original.toDouble() < match.captured(1).toDouble() || original.toDouble() > match.captured(2).toDouble())) {
                std::cout << "[ outside  ] " << page.title << ": " << label.toStdString() << " shows " << original.toStdString()
                          << ", outside its limits " << limits->text.toStdString() << std::endl;
                given.clear();
                kind = -1;
            }
        }
    } else if (opened == EEditor::Text) {
        kind = int(EValueKind::Text);
        original = touched.text;
        // A name of its own: a tank's name may not be another tank's.
        given = QStringLiteral("sweep%1").arg(changed.size() + 1);
        if (given == touched.text)
            given += QLatin1Char('x');
    }
    if (kind < 0 || done[kind] || given.isEmpty()) {
        if (kind >= 0 && given.isEmpty())
            std::cout << "[ one value] " << page.title << ": " << label.toStdString() << " offers no other value" << std::endl;
        if (kind < 0)
            std::cout << "[ no value ] " << page.title << ": " << label.toStdString() << " opens " << EditorName(opened)
                      << std::endl;
        if (!PutAway(opened, editor, page, before, label, widgets))
            *reopen = true;
        return;
    }
    const EValueKind value = EValueKind(kind);
    Enter(value, *editor, given, widgets);
    ASSERT_FALSE(HasFatalFailure());
    const bool shown = AwaitTheRow(
        page, label, before, [&](const QString &text) { return text != touched.text; }, widgets);
    m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-changed-") + label)));
    const SShownWidget *now = PageRow(widgets, page, label);
    EXPECT_TRUE(shown) << label.toStdString() << " (" << KindName(value) << ") given " << given.toStdString()
                       << " still shows " << touched.text.toStdString() << ": " << Describe(widgets).toStdString();
    if (!shown || !now) {
        *reopen = true;
        return;
    }
    if (named)
        EXPECT_EQ(now->text, given);
    done[kind] = true;
    std::cout << "[ changed  ] " << page.title << ": " << label.toStdString() << " (" << KindName(value) << ") "
              << touched.text.toStdString() << " -> " << now->text.toStdString() << std::endl;
    changed.push_back({&page, tab, label, value, touched.text, given, original, now->text, m_Since.elapsed(), named});
}

// The shown tab's rows touched one by one until each kind of row has been changed, those
// below brought into view by panning the page. A row whose text shows it cannot be of a
// kind still to change (a number where the page has had both a number and a time) is
// left untouched.
void SetupRowsSweep::ChangeTheShownTab(const SStep &page, int tab, TShownWidgets &widgets, bool (&done)[ValueKinds],
                                       std::vector<SChangedRow> &changed)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]"));
    QStringList seen;
    for (int pan = 0; pan < 8; ++pan) {
        QStringList labels;
        for (const SShownWidget *row : PageRows(widgets, page)) {
            if (seen.contains(row->name))
                continue;
            seen << row->name;
            const bool numeric = number.match(row->text).hasMatch();
            const bool open = numeric ? !done[int(EValueKind::Number)] || !done[int(EValueKind::Time)]
                                      : !done[int(EValueKind::Option)] || !done[int(EValueKind::Text)];
            if (!row->enabled || ReadOnly(page, row->name) || !open)
                continue;
            if (const SReadOnlyRow *unchanged = Unchanged(page, row->name)) {
                std::cout << "[ unchanged] " << page.title << ": " << row->name.toStdString() << ", "
                          << unchanged->reason << std::endl;
                continue;
            }
            labels << row->name;
        }
        for (const QString &label : labels) {
            bool reopen = false;
            ChangeRow(page, tab, label, nullptr, widgets, done, changed, &reopen);
            ASSERT_FALSE(HasFatalFailure());
            if (reopen) {
                LeaveTheChangedPage(page);
                ASSERT_FALSE(HasFatalFailure());
                OpenThePage(page, widgets);
                ASSERT_FALSE(HasFatalFailure());
                if (Tabs(widgets, page).size() > 1)
                    ChooseTab(page, tab, widgets);
                ASSERT_FALSE(HasFatalFailure());
                if (!BringIntoView(page, label, widgets))
                    return;
            }
        }
        if (std::all_of(std::begin(done), std::end(done), [](bool kind) { return kind; }))
            return;
        if (!PanTheRows(page, widgets))
            return;
    }
}

void SetupRowsSweep::ChangeThePage(const SStep &page, const std::vector<const SRowChange *> &named,
                                   std::vector<SChangedRow> &changed)
{
    SCOPED_TRACE(page.title);
    TShownWidgets widgets;
    OpenThePage(page, widgets);
    ASSERT_FALSE(HasFatalFailure());
    bool done[ValueKinds] = {};
    // The rows named for their feature switches first, on the page's first tab.
    for (const SRowChange *change : named) {
        if (QLatin1String(change->page.shows) != QLatin1String(page.shows)
            || QLatin1String(change->page.element) != QLatin1String(page.element))
            continue;
        const QString label = QString::fromLatin1(change->row);
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return PageRow(now, page, label); }, &widgets))
            << "the page shows no " << change->row << ": " << Describe(widgets).toStdString();
        EXPECT_NE(PageRow(widgets, page, label)->text, QLatin1String(change->choice))
            << "the row is " << change->choice << " already";
        bool reopen = false;
        ChangeRow(page, 0, label, change, widgets, done, changed, &reopen);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(!changed.empty() && changed.back().named == change) << change->row << " took no change";
        for (const auto &greyed : GreyedByAChange) {
            if (QLatin1String(greyed.page) != QLatin1String(page.shows) || label != QLatin1String(greyed.row))
                continue;
            const TShownWidgets measured = m_Console.Widgets(true);
            const SShownWidget *row = PageRow(measured, page, label);
            ASSERT_NE(row, nullptr);
            for (const char *name : greyed.greyed) {
                const SShownWidget *other = PageRow(measured, page, QString::fromLatin1(name));
                ASSERT_NE(other, nullptr) << "the page shows no " << name;
                EXPECT_FALSE(other->enabled) << name << " is offered with " << change->row << " " << change->choice;
                EXPECT_LT(other->contrast, row->contrast)
                    << name << " is drawn as " << change->row << " (" << other->ink.toStdString() << " on "
                    << other->background.toStdString() << "), not greyed";
            }
        }
    }
    const int tabs = int(Tabs(widgets, page).size());
    for (int tab = 0; tab < std::max(1, tabs); ++tab) {
        if (tabs > 1)
            ChooseTab(page, tab, widgets);
        ASSERT_FALSE(HasFatalFailure());
        ChangeTheShownTab(page, tab, widgets, done, changed);
        ASSERT_FALSE(HasFatalFailure());
    }
    LeaveTheChangedPage(page);
}

// The page opened again after the restart: each changed row shows what it was given; then
// it is given back the value it had, which it shows.
void SetupRowsSweep::CheckAndPutBack(const SStep &page, const std::vector<SChangedRow *> &rows)
{
    SCOPED_TRACE(page.title);
    TShownWidgets widgets;
    OpenThePage(page, widgets);
    if (HasFatalFailure())
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-not-reopened"))));
    ASSERT_FALSE(HasFatalFailure());
    const int tabs = int(Tabs(widgets, page).size());
    int tab = -1;
    for (SChangedRow *row : rows) {
        SCOPED_TRACE(row->label.toStdString());
        if (tabs > 1 && row->tab != tab)
            ChooseTab(page, row->tab, widgets);
        ASSERT_FALSE(HasFatalFailure());
        tab = row->tab;
        const SShownWidget *shown = BringIntoView(page, row->label, widgets);
        ASSERT_NE(shown, nullptr) << "after the restart the page shows no " << row->label.toStdString() << ": "
                                  << Describe(widgets).toStdString();
        const bool held = m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *again = PageRow(now, page, row->label);
                return again
                    && ShowsAsGiven(row->kind, again->text, row->changed, m_Since.elapsed() - row->changedAt,
                                    RestartMinutesLater);
            },
            &widgets, 10000);
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-restarted-") + row->label)));
        shown = PageRow(widgets, page, row->label);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(held) << "after the restart " << RestartMinutesLater << " minutes later "
                          << row->label.toStdString() << " (" << KindName(row->kind) << ") shows "
                          << shown->text.toStdString() << ", not " << row->changed.toStdString()
                          << (row->kind == EValueKind::Time ? " run on by the minutes since" : "");

        // Put back: a clock is given the time it would show had it not been set.
        const int ran = row->kind == EValueKind::Time ? (Minutes(shown->text) - Minutes(row->changed) + 1440) % 1440 : 0;
        const QString back = row->kind == EValueKind::Time ? TimeOfDay(Minutes(row->original) + ran) : row->original;
        const QString backShown = row->kind == EValueKind::Time ? TimeOfDay(Minutes(row->shown) + ran) : row->shown;
        // A notice the console raises after its start (a job it cannot load with the
        // implement changed) that shows over the page is acknowledged, and the row is put
        // back once more; one raised on the main screen lies under the setup window until
        // the page is left. A touch made while such a notice is still closing goes to the
        // notice: the row is touched again.
        bool putBack = false;
        constexpr int Attempts = 3;
        for (int attempt = 0; attempt < Attempts && !putBack; ++attempt) {
            if (const SShownWidget *notice = Question(widgets)) {
                m_Console.Tap(Centre(*Within(widgets, notice->area, {QStringLiteral("OK"), QStringLiteral("Yes")})));
                m_Console.WaitFor([](const TShownWidgets &now) { return !Question(now); }, &widgets);
            }
            const SShownWidget *again = PageRow(widgets, page, row->label);
            ASSERT_NE(again, nullptr) << row->label.toStdString() << " went";
            const SShownWidget touched = *again;
            const QSet<QString> before = Windows(widgets);
            m_Console.Tap(Centre(touched));
            const SShownWidget *editor = nullptr;
            EEditor opened = EEditor::None;
            const bool editorOpened = m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    opened = OpenEditor(now, page, before, &editor, &touched);
                    return opened != EEditor::None && editor;
                },
                &widgets, 15000);
            if (!editorOpened && attempt + 1 < Attempts)
                continue;
            ASSERT_TRUE(editorOpened) << row->label.toStdString() << " opens no editor to put it back";
            if (Question(widgets))
                continue;
            // A row not put back at the first try: what its editor offered the second time.
            if (attempt > 0)
                m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-put-back-again-") + row->label)));
            Enter(row->kind, *editor, back, widgets);
            ASSERT_FALSE(HasFatalFailure());
            const qint64 putAt = m_Since.elapsed();
            putBack = AwaitTheRow(
                page, row->label, before,
                [&](const QString &text) { return ShowsAsGiven(row->kind, text, backShown, m_Since.elapsed() - putAt); },
                widgets);
        }
        const SShownWidget *now = PageRow(widgets, page, row->label);
        if (!putBack)
            m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows) + QStringLiteral("-not-put-back-") + row->label)));
        EXPECT_TRUE(putBack) << row->label.toStdString() << " put back shows "
                             << (now ? now->text.toStdString() : std::string()) << ", not " << backShown.toStdString();
    }
    LeaveTheChangedPage(page);
}

namespace {

// Every page of the group on one console: on each, the first row of each kind it has
// (option, number, time, text) given another allowed value by touch (an option, a number
// typed on the keypad, a time, a text typed on the on-screen keyboard), and the named
// rows of the feature switches the option named. The pages left by Exit, the console
// stopped and started again on the same drive once for the group, as if minutes later,
// each page opened again shows every change, which the drive's files hold; each row is
// then put back, and the files hold what they held before.
TEST_P(SetupRowsSweep, ChangedRowsHoldAfterARestart)
{
    const SSweptGroup &group = *GetParam().group;
    std::vector<const SRowChange *> named;
    for (const SRowChange &change : RowChanges) {
        if (QLatin1String(change.group) == QLatin1String(group.name))
            named.push_back(&change);
    }
    m_Since.start();
    StartTheGroup(false);
    ASSERT_FALSE(HasFatalFailure());
    const QMap<QString, QString> before = Keyed(Held());
    std::vector<SChangedRow> changed;
    for (const SStep &page : group.pages) {
        ChangeThePage(page, named, changed);
        ASSERT_FALSE(HasFatalFailure());
    }
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const QMap<QString, QString> stopped = Keyed(Held());
    QStringList stored;
    for (auto key = stopped.cbegin(); key != stopped.cend(); ++key) {
        if (!before.contains(key.key()) || !SameStored(before.value(key.key()), key.value()))
            stored << key.key();
    }
    std::cout << "[ stored   ] " << stored.join(QStringLiteral(", ")).toStdString() << std::endl;
    for (const SRowChange *change : named)
        EXPECT_EQ(NotKept(m_Console, *change), std::string()) << change->row;

    StartTheGroup(true, RestartMinutesLater);
    ASSERT_FALSE(HasFatalFailure());
    {
        const QMap<QString, QString> restarted = Keyed(Held());
        for (const QString &key : stored)
            EXPECT_TRUE(SameStored(restarted.value(key), stopped.value(key)))
                << key.toStdString() << " after the restart holds " << restarted.value(key).toStdString() << ", not "
                << stopped.value(key).toStdString();
    }
    // The setup window comes back on the page it showed last: the pages are opened again
    // from the last changed.
    std::vector<const SStep *> pages;
    for (const SChangedRow &row : changed) {
        if (pages.empty() || pages.back() != row.page)
            pages.push_back(row.page);
    }
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        std::vector<SChangedRow *> rows;
        for (SChangedRow &row : changed) {
            if (row.page == *page)
                rows.push_back(&row);
        }
        CheckAndPutBack(**page, rows);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const QMap<QString, QString> putBack = Keyed(Held());
    for (const QString &key : stored) {
        if (before.contains(key) && !RewrittenByAPutBackRow(changed, key))
            EXPECT_TRUE(SameStored(putBack.value(key), before.value(key)))
                << key.toStdString() << " put back holds " << putBack.value(key).toStdString() << ", not "
                << before.value(key).toStdString();
    }
    for (const SRowChange *change : named)
        EXPECT_EQ(NotKept(m_Console, *change, false), std::string()) << change->row << " put back";
}

} // namespace

} // namespace Walking
