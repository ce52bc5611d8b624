/*
 * Takes the operator from the terms of use through five input pages to a computed spray plan.
 * Setup builds the terms and the hidden pages once, and RefreshTermsView switches between the two
 * stages by m_TermsPending. The first OK only accepts the terms. Each later OK stores the pages,
 * gathers their values and the job's agents into SPlanningInputs, runs TPlanningCalculator and
 * sends out each record before the results window is shown. The rate, capacity and planning record
 * of that run stay in members, where CalculateRefillQuantities uses them.
 */
#include "TJobZenfa.h"

#include "JobFieldOrTaskDataOperationWindow.h"
#include "ScreenGlobals.h"
#include "TExpandingCollapsingBlock.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobZenfaSummaries.h"
#include "TLabel.h"
#include "TPlanningCalculator.h"
#include "TScreenNavigator.h"
#include "TScrollArea.h"
#include "TSharedPixmapManager.h"
#include "TVerdaController.h"

#include <QPushButton>
#include <QReadLocker>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int TermsHeight = 1050;

} // namespace

TJobZenfa::TJobZenfa(QWidget *parent) : TTaskWindow(parent) {}

// The pages are created without a parent, so the list is their owner and must delete them here.
TJobZenfa::~TJobZenfa()
{
    qDeleteAll(m_Summaries);
    m_Summaries.clear();
}

// Returning false lets each watched event go on to its target; the base's filter is not asked.
bool TJobZenfa::eventFilter(QObject *, QEvent *)
{
    return false;
}

void TJobZenfa::Setup()
{
    SetTitle(tr("Zenfa Planning Record"));
    // The pages' tables want the widest task window.
    SetPresetSize(MAX_TASK_WINDOW_WIDTH);
    TTaskWindow::Setup();

    QFont font(QString::fromLatin1(STANDARD_FONT));
    font.setPixelSize(15);
    font.setWeight(75);
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white, Qt::SolidPattern));

    const QStringList sentences = {
        tr("Please read the instruction manual and confirm the conditions of use."),
        tr("The VARAZOD-active substance manager will support you when determining the required agent rate of plant "
           "protective compounds when preparing your spray liquid."),
        tr("Making use of the VARAZOD-active substance manager does not replace the thorough study of the "
           "manufacturers' advice for the plant protective agents you intend to applicate."),
        tr("After having determined the necessary agent rate with the aid of the  VARAZOD-active substance manager "
           "always ensure that the indicated agent rate corresponds to the maximum permissible mixing ratio "
           "mentioned by the plant protective agent manufacturer."),
        tr("VARAZOD will not accept any liability for wrongly determined agent rates due to entering mistakes."),
        tr("A liability for damage when using the VARAZOD- active substance manager is excluded."),
        tr("We endeavour to publish information as precise and reliable as possible."),
        tr("However, we cannot accept any liability for the correctness of all published information."),
        tr("Any guarantee in case of errors or omissions in the VARAZOD- active substance manager is excluded."),
        tr("Herewith I confirm that I have read the conditions of use and that I agree to them."),
    };
    m_TermsText = sentences.join(QStringLiteral("\n\n"));

    m_TermsLabel = new TLabel(m_TermsText, this);
    m_TermsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_TermsLabel->setWordWrap(true);
    m_TermsLabel->setFont(font);
    m_TermsLabel->setPalette(palette);
    m_TermsLabel->setFixedHeight(TermsHeight);
    m_TermsLabel->SetLeftMargin(5);
    AddWidgetToLayout(m_TermsLabel);

    // The terms are taller than the window: the operator scrolls them to their end.
    UseScrollingContent();
    GetContentScrollArea()->setFixedHeight(GetMaximumContentheight());

    GetOkButton()->setEnabled(false);

    // The order must follow EPage, because OnOk fetches pages by index and casts them to their
    // type. A page in the wrong place fails its cast, and its inputs silently keep their defaults.
    m_Summaries << new TJobZenfaBasicSummary << new TJobZenfaFieldSummary << new TJobZenfaAgentSummary
                << new TJobZenfaFertilizerSummary << new TJobZenfaLastFillSummary;

    // The tank residuals, in litres, for which each OK has the refill quantities computed. The
    // list must have as many entries as PlanningResidualLevelCount: a shorter one would be filled
    // up with zeros.
    const int levels[PlanningResidualLevelCount] = {0, 50, 100, 150, 200, 300, 500};
    std::copy(std::begin(levels), std::end(levels), m_ResidualLevels);

    // Qt needs these types registered by name before a queued connection can carry them as signal
    // arguments.
    qRegisterMetaType<TProductInfo>("TProductInfo");
    qRegisterMetaType<TPlanningInfo>("TPlanningInfo");
    qRegisterMetaType<TRefillInfo>("TRefillInfo");
    qRegisterMetaType<TLastFillInfo>("TLastFillInfo");

    // The base's OK button runs OnOk already.
    auto *content = qobject_cast<QVBoxLayout *>(GetContentWidget()->layout());
    for (TSummary *page : m_Summaries) {
        // The widget block has to be created before GetWidgetBlock hands it to the collapsing
        // block below.
        page->CreateWidgetBlock();
        auto *block = new TExpandingCollapsingBlock(this, 0);
        block->SetTitle(page->Name(), QString());
        block->SetDescription(page->Description());
        block->AddWidget(page->GetWidgetBlock());
        if (content)
            content->addWidget(block, 0, Qt::AlignTop);
        // The pages stay hidden until RefreshTermsView finds the terms accepted.
        block->hide();
        connect(block, &TExpandingCollapsingBlock::AboutToExpand, this, &TJobZenfa::OnToggleUpdates);
        connect(block, &TExpandingCollapsingBlock::AboutToCollapse, this, &TJobZenfa::OnToggleUpdates);
        connect(block, &TExpandingCollapsingBlock::enableUpdates, this, &TJobZenfa::OnEnableUpdates);
    }
    // Closed pages stay together at the top.
    if (content)
        content->addStretch(1);
}

void TJobZenfa::MakeSystemConnections()
{
    TTaskWindow::MakeSystemConnections();
    if (VerdaControllerPtr)
        ConnectJobFieldOrTaskDataOperationWindow(this, VerdaControllerPtr);
}

// Each show restores the pages, the counterpart of the Store in OnOk. Nothing sets m_TermsPending
// back to true, so terms once accepted stay accepted for the life of this window.
void TJobZenfa::ShowWindow(bool modal)
{
    TTaskWindow::ShowWindow(modal);
    RefreshTermsView();
    for (TSummary *page : m_Summaries)
        page->Restore();
    OnEnableUpdates();
}

// Brings the OK button, the terms and the pages in line with m_TermsPending. It runs on every show
// and when the terms are accepted. A window shown again before that disables OK again, so the end
// of the terms must be reached once more.
void TJobZenfa::RefreshTermsView()
{
    QPushButton *ok = GetOkButton();
    if (m_TermsPending) {
        m_TermsLabel->show();
        ok->setIcon(QIcon());
        ok->setText(tr("YES"));
        ok->setToolTip(tr("Accept Terms and Conditions", "ToolTip"));
        // Only the end of the terms lets the operator accept them.
        ok->setEnabled(false);
    } else {
        m_TermsLabel->hide();
        ok->setIcon(QIcon(TSharedPixmapManager::GetNamedPixmapOrStandIn(QStringLiteral("icon-next-larger"),
                                                                         QStringLiteral("\u25B6"), 24)));
        ok->setText(QString());
        ok->setToolTip(tr("View Results", "ToolTip"));
        ok->setEnabled(true);
        // The operator has just scrolled to the end of the terms, so the view goes back to the
        // top, where the first page is.
        if (QScrollBar *bar = GetContentScrollBar())
            bar->setValue(0);
    }
    QLayout *content = GetContentWidget()->layout();
    // Index 0 is left out for the terms label. The closing stretch has no widget, so its cast
    // gives null and it is skipped.
    for (int index = 1; content && index < content->count(); ++index) {
        if (auto *block = qobject_cast<TExpandingCollapsingBlock *>(content->itemAt(index)->widget()))
            block->setVisible(!m_TermsPending);
    }
}

void TJobZenfa::OnCancel()
{
    TTaskWindow::OnCancel();
}

void TJobZenfa::OnToggleUpdates() {}

void TJobZenfa::OnEnableUpdates() {}

// This is what unlocks accepting the terms. Once they are accepted OK is already enabled, and
// reaching the end of the pages changes nothing.
void TJobZenfa::OnMaxScrollLimit()
{
    GetOkButton()->setEnabled(true);
}

// Before Setup the list is empty, so every index gives null.
TPropertyBlock *TJobZenfa::GetSummaryPage(int index) const
{
    return index >= 0 && index < m_Summaries.size() ? m_Summaries[index] : nullptr;
}

// Fills in only the agents, read from the job at the time of the call; the callers add the other
// inputs.
SPlanningInputs TJobZenfa::Inputs() const
{
    SPlanningInputs inputs;
    QVector<double> rates;
    QStringList units;
    if (JobInfoPtr) {
        // One read lock covers both copies, so the rates and units belong to the same state of the
        // job. It is released before the copies are used.
        const QReadLocker lock(&JobInfoPtr->GetLock());
        rates = JobInfoPtr->GetPlanAgentRates();
        units = JobInfoPtr->GetPlanAgentUnits();
    }
    for (int j = 0; j < PlanningAgentCount; ++j) {
        // QVector and QStringList give 0.0 and an empty string past their end, so a job with fewer
        // agents, or no job at all, still fills every slot.
        inputs.agentRates[j] = rates.value(j);
        inputs.agentUnits[j] = units.value(j);
    }
    return inputs;
}

void TJobZenfa::OnOk()
{
    // The first press ends here: it opens the pages and computes nothing.
    if (m_TermsPending) {
        m_TermsPending = false;
        RefreshTermsView();
        return;
    }
    // Storing must come before Inputs, which reads the agents back from the job.
    for (TSummary *page : m_Summaries)
        page->Store();

    SPlanningInputs inputs = Inputs();
    // Cleared first, so that a page that cannot be fetched leaves zeros and not the figures of the
    // previous OK.
    m_ApplicationRate = 0.0;
    m_TankCapacity = 0.0;
    m_PlanningInfo = TPlanningInfo();
    if (auto *basic = qobject_cast<TJobZenfaBasicSummary *>(GetSummaryPage(BasicPage))) {
        m_ApplicationRate = basic->GetApplicationRate();
        m_TankCapacity = basic->GetTankCapacity();
    }
    inputs.applicationRate = m_ApplicationRate;
    inputs.tankCapacity = m_TankCapacity;
    if (auto *fields = qobject_cast<TJobZenfaFieldSummary *>(GetSummaryPage(FieldPage)))
        inputs.fieldArea = fields->GetFieldArea();
    if (auto *fertilizer = qobject_cast<TJobZenfaFertilizerSummary *>(GetSummaryPage(FertilizerPage)))
        inputs.fertilizerRate = fertilizer->GetFertilizerRate();
    if (auto *lastFill = qobject_cast<TJobZenfaLastFillSummary *>(GetSummaryPage(LastFillPage))) {
        inputs.areaToTreat = lastFill->GetAreaToTreat();
        inputs.residualAmount = lastFill->GetResidualAmount();
    }

    // Planning has to run first, because Purchase and LastFill work from its record. Refill needs
    // only the inputs and the residual levels.
    m_PlanningInfo = TPlanningCalculator::Planning(inputs);
    emit PlanningBlock(m_PlanningInfo);
    m_PurchaseInfo = TPlanningCalculator::Purchase(inputs, m_PlanningInfo);
    emit PurchaseBlock(m_PurchaseInfo);
    m_LastFillInfo = TPlanningCalculator::LastFill(inputs, m_PlanningInfo);
    emit LastFillBlock(m_LastFillInfo);
    m_RefillInfo = TPlanningCalculator::Refill(inputs, m_ResidualLevels);
    emit RefillBlock(m_RefillInfo);

    if (TWindow *results = TScreenNavigator::GetScreen(ResultsScreenId))
        results->ShowWindow(false);
}

// Combines the agents now in the job with the application rate, tank capacity and fertilizer rate
// kept from the last OK. Values changed on the pages since then do not count until OK is pressed
// again.
void TJobZenfa::CalculateRefillQuantities(double residual, TProductInfo &quantities) const
{
    SPlanningInputs inputs = Inputs();
    inputs.applicationRate = m_ApplicationRate;
    inputs.tankCapacity = m_TankCapacity;
    inputs.fertilizerRate = m_PlanningInfo.m_FertilizerRate;
    TPlanningCalculator::RefillForResidual(inputs, residual, quantities);
}
