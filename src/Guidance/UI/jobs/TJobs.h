#ifndef TJOBS_H
#define TJOBS_H

#include "TEditWidget.h"
#include "TMiniWindow.h"
#include "TTaskDataHelper.h"
#include "TTextEditWidget.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class TAppUserLevels;
class TClearButton;
class TLabel;
class TPushButton;
class TTabBar;

// One page of the jobs mini window: its title, the icon of its tab and what it shows
// (null for a page not built).
struct TJobsPage
{
    QString title;
    QString icon;
    QWidget *widget = nullptr;
};

// The current job's mini window: a tab bar over pages of label and value pairs (job
// statistics and duration, fuel, job and guidance settings, task totals) and a notes
// page, the task status in the top right corner while task data is in use, and on the
// statistics page the choice of the boom whose areas the figures count. The values are
// refreshed every 500 ms while the window exists.
class TJobs : public TMiniWindow
{
    Q_OBJECT

public:
    // Keys of the pages.
    enum EPage
    {
        StatisticsPage = 0,
        DurationPage = 1,
        FuelPage = 2,
        JobSettingsPage = 3,
        GuidanceSettingsPage = 4,
        NotesPage = 5,
        TaskTotalsPage = 6,
    };
    static constexpr int LabelWidth = 215;
    static constexpr int StatisticsRows = 8;
    static constexpr int FuelRows = 4;
    static constexpr int SettingsRows = 7;
    static constexpr int TaskTotalRows = 4;

    TJobs(QWidget *parent, TAppUserLevels *userLevels);
    ~TJobs() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void Setup() override;
    void MakeSystemConnections() override;
    bool IsAvailable() const override;

    // The label fitting every page shares: a pass over a page's labels sets whether all
    // of them fit upper-cased; a label then shows upper-cased, or else elided in its own
    // case, measured at that pixel size.
    void FitLabels(const QStringList &labels);
    QString ShownLabel(const QString &label, int pixelSize) const;
    bool LabelsFitUpperCase() const { return m_LabelsFitUpperCase; }

    // The job information the statistics and fuel rows show, read in one go.
    struct SJobFigures
    {
        QString notes;
        float workedArea = 0.0f;
        float productiveHours = 0.0f;
        float totalHours = 0.0f;
        float distance = 0.0f;
        float remainingArea = 0.0f;
        float boundaryArea = 0.0f;
        double fuelRate = 0.0;
        double fuelUsed = 0.0;
        double fuelPerHour = 0.0;
        double fuelPerHectare = 0.0;
        double fuelPerKilometre = 0.0;
    };
    // The job information of the boom, read under the job's lock; all zero without one.
    static SJobFigures ReadJobFigures(int boom);
    // Where FormatFigures puts the statistics the full view shows too.
    enum EStatistic
    {
        WorkedAreaStatistic = 0,
        BoundaryAreaStatistic = 1,
        RemainingAreaStatistic = 2,
        TimeToFinishStatistic = 7,
    };
    // A logged total in its display unit, with at most six significant digits, and the
    // unit's abbreviation.
    static QString DeviceTotalText(const TTaskDataHelper::SDeviceTotal &total);
    // The texts of the eight statistics and four fuel rows of a job with a position.
    static void FormatFigures(const SJobFigures &figures, bool metric, bool us, QStringList &statistics,
                              QStringList &fuel);
    // Fills the task totals page: the totals in device-totals order, the first four.
    void ShowTaskTotals(QList<TTaskDataHelper::SDeviceTotal> totals);

    TTabBar *GetTabBar() const { return m_TabBar; }
    QLabel *GetTaskStatusIcon() const { return m_TaskStatusIcon; }
    TPushButton *GetBoomButton() const { return m_BoomButton; }
    TEditWidget *GetBoomEditor() const { return m_BoomEditor; }
    int GetBoomCount() const { return m_BoomCount; }
    TTextEditWidget *GetNotesEditor() const { return m_NotesEditor; }
    TClearButton *GetNotesButton() const { return m_NotesButton; }
    TLabel *GetNotesLabel() const { return m_NotesLabel; }
    QStackedWidget *GetPageStack() const { return m_PageStack; }
    const QList<TJobsPage> &GetVisiblePages() const { return m_VisiblePages; }
    const TJobsPage GetPage(int key) const { return m_Pages.value(key); }
    int GetCurrentTab() const { return m_CurrentTab; }
    QString GetTaskStatusIconName() const { return m_TaskStatusIconName; }

public slots:
    // Refreshes every value of every page.
    void Update();
    void OnTabButtonClicked(int buttonid);
    void OnNotesButtonClicked();
    void OnNewNotesText(const QString &text);
    void UpdateView() override {}
    void OnBoomButtonClicked();
    void OnBoomChanged(double boom);
    void OnTaskStatusChanged(bool status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void OnTaskDataModeChanged();
    void SetupTabBar();
    void UpdateJobActiveItemDescriptions();

private:
    using TRow = QPair<QListWidgetItem *, QListWidgetItem *>;

    QListWidget *NewPageList() const;
    QListWidgetItem *NewLabelItem(const QString &text) const;
    QListWidgetItem *NewValueItem() const;
    QFont LabelFont() const { return m_LabelsFitUpperCase ? m_StandardBoldFont : m_SmallBoldFont; }
    bool IsTaskDataMode() const;
    bool IsBrandThree() const;
    QStringList SettingsLabels() const;
    void BuildBoomEditor();
    void BuildStatisticsPages();
    void BuildFuelPage();
    void BuildSettingsPages();
    void BuildNotesPage();
    void BuildTaskTotalsPage();
    // The tab bar across the window, the pages under it and the boom button in their
    // top-right corner.
    void LayOutPages();
    void RelabelFuelPage();
    void SetStatusIcon(const QString &name);
    void RefreshNotesLabel();
    // The values of Update, by page.
    void UpdateStatistics();
    void UpdateSettingsValues();
    void UpdateTaskTotals();
    QString NameText(const QString &name) const;

    TTabBar *m_TabBar;
    QLabel *m_TaskStatusIcon;
    TClearButton *m_NotesButton = nullptr;
    TPushButton *m_BoomButton = nullptr;
    int m_CurrentTab = 0;
    QPointer<TTextEditWidget> m_NotesEditor;
    QString m_NotesText;
    bool m_LabelsFitUpperCase = true;
    // The width a label may take: at most LabelWidth, less where the window shows its
    // pages narrower.
    int m_LabelWidth = LabelWidth;
    QFont m_SmallBoldFont;
    QFont m_StandardBoldFont;
    QString m_Placeholder;
    QStackedWidget *m_PageStack;
    QListWidget *m_StatisticsList = nullptr;
    QListWidget *m_DurationList = nullptr;
    QListWidget *m_FuelList = nullptr;
    QListWidget *m_JobSettingsList = nullptr;
    QListWidget *m_GuidanceSettingsList = nullptr;
    QListWidget *m_TaskTotalsList = nullptr;
    QMap<int, TRow> m_StatisticsRows;
    QMap<int, QListWidgetItem *> m_FuelValues;
    QMap<int, QListWidgetItem *> m_SettingsLabels;
    QMap<int, QListWidgetItem *> m_SettingsValues;
    TLabel *m_NotesLabel = nullptr;
    QPointer<TEditWidget> m_BoomEditor;
    int m_BoomCount = 0;
    QMap<int, TJobsPage> m_Pages;
    QList<TJobsPage> m_VisiblePages;
    TAppUserLevels *m_UserLevels;
    QString m_TaskStatusIconName;
};

#endif
