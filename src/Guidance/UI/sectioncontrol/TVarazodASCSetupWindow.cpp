/*
 * Lets the operator set three overlap percentages with sliders and stores them for a run of six
 * booms. The sliders do not exist until Setup has run, so ShowWindow sets the window up before it
 * loads the stored values through the same slots that handle slider moves. Those slots touch just
 * the slider and its icon; the configuration is written in OnOk, and opening the window again
 * replaces unsaved positions with the stored ones.
 */
#include "TVarazodASCSetupWindow.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TPropertySliderWidget.h"
#include "TShadowedLabel.h"

#include <QFont>

#include <cmath>

namespace {

constexpr int BoundaryOverlapParam = 85;
constexpr int VarazodASCSetupWindowBoomCount = 6;
constexpr int SliderHeight = 55;
constexpr EUnitsType PercentUnits = EUnitsType(3);

TShadowedLabel *VarazodASCSetupWindowHeading(const QString &text)
{
    auto *label = new TShadowedLabel(text);
    label->setMargin(0);
    label->setContentsMargins(8, 0, 0, 0);
    label->setFixedHeight(30);
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setPixelSize(14);
    font.setWeight(75);
    label->setFont(font);
    return label;
}

// The icon of an overlap in steps of ten: floor(value * factor) * 10.
QString VarazodASCSetupWindowOverlapIcon(const char *prefix, float value, double factor)
{
    return QLatin1String(prefix) + QString::number(std::floor(double(value) * factor) * 10.0);
}

} // namespace

TVarazodASCSetupWindow::TVarazodASCSetupWindow(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TVarazodASCSetupWindow::Setup()
{
    TTaskWindow::Setup();
    SetTitle(tr("ASC Control Mode"));

    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = 0.0;
    item.Maximum = 100.0;
    item.Value = 0.0;
    item.Step = 1.0;
    item.UnitText = QStringLiteral("%");

    m_InnerSlider = new TPropertySliderWidget(GetContentWidget(), item, QStringLiteral("Inner Sectons Control Mode"));
    m_InnerSlider->setFixedHeight(SliderHeight);
    connect(m_InnerSlider, &TPropertySliderWidget::ValueChanged, this, &TVarazodASCSetupWindow::OnInnerControlMode);

    m_OuterSlider = new TPropertySliderWidget(GetContentWidget(), item, QStringLiteral("Outer Sections Control Mode"));
    m_OuterSlider->setFixedHeight(SliderHeight);
    connect(m_OuterSlider, &TPropertySliderWidget::ValueChanged, this, &TVarazodASCSetupWindow::OnOuterControlMode);

    // Copied from the item above, so step, minimum and percent sign stay the same while the range
    // is halved to 0 to 50.
    TEditItem boundary = item;
    boundary.Maximum = 50.0;
    boundary.UnitsType = PercentUnits;
    m_BoundarySlider =
        new TPropertySliderWidget(GetContentWidget(), boundary, QStringLiteral("Outer Sections Boundary Overlap"));
    m_BoundarySlider->SetLabelIcon(QStringLiteral("REQ_ICON"));
    m_BoundarySlider->setFixedHeight(SliderHeight);
    connect(m_BoundarySlider, &TPropertySliderWidget::ValueChanged, this,
            &TVarazodASCSetupWindow::OnOuterSectionBoundaryOverlap);

    m_InnerLabel = VarazodASCSetupWindowHeading(tr("Inner Sections Control Mode"));
    m_OuterLabel = VarazodASCSetupWindowHeading(tr("Outer Sections Control Mode"));
    m_BoundaryLabel = VarazodASCSetupWindowHeading(tr("Overlap Tolerance at Field Border"));

    AddWidgetToLayout(m_InnerLabel);
    AddWidgetToLayout(m_InnerSlider);
    AddWidgetToLayout(m_OuterLabel);
    AddWidgetToLayout(m_OuterSlider);
    AddWidgetToLayout(m_BoundaryLabel);
    AddWidgetToLayout(m_BoundarySlider);
}

void TVarazodASCSetupWindow::ShowWindow()
{
    ShowWindow(false);
}

void TVarazodASCSetupWindow::ShowWindow(bool modal)
{
    // Must come first, because the three slots below use the slider pointers without a null check.
    SetupIfRequired();
    OnInnerControlMode(float(ConsoleParam(InnerModeParam).toInt()));
    OnOuterControlMode(float(ConsoleParam(OuterModeParam).toInt()));
    // The tolerance is stored as a fraction and shown as a percentage: 0.25 in the configuration
    // puts the slider at 25. OnOk does the reverse.
    OnOuterSectionBoundaryOverlap(float(ConsoleParam(BoundaryOverlapParam).toDouble() * 100.0));
    TTaskWindow::ShowWindow(modal);
}

void TVarazodASCSetupWindow::OnInnerControlMode(float value)
{
    m_InnerSlider->SetLabelIcon(VarazodASCSetupWindowOverlapIcon("ASCOverlapInner", value, 0.05));
    m_InnerSlider->SetCurrentValue(value);
    update();
}

void TVarazodASCSetupWindow::OnOuterControlMode(float value)
{
    m_OuterSlider->SetLabelIcon(VarazodASCSetupWindowOverlapIcon("ASCOverlapOuter", value, 0.05));
    m_OuterSlider->SetCurrentValue(value);
    update();
}

void TVarazodASCSetupWindow::OnOuterSectionBoundaryOverlap(float value)
{
    m_BoundarySlider->SetLabelIcon(VarazodASCSetupWindowOverlapIcon("ASCBoundaryOverlap", value, 0.2));
    m_BoundarySlider->SetCurrentValue(value);
}

void TVarazodASCSetupWindow::OnOk()
{
    // Setup creates the three sliders together, so testing one covers the others. Without sliders
    // or configuration nothing is stored, but the base class still handles OK.
    if (ConfigManager && m_InnerSlider) {
        // The cast drops any fraction, so the two modes are stored as whole percentages.
        const int inner = int(m_InnerSlider->GetCurrentValue());
        const int outer = int(m_OuterSlider->GetCurrentValue());
        const double boundary = double(m_BoundarySlider->GetCurrentValue()) * 0.01;
        // The parameter ids of the booms follow one another: the boundary overlap goes to ids 85
        // to 90.
        for (int boom = 0; boom < VarazodASCSetupWindowBoomCount; ++boom) {
            ConfigManager->SetParam(EParamID(InnerModeParam + boom), inner, true);
            ConfigManager->SetParam(EParamID(OuterModeParam + boom), outer, true);
            ConfigManager->SetParam(EParamID(BoundaryOverlapParam + boom), boundary, true);
        }
    }
    TTaskWindow::OnOk();
}
