#include "TMMICapableWidget.h"
#include "TMMICapableWidgetNavigator.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList *Log = nullptr;

class TKeyWidget : public QWidget, public TMMICapableWidget
{
public:
    TKeyWidget(QWidget *parent, const QString &name, int precedence = 0)
        : QWidget(parent)
        , m_Name(name)
    {
        SetMMISortPrecedence(precedence);
    }
    void OnMMIHighlight() override { *Log << "highlight " + m_Name; }
    void OnMMIUnHighlight() override { *Log << "unhighlight " + m_Name; }
    void OnMMIEnter() override { *Log << "enter " + m_Name; }
    void OnMMIBack() override { *Log << "back " + m_Name; }

private:
    QString m_Name;
};

struct TMMICapableWidgetNavigatorTest : ::testing::Test
{
    void SetUp() override
    {
        Log = &log;
        a = new TKeyWidget(&window, "a", 1);
        plain = new QWidget(&window); // not worked by the keys
        b = new TKeyWidget(&window, "b", 0);
        c = new TKeyWidget(plain, "c", 1);
        window.show();
    }
    void TearDown() override { Log = nullptr; }

    QStringList log;
    QWidget window;
    TKeyWidget *a = nullptr;
    QWidget *plain = nullptr;
    TKeyWidget *b = nullptr;
    TKeyWidget *c = nullptr;
    TMMICapableWidgetNavigator navigator {&window};
};

} // namespace

TEST_F(TMMICapableWidgetNavigatorTest, TheKnobWalksTheWidgetsInPrecedenceThenTreeOrder)
{
    navigator.OnWheelRight();
    navigator.OnWheelRight();
    navigator.OnWheelRight();
    navigator.OnWheelRight(); // round again
    navigator.OnWheelLeft();
    EXPECT_EQ(log, QStringList({"highlight b", "unhighlight b", "highlight a", "unhighlight a", "highlight c",
                                "unhighlight c", "highlight b", "unhighlight b", "highlight c"}));
}

TEST_F(TMMICapableWidgetNavigatorTest, HiddenAndDisabledWidgetsAreSkipped)
{
    a->hide();
    c->setEnabled(false);
    navigator.OnWheelRight();
    navigator.OnWheelRight();
    EXPECT_EQ(log, QStringList({"highlight b"}));
}

TEST_F(TMMICapableWidgetNavigatorTest, EnterAndBackWorkTheHighlightedWidget)
{
    EXPECT_FALSE(navigator.OnBack()); // nothing to go back from
    navigator.OnEnter();
    EXPECT_TRUE(log.isEmpty());

    navigator.OnWheelLeft();
    navigator.OnEnter();
    EXPECT_TRUE(navigator.OnBack());
    EXPECT_EQ(navigator.GetHighlighted(), nullptr);
    navigator.OnWheelRight();
    navigator.OnHoldBack();
    EXPECT_EQ(log, QStringList({"highlight c", "enter c", "back c", "unhighlight c", "highlight b", "unhighlight b"}));
}

TEST_F(TMMICapableWidgetNavigatorTest, AWidgetThatGoesLosesTheHighlight)
{
    navigator.OnWheelRight();
    delete b;
    EXPECT_EQ(navigator.GetHighlighted(), nullptr);
    EXPECT_FALSE(navigator.OnBack());
}
