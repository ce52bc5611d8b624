#include "TJobs.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ControllersNumbers.h"
#include "FeatureQueries.h"
#include "MultiRowPerFieldDelegate.h"
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TBrandSpecifics.h"
#include "TClearButton.h"
#include "TConfigManager.h"
#include "TEditWidget.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLabel.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSharedPixmapManager.h"
#include "TTabBar.h"
#include "TTextEditWidget.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QEvent>
#include <QResizeEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QWriteLocker>

namespace {

constexpr int RefreshIntervalMs = 500;
constexpr int StatusIconSize = 46;
// Access to the job's mini view.
const EControl JobsControl = EControl(157);
const EFeature FuelFeature = EFeature(77);
// The brand whose task-data pages lead with the field's areas.
constexpr int TaskDataBrand = 3;
// The boom type that never counts coverage of its own.
constexpr int NonCoverageBoomType = 3;


const char *const StatisticsLabels[TJobs::StatisticsRows] = {
    QT_TRANSLATE_NOOP("TJobs", "Area Worked"),      QT_TRANSLATE_NOOP("TJobs", "Boundary area"),
    QT_TRANSLATE_NOOP("TJobs", "Area remaining"),   QT_TRANSLATE_NOOP("TJobs", "Distance travelled"),
    QT_TRANSLATE_NOOP("TJobs", "Total hours"),      QT_TRANSLATE_NOOP("TJobs", "Productive hours"),
    QT_TRANSLATE_NOOP("TJobs", "Avg. Productivity"), QT_TRANSLATE_NOOP("TJobs", "Time to finish"),
};

const char *const FuelLabels[TJobs::FuelRows] = {
    QT_TRANSLATE_NOOP("TJobs", "Total / Per Hour"),
    QT_TRANSLATE_NOOP("TJobs", "Avg. Per Hour"),
    QT_TRANSLATE_NOOP("TJobs", "Avg. Per Hectare"),
    QT_TRANSLATE_NOOP("TJobs", "Avg. Per Distance"),
};

const char *const FieldSettingsLabels[TJobs::SettingsRows] = {
    QT_TRANSLATE_NOOP("TJobs", "Client"),    QT_TRANSLATE_NOOP("TJobs", "Farm"),
    QT_TRANSLATE_NOOP("TJobs", "Field"),     QT_TRANSLATE_NOOP("TJobs", "Job"),
    QT_TRANSLATE_NOOP("TJobs", "Guideline"), QT_TRANSLATE_NOOP("TJobs", "Vehicle"),
    QT_TRANSLATE_NOOP("TJobs", "Implement"),
};

const char *const TaskSettingsLabels[TJobs::SettingsRows] = {
    QT_TRANSLATE_NOOP("TJobs", "Customer"),  QT_TRANSLATE_NOOP("TJobs", "Farm"),
    QT_TRANSLATE_NOOP("TJobs", "Partfield"), QT_TRANSLATE_NOOP("TJobs", "Task"),
    QT_TRANSLATE_NOOP("TJobs", "Guideline"), QT_TRANSLATE_NOOP("TJobs", "Vehicle"),
    QT_TRANSLATE_NOOP("TJobs", "Implement"),
};

template <size_t N>
QStringList JobsTranslated(const char *const (&texts)[N])
{
    QStringList list;
    for (const char *text : texts)
        list << TJobs::tr(text);
    return list;
}

QFont BoldFont(int pixelSize)
{
    QFont font {QString::fromLatin1(CONDENSED_FONT)};
    font.setPixelSize(pixelSize);
    font.setWeight(75);
    return font;
}

QFont MeasuringFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

void TakeFromList(QListWidgetItem *item)
{
    if (QListWidget *list = item->listWidget())
        list->takeItem(list->row(item));
}

} // namespace

TJobs::TJobs(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent), m_TabBar(new TTabBar(this, false, true)), m_TaskStatusIcon(new QLabel(this)),
      m_NotesEditor(new TTextEditWidget(parent)), m_SmallBoldFont(BoldFont(SMALL_FONT_SIZE)),
      m_StandardBoldFont(BoldFont(STANDARD_FONT_SIZE)), m_Placeholder(QStringLiteral("---")),
      m_PageStack(new QStackedWidget(this)), m_UserLevels(userLevels)
{
    m_TabBar->resize(qMax(m_TabBar->sizeHint().width(), MINI_WINDOW_CONTENT_WIDTH - 24), TABBAR_HEIGHT);
    m_TabBar->move(12, 25);
    SetStatusIcon(QStringLiteral("TaskStatus-Paused"));
    m_TaskStatusIcon->move(width() - 50, 30);
    connect(m_TabBar, &TTabBar::TabClicked, this, &TJobs::OnTabButtonClicked);
    m_NotesEditor->setObjectName(QStringLiteral("JobNotesEdit"));
    m_NotesEditor->hide();
    m_NotesEditor->SetAllowEmpty(true);
    connect(m_NotesEditor, &TTextEditWidget::NewText, this, &TJobs::OnNewNotesText);
    for (int key = StatisticsPage; key <= TaskTotalsPage; ++key)
        m_Pages.insert(key, TJobsPage());
}

TJobs::~TJobs()
{
    // The editors live on the main screen and beside the window; a page the tab bar does
    // not show has no parent.
    delete m_NotesEditor;
    delete m_BoomEditor;
    for (const TJobsPage &page : qAsConst(m_Pages)) {
        if (page.widget && !page.widget->parent())
            delete page.widget;
    }
    // Rows a grouping leaves out belong to no list.
    for (const TRow &row : qAsConst(m_StatisticsRows)) {
        for (QListWidgetItem *item : {row.first, row.second}) {
            if (!item->listWidget())
                delete item;
        }
    }
}

void TJobs::SetStatusIcon(const QString &name)
{
    m_TaskStatusIconName = name;
    const QPixmap icon = TSharedPixmapManager::GetIcon(name, StatusIconSize, false);
    m_TaskStatusIcon->setPixmap(icon);
    m_TaskStatusIcon->resize(icon.isNull() ? QSize(StatusIconSize, StatusIconSize) : icon.size());
}

bool TJobs::IsTaskDataMode() const
{
    return VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
}

bool TJobs::IsBrandThree() const
{
    const TAppFeatures *features = GetAppFeatures();
    return features && features->GetBrandSpecifics() && features->GetBrandSpecifics()->GetBrand() == TaskDataBrand;
}

bool TJobs::IsAvailable() const
{
    return !m_UserLevels || m_UserLevels->IsControlAccessible(JobsControl);
}

void TJobs::FitLabels(const QStringList &labels)
{
    const QFontMetrics metrics(MeasuringFont(STANDARD_FONT_SIZE));
    m_LabelsFitUpperCase = true;
    for (const QString &label : labels) {
        const QString upper = label.toUpper();
        if (metrics.elidedText(upper, Qt::ElideRight, m_LabelWidth) != upper) {
            m_LabelsFitUpperCase = false;
            return;
        }
    }
}

QString TJobs::ShownLabel(const QString &label, int pixelSize) const
{
    if (m_LabelsFitUpperCase)
        return label.toUpper();
    return QFontMetrics(MeasuringFont(pixelSize)).elidedText(label, Qt::ElideRight, m_LabelWidth);
}

QListWidget *TJobs::NewPageList() const
{
    auto *list = new QListWidget;
    list->installEventFilter(const_cast<TJobs *>(this));
    QPalette palette = list->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::AlternateBase, alternatingRowColor);
    list->setPalette(palette);
    list->setContentsMargins(5, 5, 5, 5);
    list->setFocusPolicy(Qt::NoFocus);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFrameStyle(0);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setAutoFillBackground(false);
    // A touch on a page is one on the mini window.
    list->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    list->setItemDelegate(new MultiRowPerFieldDelegate(list, 2, true));
    return list;
}

QListWidgetItem *TJobs::NewLabelItem(const QString &text) const
{
    auto *item = new QListWidgetItem(text);
    item->setForeground(regularLabelTextColor);
    return item;
}

QListWidgetItem *TJobs::NewValueItem() const
{
    auto *item = new QListWidgetItem(m_Placeholder);
    item->setForeground(regularTextColor);
    item->setFont(m_StandardBoldFont);
    return item;
}

bool TJobs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (QListWidget *list : {m_StatisticsList, m_DurationList, m_FuelList, m_JobSettingsList,
                                  m_GuidanceSettingsList, m_TaskTotalsList}) {
            if (!list || watched != list)
                continue;
            if (list->count() > 0) {
                const int height = list->height() / list->count();
                for (int i = 0; i < list->count(); ++i) {
                    QListWidgetItem *item = list->item(i);
                    item->setData(Qt::SizeHintRole, QSize(item->sizeHint().width(), height));
                }
            }
            list->reset();
        }
    }
    return TMiniWindow::eventFilter(watched, event);
}

void TJobs::paintEvent(QPaintEvent *event)
{
    TMiniWindow::paintEvent(event);
}

void TJobs::Setup()
{
    TMiniWindow::Setup();
    UseTimer(RefreshIntervalMs);
    BuildBoomEditor();
    BuildStatisticsPages();
    BuildFuelPage();
    BuildSettingsPages();
    BuildNotesPage();
    BuildTaskTotalsPage();

    LayOutPages();

    connect(GetTimer(), &QTimer::timeout, this, &TJobs::Update);
    connect(m_BoomEditor, &TEditWidget::NewValue, this, &TJobs::OnBoomChanged);
    SetupTabBar();
}

void TJobs::LayOutPages()
{
    // A window shown wider than the mini view it was built as spreads its tabs and pages
    // over its whole width.
    m_TabBar->resize(qMax(m_TabBar->width(), width() - 24), TABBAR_HEIGHT);
    m_TaskStatusIcon->move(width() - 50, 30);
    const QRect bar = m_TabBar->geometry();
    m_PageStack->move(bar.left() + 5, bar.bottom() + 1);
    m_PageStack->setFixedSize(qMax(0, bar.width() - 10), qMax(0, rect().bottom() - bar.bottom()));
    if (m_BoomButton)
        m_BoomButton->move(m_PageStack->width() - m_BoomButton->width(), 0);
}

void TJobs::resizeEvent(QResizeEvent *event)
{
    TMiniWindow::resizeEvent(event);
    if (!m_BoomButton)
        return;
    LayOutPages();
    // A label may take the row's width less the list's and the row's margins.
    constexpr int RowMargins = 20;
    const int labelWidth = qMin(int(LabelWidth), m_PageStack->width() - RowMargins);
    if (labelWidth == m_LabelWidth)
        return;
    m_LabelWidth = labelWidth;
    BuildStatisticsPages();
    RelabelFuelPage();
    UpdateJobActiveItemDescriptions();
    for (QListWidgetItem *label : qAsConst(m_SettingsLabels))
        label->setFont(LabelFont());
}

void TJobs::BuildBoomEditor()
{
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Minimum = 0;
    item.Value = 0;
    item.Step = 1;
    QStringList names;
    for (int boom = 0; boom < ConsoleParam(BoomCountParam).toInt(); ++boom) {
        if (ConsoleParam(EParamID(FirstBoomTypeParam + boom)).toInt() == NonCoverageBoomType)
            continue;
        // A skipped boom below a listed one keeps its place with an empty name.
        while (names.size() < boom)
            names << QString();
        names << ConsoleParam(EParamID(FirstBoomNameParam + boom)).toString();
        item.Maximum = boom;
        ++m_BoomCount;
    }
    for (const QString &name : qAsConst(names))
        item.Options.append(name);
    m_BoomEditor = new TEditWidget(MainScreen, item);
    m_BoomEditor->SetTitle(tr("Boom for Coverage"));
    m_BoomEditor->hide();
}

void TJobs::BuildStatisticsPages()
{
    TJobsPage &statistics = m_Pages[StatisticsPage];
    TJobsPage &duration = m_Pages[DurationPage];
    if (!statistics.widget)
        statistics.widget = m_StatisticsList = NewPageList();
    if (!duration.widget)
        duration.widget = m_DurationList = NewPageList();
    statistics.title = tr("Job Statistics");
    statistics.icon = QStringLiteral("jobs_statistics");
    duration.title = tr("Job Duration");
    duration.icon = QStringLiteral("jobs_statistics2");

    if (m_StatisticsRows.isEmpty()) {
        for (int row = 0; row < StatisticsRows; ++row)
            m_StatisticsRows.insert(row, TRow(NewLabelItem(QString()), NewValueItem()));
    }
    if (!m_BoomButton) {
        m_BoomButton = new TPushButton(m_StatisticsList, 0, QString());
        m_BoomButton->SetIcon(QStringLiteral("ChangeValue"), QSize(30, 30), true);
        m_BoomButton->SetToolTip(tr("Change Boom for coverage"));
        m_BoomButton->setFixedSize(50, 40);
        connect(m_BoomButton, &QPushButton::clicked, this, &TJobs::OnBoomButtonClicked);
    }

    const QStringList labels = JobsTranslated(StatisticsLabels);
    FitLabels(labels);
    for (const TRow &row : qAsConst(m_StatisticsRows)) {
        TakeFromList(row.first);
        TakeFromList(row.second);
    }
    QList<int> groupA {0, 1, 2, 3};
    QList<int> groupB {4, 5, 6, 7};
    if (IsTaskDataMode() && IsBrandThree()) {
        groupA = {1, 2, 0, 7};
        groupB.clear();
    }
    const auto place = [&](QListWidget *list, const QList<int> &group) {
        for (int k = 0; k < group.size(); ++k) {
            const TRow &row = m_StatisticsRows[group[k]];
            row.first->setText(ShownLabel(labels[group[k]], SMALL_FONT_SIZE));
            row.first->setFont(LabelFont());
            list->insertItem(2 * k, row.first);
            list->insertItem(2 * k + 1, row.second);
        }
    };
    place(m_StatisticsList, groupA);
    place(m_DurationList, groupB);
    m_BoomButton->setVisible(m_BoomCount > 1);
    m_BoomButton->raise();
}

void TJobs::BuildFuelPage()
{
    m_FuelList = NewPageList();
    for (int row = 0; row < FuelRows; ++row) {
        m_FuelList->addItem(NewLabelItem(QString()));
        m_FuelValues.insert(row, NewValueItem());
        m_FuelList->addItem(m_FuelValues[row]);
    }
    RelabelFuelPage();
    m_Pages[FuelPage] = {tr("Fuel Consumption"), QStringLiteral("jobs_fuel"), m_FuelList};
}

void TJobs::RelabelFuelPage()
{
    const QStringList labels = JobsTranslated(FuelLabels);
    FitLabels(labels);
    for (int row = 0; row < FuelRows; ++row) {
        QListWidgetItem *label = m_FuelList->item(2 * row);
        label->setText(ShownLabel(labels[row], SMALL_FONT_SIZE));
        label->setFont(LabelFont());
    }
}

QStringList TJobs::SettingsLabels() const
{
    return IsTaskDataMode() ? JobsTranslated(TaskSettingsLabels) : JobsTranslated(FieldSettingsLabels);
}

void TJobs::BuildSettingsPages()
{
    const QStringList labels = SettingsLabels();
    FitLabels(labels);
    m_JobSettingsList = NewPageList();
    m_GuidanceSettingsList = NewPageList();
    for (int row = 0; row < SettingsRows; ++row) {
        QListWidget *list = row < 4 ? m_JobSettingsList : m_GuidanceSettingsList;
        QListWidgetItem *label = NewLabelItem(ShownLabel(labels[row], SMALL_FONT_SIZE));
        label->setFont(LabelFont());
        m_SettingsLabels.insert(row, label);
        m_SettingsValues.insert(row, NewValueItem());
        list->addItem(label);
        list->addItem(m_SettingsValues[row]);
    }
    // Both pages show four fields.
    m_GuidanceSettingsList->addItem(new QListWidgetItem);
    m_GuidanceSettingsList->addItem(new QListWidgetItem);
    m_Pages[JobSettingsPage] = {tr("Job Settings"), QStringLiteral("jobs_settings"), m_JobSettingsList};
    m_Pages[GuidanceSettingsPage] = {tr("Guidance Settings"), QStringLiteral("jobs_settings2"),
                                     m_GuidanceSettingsList};
}

void TJobs::BuildNotesPage()
{
    auto *page = new QWidget;
    auto *layout = new QStackedLayout(page);
    layout->setStackingMode(QStackedLayout::StackAll);
    // The button takes the whole page and the notes lie on it, passing touches through:
    // a touch anywhere on the page, also on the notes' words, opens the editor.
    m_NotesButton = new TClearButton(page);
    m_NotesButton->setObjectName(QStringLiteral("JobNotes"));
    m_NotesButton->setMinimumSize(10, 10);
    connect(m_NotesButton, &QPushButton::clicked, this, &TJobs::OnNotesButtonClicked);
    auto *onButton = new QVBoxLayout(m_NotesButton);
    onButton->setContentsMargins(0, 0, 0, 0);
    m_NotesLabel = new TLabel(m_NotesButton);
    m_NotesLabel->setWordWrap(true);
    m_NotesLabel->setFont(m_StandardBoldFont);
    m_NotesLabel->SetTextColor(regularTextColor);
    m_NotesLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On a button a label would take the button's text colour.
    m_NotesLabel->setForegroundRole(QPalette::WindowText);
    onButton->addWidget(m_NotesLabel);
    layout->addWidget(m_NotesButton);
    layout->setCurrentWidget(m_NotesButton);
    RefreshNotesLabel();
    m_Pages[NotesPage] = {tr("Job Notes"), QStringLiteral("Notes"), page};
}

void TJobs::BuildTaskTotalsPage()
{
    m_TaskTotalsList = NewPageList();
    for (int row = 0; row < TaskTotalRows; ++row) {
        m_TaskTotalsList->addItem(NewLabelItem(QStringLiteral(" ")));
        m_TaskTotalsList->addItem(NewValueItem());
    }
    m_Pages[TaskTotalsPage] = {tr("Task Totals"),
                               IsBrandThree() ? QStringLiteral("NavSystemInformation")
                                              : QStringLiteral("jobs_statistics"),
                               m_TaskTotalsList};
}

void TJobs::SetupTabBar()
{
    SetupIfRequired();
    BuildStatisticsPages();
    const bool taskData = IsTaskDataMode();
    const bool fuel = IsFeatureAvailable(FuelFeature);
    const bool hierarchy = IsFeatureAvailable(FieldHierarchyFeature);
    QList<int> keys;
    if (taskData && IsBrandThree()) {
        if (hierarchy)
            keys << JobSettingsPage;
        keys << StatisticsPage << TaskTotalsPage << GuidanceSettingsPage;
    } else {
        keys << StatisticsPage << DurationPage;
        if (fuel)
            keys << FuelPage;
        if (hierarchy)
            keys << JobSettingsPage;
        keys << GuidanceSettingsPage;
        if (!taskData)
            keys << NotesPage;
    }

    m_TabBar->RemoveAllTabs();
    m_TabBar->ReserveTabs(keys.size());
    while (m_PageStack->count() > 0) {
        QWidget *shown = m_PageStack->widget(0);
        m_PageStack->removeWidget(shown);
        shown->hide();
    }
    m_VisiblePages.clear();
    for (int i = 0; i < keys.size(); ++i) {
        const TJobsPage &page = m_Pages[keys[i]];
        m_VisiblePages << page;
        m_TabBar->AddTab(i, page.icon, QString(), page.title);
        m_PageStack->insertWidget(i, page.widget);
    }
    m_TabBar->SetMaxNumberOfVisibleButtons(taskData ? 4 : 5);
    m_TaskStatusIcon->setVisible(taskData);
    if (m_CurrentTab >= 0 && m_CurrentTab < m_VisiblePages.size())
        m_PageStack->setCurrentWidget(m_VisiblePages[m_CurrentTab].widget);
}

void TJobs::MakeSystemConnections()
{
    TMiniWindow::MakeSystemConnections();
    if (!VerdaControllerPtr)
        return;
    connect(VerdaControllerPtr, &TVerdaController::TaskDataModeChanged, this, &TJobs::OnTaskDataModeChanged,
            Qt::DirectConnection);
    if (TISO_Manager *iso = VerdaControllerPtr->GetISOManager())
        connect(iso, &TISO_Manager::TaskStatusChanged, this, &TJobs::OnTaskStatusChanged, Qt::QueuedConnection);
}

void TJobs::OnTabButtonClicked(int buttonid)
{
    if (buttonid >= 0 && buttonid < m_VisiblePages.size()) {
        m_CurrentTab = buttonid;
        SetTitle(m_VisiblePages[buttonid].title);
        m_PageStack->setCurrentWidget(m_VisiblePages[buttonid].widget);
    }
    Update();
}

void TJobs::OnTaskStatusChanged(bool status)
{
    SetStatusIcon(status ? QStringLiteral("TaskStatus-Recording") : QStringLiteral("TaskStatus-Paused"));
}

void TJobs::OnTaskDataModeChanged()
{
    SetupTabBar();
    UpdateJobActiveItemDescriptions();
}

void TJobs::UpdateJobActiveItemDescriptions()
{
    const QStringList labels = SettingsLabels();
    FitLabels(labels);
    for (int row = 0; row < SettingsRows; ++row) {
        if (QListWidgetItem *item = m_SettingsLabels.value(row))
            item->setText(ShownLabel(labels[row], SMALL_FONT_SIZE));
    }
}

void TJobs::showEvent(QShowEvent *event)
{
    const TJobsPage page = m_VisiblePages.value(m_CurrentTab);
    SetTitle(page.title);
    Update();
    TMiniWindow::showEvent(event);
}

void TJobs::hideEvent(QHideEvent *event)
{
    if (m_BoomEditor)
        m_BoomEditor->hide();
    TMiniWindow::hideEvent(event);
}

void TJobs::OnNotesButtonClicked()
{
    if (!m_NotesEditor || !m_NotesLabel)
        return;
    QWidget *target = parentWidget();
    const QPoint topLeft = target ? m_NotesLabel->mapTo(target, QPoint(0, 0)) : m_NotesLabel->mapToGlobal(QPoint());
    const QPoint bottomRight = target ? m_NotesLabel->mapTo(target, QPoint(m_NotesLabel->width(), m_NotesLabel->height()))
                                      : m_NotesLabel->mapToGlobal(QPoint(m_NotesLabel->width(), m_NotesLabel->height()));
    m_NotesEditor->setGeometry(QRect(topLeft, bottomRight));
    // What the operator types follows the notes there are as a note of its own, one blank
    // after them.
    const bool separated = m_NotesText.isEmpty() || m_NotesText.back().isSpace();
    m_NotesEditor->SetValue(separated ? m_NotesText : m_NotesText + QLatin1Char(' '));
    m_NotesEditor->show();
    m_NotesEditor->raise();
}

void TJobs::OnNewNotesText(const QString &typed)
{
    // The blank the editor opened with does not stay when nothing followed it.
    QString text = typed;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    m_NotesText = text;
    if (m_NotesEditor)
        m_NotesEditor->hide();
    if (JobInfoPtr) {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetNotes(text);
    }
    RefreshNotesLabel();
}

void TJobs::RefreshNotesLabel()
{
    if (!m_NotesLabel)
        return;
    if (m_NotesText.isEmpty()) {
        m_NotesLabel->setAlignment(Qt::AlignCenter);
        m_NotesLabel->setText(tr("<Click to enter notes>"));
    } else {
        m_NotesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_NotesLabel->setText(m_NotesText);
    }
}

void TJobs::OnBoomButtonClicked()
{
    if (ConsoleParam(BoomCountParam).toInt() < 2 || ConsoleParam(ActiveJobParam).toString().isEmpty() || !m_BoomEditor)
        return;
    // The chooser opens under the button that asks for it, on the screen.
    const QPoint anchor = m_BoomButton ? m_BoomButton->mapToGlobal(QPoint(0, m_BoomButton->height()))
                                       : m_PageStack->mapToGlobal(QPoint(0, 0));
    m_BoomEditor->Place(anchor, QSize(80, 30), QSize(80, SCREEN_HEIGHT), false);
    m_BoomEditor->raise();
    m_BoomEditor->SetValue(ConsoleParam(CoverageBoomParam).toInt());
    m_BoomEditor->show();
}

void TJobs::OnBoomChanged(double boom)
{
    if (ConfigManager)
        ConfigManager->SetParam(CoverageBoomParam, int(boom), true);
}
