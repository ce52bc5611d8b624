/*
 * Follows a quick-start run as a column of rows, one per level, and reports the user's cancel by
 * signal. The constructor names the steps, Setup builds a hidden row for each level, Reset
 * prepares a run, SetStepState reveals a row as its level is reached, and OnTaskComplete shows the
 * result and swaps Cancel for OK. Names, states and both label vectors share the level as their
 * index, and an empty name marks a level that is no step. Reset, SetStepState and OnTaskComplete
 * set the window up on demand, then finish by fitting its height to the content.
 */
#include "TQuickStartStatus.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "UIColors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int QuickStartStatusGuidanceModeParam = 12819;
// These three levels must match their entries in the constructor's step table, because Reset
// replaces the names stored there with ones that carry configured values.
constexpr int QuickStartStatusCustomJobLevel = 10;
constexpr int QuickStartStatusGuidanceModeLevel = 41;
constexpr int QuickStartStatusCustomGuidelineLevel = 44;

} // namespace

// Row labels stay null until Setup creates them, so GetNameLabel and GetIconLabel return nullptr
// before that, even for a valid level.
TQuickStartStatus::TQuickStartStatus(QWidget *parent, TAppFeatures *features)
    : TWindow(parent)
    , m_Title(new QLabel(this))
    , m_Message(new QLabel(this))
    , m_NameLabels(LevelCount, nullptr)
    , m_IconLabels(LevelCount, nullptr)
    , m_StepNames(LevelCount)
    , m_StepStates(LevelCount, 0)
    , m_Features(features)
    , m_Ok(new QPushButton(tr("OK"), this))
    , m_Cancel(new QPushButton(tr("Cancel"), this))
{
    // One table serves both kinds of run: the task-data sequence uses levels 16 to 37, which is
    // why "Record Boundary" stands at 7 and again at 33. A level indexes the vectors directly, so
    // it must stay below LevelCount.
    const struct
    {
        int level;
        const char *name;
    } steps[] = {
        {1, QT_TR_NOOP("Export Job Report")},
        {3, QT_TR_NOOP("Create New Field")},
        {4, QT_TR_NOOP("Select Field")},
        {5, QT_TR_NOOP("Auto-Locate Field")},
        {7, QT_TR_NOOP("Record Boundary")},
        {9, QT_TR_NOOP("Create Job with default name")},
        {10, QT_TR_NOOP("Create Job with custom name")},
        {11, QT_TR_NOOP("Create Job")},
        {12, QT_TR_NOOP("Select Job")},
        {14, QT_TR_NOOP("Load VRC Map")},
        {16, QT_TR_NOOP("Stop Active Task")},
        {18, QT_TR_NOOP("Clear Active Task")},
        {20, QT_TR_NOOP("Export Task Report")},
        {22, QT_TR_NOOP("Add Partfield")},
        {24, QT_TR_NOOP("Select Task")},
        {25, QT_TR_NOOP("Create Task")},
        {27, QT_TR_NOOP("Rate Control Assignment")},
        {29, QT_TR_NOOP("Start Active Task")},
        {31, QT_TR_NOOP("Set Boundary Offset")},
        {33, QT_TR_NOOP("Record Boundary")},
        {35, QT_TR_NOOP("Set GPS Drift Compensation")},
        {37, QT_TR_NOOP("Create Flag Point")},
        {39, QT_TR_NOOP("Set Headland Mode")},
        {41, QT_TR_NOOP("Set Guidance Mode")},
        {43, QT_TR_NOOP("Create Guideline with default name")},
        {44, QT_TR_NOOP("Create Guideline with custom name")},
        {45, QT_TR_NOOP("Create Guideline")},
        {47, QT_TR_NOOP("Load Guideline")},
    };
    // QT_TR_NOOP only marks the texts for translation; the lookup happens here. Levels missing
    // from the table keep an empty name, which is what IsStep tests.
    for (const auto &step : steps)
        m_StepNames[step.level] = tr(step.name);
    connect(m_Ok, &QPushButton::clicked, this, &TQuickStartStatus::OnOk);
    connect(m_Cancel, &QPushButton::clicked, this, &TQuickStartStatus::OnCancel);
}

void TQuickStartStatus::Setup()
{
    setWindowTitle(QStringLiteral("Quick Start Status"));
    setFixedWidth(MINI_WINDOW_STRIPE + MINI_WINDOW_SIZE);
    // FitHeight reads this limit back through maximumHeight(), so a long list of rows cannot make
    // the window taller than the screen.
    setMaximumHeight(SCREEN_HEIGHT);
    move(NAVBAR_WIDTH, 0);
    TWindow::Setup();

    QFont regular(QString::fromLatin1(STANDARD_FONT));
    regular.setPixelSize(STANDARD_FONT_SIZE);
    QFont bold(regular);
    bold.setWeight(75);
    QFont title(bold);
    title.setPixelSize(18);
    title.setCapitalization(QFont::AllUppercase);
    QPalette palette;
    palette.setColor(QPalette::All, QPalette::WindowText, editTextColor);

    m_Title->setFont(title);
    m_Title->setAlignment(Qt::AlignCenter);
    m_Title->setWordWrap(true);
    m_Title->setFixedHeight(40);
    m_Title->setText(tr("Quick Start"));
    m_Title->setPalette(palette);
    m_Message->setFont(bold);
    m_Message->setAlignment(Qt::AlignCenter);
    m_Message->setWordWrap(true);
    m_Message->setPalette(palette);

    m_Grid = new QGridLayout;
    // Every level gets its two labels, nameless ones too, so that a level can index the vectors
    // without a lookup. Using the level as the grid row keeps the rows in level order whatever
    // order they are revealed in, and hidden labels take no room in the layout.
    for (int level = 0; level < LevelCount; ++level) {
        auto *name = new QLabel(m_StepNames[level], this);
        name->setFont(regular);
        name->setWordWrap(true);
        name->setPalette(palette);
        name->hide();
        auto *icon = new QLabel(this);
        icon->setFixedWidth(50);
        icon->setPalette(palette);
        icon->hide();
        m_Grid->addWidget(name, level, 0);
        m_Grid->addWidget(icon, level, 1);
        m_NameLabels[level] = name;
        m_IconLabels[level] = icon;
    }
    m_Grid->setColumnStretch(0, 10);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 10, 4);
    buttons->addWidget(m_Cancel);
    buttons->addWidget(m_Ok);

    // FitHeight takes a null m_Layout to mean that the window is not built yet.
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(10, 0, 15, 8);
    m_Layout->addWidget(m_Title);
    m_Layout->addLayout(m_Grid, 20);
    m_Layout->addSpacing(10);
    m_Layout->addWidget(m_Message, 10);
    m_Layout->addSpacing(10);
    m_Layout->addLayout(buttons);

    if (m_Features)
        connect(m_Features, &TAppFeatures::FeaturesEnabledChanged, this, &TQuickStartStatus::OnFeaturesEnabledChanged);
}

// The window is placed again after the base class has shown it, then raised above its sibling
// widgets.
void TQuickStartStatus::ShowWindow(bool modal)
{
    TWindow::ShowWindow(modal);
    move(NAVBAR_WIDTH, 0);
    raise();
}

QString TQuickStartStatus::GuidanceModeText(int mode)
{
    switch (mode) {
    case 0:
        return tr("AB Lines");
    case 1:
        return tr("Adaptive Curves");
    case 2:
        return tr("Identical Curves");
    case 3:
        return tr("Pivots");
    case 4:
        return tr("Optimal Lines");
    case 5:
        return tr("Project Lines");
    case 6:
        return tr("Guidelock");
    default:
        return QString();
    }
}

// The empty result for an unknown state also serves SetStepState as its test for whether a state
// may be stored.
QString TQuickStartStatus::IconForState(int state)
{
    switch (state) {
    case StepInProgress:
        return QStringLiteral(":/Icons/Resources/ChangeValue");
    case StepDone:
        return QStringLiteral(":/Icons/Resources/AlarmAcceptIcon");
    case StepFailed:
        return QStringLiteral(":/Icons/Resources/Cancel");
    default:
        return QString();
    }
}

// Old rows are hidden and states cleared before the names are rebuilt, so nothing of an earlier
// run shows. The configured values are read once here; a parameter changed during the run does not
// alter its rows.
void TQuickStartStatus::Reset()
{
    SetupIfRequired();
    for (int level = 0; level < LevelCount; ++level) {
        m_NameLabels[level]->hide();
        m_IconLabels[level]->hide();
    }
    m_StepStates.fill(0);
    m_Message->clear();
    m_Ok->hide();
    m_Cancel->show();

    // The rows name what the run will use, as configured now, not the console's
    // present state.
    const bool controlledTraffic = m_Features && m_Features->IsEnabled(ControlledTrafficFeature);
    // With controlled traffic enabled the mode comes from that feature's own parameter, otherwise
    // from the quick-start one. A value of 3 gives the row "Set Guidance Mode: Pivots"; an unknown
    // value leaves nothing after the colon.
    const int mode = ConsoleParam(controlledTraffic ? ControlledTrafficGuidanceModeParam : QuickStartStatusGuidanceModeParam).toInt();
    // The name is built from its fixed prefix each time, so repeated runs do not pile up values,
    // and it stays non-empty even with no configured name, which keeps the level a step for
    // IsStep.
    m_StepNames[QuickStartStatusCustomJobLevel] = tr("Create Job with custom name: ") + ConsoleParam(CustomJobNameParam).toString();
    m_StepNames[QuickStartStatusCustomGuidelineLevel] =
        tr("Create Guideline with custom name: ") + ConsoleParam(CustomGuidelineNameParam).toString();
    m_StepNames[QuickStartStatusGuidanceModeLevel] = tr("Set Guidance Mode: ") + GuidanceModeText(mode);
    for (int level : {QuickStartStatusCustomJobLevel, QuickStartStatusCustomGuidelineLevel, QuickStartStatusGuidanceModeLevel})
        m_NameLabels[level]->setText(m_StepNames[level]);
    FitHeight();
}

// Reveals a row and sets its icon. An unknown state still shows the row, but leaves its icon and
// stored state as they were. A level without a name, such as 17, or a negative one changes
// nothing.
void TQuickStartStatus::SetStepState(int level, int state)
{
    SetupIfRequired();
    // A level past the end, 50 or more, has no row and only causes the height to be fitted again.
    if (level >= LevelCount) {
        FitHeight();
        return;
    }
    if (!IsStep(level))
        return;
    const QString icon = IconForState(state);
    if (!icon.isEmpty()) {
        m_IconLabels[level]->setPixmap(QPixmap(icon));
        m_StepStates[level] = state;
    }
    m_NameLabels[level]->show();
    m_IconLabels[level]->show();
    // A step change drops the message, so a result set by OnTaskComplete stays only until the next
    // step state or Reset.
    m_Message->clear();
    FitHeight();
}

QString TQuickStartStatus::GetStepName(int level) const
{
    return level >= 0 && level < LevelCount ? m_StepNames[level] : QString();
}

int TQuickStartStatus::GetStepState(int level) const
{
    return level >= 0 && level < LevelCount ? m_StepStates[level] : 0;
}

QLabel *TQuickStartStatus::GetNameLabel(int level) const
{
    return level >= 0 && level < LevelCount ? m_NameLabels[level] : nullptr;
}

QLabel *TQuickStartStatus::GetIconLabel(int level) const
{
    return level >= 0 && level < LevelCount ? m_IconLabels[level] : nullptr;
}

// The success flag is not used: success and failure look alike here except for the result text and
// the icons already set on the rows.
void TQuickStartStatus::OnTaskComplete(bool, QString result)
{
    SetupIfRequired();
    m_Message->setText(result);
    m_Cancel->hide();
    m_Ok->show();
    FitHeight();
}

void TQuickStartStatus::OnCancel()
{
    // The sequencer hears of the cancel while the window is still up, so that it can
    // close the step's own window first.
    emit QuickStartTaskCancelled();
    TWindow::OnCancel();
}

// Acts only if the reported set contains the quick-start feature and that feature is now off;
// switching it on, or a change to other features, leaves the run alone. It goes through OnCancel,
// so the run is told just as if the user had pressed Cancel.
void TQuickStartStatus::OnFeaturesEnabledChanged(std::set<EFeature> features)
{
    if (features.count(QuickStartFeature) && !(m_Features && m_Features->IsEnabled(QuickStartFeature)))
        OnCancel();
}

void TQuickStartStatus::HideWindow()
{
    // A window hidden with its parent hears no hide event of its own closing: it tells
    // of it here. A page change that hides it with its parent tells nothing.
    const bool unannounced = !isHidden() && !isVisible();
    // The flags above have to be read before this call: hiding sets isHidden(), and the test would
    // then no longer recognise a window that was hidden only through its parent.
    TWindow::HideWindow();
    if (unannounced)
        emit WindowHidden();
}

// Sizes the window to its visible rows and message while keeping its width.
void TQuickStartStatus::FitHeight()
{
    if (!m_Layout)
        return;
    // The layout's answer for the fixed width; the maximum height caps it.
    m_Layout->activate();
    // Word-wrapped labels make the height depend on the width, so the layout is asked for the
    // height at the current width; the size hint serves only when no item wraps. With a wanted
    // height of 900 and a maximum of 600, the window becomes 600 high.
    const int wanted = m_Layout->hasHeightForWidth() ? m_Layout->heightForWidth(width()) : m_Layout->sizeHint().height();
    resize(width(), qMin(wanted, maximumHeight()));
}
