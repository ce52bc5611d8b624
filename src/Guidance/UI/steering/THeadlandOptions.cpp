/*
 * Sets the headland's width, offset and look-ahead distance and opens the editor of its actions.
 * The width belongs to the job and is stored there under its lock, while the two distances are
 * console parameters. The width row leads: the other rows are enabled only while a width is set
 * that the headland manager allows. ShowWindow loads the rows from the stored values, and each
 * row's change signal writes back at once, without waiting for OK. Setup also fills the action
 * editor's table, so it has to run before that editor is of use.
 */
#include "THeadlandOptions.h"

#include "ConsoleAccess.h"
#include "ScreenGlobals.h"
#include "TActionEditor.h"
#include "TConfigManager.h"
#include "THeadlandManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QReadLocker>
#include <QWriteLocker>

#include <cmath>

namespace {

constexpr EParamID OffsetParam = EParamID(14114);
constexpr EParamID HeadlandOptionsLookAheadParam = EParamID(14115);

// ShowWindow shows a width by its text, so the list's options and that text both come from these
// two functions and stay equal.
QString HalfSwathText()
{
    return THeadlandOptions::tr("%1 swaths").arg(TUnits::EitherToDisplayableFloatStr(0.5));
}

QString SwathsText(int swaths)
{
    return THeadlandOptions::tr("%n swath(s)", nullptr, swaths);
}

// The width counts swaths, not metres. The write lock is held until the function returns; without
// a job nothing is stored.
void SetJobHeadlandWidth(double swaths)
{
    if (!JobInfoPtr)
        return;
    QWriteLocker locker(&JobInfoPtr->GetLock());
    JobInfoPtr->SetHeadlandWidth(swaths);
}

TEditItem NumberItem(double minimum, double maximum, double value, double step)
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.Value = value;
    item.Step = step;
    // A step of 0.5 needs one decimal, a step of 1.0 none.
    item.Precision = step < 1.0 ? 1 : 0;
    item.UnitText = QStringLiteral("m");
    item.ShowUnits = true;
    return item;
}

} // namespace

THeadlandOptions::THeadlandOptions(QWidget *parent)
    : TTaskWindow(parent), m_widthRow(new TPropertyWidget(GetContentWidget(), -1)),
      m_offsetRow(new TPropertyWidget(GetContentWidget(), -1)),
      m_lookAheadRow(new TPropertyWidget(GetContentWidget(), -1)),
      m_actionsButton(new TPushButton(GetContentWidget(), QString(), SharedPixmapId(0), SharedPixmapId(1), -1,
                                      QString())),
      m_errorDialog(new TMessageDialog(MainScreen, tr("Headland error"), QString(), TMessageDialog::OkDialog, false,
                                       QPixmap())),
      m_disabledText(tr("Disabled"))
{
    TEditItem width;
    width.Kind = TEditItem::ChoiceKind;
    width.Minimum = 0;
    // Seven options, index 0 to 6: disabled, half a swath, then one to five swaths, so index 4
    // stands for three swaths. m_swaths has to follow the same order.
    width.Maximum = 6;
    width.Step = 1;
    width.Options.append(m_disabledText);
    width.Options.append(HalfSwathText());
    for (int swaths = 1; swaths <= 5; ++swaths)
        width.Options.append(SwathsText(swaths));
    m_widthRow->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_widthRow->SetPropertyName(tr("Headland width"));
    m_widthRow->SetProperties(width);
    m_widthRow->SetNumericalValue(0);

    m_offsetRow->SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    m_offsetRow->SetPropertyName(tr("Headland offset"));
    m_offsetRow->SetProperties(NumberItem(-200.0, 200.0, 0.0, 0.5));

    m_lookAheadRow->SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    m_lookAheadRow->SetPropertyName(tr("Look ahead"));
    m_lookAheadRow->SetProperties(NumberItem(0.0, 50.0, 10.0, 1.0));

    m_actionsButton->SetText(tr("Configure actions"), QStringLiteral("Configure actions"), true, QString(), false);

    // Connected after the rows are filled: a change signal from the initial width of 0 would reach
    // SwathCountChanged and reset the headland.
    connect(m_widthRow, &TPropertyWidget::ValueChanged, this, &THeadlandOptions::SwathCountChanged);
    connect(m_offsetRow, &TPropertyWidget::ValueChanged, this, &THeadlandOptions::HeadlandOffsetChanged);
    connect(m_lookAheadRow, &TPropertyWidget::ValueChanged, this, &THeadlandOptions::LookAheadChanged);
    connect(m_actionsButton, &QPushButton::clicked, this, &THeadlandOptions::OnEditActions);
}

THeadlandOptions::~THeadlandOptions() = default;

void THeadlandOptions::Setup()
{
    m_errorDialog->Setup();
    TTaskWindow::Setup();
    SetTitle(tr("Headland Options"));
    SetTitleIcon(QStringLiteral("HeadlandManagement"));
    for (QWidget *row : {static_cast<QWidget *>(m_widthRow), static_cast<QWidget *>(m_offsetRow),
                         static_cast<QWidget *>(m_lookAheadRow), static_cast<QWidget *>(m_actionsButton)}) {
        row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        AddWidgetToLayout(row);
        row->setVisible(true);
    }
    // The editor gets its rows here and nowhere else.
    auto *editor = qobject_cast<TActionEditor *>(TScreenNavigator::GetScreen(TActionEditor::ScreenId));
    THeadlandManager *manager = VerdaControllerPtr ? VerdaControllerPtr->m_headlandManager : nullptr;
    // Each AddAction adds a row, so a second Setup would list the actions twice. The manager must
    // hold its actions by now; later ones are not picked up.
    if (editor && manager) {
        for (TAction *action : manager->GetActions())
            editor->AddAction(action);
    }
    GetCancelButton()->hide();
    SetGuideId(0, 11);
}

void THeadlandOptions::MakeSystemConnections()
{
    if (TVerdaController *controller = VerdaControllerPtr) {
        connect(this, &TTaskWindow::WindowShown, controller,
                &TVerdaController::OnJobFieldOrTaskDataOperationStarted);
        connect(this, &TTaskWindow::WindowHidden, controller,
                &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
    }
}

void THeadlandOptions::ShowWindow(bool modal)
{
    double swaths = 0.0;
    if (JobInfoPtr) {
        QReadLocker locker(&JobInfoPtr->GetLock());
        swaths = JobInfoPtr->GetHeadlandWidth();
    }
    // A job may keep a width that cannot be used at present; the row then reads disabled, without
    // an error dialog and without changing the job. Otherwise 0.5 gets its own text and other
    // widths are cut to whole swaths, so 3.0 reads as three.
    const bool active = CheckCanEnable(false) && swaths > 0.0;
    if (!active)
        m_widthRow->SetPropertyValue(m_disabledText);
    else if (swaths == 0.5)
        m_widthRow->SetPropertyValue(HalfSwathText());
    else
        m_widthRow->SetPropertyValue(SwathsText(int(std::trunc(swaths))));
    m_offsetRow->SetNumericalValue(ConsoleParam(OffsetParam).toDouble());
    m_lookAheadRow->SetNumericalValue(ConsoleParam(HeadlandOptionsLookAheadParam).toDouble());
    EnableRows(active);
    TTaskWindow::ShowWindow(modal);
}

bool THeadlandOptions::CheckCanEnable(bool showError)
{
    THeadlandManager *manager = VerdaControllerPtr ? VerdaControllerPtr->m_headlandManager : nullptr;
    // Without a manager the answer is no, and no dialog appears even with showError set, as there
    // is no message to show.
    if (!manager)
        return false;
    QString message;
    const bool ok = manager->CanEnableHeadland(&message);
    if (!ok && showError) {
        m_errorDialog->SetMessage(message);
        m_errorDialog->ShowWindow(false);
    }
    return ok;
}

// Sets the headland inactive after its width or offset has changed; nothing in this class sets it
// active again.
void THeadlandOptions::RefreshHeadland()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetHeadlandActive(false);
}

void THeadlandOptions::SwathCountChanged()
{
    const int choice = int(std::trunc(m_widthRow->GetNumericalValue()));
    bool active = false;
    if (choice < 1) {
        // Always possible, with a job or without: the enabled actions are undone.
        SetJobHeadlandWidth(m_swaths[0]);
        if (VerdaControllerPtr)
            VerdaControllerPtr->ResetHeadland();
    } else if (choice < int(m_swaths.size()) && CheckCanEnable(true)) {
        SetJobHeadlandWidth(m_swaths[std::size_t(choice)]);
        RefreshHeadland();
        active = true;
    } else {
        // Refused or out of range: only the row falls back to disabled, the job keeps its former
        // width.
        m_widthRow->SetPropertyValue(m_disabledText);
    }
    EnableRows(active);
}

void THeadlandOptions::HeadlandOffsetChanged()
{
    if (ConfigManager)
        ConfigManager->SetParam(OffsetParam, m_offsetRow->GetNumericalValue(), true);
    RefreshHeadland();
}

void THeadlandOptions::LookAheadChanged()
{
    // Section control reads the distance on each test.
    if (ConfigManager)
        ConfigManager->SetParam(HeadlandOptionsLookAheadParam, m_lookAheadRow->GetNumericalValue(), true);
}

void THeadlandOptions::OnEditActions()
{
    if (TWindow *editor = TScreenNavigator::GetScreen(TActionEditor::ScreenId)) {
        // The editor may not have been set up yet when it is first opened from here.
        editor->SetupIfRequired();
        editor->ShowWindow(false);
    }
}

// The width row is not among them: it must stay usable, as it is the way to switch the headland on
// again.
void THeadlandOptions::EnableRows(bool active)
{
    m_offsetRow->setEnabled(active);
    m_lookAheadRow->setEnabled(active);
    m_actionsButton->setEnabled(active);
}
