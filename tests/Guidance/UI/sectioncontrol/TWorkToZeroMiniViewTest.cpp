/*
 * Presses the buttons and editors of the Work to Zero mini view and checks the texts, colours,
 * locks and stored parameters that follow. The fixture writes the settings and rates first and
 * builds the view last, because the thresholds are read at construction. After that a test changes
 * the fix, the job or the rates and calls RefreshWTZData, which makes the view take the new state
 * over. One test lends the view to a main screen, and another renders it into an image and counts
 * pixels.
 */
#include "WorkToZeroTestSupport.h"

#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TEditWidget.h"
#include "TNavigationButton.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TWorkToZeroMiniView.h"

#include <QImage>
#include <QLocale>

#include <memory>

namespace {

// The view over the background widget, with thresholds of 10 % and a least deviation
// of 5 % read when it is built.
class WorkToZeroViewTest : public WorkToZeroTest
{
protected:
    void SetUp() override
    {
        WorkToZeroTest::SetUp();
        // The expected texts have a decimal point, as in "10.0%"; the C locale keeps them so on a
        // machine set to a decimal comma.
        QLocale::setDefault(QLocale::c());
        Set(12742, true);
        Set(14374, 5.0);
        Set(14375, 10.0);
        Set(14376, -10.0);
        Set(14377, 15.0);
        Set(14378, -15.0);
        Rate().SetPrescribedRate(100, 0);
        Rate().SetTankContents(100);
        m_Background.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_View = std::make_unique<TWorkToZeroMiniView>(&m_Background, &m_UserLevels);
        m_View->SetupIfRequired();
    }
    void TearDown() override
    {
        // The view goes while the state set up by the base fixture is still there.
        m_View.reset();
        WorkToZeroTest::TearDown();
    }
    TPushButton *Button(const char *name) const { return m_View->GetButton(QString::fromLatin1(name)); }
    void ShowOperation()
    {
        m_View->OnTabButtonClicked(TWorkToZeroMiniView::OperationPage);
    }

    TAppUserLevels m_UserLevels {&m_Features};
    QWidget m_Background;
    // Declared after the user levels and the background, so it is destroyed before them. Qt
    // deletes child widgets with their parent: if the background went first, this pointer would
    // delete the view a second time.
    std::unique_ptr<TWorkToZeroMiniView> m_View;
};

} // namespace

TEST_F(WorkToZeroViewTest, OpensOnTheParametersWithTheThresholdsInPercent)
{
    EXPECT_EQ(m_View->GetCurrentPage(), int(TWorkToZeroMiniView::ParametersPage));
    EXPECT_TRUE(m_View->IsAvailable());
    m_View->RefreshWTZData();
    EXPECT_EQ(Button("UpperDeviationAutoActivateButton")->text(), QStringLiteral("10.0%"));
    EXPECT_EQ(Button("LowerDeviationAutoActivateButton")->text(), QStringLiteral("-10.0%"));
    EXPECT_EQ(Button("UpperDeviationWarningButton")->text(), QStringLiteral("15.0%"));
    EXPECT_EQ(Button("LowerDeviationWarningButton")->text(), QStringLiteral("-15.0%"));

    // Minimum and maximum of editors 0 to 3. The least deviation of 5 (14374) is the bound nearest
    // to zero: editors 0 and 2 take upper thresholds from 5 to 1000, editors 1 and 3 lower ones
    // from -100 to -5.
    const std::pair<double, double> bounds[] = {{5, 1000}, {-100, -5}, {5, 1000}, {-100, -5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(m_View->GetEditor(i)->GetItem().Minimum, bounds[i].first) << i;
        EXPECT_DOUBLE_EQ(m_View->GetEditor(i)->GetItem().Maximum, bounds[i].second) << i;
        EXPECT_DOUBLE_EQ(m_View->GetEditor(i)->GetItem().Step, 0.1) << i;
        EXPECT_EQ(m_View->GetEditor(i)->GetItem().UnitText, QStringLiteral("%")) << i;
    }

    Button("LowerDeviationWarningButton")->click();
    TEditWidget *editor = m_View->GetEditor(3);
    EXPECT_FALSE(editor->isHidden());
    EXPECT_DOUBLE_EQ(editor->GetValue(), -15.0);
    // The editor's range ends at -5 and -2 lies above it, so -5 is what reaches both the parameter
    // and the button. The editor closes all the same.
    editor->Accept(-2.0);
    EXPECT_TRUE(editor->isHidden());
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(14378)).toDouble(), -5.0) << "held at the least deviation";
    EXPECT_EQ(Button("LowerDeviationWarningButton")->text(), QStringLiteral("-5.0%"));
}

// The Work to Zero button has no canvas: the operator's press opens the view in the main
// screen's mini-view strip, a second press closes it.
TEST_F(WorkToZeroViewTest, ItsButtonOpensItInTheMiniViewStrip)
{
    {
        // The screen lives in a scope of its own, so that it is gone before TearDown. The view
        // must be back on the background by then, or the screen would delete it as its child.
        TScreen screen;
        screen.Setup();
        screen.AddNavigationButton(17, QStringLiteral("NavWorkToZero"), m_View.get(), nullptr, nullptr,
                                   QStringLiteral("Work to Zero"), false);
        screen.NavigationButtonsAdded();
        // A Qt widget counts as visible only when its ancestors are shown too, so the checks on
        // the view need the screen up.
        screen.show();
        TNavigationButton *button = screen.GetNavigationButton(17);
        // A click on a disabled button does nothing in Qt, so the rest of the test would have no
        // meaning.
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_TRUE(m_View->isVisible());
        EXPECT_EQ(m_View->parentWidget(), screen.GetMiniViewFrame(17));
        EXPECT_TRUE(Button("UpperDeviationAutoActivateButton")->isVisible());
        button->click();
        EXPECT_FALSE(m_View->isVisible());
        // The view is the fixture's, not the screen's.
        m_View->setParent(&m_Background);
    }
}

TEST_F(WorkToZeroViewTest, ThresholdsAndModeLockWhileActive)
{
    ShowOperation();
    EXPECT_EQ(Button("ToggleWTZEnabledButton")->text(), QStringLiteral("Off"));
    // The mode is changed while Work to Zero is off, since the button locks once it is on. The
    // first press stores 1 and shows "Auto", the second goes back to "Normal".
    Button("ToggleWTZModeButton")->click();
    EXPECT_EQ(m_Config.GetParam(EParamID(14372)).toInt(), 1);
    EXPECT_EQ(Button("ToggleWTZModeButton")->text(), QStringLiteral("Auto"));
    EXPECT_EQ(int(Button("ToggleWTZModeButton")->GetSharedBackground()), 9);
    Button("ToggleWTZModeButton")->click();
    EXPECT_EQ(Button("ToggleWTZModeButton")->text(), QStringLiteral("Normal"));
    EXPECT_EQ(int(Button("ToggleWTZModeButton")->GetSharedBackground()), 0);

    Button("ToggleWTZEnabledButton")->click();
    ASSERT_TRUE(Controller()->IsActive());
    m_View->RefreshWTZData();
    EXPECT_EQ(Button("ToggleWTZEnabledButton")->text(), QStringLiteral("On"));
    EXPECT_EQ(int(Button("ToggleWTZEnabledButton")->GetSharedBackground()), 5);
    EXPECT_EQ(Button("ToggleWTZEnabledButton")->GetIconName(), QStringLiteral("WTZStatusActive"));
    // The on/off button stays usable while the mode and the thresholds lock; it is the way to
    // switch off again.
    EXPECT_TRUE(Button("ToggleWTZEnabledButton")->isEnabled());
    EXPECT_FALSE(Button("ToggleWTZModeButton")->isEnabled());
    m_View->OnTabButtonClicked(TWorkToZeroMiniView::ParametersPage);
    for (const char *name : {"UpperDeviationAutoActivateButton", "LowerDeviationAutoActivateButton",
                             "UpperDeviationWarningButton", "LowerDeviationWarningButton"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;

    m_View->OnTabButtonClicked(TWorkToZeroMiniView::OperationPage);
    // No RefreshWTZData follows this click, so the click itself has to bring the inactive icon and
    // background.
    Button("ToggleWTZEnabledButton")->click();
    EXPECT_FALSE(Controller()->IsActive());
    EXPECT_EQ(Button("ToggleWTZEnabledButton")->GetIconName(), QStringLiteral("WTZStatusInactive"));
    EXPECT_EQ(int(Button("ToggleWTZEnabledButton")->GetSharedBackground()), 0);
}

TEST_F(WorkToZeroViewTest, TheActivationNeedsAJobAFixAndARate)
{
    ShowOperation();
    EXPECT_TRUE(Button("ToggleWTZEnabledButton")->isEnabled());
    EXPECT_EQ(m_View->GetRowValue(TWorkToZeroMiniView::RequestedRow), QStringLiteral("100.0"));
    EXPECT_EQ(m_View->GetRowValue(TWorkToZeroMiniView::IdealRow), QStringLiteral("----"));
    EXPECT_EQ(m_View->GetRowValue(TWorkToZeroMiniView::OriginalRow), QStringLiteral("----"));

    // Each condition is taken away while the others hold and is given back before the next one
    // goes, so a disabled button has a single cause at each step.
    SetFix(0);
    m_View->RefreshWTZData();
    EXPECT_FALSE(Button("ToggleWTZEnabledButton")->isEnabled());
    EXPECT_EQ(m_View->GetRowValue(TWorkToZeroMiniView::IdealRow), QStringLiteral("Unavailable: No GPS"));

    SetFix(4);
    Rate().SetPrescribedRate(0, 0);
    m_View->RefreshWTZData();
    EXPECT_FALSE(Button("ToggleWTZEnabledButton")->isEnabled()) << "nothing requested";

    Rate().SetPrescribedRate(100, 0);
    m_Controller.SetJobActiveFlag(false);
    m_View->RefreshWTZData();
    EXPECT_FALSE(Button("ToggleWTZEnabledButton")->isEnabled()) << "no job";

    m_Controller.SetJobActiveFlag(true);
    m_FeatureManager.present = false;
    m_View->RefreshWTZData();
    EXPECT_EQ(m_View->GetRowValue(TWorkToZeroMiniView::RequestedRow), QStringLiteral("----"));
    EXPECT_FALSE(Button("ToggleWTZEnabledButton")->isEnabled()) << "no rate logic counts as no rate";
}

TEST_F(WorkToZeroViewTest, AWarningTurnsTheButtonAndTheRequestedRateRed)
{
    // A tank of 130 against the prescribed 100 makes the controller request 130. That is 30 %
    // above the original rate, beyond the warning threshold of 15 %.
    Rate().SetTankContents(130);
    Controller()->OnSetActive(true);
    ASSERT_EQ(Controller()->GetChannelValue(0), TWorkToZeroController::Warning);
    ShowOperation();
    EXPECT_EQ(int(Button("ToggleWTZEnabledButton")->GetSharedBackground()), 7);
    EXPECT_EQ(int(Button("ToggleWTZEnabledButton")->GetSharedSelectedBackground()), 8);
    EXPECT_EQ(m_View->GetRowValue(TWorkToZeroMiniView::RequestedRow), QStringLiteral("130.0"));
    EXPECT_EQ(m_View->GetRowValue(TWorkToZeroMiniView::OriginalRow), QStringLiteral("100.0"));

    m_View->resize(MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT + 60);
    // The image has the view's size, so widget and pixel coordinates agree. A new QImage is
    // uninitialised; the black fill keeps leftover memory from counting as red.
    QImage picture(m_View->size(), QImage::Format_ARGB32);
    picture.fill(Qt::black);
    m_View->render(&picture);
    // Red pixels in the lower half of the "Currently Requested" row and nowhere else.
    const int rowHeight = TWorkToZeroMiniView::RowHeight();
    const auto redPixels = [&](int row) {
        const int top = m_View->RowsTop() + row * rowHeight;
        int count = 0;
        // The row is clipped to the picture, because pixelColor is valid only for positions inside
        // it.
        for (int y = std::max(0, top); y < std::min(picture.height(), top + rowHeight); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Adds 1 for a red pixel. Pure red (255, 0, 0) counts, while white (255, 255, 255)
                // fails on green and blue.
                count += pixel.red() > 150 && pixel.green() < 60 && pixel.blue() < 60;
            }
        }
        return count;
    };
    EXPECT_GT(redPixels(TWorkToZeroMiniView::RequestedRow), 0);
    EXPECT_EQ(redPixels(TWorkToZeroMiniView::OriginalRow), 0);
}

TEST_F(WorkToZeroViewTest, TheRowLabelsAreUpperCaseWhenTheyAllFit)
{
    for (int row = TWorkToZeroMiniView::RequestedRow; row <= TWorkToZeroMiniView::OriginalRow; ++row) {
        const QString label = m_View->GetRowDisplayLabel(row);
        // One answer holds for all the labels, so a mix of cases fails. Either answer is accepted,
        // as the fit depends on the fonts at hand.
        if (m_View->AreLabelsUpperCase())
            EXPECT_EQ(label, label.toUpper()) << row;
        else
            EXPECT_NE(label, label.toUpper()) << row;
    }
    // Row 0 is not one of the three labelled rows.
    EXPECT_TRUE(m_View->GetRowDisplayLabel(0).isEmpty());
}
