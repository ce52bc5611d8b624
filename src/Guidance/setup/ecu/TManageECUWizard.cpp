/*
 * Drives a wizard for finding ECUs as a set of states, one for each page. Buttons and detection
 * signals choose the current state, whose Show calls the concrete wizard's ShowPage with its
 * position; that in turn calls ShowPageFrame for the common titles, buttons and progress. The
 * position is the shared key: it indexes both the state list and the page table, so their orders
 * have to agree. Setup has to run before the window is shown, and the detection signals are
 * connected only between showing and hiding.
 */
#include "TManageECUWizard.h"

#include "ConsoleAccess.h"
#include "ScreenGlobals.h"
#include "SetupShared.h"
#include "TFeatureManager.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <QProgressBar>

namespace {

// Step number and progress of each page, by the position of its state.
struct SPage
{
    int step;
    int progress;
};
// Indexed by position: the four possible outcomes of a detection share step 3 and 67 percent, and
// the summary is the last entry with step 4 and 100.
constexpr SPage Pages[TECUDiscoverState::StateCount] = {{1, 0}, {2, 33}, {3, 67}, {3, 67}, {3, 67}, {3, 67}, {4, 100}};

// A leaf state: its page is the wizard's page of its position.
template <typename TGeneric, int Position>
class TECUPageState : public TGeneric
{
public:
    // The position is fixed at compile time, so the object must sit at that same index in the
    // state list.
    void Show(TManageECUWizard *wizard) override { wizard->ShowPage(Position); }
};

// The seven leaf states, in the order of the positions: each page is the concrete
// wizard's ShowPage of its position.
TECUDiscoverStates CreatePageStates()
{
    // GoTo picks a state by index and GetStatePosition returns the index, so a swapped pair would
    // open the wrong page.
    return {QSharedPointer<TECUDiscoverState>(new TECUPageState<TECUConnectState, TECUDiscoverState::ConnectPosition>),
            QSharedPointer<TECUDiscoverState>(
                new TECUPageState<TECUDetectingState, TECUDiscoverState::DetectingPosition>),
            QSharedPointer<TECUDiscoverState>(
                new TECUPageState<TECUDetectedState, TECUDiscoverState::DetectedPosition>),
            QSharedPointer<TECUDiscoverState>(
                new TECUPageState<TECUDetectFailedState, TECUDiscoverState::DetectFailedPosition>),
            QSharedPointer<TECUDiscoverState>(
                new TECUPageState<TECUWrongTypeDetectedState, TECUDiscoverState::WrongTypeDetectedPosition>),
            QSharedPointer<TECUDiscoverState>(
                new TECUPageState<TECUMultipleDetected, TECUDiscoverState::MultipleDetectedPosition>),
            QSharedPointer<TECUDiscoverState>(
                new TECUPageState<TECUSummaryState, TECUDiscoverState::SummaryPosition>)};
}

} // namespace

TManageECUWizard::TManageECUWizard(QWidget *parent) : TWizardWindow(parent) {}

// The concrete wizard's members are gone by now; the states go before the frame.
TManageECUWizard::~TManageECUWizard()
{
    m_states.clear();
    m_currentState.reset();
}

void TManageECUWizard::Setup()
{
    TWizardWindow::Setup();
    m_states = CreatePageStates();
    // Keeps one entry for each position. An entry added here would be a null pointer, which the
    // methods that use the current state test for.
    m_states.resize(TECUDiscoverState::StateCount);
    m_currentState = m_states.value(TECUDiscoverState::ConnectPosition);
    m_nextButton = GetControlButton(NextButton);
    m_previousButton = GetControlButton(BackButton);

    QWidget *content = GetContentWidget();
    const int h = PROPERTY_WIDGET_HEIGHT;
    const int x = content->width() / 2 - ButtonWidth / 2;
    // Skip and restart share the second button row, which works because ShowPageFrame shows them
    // on different pages. Each entry holds the address of the member, as the button itself is
    // created in the loop.
    const struct
    {
        TPushButton **button;
        const char *label;
        int y;
        void (TManageECUWizard::*slot)();
    } buttons[] = {
        {&m_retryButton, QT_TR_NOOP("Retry ECU Detection"), FirstRowY, &TManageECUWizard::OnRetryButtonClicked},
        {&m_skipButton, QT_TR_NOOP("Skip ECU Detection"), FirstRowY + h, &TManageECUWizard::OnSkipButtonClicked},
        {&m_restartButton, QT_TR_NOOP("Restart ECU Detection"), FirstRowY + h,
         &TManageECUWizard::OnRestartButtonClicked},
    };
    for (const auto &entry : buttons) {
        auto *button = new TPushButton(content, -1, QString());
        button->SetText(tr(entry.label), QString::fromLatin1(entry.label), false, QString(), false);
        button->setFixedSize(ButtonWidth, h);
        button->move(x, entry.y);
        SetButtonVisibility(button, false);
        connect(button, &QPushButton::clicked, this, entry.slot);
        *entry.button = button;
    }

    // Kept in a member because the table takes a pointer to the columns, and the summary hands
    // them over again when it refreshes.
    m_columns = SummaryColumns();
    m_ecuTable = new TTableWidget(0, 2, m_columns.data(), content, 0);
    m_ecuTable->SetCornerButtonLabel(tr("ECU"));
    m_ecuTable->move(10, 55);
    m_ecuTable->setFixedWidth(content->width() - 20);
    m_ecuTable->hide();

    SetTitle(tr("Add New ECUs"));
    SetTitleIcon(QStringLiteral("ECU-accent"));
    SetTextVerticalOffset(11);
    GetProgressBar()->show();
    PositionControlButtons();
    resize(SETUP_WINDOW_WIDTH, SETUP_WINDOW_HEIGHT);
    SetPreferredWindowPosition(QPoint(SETUP_WINDOW_POS_X, SETUP_WINDOW_POS_Y));

    connect(m_nextButton, &QPushButton::clicked, this, &TManageECUWizard::OnNext);
    connect(m_previousButton, &QPushButton::clicked, this, &TManageECUWizard::OnPrevious);
    // The page template has no meta-object of its own, but the cast succeeds through the connect
    // state it derives from. For an entry of another type it gives null and nothing is connected.
    if (auto *connect0 = qobject_cast<TECUConnectState *>(m_states.value(TECUDiscoverState::ConnectPosition).data()))
        connect(connect0, &TECUConnectState::StartECUDetection, this, &TManageECUWizard::OnStartECUDetection);
}

std::array<TEditItem, 2> TManageECUWizard::ReadOnlyColumns(const QString &first, const QString &second)
{
    std::array<TEditItem, 2> columns;
    columns[0].Title = first;
    columns[1].Title = second;
    for (TEditItem &column : columns) {
        column.Kind = TEditItem::TextKind;
        column.ReadOnly = true;
        column.Enabled = false;
    }
    return columns;
}

// Brings the buttons to one common starting point, from which ShowPageFrame changes only what a
// page needs. Without it, a button disabled on one page would stay disabled on the next.
void TManageECUWizard::ResetFrameButtons()
{
    for (TPushButton *button : {m_nextButton, m_previousButton}) {
        SetButtonVisibility(button, true);
        button->setEnabled(true);
    }
    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(GetOkButton(), false);
    // Enabled although hidden, so the summary page only has to show it.
    GetOkButton()->setEnabled(true);
    SetPropertyWidgetDisplayed(false);
    m_ecuTable->hide();
    for (TPushButton *button : {m_retryButton, m_skipButton, m_restartButton})
        SetButtonVisibility(button, false);
}

// Changes the state without drawing its page; GoTo, OnNext and OnPrevious call Show afterwards.
void TManageECUWizard::SetState(const QSharedPointer<TECUDiscoverState> &state)
{
    if (state != m_currentState)
        m_currentState = state;
}

void TManageECUWizard::SetReplaceMode(int mode)
{
    m_replaceMode = mode;
}

// Like the mode, this has to be set before the window is shown, because the first page already
// uses it for its text.
void TManageECUWizard::SetReplacedECU(const QString &name, int index, int ecuClass)
{
    m_replacedECUName = name;
    m_replacedECUIndex = index;
    m_replacedECUClass = ecuClass;
}

int TManageECUWizard::GetStatePosition() const
{
    // The states are compared by pointer, so the position is that of the very object in the list;
    // without a current state it is -1.
    return m_currentState ? m_states.indexOf(m_currentState) : -1;
}

void TManageECUWizard::showEvent(QShowEvent *event)
{
    TWizardWindow::showEvent(event);
    // Runs before the signals are connected, so a detection signal cannot add to results that are
    // about to be cleared. The first page comes last, when the counts its text needs are loaded.
    PrepareShowing();
    ConnectDetection(true);
    GoTo(TECUDiscoverState::ConnectPosition);
}

void TManageECUWizard::hideEvent(QHideEvent *event)
{
    TWizardWindow::hideEvent(event);
    // A detection that ends while the window is hidden no longer changes the page.
    ConnectDetection(false);
}

// Only this wizard's own receivers come and go with it; other listeners of the
// detection stay connected.
void TManageECUWizard::ConnectDetection(bool connectThem)
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    if (connectThem) {
        // A second show event without a hide between would otherwise connect the slots twice.
        connect(features, &TFeatureManager::ECUDetectionFailed, this, &TManageECUWizard::OnECUDetectionFailed,
                Qt::UniqueConnection);
        connect(features, &TFeatureManager::MultipleNewECUsDetected, this,
                &TManageECUWizard::OnMultipleNewECUsDetected, Qt::UniqueConnection);
    } else {
        disconnect(features, &TFeatureManager::ECUDetectionFailed, this, &TManageECUWizard::OnECUDetectionFailed);
        disconnect(features, &TFeatureManager::MultipleNewECUsDetected, this,
                   &TManageECUWizard::OnMultipleNewECUsDetected);
    }
    // The signal for a found ECU is left to the concrete wizard, which handles it in its own slot.
    ConnectDetected(connectThem);
}

void TManageECUWizard::GoTo(int position)
{
    // A position outside the list gives a null state, and then no page is drawn.
    SetState(m_states.value(position));
    if (m_currentState)
        m_currentState->Show(this);
}

void TManageECUWizard::OnNext()
{
    if (!m_currentState)
        return;
    // The state may be replaced while it decides; it lives until it has.
    const QSharedPointer<TECUDiscoverState> state = m_currentState;
    // The state decides what follows. Whichever state is current afterwards is shown, so the page
    // is drawn again even if it stayed the same.
    state->Next(m_states, this);
    if (m_currentState)
        m_currentState->Show(this);
}

void TManageECUWizard::OnPrevious()
{
    if (!m_currentState)
        return;
    const QSharedPointer<TECUDiscoverState> state = m_currentState;
    state->Previous(m_states, this);
    if (m_currentState)
        m_currentState->Show(this);
}

void TManageECUWizard::OnStartECUDetection()
{
    // The mode comes from the concrete wizard's constructor. Without a feature manager no
    // detection starts.
    if (TFeatureManager *features = ConsoleFeatures())
        features->SetDetectionMode(m_detectionMode, true);
}

void TManageECUWizard::OnECUDetectionFailed()
{
    GoTo(TECUDiscoverState::DetectFailedPosition);
}

void TManageECUWizard::OnMultipleNewECUsDetected()
{
    GoTo(TECUDiscoverState::MultipleDetectedPosition);
}

void TManageECUWizard::OnRetryButtonClicked()
{
    // Goes back to the connect page instead of the detecting one, because a detection is started
    // by the connect state's signal. ECUs found earlier stay listed.
    GoTo(TECUDiscoverState::ConnectPosition);
}

void TManageECUWizard::OnSkipButtonClicked()
{
    // Leaves out the failed ECU only; the summary still lists those found before it.
    GoTo(TECUDiscoverState::SummaryPosition);
}

void TManageECUWizard::OnRestartButtonClicked()
{
    GoTo(TECUDiscoverState::ConnectPosition);
}

void TManageECUWizard::ShowPageFrame(int position, const QString &title, const QString &instruction)
{
    // Keeps the position inside the page table, which is indexed with it below.
    if (position < 0 || position >= TECUDiscoverState::StateCount)
        return;
    SetStepTitle(title);
    SetInstructionText(instruction);
    SetStep(Pages[position].step, -1);
    // Has to run before the switch, as it would undo the page's own button settings.
    ResetButtons();
    switch (position) {
    case TECUDiscoverState::ConnectPosition:
        SetButtonVisibility(m_previousButton, false);
        break;
    case TECUDiscoverState::DetectingPosition:
        // Both stay disabled until a detection signal brings up another page.
        m_nextButton->setEnabled(false);
        m_previousButton->setEnabled(false);
        break;
    case TECUDiscoverState::DetectedPosition:
        m_previousButton->setEnabled(false);
        break;
    case TECUDiscoverState::DetectFailedPosition:
    case TECUDiscoverState::WrongTypeDetectedPosition:
    case TECUDiscoverState::MultipleDetectedPosition:
        m_nextButton->setEnabled(false);
        m_previousButton->setEnabled(false);
        if (position == TECUDiscoverState::MultipleDetectedPosition) {
            SetButtonVisibility(m_restartButton, true);
        } else {
            SetButtonVisibility(m_retryButton, true);
            // Skipping is for a failed detection only, and only if the concrete wizard has
            // something to show in the summary.
            if (position == TECUDiscoverState::DetectFailedPosition && IsSkipOffered())
                SetButtonVisibility(m_skipButton, true);
        }
        break;
    case TECUDiscoverState::SummaryPosition:
        // OK takes the place of Next on the last page, so the results are confirmed here.
        SetButtonVisibility(m_nextButton, false);
        m_previousButton->setEnabled(false);
        SetButtonVisibility(GetOkButton(), true);
        m_ecuTable->show();
        break;
    default:
        break;
    }
    GetProgressBar()->setValue(Pages[position].progress);
    update();
}
