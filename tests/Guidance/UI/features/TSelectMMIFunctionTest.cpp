#include "TSelectMMIFunction.h"

#include "ScreenGlobals.h"
#include "TListWidget.h"
#include "TPushButton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace select_mmi_function_test {

namespace {

const QChar Sep(0x0007);

struct SFunction
{
    QString path;
    bool listed;
    QString icon;
};

class TSelectMMIFunctionTest : public ::testing::Test
{
protected:
    void TearDown() override { SCREEN_HEIGHT = m_Height; }

    void Open(int button, const QVector<SFunction> &functions, int current)
    {
        QVector<QString> paths;
        QVector<bool> listed;
        QVector<QString> icons;
        for (const SFunction &function : functions) {
            paths.append(function.path);
            listed.append(function.listed);
            icons.append(function.icon);
        }
        m_Picker.Open(button, paths, listed, icons, current);
        m_Picker.ShowWindow(true);
    }

    TListWidget *List() { return m_Picker.GetList(); }

    // The shown rows' texts, in list order.
    QStringList Rows()
    {
        QStringList rows;
        for (int row = 0; row < List()->count(); ++row) {
            if (!List()->IsItemHidden(row))
                rows.append(List()->GetItemText(row));
        }
        return rows;
    }

    QString Icon(int row) { return List()->item(row)->data(Qt::UserRole + 1).toString(); }

    // A finger on the row and off it again.
    void Tap(const QString &text)
    {
        List()->doItemsLayout();
        for (int row = 0; row < List()->count(); ++row) {
            if (List()->GetItemText(row) != text || List()->IsItemHidden(row))
                continue;
            const QPoint at = List()->visualItemRect(List()->item(row)).center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(List()->viewport(), &event);
            }
            return;
        }
        ADD_FAILURE() << "no row " << text.toStdString();
    }

    bool OkEnabled() { return m_Picker.GetOkButton()->isEnabled(); }
    bool UpShown() { return !m_Picker.GetUpButton()->isHidden(); }

    // What the picker announced, in order.
    QStringList Announced()
    {
        QStringList announced;
        QObject::connect(&m_Picker, &TSelectMMIFunction::Selection, &m_Picker, [&announced](int button, int item) {
            announced.append(QStringLiteral("Selection %1 %2").arg(button).arg(item));
        });
        QObject::connect(&m_Picker, &TWindow::Ok, &m_Picker, [&announced] { announced.append(QStringLiteral("Ok")); });
        m_Picker.GetOkButton()->click();
        return announced;
    }

    const int m_Height = SCREEN_HEIGHT;
    TSelectMMIFunction m_Picker {nullptr};
};

TEST_F(TSelectMMIFunctionTest, TheOnlyFunctionUnassignedIsChosenByATapAndOK)
{
    Open(2, {{QStringLiteral("Unassigned"), true, QStringLiteral("Unassigned")}}, 1);
    EXPECT_EQ(m_Picker.GetTitle(), QStringLiteral("Select Function"));
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("Unassigned")}));
    EXPECT_FALSE(UpShown());
    EXPECT_FALSE(OkEnabled());
    Tap(QStringLiteral("Unassigned"));
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(Announced(), QStringList({QStringLiteral("Selection 2 0"), QStringLiteral("Ok")}));
}

TEST_F(TSelectMMIFunctionTest, GroupsOpenTheirContentsUnderAnUpButtonNamedAfterThem)
{
    Open(1,
         {{QStringLiteral("A") + Sep + QStringLiteral("X"), true, QStringLiteral("iconX")},
          {QStringLiteral("A") + Sep + QStringLiteral("Y"), true, QStringLiteral("iconY")},
          {QStringLiteral("Z"), true, QStringLiteral("iconZ")},
          // The same path again: the first function is the one returned.
          {QStringLiteral("A") + Sep + QStringLiteral("X"), true, QStringLiteral("iconX2")}},
         -1);
    ASSERT_EQ(Rows(), QStringList({QStringLiteral("Z"), QStringLiteral("A")}));
    EXPECT_EQ(Icon(0), QStringLiteral("iconZ"));
    EXPECT_EQ(Icon(1), QStringLiteral("icon-plus"));
    EXPECT_FALSE(UpShown());
    Tap(QStringLiteral("A"));
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_TRUE(UpShown());
    EXPECT_EQ(m_Picker.GetUpButton()->text(), QStringLiteral("A"));
    EXPECT_FALSE(OkEnabled());
    m_Picker.GetUpButton()->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("Z"), QStringLiteral("A")}));
    EXPECT_FALSE(UpShown());
    Tap(QStringLiteral("A"));
    Tap(QStringLiteral("X"));
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(m_Picker.GetCurrentPath(), QStringList({QStringLiteral("A")}));
    EXPECT_EQ(Announced(), QStringList({QStringLiteral("Selection 1 0"), QStringLiteral("Ok")}));
}

TEST_F(TSelectMMIFunctionTest, OpeningOnTheAssignedFunctionSelectsItInItsGroup)
{
    const QVector<SFunction> functions = {
        {QStringLiteral("Z"), true, QString()},
        {QStringLiteral("A") + Sep + QStringLiteral("Y"), true, QString()},
    };
    struct SCase
    {
        int current;
        QStringList rows;
        QString selected;
        bool ok;
    };
    const SCase cases[] = {
        {1, {QStringLiteral("Y")}, QStringLiteral("Y"), true},
        // The "N/A" index past the list and any other outside it.
        {2, {QStringLiteral("Z"), QStringLiteral("A")}, QString(), false},
        {-1, {QStringLiteral("Z"), QStringLiteral("A")}, QString(), false},
    };
    for (const SCase &test : cases) {
        SCOPED_TRACE(test.current);
        Open(0, functions, test.current);
        EXPECT_EQ(Rows(), test.rows);
        EXPECT_EQ(List()->currentRow() >= 0 ? List()->GetItemText(List()->currentRow()) : QString(), test.selected);
        EXPECT_EQ(OkEnabled(), test.ok);
        EXPECT_EQ(UpShown(), test.current == 1);
    }
}

TEST_F(TSelectMMIFunctionTest, UnlistedFunctionsAndTheGroupsTheyOpenAreHidden)
{
    Open(0,
         {{QStringLiteral("B") + Sep + QStringLiteral("Q"), false, QString()},
          {QStringLiteral("B") + Sep + QStringLiteral("R"), true, QString()},
          {QStringLiteral("W"), false, QString()},
          {QStringLiteral("V"), true, QString()}},
         -1);
    EXPECT_EQ(List()->count(), 3);
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("V")}));
}

TEST_F(TSelectMMIFunctionTest, AnEmptyListShowsNothingAndOffersNoOK)
{
    Open(0, {}, 0);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(OkEnabled());
    EXPECT_TRUE(Announced().isEmpty());
}

TEST_F(TSelectMMIFunctionTest, TheListIsShorterOnSmallScreensAndMakesRoomForTheHiddenUpButton)
{
    const QVector<SFunction> functions = {{QStringLiteral("A") + Sep + QStringLiteral("X"), true, QString()}};
    for (int height : {272, 273}) {
        SCOPED_TRACE(height);
        SCREEN_HEIGHT = height;
        Open(0, functions, -1);
        const int up = m_Picker.GetUpButton()->height();
        EXPECT_EQ(up, 2 * BUTTON_BLANK_AREA + LIST_ROW_HEIGHT + 2);
        const int list = height < 273 ? 100 : 300;
        EXPECT_EQ(List()->minimumHeight(), list + up);
        Tap(QStringLiteral("A"));
        EXPECT_EQ(List()->minimumHeight(), list);
    }
}

} // namespace

} // namespace select_mmi_function_test
