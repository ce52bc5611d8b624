/*
 * Edits five numbers that share one block of parameters: two draft force thresholds and a pack
 * force for each of the three ranges between and around them. Showing the window loads them into
 * float members and onto the buttons, and each button's signal writes its new value back to its
 * member. Nothing reaches the parameters until SafeToCloseWindow finds the thresholds in order and
 * stores all five together. The range texts are derived from the thresholds, so they are rebuilt
 * on loading and on each threshold edit, while positions are worked out anew on each paint.
 */
#include "TSeederSettingsDownforcePackingFixed.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SeederOutputs.h"
#include "ScreenGlobals.h"
#include "SetupShared.h"
#include "TEditButton.h"
#include "TShadowedLabel.h"
#include "TStatusDialog.h"
#include "TUnits.h"

#include <QFont>
#include <QPalette>

#include <algorithm>

namespace {

// showEvent and SafeToCloseWindow both address the block by offsets 0 to 4, so the order of the
// five parameters must stay the same in both.
constexpr int MediumDraftLowerParam = 9617; // then the higher threshold and the three pack forces
constexpr int MetricRangeParam = 12742;
constexpr int ThresholdKey = 0;

// The layout was drawn for a setup window of this size.
constexpr int LayoutWidth = 742;
constexpr int LayoutHeight = 190;
// Three columns and a 20 pixel margin on each side make up the layout width: 3 * 234 + 2 * 20 =
// 742.
constexpr int ColumnWidth = 234;

void StyleLabel(TShadowedLabel &label)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setWeight(75);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 255));
    label.setPalette(palette);
}

QString ForceText(double value)
{
    return TUnits::GetValueString(value, EUnitsType(ForceUnits), 0, 0.0, 1.0f);
}

} // namespace

// The message and icon maps are filled first because the dialog takes them in its constructor.
// Icon 0 is the green bar and icon 1 the red one, matching the two states UpdateStatus reports.
TSeederSettingsDownforcePackingFixed::TSeederSettingsDownforcePackingFixed(QWidget *parent)
    : TSetupWindow(parent)
{
    m_StatusMessages.insert(ThresholdKey,
                            QStringLiteral("The Lower Draft Force is less than or equal to the Higher Draft Force."));
    m_StatusIcons.insert(0, QPixmap(QStringLiteral(":/Images/Resources/popup_window_greenbar.png")));
    m_StatusIcons.insert(1, QPixmap(QStringLiteral(":/Images/Resources/popup_window_redbar.png")));
    m_StatusDialog = new TStatusDialog(parent, QStringLiteral("Down Force Settings Status"), m_StatusMessages,
                                       m_StatusIcons, TStatusDialog::GrowFromBottom);
}

TSeederSettingsDownforcePackingFixed::~TSeederSettingsDownforcePackingFixed()
{
    // Without a parent to take it, the dialog is the window's.
    if (!parentWidget())
        delete m_StatusDialog.data();
}

// The spare width is split into four gaps: before, between (twice) and after the three columns. A
// window 942 wide has 200 to spare, so each gap is 50. A window narrower than the layout gets 0.
int TSeederSettingsDownforcePackingFixed::OffsetX()
{
    return std::max(0, (SETUP_WINDOW_WIDTH - LayoutWidth) / 4);
}

int TSeederSettingsDownforcePackingFixed::OffsetY()
{
    return std::max(0, (SETUP_WINDOW_HEIGHT - LayoutHeight) / 2);
}

// Null for a range outside 0 to 2, and for a valid one until Setup has made the buttons.
TEditButton *TSeederSettingsDownforcePackingFixed::GetPackForceButton(int range) const
{
    return range >= 0 && range < RangeCount ? m_PackForceButtons[std::size_t(range)] : nullptr;
}

void TSeederSettingsDownforcePackingFixed::Setup()
{
    TSetupWindow::Setup();
    // Indexed by EItem, so the names must keep the order of that enum.
    const char *names[ItemCount] = {"MediumDraftLower", "MediumDraftHigher", "LowPacking", "MediumPacking",
                                    "HighPacking"};
    for (int i = 0; i < ItemCount; ++i) {
        TEditItem &item = m_Items[std::size_t(i)];
        item.Kind = TEditItem::NumberKind;
        item.UnitsType = EUnitsType(ForceUnits);
        item.Precision = 0;
        // The high range's pack force starts at 1; the other four values may be 0.
        item.Minimum = i == HighPackingItem ? 1 : 0;
        item.Maximum = 500;
        // Only the thresholds are typed in.
        if (i <= MediumDraftHigherItem) {
            item.Step = 1;
            item.NumericEntry = true;
        }
    }
    m_DraftLowerButton = new TEditButton(this, QLatin1String(names[MediumDraftLowerItem]), 0);
    m_DraftHigherButton = new TEditButton(this, QLatin1String(names[MediumDraftHigherItem]), 0);
    // LowPackingItem + range works only while the three pack force items follow each other in the
    // order of ERange.
    for (int range = 0; range < RangeCount; ++range)
        m_PackForceButtons[std::size_t(range)] = new TEditButton(this, QLatin1String(names[LowPackingItem + range]), 0);
    m_DraftLowerButton->SetProperties(m_Items[MediumDraftLowerItem]);
    m_DraftHigherButton->SetProperties(m_Items[MediumDraftHigherItem]);
    for (int range = 0; range < RangeCount; ++range)
        m_PackForceButtons[std::size_t(range)]->SetProperties(m_Items[std::size_t(LowPackingItem + range)]);

    m_LowRangeLabel = new TShadowedLabel(this);
    m_HighRangeLabel = new TShadowedLabel(this);
    m_ToLabel = new TShadowedLabel(QStringLiteral(" to "), this);
    for (TShadowedLabel *label : {m_LowRangeLabel, m_HighRangeLabel})
        label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    for (TShadowedLabel *label : {m_LowRangeLabel, m_HighRangeLabel, m_ToLabel})
        StyleLabel(*label);

    connect(m_DraftLowerButton, &TEditButton::NewValue, this, &TSeederSettingsDownforcePackingFixed::OnMediumDraftLower);
    connect(m_DraftHigherButton, &TEditButton::NewValue, this,
            &TSeederSettingsDownforcePackingFixed::OnMediumDraftHigher);
    connect(m_PackForceButtons[LowRange], &TEditButton::NewValue, this,
            &TSeederSettingsDownforcePackingFixed::OnPackForceLow);
    connect(m_PackForceButtons[MediumRange], &TEditButton::NewValue, this,
            &TSeederSettingsDownforcePackingFixed::OnPackForceMedium);
    connect(m_PackForceButtons[HighRange], &TEditButton::NewValue, this,
            &TSeederSettingsDownforcePackingFixed::OnPackForceHigh);
    if (m_StatusDialog)
        m_StatusDialog->Setup();
}

// Each showing reloads the members from the parameters, so edits that were never stored are
// dropped. The buttons and labels must exist before they are filled, hence the setup first.
void TSeederSettingsDownforcePackingFixed::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    TSetupWindow::showEvent(event);
    setWindowTitle(SeederOutputs::Title(tr("Packing Control Range Setup")));
    m_MediumDraftLower = float(SeederChannelRows::DoubleParam(MediumDraftLowerParam));
    m_MediumDraftHigher = float(SeederChannelRows::DoubleParam(MediumDraftLowerParam + 1));
    m_PackForceLow = float(SeederChannelRows::DoubleParam(MediumDraftLowerParam + 2));
    m_PackForceMedium = float(SeederChannelRows::DoubleParam(MediumDraftLowerParam + 3));
    m_PackForceHigh = float(SeederChannelRows::DoubleParam(MediumDraftLowerParam + 4));
    m_DraftLowerButton->SetCurrentValue(m_MediumDraftLower);
    m_DraftHigherButton->SetCurrentValue(m_MediumDraftHigher);
    m_PackForceButtons[LowRange]->SetCurrentValue(m_PackForceLow);
    m_PackForceButtons[MediumRange]->SetCurrentValue(m_PackForceMedium);
    m_PackForceButtons[HighRange]->SetCurrentValue(m_PackForceHigh);
    // Uses the threshold members, so it has to follow their loading.
    UpdateRangeLabels();
}

void TSeederSettingsDownforcePackingFixed::paintEvent(QPaintEvent *event)
{
    // Setup makes all the buttons and labels together, so this one pointer tells whether there is
    // anything to place yet.
    if (m_DraftLowerButton) {
        const int offsetX = OffsetX();
        const int offsetY = OffsetY();
        for (int range = 0; range < RangeCount; ++range) {
            // With a gap of 50 the columns start at 70, 354 and 638; the last ends at 872, which
            // leaves 70 on the right, the same as on the left.
            const int x = 20 + (range + 1) * offsetX + range * ColumnWidth;
            TEditButton *button = m_PackForceButtons[std::size_t(range)];
            button->move(x + 117, offsetY - 15);
            button->setVisible(true);
            switch (range) {
            case LowRange: m_LowRangeLabel->move(x + 23, offsetY + 181); break;
            case HighRange: m_HighRangeLabel->move(x + 13, offsetY + 181); break;
            default:
                // The medium column is a chain: the text starts where the lower button ends and
                // the higher button where the text ends, so the three must be placed in this
                // order.
                m_DraftLowerButton->move(x - 57, offsetY + 170);
                m_ToLabel->setGeometry(m_DraftLowerButton->x() + m_DraftLowerButton->width(), m_DraftLowerButton->y(),
                                       25, 40);
                m_DraftHigherButton->move(m_ToLabel->x() + m_ToLabel->width(), m_ToLabel->y());
                break;
            }
        }
    }
    TSetupWindow::paintEvent(event);
}

void TSeederSettingsDownforcePackingFixed::UpdateRangeLabels()
{
    // The low range ends one unit below the lower threshold: one kilogram-force, or the
    // weight of one pound when the operator works in pounds.
    const double unit = SeederChannelRows::BoolParam(MetricRangeParam) ? 1.0 : TUnits::ConvertPoundsToKilograms(1.0);
    // A lower threshold of 100 gives a low range up to 99 in metric. In pounds, a threshold of
    // 45.36 kg (100 lb) gives 44.91 kg (99 lb). A threshold of 0 keeps the end at 0 instead of
    // going negative.
    const double lowEnd = m_MediumDraftLower != 0.0f ? double(m_MediumDraftLower) - unit : 0.0;
    m_LowRangeLabel->setText(tr("0 to ") + ForceText(lowEnd));
    // paintEvent only moves this label, so its size has to be fitted to the new text here.
    m_LowRangeLabel->adjustSize();
    m_LowRangeLabel->updateGeometry();
    m_HighRangeLabel->setText(tr("greater than ") + ForceText(m_MediumDraftHigher));
    m_HighRangeLabel->adjustSize();
    m_HighRangeLabel->updateGeometry();
}

void TSeederSettingsDownforcePackingFixed::UpdateStatus()
{
    if (!m_StatusDialog)
        return;
    for (int key : m_StatusMessages.keys()) {
        // Equal thresholds pass: 100 and 100 report 0, while a lower one of 100 with a higher one
        // of 90 reports 1.
        if (key == ThresholdKey)
            m_StatusDialog->UpdateStatus(m_MediumDraftHigher < m_MediumDraftLower ? 1 : 0, key);
    }
}

bool TSeederSettingsDownforcePackingFixed::SafeToCloseWindow()
{
    // Edits refresh the status too, but a window closed without an edit has had none worked out
    // since its values were loaded.
    UpdateStatus();
    if (!m_StatusDialog || m_StatusDialog->AllClear(0)) {
        if (m_StatusDialog)
            m_StatusDialog->OnOk();
        using GPSSetupRows::SetParam;
        // Written only after the check, so thresholds in the wrong order leave the stored five as
        // they were.
        SetParam(MediumDraftLowerParam, double(m_MediumDraftLower));
        SetParam(MediumDraftLowerParam + 1, double(m_MediumDraftHigher));
        SetParam(MediumDraftLowerParam + 2, double(m_PackForceLow));
        SetParam(MediumDraftLowerParam + 3, double(m_PackForceMedium));
        SetParam(MediumDraftLowerParam + 4, double(m_PackForceHigh));
        return true;
    }
    // A dialog that already has the focus is not shown again. The edited values stay in the
    // members, so the operator can correct them and close again.
    if (!m_StatusDialog->isActiveWindow())
        m_StatusDialog->ShowWindow(false);
    return false;
}

// The new threshold has to be in the member before the texts and the status are derived from it.
void TSeederSettingsDownforcePackingFixed::OnMediumDraftLower(double draftForce)
{
    m_MediumDraftLower = float(draftForce);
    UpdateRangeLabels();
    UpdateStatus();
}

void TSeederSettingsDownforcePackingFixed::OnMediumDraftHigher(double draftForce)
{
    m_MediumDraftHigher = float(draftForce);
    UpdateRangeLabels();
    UpdateStatus();
}

// The pack force slots leave the range texts alone, as these depend on the thresholds only.
void TSeederSettingsDownforcePackingFixed::OnPackForceLow(double packForce)
{
    m_PackForceLow = float(packForce);
    UpdateStatus();
}

void TSeederSettingsDownforcePackingFixed::OnPackForceMedium(double packForce)
{
    m_PackForceMedium = float(packForce);
    UpdateStatus();
}

void TSeederSettingsDownforcePackingFixed::OnPackForceHigh(double packForce)
{
    m_PackForceHigh = float(packForce);
    UpdateStatus();
}
