#include "ControllerConsole.h"

#include "ScreenGlobals.h"
#include "TFlagPointEditor.h"
#include "TFlagPointManager.h"
#include "TFlagPointSetup.h"
#include "TFlagPointTask.h"
#include "TPushButton.h"
#include "TestSupport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QWidget>

#include <memory>

namespace flag_point_setup_test {

namespace {

constexpr int FirstPresetTypeParam = 13754;
constexpr int FirstPresetNameParam = 13763;

// The presets page with presets "Preset 0" to "Preset 8" of the types 8 down to 0.
class TFlagPointSetupTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        for (int i = 0; i < TFlagPointManager::PresetCount; ++i) {
            m_Config.SetParam(EParamID(FirstPresetTypeParam + i), 8 - i, false);
            m_Config.SetParam(EParamID(FirstPresetNameParam + i), QStringLiteral("Preset %1").arg(i), false);
        }
        m_Background.resize(800, 600);
        m_Background.show();
        m_Page = std::make_unique<TFlagPointSetup>(&m_Background);
        m_Page->ShowWindow(false);
    }

    void TearDown() override
    {
        m_Page.reset();
        ControllerConsole::TearDown();
    }

    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }

    QPoint Cell(QWidget *button) const
    {
        auto *grid = m_Page->GetContentArea()->findChild<QGridLayout *>();
        int row = -1, column = -1, rows = 0, columns = 0;
        if (grid && grid->indexOf(button) >= 0)
            grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
        return QPoint(column, row);
    }

    QWidget m_Background;
    std::unique_ptr<TFlagPointSetup> m_Page;
};

} // namespace

// Nine buttons fill the columns top to bottom, then left to right, each with its
// preset's name.
TEST_F(TFlagPointSetupTest, NineButtonsFillTheColumns)
{
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Flag Point Presets"));
    ASSERT_EQ(m_Page->GetPresetButtonCount(), 9);
    const int rows = MAX_VISIBLE_ITEMS / 4;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        TPushButton *button = m_Page->GetPresetButton(i);
        EXPECT_EQ(button->text(), QStringLiteral("Preset %1").arg(i));
        EXPECT_EQ(button->GetUntranslatedText(), QStringLiteral("Max Flag Point Presets %1").arg(i));
        EXPECT_EQ(Cell(button), QPoint(i / rows, i % rows));
        EXPECT_EQ(button->size(), TFlagPointSetup::GetOptionButtonSize());
        EXPECT_FALSE(button->GetIconPixmap().isNull());
    }
    EXPECT_EQ(m_Page->GetEditor()->GetTitle(), QStringLiteral("Change Flag Point Preset"));
    EXPECT_FALSE(m_Page->GetEditor()->isVisible());
}

// The editor's OK stores the preset at once and relabels its button here and in an open
// add flag point window; a name of 32 characters and one typed with accents stay as
// typed.
TEST_F(TFlagPointSetupTest, OkStoresThePresetAndRelabelsIt)
{
    TFlagPointTask add(nullptr);
    add.MakeSystemConnections();
    add.ShowForPlacement();
    TFlagPointEditor *editor = m_Page->GetEditor();

    m_Page->GetPresetButton(3)->click();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(m_Page->GetEditedPreset(), 3);
    EXPECT_EQ(editor->GetName(), QStringLiteral("Preset 3"));
    EXPECT_EQ(editor->GetSelectedType(), 5);
    editor->SelectIcon(2);
    editor->SetName(QStringLiteral("Rocks"));
    editor->GetOkButton()->click();
    EXPECT_EQ(Param(FirstPresetTypeParam + 3).toInt(), 2);
    EXPECT_EQ(Param(FirstPresetNameParam + 3).toString(), QStringLiteral("Rocks"));
    EXPECT_EQ(m_Page->GetPresetButton(3)->text(), QStringLiteral("Rocks"));
    EXPECT_EQ(m_Page->GetPresetButton(3)->GetUntranslatedText(), QStringLiteral("Edit Preset"));
    EXPECT_EQ(static_cast<TPushButton *>(add.GetPresetGroup()->button(3))->text(), QStringLiteral("Rocks"));
    EXPECT_EQ(m_Page->GetEditedPreset(), -1);

    for (const QString &name : {QString(32, QLatin1Char('x')), QStringLiteral("Fläche Süd")}) {
        m_Page->GetPresetButton(0)->click();
        editor->SetName(name);
        editor->GetOkButton()->click();
        EXPECT_EQ(m_Page->GetPresetButton(0)->text(), name);
    }
}

// Cancelling the editor writes nothing and leaves the button as it was.
TEST_F(TFlagPointSetupTest, CancelWritesNothing)
{
    TFlagPointEditor *editor = m_Page->GetEditor();
    m_Page->GetPresetButton(1)->click();
    editor->SelectIcon(0);
    editor->SetName(QStringLiteral("Gate"));
    editor->GetCancelButton()->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Param(FirstPresetTypeParam + 1).toInt(), 7);
    EXPECT_EQ(Param(FirstPresetNameParam + 1).toString(), QStringLiteral("Preset 1"));
    EXPECT_EQ(m_Page->GetPresetButton(1)->text(), QStringLiteral("Preset 1"));
    EXPECT_EQ(m_Page->GetPresetButton(1)->GetUntranslatedText(), QStringLiteral("Max Flag Point Presets 1"));
}

// The page scrolls by its two columns of buttons (326 pixels wide, from x 10 and 336 of
// a page 672 wide): each column's share in view, asked as the setup manager asks any
// page, negative when the column's left part is out of view.
TEST_F(TFlagPointSetupTest, TheScrollStateHasAShareForEachColumn)
{
    QWidget *content = m_Page->GetContentArea();
    TPushButton *second = m_Page->GetPresetButton(MAX_VISIBLE_ITEMS / 4);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return second->x() > 0; })) << "the columns are not laid out";
    const TInlineEdit &page = *m_Page;
    // The page keeps its width; its content is moved, as a pan by columns moves it.
    const struct
    {
        int contentLeft;
        QList<int> state;
    } cases[] = {
        {0, {100, 100}},
        {172, {100, 50}},
        {400, {80, 0}},
        {-200, {-42, 100}},
        {-336, {0, 100}},
    };
    ASSERT_EQ(m_Page->width(), SETUP_WINDOW_WIDTH);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contentLeft);
        content->move(c.contentLeft, content->y());
        EXPECT_EQ(page.GetScrollState(), c.state);
    }
}

} // namespace flag_point_setup_test
