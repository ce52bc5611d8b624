/*
 * Lets the operator choose headland, first swath and refill locations, start smart refill and
 * watch its swath figures. Choices go from the property rows to the manager, and the controller's
 * signals come back as texts. While smart refill is active, a change of headland or first swath
 * waits for a confirmation dialog, and the last applied choice is kept to undo it. Setup builds
 * the widgets and MakeSystemConnections attaches manager and controller; the slots they reach call
 * SetupIfRequired first, as a signal may come before the view is built.
 */
#include "TSmartRefillView.h"

#include "ConsoleNumbers.h"
#include "EFeature.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TRenderUtils.h"
#include "TScreen.h"
#include "TShadowedLabel.h"
#include "TSmartRefillBlock.h"
#include "TSmartRefillController.h"
#include "TSmartRefillHelper.h"
#include "TSmartRefillManager.h"
#include "TVerdaController.h"
#include "UIColors.h"
#include "ScreenGlobals.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr int SmartRefillViewSmartRefillControl = 161;
constexpr int SmartRefillViewNoSwath = INT_MAX;
// Position of the "Current" entry, which PopulateFirstSwathSelector appends after the two ends of
// the range.
constexpr int CurrentSwathOption = 2;

// Swaths are displayed with the opposite sign: -4 reads "4". The qint64 keeps the negation of the
// smallest int in range.
QString Negated(int swath)
{
    return QString::number(-qint64(swath));
}

// An empty list gives a Maximum of -1, as the first swath row has until swaths are known.
TEditItem ListItem(const QStringList &options)
{
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Minimum = 0;
    item.Maximum = options.size() - 1;
    item.Step = 1;
    for (const QString &option : options)
        item.Options.append(option);
    return item;
}

TPropertyWidget *ListRow(QWidget *parent, const QString &name, const QString &icon, const QStringList &options)
{
    auto *row = new TPropertyWidget(parent, -1);
    row->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    row->SetPropertyName(name);
    row->SetPropertyIcon(icon);
    row->SetProperties(ListItem(options));
    return row;
}

TShadowedLabel *SwathLabel(QWidget *parent)
{
    auto *label = new TShadowedLabel(QStringLiteral("---"), parent);
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setBold(true);
    font.setPixelSize(14);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, regularTextColor);
    label->setPalette(palette);
    return label;
}

// Looked up on each use and null without a central controller, so callers test the result; the
// same goes for Controller.
TSmartRefillManager *SmartRefillViewManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_smartRefillManager : nullptr;
}

TSmartRefillController *Controller()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_smartRefillController : nullptr;
}

} // namespace

void TFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TRenderUtils::RenderSunkenRect(&painter, rect(), DashboardLowlightFrameColor, DashboardHighlightFrameColor,
                                   DashboardFrameColor);
}

TSmartRefillView::TSmartRefillView(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent),
      m_headlandConfirmDialog(new TMessageDialog(
          MainScreen, tr("Smart Refill Already Active"),
          tr("Do you really want to change the headland inclusion? Clicking 'Yes' will deactivate smart refill."),
          TMessageDialog::YesNoDialog, false, QPixmap())),
      m_firstSwathConfirmDialog(new TMessageDialog(
          MainScreen, tr("Smart Refill Already Active"),
          tr("Do you really want to change the first swath? Clicking 'Yes' will deactivate smart refill."),
          TMessageDialog::YesNoDialog, false, QPixmap())),
      m_userLevels(userLevels)
{
}

// Without user levels the view counts as unavailable.
bool TSmartRefillView::IsAvailable() const
{
    return m_userLevels && m_userLevels->IsControlAccessible(EControl(SmartRefillViewSmartRefillControl));
}

void TSmartRefillView::Setup()
{
    m_headlandConfirmDialog->Setup();
    m_firstSwathConfirmDialog->Setup();
    TMiniWindow::Setup();
    SetTitle(tr("Smart Refill"));
    auto *layout = new QVBoxLayout(this);

    m_headlandWidget = ListRow(this, tr("Headland"), QStringLiteral("HeadlandManagement"),
                               {tr("Included"), tr("Excluded")});
    m_headlandWidget->SetNumericalValue(0);
    layout->addWidget(m_headlandWidget);

    m_firstSwathWidget = ListRow(this, tr("First swath"), QStringLiteral("FirstSwath"), {});
    // Stays disabled until the manager reports a swath range to UpdateFirstSwathSelector.
    m_firstSwathWidget->setEnabled(false);
    // A click fills the choice first; the editor opens once it is filled.
    m_firstSwathWidget->SetEditOnClick(false);
    connect(m_firstSwathWidget, &TPropertyWidget::Clicked, this, &TSmartRefillView::PopulateFirstSwathSelector);
    connect(this, &TSmartRefillView::PopulateFirstSwathSelectorDone, m_firstSwathWidget,
            &TPropertyWidget::OnEditProperty);
    layout->addWidget(m_firstSwathWidget);

    m_refillLocationWidget = ListRow(this, tr("Refill Locations"), QStringLiteral("RefillLocations"),
                                     {tr("Only A Side"), tr("Only B Side"), tr("Other")});
    // OnRefillLocationChanged casts the option index straight to RefillLocation, so the texts
    // above must follow that enumeration's order.
    m_refillLocationWidget->SetNumericalValue(TSmartRefillHelper::Other);
    layout->addWidget(m_refillLocationWidget);

    m_activateButton = new TPushButton(this, tr("Activate Smart Refill"), SharedPixmapId(0), SharedPixmapId(1), -1,
                                       QString());
    m_activateButton->SetIcon(QStringLiteral("ActivateSmartRefill"), QSize(-1, -1), true);
    m_activateButton->setVisible(true);
    layout->addWidget(m_activateButton);

    // Takes the place of the activate button while smart refill runs; only one of the two is meant
    // to be visible.
    m_statusPanel = new QWidget(this);
    auto *status = new QHBoxLayout(m_statusPanel);
    m_remainingWidget = ListRow(m_statusPanel, QString(), QStringLiteral("RemainingSwaths"),
                                {tr("Show full swaths"), tr("Show partial swaths")});
    m_remainingWidget->SetNumericalValue(0);
    m_remainingWidget->SetButtonText(QStringLiteral("---"), 24);
    m_remainingWidget->SetButtonIcon(QStringLiteral("RemainingSwaths"));
    m_remainingWidget->setToolTip(tr("Displays number of swaths that can be covered before running out of product.")
                                  + QStringLiteral("\n") + tr("Click to select full or partial swaths."));
    status->addWidget(m_remainingWidget);
    auto *rows = new QVBoxLayout;
    // Builds a framed row of icon and text. The label is handed back through the reference so that
    // later swath signals can write to it.
    const auto swathRow = [this, rows](const QString &toolTip, const QString &icon, TShadowedLabel *&label) {
        auto *frame = new TFrame(m_statusPanel);
        auto *row = new QHBoxLayout(frame);
        auto *iconButton = new TPushButton(frame, -1, QString());
        iconButton->SetToolTip(toolTip);
        iconButton->SetIcon(icon, QSize(20, 20), true);
        row->addWidget(iconButton);
        label = SwathLabel(frame);
        row->addWidget(label, 1);
        rows->addWidget(frame);
    };
    swathRow(tr("The current swath."), QStringLiteral("DashboardSwathIcon"), m_currentSwathLabel);
    swathRow(tr("The next swath."), QStringLiteral("DashboardNextSwathIcon"), m_nextSwathLabel);
    status->addLayout(rows);
    m_statusPanel->hide();
    layout->addWidget(m_statusPanel);

    // Connected after the initial values are set, so that setting them is not taken for a choice
    // by the operator.
    connect(m_headlandWidget, &TPropertyWidget::ValueChanged, this, &TSmartRefillView::OnIncludeHeadlandChanged);
    connect(m_headlandConfirmDialog, &TMessageDialog::Yes, this, &TSmartRefillView::ApplyIncludeHeadlandChange);
    connect(m_headlandConfirmDialog, &TMessageDialog::No, this, &TSmartRefillView::RevertIncludeHeadlandChange);
    connect(m_firstSwathWidget, &TPropertyWidget::ValueChanged, this, &TSmartRefillView::OnFirstSwathChanged);
    connect(m_firstSwathConfirmDialog, &TMessageDialog::Yes, this, &TSmartRefillView::ApplyFirstSwathChange);
    connect(m_firstSwathConfirmDialog, &TMessageDialog::No, this, &TSmartRefillView::RevertFirstSwathChange);
    connect(m_activateButton, &QPushButton::clicked, this, &TSmartRefillView::OnActivateButtonClicked);
    connect(m_remainingWidget, &TPropertyWidget::ValueChanged, this, &TSmartRefillView::OnShowPartialSwathsChanged);
    // The view listens to its own signal, so its figure and the dashboard block switch style
    // together.
    connect(this, &TSmartRefillView::ShowPartialSwaths, this, &TSmartRefillView::SetShowPartialSwaths);
    connect(m_refillLocationWidget, &TPropertyWidget::ValueChanged, this, &TSmartRefillView::OnRefillLocationChanged);
}

// To be called once: connect adds a further connection on each call, and the slots would then run
// twice per signal.
void TSmartRefillView::MakeSystemConnections()
{
    if (TSmartRefillManager *manager = SmartRefillViewManager()) {
        connect(manager, &TSmartRefillManager::SwathsMinMaxUpdated, this, &TSmartRefillView::UpdateFirstSwathSelector);
        connect(manager, &TSmartRefillManager::NoSwaths, this, &TSmartRefillView::DisableFirstSwathSelector);
        connect(manager, &TSmartRefillManager::SmartRefillDeactivated, this,
                &TSmartRefillView::SmartRefillDeactivated);
        // The cast gives null for a missing block or one of another type; the partial swath choice
        // then stays within the view.
        if (auto *block = qobject_cast<TSmartRefillBlock *>(manager->GetBlock()))
            connect(this, &TSmartRefillView::ShowPartialSwaths, block, &TSmartRefillBlock::SetShowPartialSwaths);
        // The dashboard exists by now.
        TAppFeatures *features = VerdaControllerPtr->m_features;
        // VerdaControllerPtr needs no test here, since a manager can only have been found through
        // it.
        manager->SetBlockRegistered(features && features->IsEnabled(EFeature(SmartRefillFeature)));
    }
    if (TSmartRefillController *controller = Controller()) {
        connect(controller, &TSmartRefillController::CurrentSwathChanged, this, &TSmartRefillView::SetCurrentSwath);
        connect(controller, &TSmartRefillController::NextSwathChanged, this, &TSmartRefillView::SetNextSwath);
        connect(controller, &TSmartRefillController::RemainingSwathsChanged, this,
                &TSmartRefillView::SetRemainingSwaths);
    }
}

void TSmartRefillView::OnIncludeHeadlandChanged()
{
    TSmartRefillController *controller = Controller();
    // The row already shows the new value, but while smart refill is active nothing is applied
    // until Yes; No puts the old value back.
    if (controller && controller->IsActive())
        m_headlandConfirmDialog->ShowWindow(false);
    else
        ApplyIncludeHeadlandChange();
}

void TSmartRefillView::ApplyIncludeHeadlandChange()
{
    // Updated only when a change is applied, so RevertIncludeHeadlandChange finds the last
    // accepted option here.
    m_includeHeadlandIndex = int(m_headlandWidget->GetNumericalValue());
    if (TSmartRefillManager *manager = SmartRefillViewManager())
        manager->SetIncludeHeadland(m_includeHeadlandIndex <= 0);
}

void TSmartRefillView::RevertIncludeHeadlandChange()
{
    m_headlandWidget->SetNumericalValue(m_includeHeadlandIndex);
}

void TSmartRefillView::UpdateFirstSwathSelector(int minSwath, int maxSwath)
{
    SetupIfRequired();
    m_minSwath = minSwath;
    m_maxSwath = maxSwath;
    QString shown;
    // The earlier choice stands if the new range contains it, otherwise the largest swath is
    // taken. For -8 to -1, a choice of -3 stays and shows "3", while -10 gives way to "1". An
    // inverted range leaves the text empty.
    if (minSwath <= m_firstSwath && m_firstSwath <= maxSwath)
        shown = Negated(m_firstSwath);
    else if (minSwath <= maxSwath)
        shown = Negated(maxSwath);
    // The list holds just the shown value until a click fills in the choices. Index 0 also keeps
    // ApplyFirstSwathChange from treating the text as the "Current" entry.
    m_firstSwathWidget->SetProperties(ListItem({shown}));
    m_firstSwathWidget->SetNumericalValue(0);
    m_firstSwathWidget->SetPropertyValue(shown);
    m_firstSwathWidget->setEnabled(true);
    // A new swath list always applies the choice again.
    ApplyFirstSwathChange();
}

void TSmartRefillView::PopulateFirstSwathSelector()
{
    // Without a valid range the done signal is not sent, so the editor does not open.
    if (m_maxSwath < m_minSwath)
        return;
    m_guidanceSwath = TGuidanceInfoProxy().GetSwathNumber();
    // The sign change turns the range round: -8 to -1 is offered as "1", then "8".
    QStringList options {Negated(m_maxSwath), Negated(m_minSwath)};
    // Compared as displayed: in that range a guidance swath of -4 passes as 1 <= 4 <= 8 and adds
    // "Current (4)". One outside the range adds no third entry.
    if (-qint64(m_maxSwath) <= -qint64(m_guidanceSwath) && -qint64(m_guidanceSwath) <= -qint64(m_minSwath))
        options.append(tr("Current (%0)").arg(Negated(m_guidanceSwath)));
    m_firstSwathWidget->SetProperties(ListItem(options));
    emit PopulateFirstSwathSelectorDone();
}

void TSmartRefillView::OnFirstSwathChanged()
{
    TSmartRefillController *controller = Controller();
    if (controller && controller->IsActive())
        m_firstSwathConfirmDialog->ShowWindow(false);
    else
        ApplyFirstSwathChange();
}

void TSmartRefillView::ApplyFirstSwathChange()
{
    QString value = m_firstSwathWidget->GetPropertyValue();
    // "Current (4)" is cut down to "4", for the row's text and for the conversion below. Searching
    // from the end finds the number even if a translation has brackets earlier in the text.
    if (int(m_firstSwathWidget->GetNumericalValue()) == CurrentSwathOption) {
        const int open = value.lastIndexOf(QLatin1Char('('));
        const int close = value.lastIndexOf(QLatin1Char(')'));
        if (open >= 0 && close > open)
            value = value.mid(open + 1, close - open - 1);
        m_firstSwathWidget->SetPropertyValue(value);
    }
    bool ok = false;
    const int shown = value.toInt(&ok);
    // An empty list (no swaths) leaves the last choice standing.
    if (!ok)
        return;
    // Returns from the displayed sign to the internal one: "4" becomes -4.
    m_firstSwath = -shown;
    if (TSmartRefillManager *manager = SmartRefillViewManager())
        manager->SetFirstSwath(m_firstSwath);
}

void TSmartRefillView::RevertFirstSwathChange()
{
    // Only ApplyFirstSwathChange sets m_firstSwath, so it still holds the last applied swath.
    m_firstSwathWidget->SetPropertyValue(Negated(m_firstSwath));
}

void TSmartRefillView::DisableFirstSwathSelector()
{
    SetupIfRequired();
    // m_firstSwath is left alone, so the choice comes back when a later range contains it.
    m_firstSwathWidget->SetPropertyValue(QStringLiteral("---"));
    m_firstSwathWidget->setEnabled(false);
}

void TSmartRefillView::OnRefillLocationChanged()
{
    if (TSmartRefillManager *manager = SmartRefillViewManager())
        manager->SetRefillLocation(
            TSmartRefillHelper::RefillLocation(int(m_refillLocationWidget->GetNumericalValue())));
}

void TSmartRefillView::OnActivateButtonClicked()
{
    TSmartRefillManager *manager = SmartRefillViewManager();
    if (!manager || !manager->CanActivate(true))
        return;
    // Swapped before the activation, so that a deactivation signalled during that call would still
    // end with the button visible and the panel hidden.
    m_activateButton->hide();
    m_statusPanel->show();
    manager->SetSmartRefillActive(true);
}

void TSmartRefillView::SetCurrentSwath(int swath)
{
    SetupIfRequired();
    m_currentSwathLabel->setText(QStringLiteral("%0").arg(Negated(swath)));
}

void TSmartRefillView::SetNextSwath(int swath)
{
    SetupIfRequired();
    m_nextSwathLabel->setText(swath == SmartRefillViewNoSwath ? QStringLiteral("---") : QStringLiteral("%0").arg(Negated(swath)));
}

void TSmartRefillView::SetRemainingSwaths(float remainingSwaths)
{
    SetupIfRequired();
    // Kept so that SetShowPartialSwaths can format the same count in the other style.
    m_remainingSwaths = remainingSwaths;
    m_remainingWidget->SetButtonText(TSmartRefillHelper::FormatRemainingSwaths(remainingSwaths, m_showPartialSwaths),
                                     24);
    m_remainingWidget->SetButtonIcon(QStringLiteral("RemainingSwaths"));
}

void TSmartRefillView::SetShowPartialSwaths(bool showPartialSwaths)
{
    SetupIfRequired();
    m_showPartialSwaths = showPartialSwaths;
    SetRemainingSwaths(m_remainingSwaths);
}

void TSmartRefillView::OnShowPartialSwathsChanged()
{
    // Clears the text of the chosen option, since this row's button displays the swath count.
    m_remainingWidget->SetPropertyValue(QString());
    emit ShowPartialSwaths(m_remainingWidget->GetNumericalValue() > 0);
}

void TSmartRefillView::ResetFields()
{
    SetupIfRequired();
    m_currentSwathLabel->setText(QStringLiteral("---"));
    m_nextSwathLabel->setText(QStringLiteral("---"));
    m_remainingWidget->SetButtonText(QStringLiteral("---"), 24);
}

void TSmartRefillView::SmartRefillDeactivated()
{
    // The counterpart of OnActivateButtonClicked. It hangs on the manager's signal, so the
    // activate button returns however smart refill was ended.
    SetupIfRequired();
    ResetFields();
    m_statusPanel->hide();
    m_activateButton->show();
}
