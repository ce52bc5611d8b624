#ifndef RENAMEBYTOUCH_H
#define RENAMEBYTOUCH_H

#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

// The steps of a walk that renames a client, farm or field in the Inventory Manager while
// its job is open, and reads the job's worked area from Job Information.
namespace RenameByTouch {

using namespace Walking;

inline const QString &WorkedLabel()
{
    static const QString label = QStringLiteral("AREA WORKED");
    return label;
}

// The figure a page of label and value rows shows under the label, as shown ("1.85 ha
// (Left)"); empty when the label is not shown.
inline QString ShownUnder(const TShownWidgets &widgets, const QString &label)
{
    const QVector<SShownWidget> &all = widgets.All();
    for (int at = 0; at + 1 < all.size(); ++at) {
        if (all[at].type == QLatin1String("QListWidgetItem") && all[at].text == label
            && all[at + 1].type == QLatin1String("QListWidgetItem"))
            return all[at + 1].text;
    }
    return QString();
}

inline double Hectares(const QString &text)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d+(\\.\\d+)?) ha")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

// The same ground as shown: the job counts its area as it goes and recounts it from its
// coverage when it is loaded again, which may round the other way in the last digit.
inline bool SameGround(const QString &shown, const QString &before)
{
    return Hectares(shown) >= 0.0 && std::abs(Hectares(shown) - Hectares(before)) <= 0.01 + 0.01 * Hectares(before);
}

// The widget of the type whose name or text is the key, inside the window of that type
// when one is given; null for none.
inline const SShownWidget *Shown(const TShownWidgets &widgets, const QString &type, const QString &key,
                                 const QString &window = QString())
{
    const SShownWidget *outer = window.isEmpty() ? nullptr : widgets.Find(window);
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == type && (widget.name == key || widget.text == key)
            && (window.isEmpty() || (outer && outer->area.contains(widget.area))))
            return &widget;
    }
    return nullptr;
}

// Touches the widget once it is offered.
inline void Touch(TWalkedConsole &console, const QString &type, const QString &key, TShownWidgets &widgets,
                  const QString &window = QString())
{
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *shown = Shown(now, type, key, window);
            return shown && shown->enabled;
        },
        &widgets, 60000))
        << "no " << key.toStdString() << " is offered: " << Describe(widgets).toStdString();
    console.Tap(Centre(*Shown(widgets, type, key, window)));
}

// Until the session's system service tells its master switch input as on or off.
inline bool MasterIs(const QString &sessionFolder, bool on, int timeoutMs = 60000)
{
    const QString state = QDir(sessionFolder).filePath(QStringLiteral("sysroot/tmp/service-input"));
    const QByteArray wanted = on ? "on\n" : "off\n";
    return TestSupport::WaitUntil([&] { return TestSupport::ReadFile(state) == wanted; }, timeoutMs);
}

// The master switch input of the session's console goes off or on as the operator switches
// it (the session folder's system-service input), once the service has taken it. The
// session itself puts it on once a (re)started console has its job back: a test that wants
// it off after a start waits for that first (MasterIs), or the session's on comes after its off.
inline void SwitchTheMaster(const QString &sessionFolder, bool on)
{
    QFile service(QDir(sessionFolder).filePath(QStringLiteral("sysroot/tmp/service")));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_GT(service.write(on ? "on\n" : "off\n"), 0);
    ASSERT_TRUE(MasterIs(sessionFolder, on)) << "the master switch input did not go " << (on ? "on" : "off");
}

// Opens Job Information and waits until its worked area reaches the least; or, with least
// negative, until it shows ground worked that stands still for ten seconds (the master
// switch off; a restarted console shows none until its coverage is loaded again). Shown to
// a hundredth of a hectare, ground still being counted can stand still for three seconds
// on a loaded machine, as the last of the coverage comes in after the switch. The
// window is left by the Guidance button; the last area shown is answered.
inline QString WorkedArea(TWalkedConsole &console, const QDir &pictures, const QString &when, double least = -1.0)
{
    TShownWidgets widgets = console.Widgets();
    const SShownWidget *button = FindElement(widgets, QStringLiteral("Job Information"));
    EXPECT_NE(button, nullptr) << Describe(widgets).toStdString();
    if (!button)
        return QString();
    console.Tap(Centre(*button));
    QString last;
    QElapsedTimer since;
    const bool shown = console.WaitFor(
        [&](const TShownWidgets &now) {
            const QString area = ShownUnder(now, WorkedLabel());
            if (least >= 0.0) {
                last = area;
                return Hectares(area) >= least;
            }
            if (area != last || !since.isValid()) {
                last = area;
                since.start();
                return false;
            }
            return Hectares(area) > 0.0 && since.elapsed() > 10000;
        },
        &widgets, 180000);
    console.Grab(pictures.filePath(QStringLiteral("job-information-%1.png").arg(when)));
    EXPECT_TRUE(shown) << "Job Information shows no worked area " << when.toStdString() << ": \"" << last.toStdString()
                       << "\"";
    BackToTheMap(console, "Job Information");
    return last;
}

// Inventory Manager > the category > the rows, one level after the other > Rename, the new
// name typed on the keyboard; the window is left open. With listed, the inventory must then
// list the new name and not the old (the last row).
inline void RenameInTheInventory(TWalkedConsole &console, const QString &category, const QStringList &rows,
                                 const QString &newName, bool listed = true)
{
    const QString manager = QStringLiteral("TInventoryManager");
    TShownWidgets widgets;
    OpenStepWindow(console,
                   {"Inventory Manager", Column, EOutcome::Window, "TInventoryManager", "Inventory Manager", nullptr},
                   widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The Category row's value opens its list of categories.
    const auto categoryValue = [&manager](const TShownWidgets &now) -> const SShownWidget * {
        const SShownWidget *label = Shown(now, QStringLiteral("QLabel"), QStringLiteral("Category"), manager);
        if (!label)
            return nullptr;
        const SShownWidget *value = nullptr;
        for (const SShownWidget &row : now.All()) {
            if (row.type != QLatin1String("TPropertyWidget") || !row.area.contains(label->area))
                continue;
            for (const SShownWidget &inner : now.All()) {
                if (inner.type == QLatin1String("QPushButton") && row.area.contains(inner.area))
                    value = &inner;
            }
        }
        return value;
    };
    // A list still gliding in on a loaded machine may take the touch at another entry, or at
    // none: the category is chosen again until its row shows it. Its entry is touched once
    // it stands still; a list still open from the last attempt is not opened again (the
    // touch on the row's value would land on the list). An alarm raised meanwhile (a loaded
    // machine's low resources) lies over the top of the screen, where the row and the
    // list's first entries are, and takes the touches meant for them: it is put away first.
    const QString row = QStringLiteral("ShownRow");
    bool chosen = false;
    for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
        if (attempt > 0 || widgets.Find(QStringLiteral("TAlarmWidget")) || widgets.Find(QStringLiteral("TMasterStatus"))) {
            PutAwayTheAlarm(console, widgets);
            widgets = console.Widgets();
        }
        const SShownWidget *value = categoryValue(widgets);
        ASSERT_NE(value, nullptr) << "the Category row shows no value: " << Describe(widgets).toStdString();
        if (value->text == category && !Shown(widgets, row, category)) {
            chosen = true;
            break;
        }
        if (!Shown(widgets, row, category))
            console.Tap(Centre(*value));
        TStillness stillness;
        ASSERT_TRUE(console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *entry = Shown(now, row, category);
                return stillness.Holds(entry && entry->enabled && !now.IsCovered(*entry) ? entry : nullptr);
            },
            &widgets, 60000))
            << "no " << category.toStdString() << " is offered: " << Describe(widgets).toStdString();
        console.Tap(Centre(*Shown(widgets, row, category)));
        chosen = console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *shown = categoryValue(now);
                return shown && shown->text == category && !Shown(now, row, category);
            },
            &widgets, 60000);
    }
    if (!chosen)
        console.Grab(QDir(console.DrivePath(QStringLiteral(".."))).filePath(QStringLiteral("category-not-chosen.png")));
    ASSERT_TRUE(chosen) << "the Category row does not show " << category.toStdString()
                        << (Shown(widgets, row, category) ? " (its list still open)" : "")
                        << (widgets.Find(QStringLiteral("TMessageDialog")) ? " (a message shown)" : "") << ": "
                        << Describe(widgets).toStdString();
    for (const QString &row : rows) {
        SCOPED_TRACE(row.toStdString());
        Touch(console, QStringLiteral("QListWidgetItem"), row, widgets, manager);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    Touch(console, QStringLiteral("TPushButton"), QStringLiteral("Rename Selected Item"), widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const SShownWidget *editor = nullptr;
    const SShownWidget *field = nullptr;
    const SShownWidget *keys = nullptr;
    ASSERT_TRUE(
        console.WaitFor([&](const TShownWidgets &now) { return OpenTextEditor(now, &editor, &field, &keys); }, &widgets))
        << "Rename opens no on-screen keyboard: " << Describe(widgets).toStdString();
    TypeOnTheKeyboard(console, newName, widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    if (!listed)
        return;
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) {
            return Shown(now, QStringLiteral("QListWidgetItem"), newName, manager)
                && !Shown(now, QStringLiteral("QListWidgetItem"), rows.last(), manager);
        },
        &widgets, 60000))
        << "the inventory does not list the item once, as " << newName.toStdString() << ": "
        << Describe(widgets).toStdString();
    EXPECT_EQ(widgets.Find(QStringLiteral("TMessageDialog")), nullptr) << "the rename failed";
}

} // namespace RenameByTouch

#endif
