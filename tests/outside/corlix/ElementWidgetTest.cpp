#include "Element.h"
#include "Element_widget.h"
#include "Task.h"
#include "ScreenGlobals.h"
#include "TScreen.h"
#include "TTextEditWidget.h"
#include "UI_config.h"

#include "TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace element_widget_test {

using namespace TC::Task_data::Elements::Client;
using TC::Task_data::UI::Element_widget;

namespace {

const char OneCustomer[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="3" ManagementSoftwareManufacturer="Console" DataTransferOrigin="2">
  <CTR A="CTR1" B="Miller"/>
  <PFD A="PFD1" C="North" E="CTR1"/>
</ISO11783_TaskData>
)";

class ElementWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        const QString file = m_Folder.filePath(QStringLiteral("TASKDATA.XML"));
        ASSERT_TRUE(TestSupport::WriteFile(file, OneCustomer));
        m_Manager = Element_man::create();
        ASSERT_TRUE(m_Manager.load_from_xml(file.toUtf8()));
        m_Data = m_Manager.get_client_root();
    }
    void TearDown() override { Element_man::destroy(m_Manager); }

    // The editor open on a new element of the code, as the task functions open it.
    Element Open(const QString &code, int listId)
    {
        Element element = m_Data.create_child(code, false);
        element.set_attribute(QStringLiteral("A"), code + QStringLiteral("9"));
        m_Editor.set_element(element, true, m_Data, listId, true);
        m_Editor.ShowWindow(false);
        return element;
    }
    void Type(const QString &row, const QString &text)
    {
        if (auto *choice = m_Editor.findChild<QComboBox *>(row))
            choice->setEditText(text);
        else if (auto *line = m_Editor.findChild<QLineEdit *>(row))
            line->setText(text);
        else
            ADD_FAILURE() << "no row " << row.toStdString();
    }
    void Ok()
    {
        auto *ok = m_Editor.findChild<QPushButton *>(QStringLiteral("ok"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    }
    int Count(const QString &code) const { return m_Data.num_children(code); }

    QTemporaryDir m_Folder;
    Element_man m_Manager;
    Task_data m_Data;
    Element_widget m_Editor {nullptr, Element()};
};

} // namespace

// A new field takes the name, area, customer and farm typed: a customer the task data
// knows is linked, a farm it does not know joins it, as the customer's.
TEST_F(ElementWidgetTest, ANewFieldTakesWhatIsTypedAndAnUnknownFarmJoinsTheTaskData)
{
    const Element field = Open(QStringLiteral("PFD"), Task_data::partfields_LIST_ID);
    EXPECT_EQ(m_Editor.shown_attributes(),
              QStringList({"designator", "area", "customer", "farm", "crop_type"}));
    Type(QStringLiteral("designator"), QStringLiteral("South"));
    Type(QStringLiteral("area"), QStringLiteral("52000"));
    Type(QStringLiteral("customer"), QStringLiteral("Miller"));
    Type(QStringLiteral("farm"), QStringLiteral("Home Farm"));
    QSignalSpy taken(&m_Editor, &Element_widget::Ok);
    Ok();
    EXPECT_EQ(taken.count(), 1);
    EXPECT_FALSE(m_Editor.isVisible());
    EXPECT_EQ(field.get_parent(), m_Data);
    EXPECT_EQ(field.get_attribute(QStringLiteral("C")), QStringLiteral("South"));
    EXPECT_EQ(field.get_attribute(QStringLiteral("D")), QStringLiteral("52000"));
    EXPECT_EQ(field.get_attribute(QStringLiteral("E")), QStringLiteral("CTR1")) << "the customer there is";
    EXPECT_EQ(Count(QStringLiteral("CTR")), 1);
    ASSERT_EQ(Count(QStringLiteral("FRM")), 1);
    const Element farm = m_Data.get_child(QStringLiteral("FRM"), 0);
    EXPECT_EQ(field.get_attribute(QStringLiteral("F")), farm.get_id_as_string());
    EXPECT_EQ(farm.get_attribute(QStringLiteral("B")), QStringLiteral("Home Farm"));
    EXPECT_EQ(farm.get_attribute(QStringLiteral("I")), QStringLiteral("CTR1"));
    EXPECT_FALSE(field.has_attribute(QStringLiteral("G"))) << "no crop named";
}

// The new-task editor offers what its configuration lets it: a field is chosen among the
// task data's fields, and a field name it does not know names none rather than a new one.
TEST_F(ElementWidgetTest, ANewTaskLinksOnlyAFieldTheTaskDataHas)
{
    TC::Task_data::UI::Config config;
    config.config_filt_attributes_as_whitelist(QStringLiteral("TSK"), true);
    for (const char *attribute : {"designator", "customer", "partfield"})
        config.add_filt_attribute(QStringLiteral("TSK"), QLatin1String(attribute));
    m_Editor.set_config(&config);
    struct SCase
    {
        const char *field;
        const char *linked;
    };
    for (const SCase &c : {SCase {"North", "PFD1"}, SCase {"Nowhere", nullptr}}) {
        SCOPED_TRACE(c.field);
        const Element task = Open(QStringLiteral("TSK"), Task_data::tasks_LIST_ID);
        EXPECT_EQ(m_Editor.shown_attributes(), QStringList({"designator", "customer", "partfield"}));
        Type(QStringLiteral("designator"), QStringLiteral("Spraying"));
        Type(QStringLiteral("partfield"), QLatin1String(c.field));
        Ok();
        EXPECT_EQ(task.get_attribute(QStringLiteral("B")), QStringLiteral("Spraying"));
        EXPECT_EQ(task.has_attribute(QStringLiteral("E")), c.linked != nullptr);
        if (c.linked)
            EXPECT_EQ(task.get_attribute(QStringLiteral("E")), QLatin1String(c.linked));
        EXPECT_EQ(Count(QStringLiteral("PFD")), 1);
    }
}

// A new element without a name is not taken: the editor stays, the element unchanged;
// Cancel leaves it as it was.
TEST_F(ElementWidgetTest, WithoutANameOkTakesNothingAndCancelLeavesTheElement)
{
    const Element field = Open(QStringLiteral("PFD"), Task_data::partfields_LIST_ID);
    Type(QStringLiteral("designator"), QStringLiteral("  "));
    Type(QStringLiteral("customer"), QStringLiteral("Baker"));
    QSignalSpy taken(&m_Editor, &Element_widget::Ok);
    Ok();
    EXPECT_EQ(taken.count(), 0);
    EXPECT_TRUE(m_Editor.isVisible());
    EXPECT_EQ(Count(QStringLiteral("CTR")), 1) << "no customer made for a field not taken";

    Type(QStringLiteral("designator"), QStringLiteral("East"));
    QSignalSpy cancelled(&m_Editor, &Element_widget::Cancel);
    auto *cancel = m_Editor.findChild<QPushButton *>(QStringLiteral("cancel"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(m_Editor.isVisible());
    EXPECT_FALSE(field.has_attribute(QStringLiteral("C")));
    EXPECT_EQ(Count(QStringLiteral("CTR")), 1);
}

// The task data itself lists the tasks the configuration offers; a touch on one edits it
// in the same window, its status among the standard's where the configuration lets the
// operator change it, and its OK or Cancel goes back to the list, whose OK closes.
TEST_F(ElementWidgetTest, AListedTasksStatusIsChangedWhereTheConfigurationAllowsIt)
{
    const struct
    {
        bool editable;
        bool ok; // OK on the task's editor, else Cancel
        const char *stored;
    } cases[] = {{true, true, "4"}, {true, false, "3"}, {false, true, "3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "editable " << c.editable << ", ok " << c.ok);
        Task task(m_Data.create_child(Task::Kind, true));
        task.set_attribute(QStringLiteral("A"), QStringLiteral("TSK%1").arg(Count(Task::Kind)));
        task.set_attribute(QStringLiteral("B"), QStringLiteral("Spraying"));
        task.set_attribute(QStringLiteral("G"), QStringLiteral("3"));
        TC::Task_data::UI::Config config;
        if (c.editable)
            config.set_attribute_options(Task::Kind, QStringLiteral("status"), TC::Task_data::UI::Config::Attribute(true));
        // Only the task is offered, not the field beside it.
        config.element_full_ids = {task.get_full_id()};
        m_Editor.set_config(&config);
        m_Editor.set_element(m_Data, true, Task_data(), -1, true);
        m_Editor.ShowWindow(false);
        QSignalSpy taken(&m_Editor, &Element_widget::Ok);

        auto *list = m_Editor.findChild<QListView *>(QStringLiteral("elements"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Task: Spraying"));
        emit list->clicked(list->model()->index(0, 0));
        auto *status = m_Editor.findChild<QComboBox *>(QStringLiteral("status"));
        ASSERT_NE(status, nullptr);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(status->currentText(), QStringLiteral("Paused"));
        EXPECT_EQ(status->isEnabled(), c.editable);
        status->setCurrentIndex(status->findText(QStringLiteral("Completed")));
        if (c.ok)
            Ok();
        else
            m_Editor.findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        EXPECT_EQ(task.get_attribute(QStringLiteral("G")), QLatin1String(c.stored));
        EXPECT_EQ(taken.count(), 0) << "the list comes back first";
        EXPECT_TRUE(m_Editor.isVisible());
        EXPECT_TRUE(list->isVisible());
        Ok();
        EXPECT_EQ(taken.count(), 1);
        EXPECT_FALSE(m_Editor.isVisible());
        m_Editor.set_config(nullptr);
    }
}

// The task data of a large set, each task on a field of its own: the editor lists its
// tasks, then its fields, opens at the first row, and a touch far down opens the element
// of that row; Cancel goes back to the whole list.
TEST_F(ElementWidgetTest, ALargeSetIsListedWholeAndATouchedRowOpensItsElement)
{
    const int tasks = 20000;
    QByteArray xml = "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"3\" "
                     "ManagementSoftwareManufacturer=\"Farm Office\" DataTransferOrigin=\"1\">\n";
    for (int task = 1; task <= tasks; ++task) {
        const QByteArray number = QByteArray::number(task);
        xml += "<PFD A=\"PFD" + number + "\" C=\"Field " + number + "\"/>\n<TSK A=\"TSK" + number + "\" B=\"Task "
            + number + "\" E=\"PFD" + number + "\" G=\"1\"/>\n";
    }
    Element_man large = Element_man::create();
    ASSERT_TRUE(large.load_from_xml_data(xml + "</ISO11783_TaskData>\n", QString()));
    const Task_data data = large.get_client_root();
    Element_widget editor(nullptr, Element());
    editor.resize(640, 480);
    editor.set_element(data, true, Task_data(), -1, true);
    editor.ShowWindow(false);
    auto *list = editor.findChild<QListView *>(QStringLiteral("elements"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    ASSERT_EQ(list->model()->rowCount(), 2 * tasks);
    EXPECT_EQ(list->indexAt(QPoint(1, 1)).row(), 0);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Task: Task 1"));
    EXPECT_EQ(list->model()->index(tasks, 0).data().toString(), QStringLiteral("Field: Field 1"));

    const QModelIndex far = list->model()->index(tasks + 12344, 0);
    list->scrollTo(far);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(far).center());
    auto *name = editor.findChild<QLineEdit *>(QStringLiteral("designator"));
    ASSERT_NE(name, nullptr) << "the touched row opens its element";
    EXPECT_EQ(name->text(), QStringLiteral("Field 12345"));
    EXPECT_EQ(editor.Get_element(), data.get_child(QStringLiteral("PFD"), 12344));
    editor.findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 2 * tasks);
    Element_man::destroy(large);
}

} // namespace element_widget_test


namespace element_widget_test {

// On a panel of either size the editor stands whole above the dashboard, also once a
// listed task's rows replaced the list; and a name row takes no more than the 32
// characters task data takes for a name.
TEST_F(ElementWidgetTest, TheEditorStandsAboveTheDashboardAndNamesTakeWhatTaskDataTakes)
{
    const int width = SCREEN_WIDTH;
    const int height = SCREEN_HEIGHT;
    for (const QSize panel : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(panel.width());
        SCREEN_WIDTH = panel.width();
        SCREEN_HEIGHT = panel.height();
        QWidget screen;
        screen.resize(panel);
        screen.show();
        Element_widget editor(&screen, Element());
        Task task(m_Data.create_child(Task::Kind, true));
        task.set_attribute(QStringLiteral("A"), QStringLiteral("TSK1"));
        task.set_attribute(QStringLiteral("B"), QStringLiteral("Spraying"));
        TC::Task_data::UI::Config config;
        config.set_attribute_options(Task::Kind, QStringLiteral("status"), TC::Task_data::UI::Config::Attribute(true));
        config.element_full_ids = {task.get_full_id()};
        editor.set_config(&config);
        editor.set_element(m_Data, true, Task_data(), -1, true);
        editor.ShowWindow(false);
        auto *list = editor.findChild<QListView *>(QStringLiteral("elements"));
        ASSERT_NE(list, nullptr);
        emit list->clicked(list->model()->index(0, 0));
        ASSERT_NE(editor.findChild<QComboBox *>(QStringLiteral("status")), nullptr);
        const QRect room(0, 0, panel.width(), panel.height() - TYPICAL_DASHBOARD_HEIGHT);
        EXPECT_TRUE(room.contains(editor.geometry())) << editor.geometry().top() << ".." << editor.geometry().bottom();
        EXPECT_LE(std::abs(editor.geometry().center().y() - room.center().y()), 1) << "in the middle of the room";
        EXPECT_GE(editor.height(), editor.minimumSizeHint().height()) << "its rows fit";
        auto *name = editor.findChild<QLineEdit *>(QStringLiteral("designator"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->maxLength(), 32);
        auto *customer = editor.findChild<QComboBox *>(QStringLiteral("customer"));
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->lineEdit()->maxLength(), 32);
    }
    SCREEN_WIDTH = width;
    SCREEN_HEIGHT = height;
}

} // namespace element_widget_test


namespace element_widget_test {

// The main screen whose on-screen keyboard the editors type with, for as long as it lives.
struct SMainScreen
{
    SMainScreen()
    {
        MainScreen = &screen;
        screen.resize(800, 600);
        screen.show();
    }
    ~SMainScreen() { MainScreen = saved; }

    TScreen screen;
    TScreen *saved = MainScreen;
};

// The area of the widget on the screen.
QRect OnScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint()), widget->size());
}

// A panel has no keys: a touch on a field that takes text opens the console's text editor
// over it, with the row's words before its field and the field's text to type over; its
// keys lie on the panel beside the field, and what they type (within what the field takes)
// is the field's once the editor's OK takes it, and the element's at the window's OK.
TEST_F(ElementWidgetTest, ATouchedFieldTypesOnTheOnScreenKeyboardOverIt)
{
    SMainScreen main;
    const Element field = Open(QStringLiteral("PFD"), Task_data::partfields_LIST_ID);
    const struct
    {
        const char *row;
        const char *asks;
        // The keys touched, by their names after "Key ".
        QStringList keys;
        const char *typed;
    } cases[] = {
        {"designator", "Name", {"Shift", "s", "Shift", "o", "u", "t", "h"}, "South"},
        // The area's field takes digits only.
        {"area", "Area (m²)", {"5", "2", "a", "0", "0", "0"}, "52000"},
        {"customer", "Customer", {"Shift", "m", "Shift", "i", "l", "l", "e", "r"}, "Miller"},
        {"farm", "Farm", {"Shift", "h", "Shift", "o", "m", "e", "Space", "Shift", "f", "Shift", "a", "r", "m"},
         "Home Farm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        QLineEdit *row = m_Editor.findChild<QLineEdit *>(QLatin1String(c.row));
        if (!row) {
            auto *choice = m_Editor.findChild<QComboBox *>(QLatin1String(c.row));
            ASSERT_NE(choice, nullptr);
            row = choice->lineEdit();
        }
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        auto *editor = m_Editor.findChild<TTextEditWidget *>();
        ASSERT_TRUE(editor && editor->isVisible()) << "the touch opens no text editor";
        const QRect fieldArea = OnScreen(editor->GetLineEdit());
        EXPECT_TRUE(fieldArea.top() <= OnScreen(row).center().y() && fieldArea.bottom() >= OnScreen(row).center().y())
            << "the editor's field is not over the row's";
        auto *prompt = editor->findChild<QLabel *>(QStringLiteral("TextEditPrompt"));
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_EQ(prompt->text(), QString::fromUtf8(c.asks));
        EXPECT_EQ(editor->GetValue(), row->text());
        auto *keys = editor->findChild<QWidget *>(QStringLiteral("OnScreenKeyboard"));
        ASSERT_TRUE(keys && keys->isVisible()) << "no on-screen keyboard";
        EXPECT_TRUE(OnScreen(&main.screen).contains(OnScreen(keys))) << "the keys run off the panel";
        EXPECT_FALSE(OnScreen(keys).intersects(fieldArea)) << "the keys lie over the field";
        for (const QString &name : c.keys) {
            auto *key = keys->findChild<QPushButton *>(QStringLiteral("Key ") + name);
            ASSERT_NE(key, nullptr) << name.toStdString();
            QTest::mouseClick(key, Qt::LeftButton);
        }
        EXPECT_EQ(editor->GetValue(), QLatin1String(c.typed));
        EXPECT_NE(row->text(), QLatin1String(c.typed)) << "the field changes before the editor's OK";
        editor->findChild<QPushButton *>(QStringLiteral("TextEditOK"))->click();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(row->text(), QLatin1String(c.typed));
    }
    Ok();
    EXPECT_FALSE(m_Editor.isVisible());
    EXPECT_EQ(field.get_attribute(QStringLiteral("C")), QStringLiteral("South"));
    EXPECT_EQ(field.get_attribute(QStringLiteral("D")), QStringLiteral("52000"));
    EXPECT_EQ(field.get_attribute(QStringLiteral("E")), QStringLiteral("CTR1")) << "the customer there is";
    ASSERT_EQ(Count(QStringLiteral("FRM")), 1);
    EXPECT_EQ(m_Data.get_child(QStringLiteral("FRM"), 0).get_attribute(QStringLiteral("B")), QStringLiteral("Home Farm"));
}

// The editor's Cancel keeps the field as it was; the window put away puts its text
// editor away with it, and what that held is not typed into the next element's rows.
TEST_F(ElementWidgetTest, ATextEditorCancelledOrLeftOpenChangesNoField)
{
    SMainScreen main;
    Open(QStringLiteral("PFD"), Task_data::partfields_LIST_ID);
    auto *name = m_Editor.findChild<QLineEdit *>(QStringLiteral("designator"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("North"));
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    auto *editor = m_Editor.findChild<TTextEditWidget *>();
    ASSERT_TRUE(editor && editor->isVisible());
    editor->SetValue(QStringLiteral("East"));
    editor->findChild<QPushButton *>(QStringLiteral("TextEditCancel"))->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("North"));

    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    ASSERT_TRUE(editor->isVisible());
    m_Editor.findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    EXPECT_FALSE(m_Editor.isVisible());
    EXPECT_FALSE(editor->isVisible()) << "the text editor stays over the panel";
    Open(QStringLiteral("PFD"), Task_data::partfields_LIST_ID);
    editor->SetValue(QStringLiteral("West"));
    editor->Finish();
    auto *next = m_Editor.findChild<QLineEdit *>(QStringLiteral("designator"));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->text(), QStringLiteral("West"));
}

} // namespace element_widget_test
