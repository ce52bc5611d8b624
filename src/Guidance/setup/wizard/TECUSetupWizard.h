#ifndef TECUSETUPWIZARD_H
#define TECUSETUPWIZARD_H

#include "TECU.h"
#include "TEditItem.h"
#include "Task.h"
#include "TWizardWindow.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

class QTimer;
class TAppFeatures;
class TMessageDialog;
class TPropertyWidget;
class TPushButton;
class TTableWidget;

// The implement setup wizard: step by step from what the console is to control on the
// implement, through the controller and the implement's build, to a complete implement
// configuration. Every answer stays in the wizard until OK writes the configuration;
// most endings have the console restarted. Opened on the active implement it adds down
// force to an existing seeder. The setup manager owns the one wizard and shows it again
// for every run, so the answers a run does not reset keep the last run's values.
class TECUSetupWizard : public TWizardWindow
{
    Q_OBJECT

public:
    // The steps, by number.
    enum EStep
    {
        ImplementFunctionStep = 0,
        ECUTypeStep = 1,
        ImplementControlStep = 2,
        SpreaderTypeStep = 3,
        SpinnerCountStep = 4,
        SpinnerControllerStep = 5,
        SpinnerMonitorStep = 6,
        BinsStep = 7,
        ECUStep = 8,
        TanksStep = 9,
        SectionControlStep = 10,
        SeederManufacturerStep = 11,
        BoomSummaryStep = 12,
        FanStep = 13,
        RavenModelStep = 14,
        RavenCustomStep = 15,
        SectionSetupStep = 16,
        BogballeModelStep = 17,
        CommunicationModeStep = 18,
        FlexicoilSeederStep = 19,
        YieldMonitorTypeStep = 20,
        ConnectECUStep = 21,
        DetectingECUStep = 22,
        ECUDetectedStep = 23,
        ECUSummaryStep = 24,
        WheelSensorECUStep = 25,
        AddDownForceStep = 26,
        ScraperTypeStep = 27,
        SelectISOBUSECUStep = 28,
        SaveConfigurationStep = 29,
    };
    // What the implement does.
    enum EFunction
    {
        Sprayer = 0,
        Spreader = 1,
        Other = 2,
        Planter = 3,
        Seeder = 4,
        Scraper = 5,
        Harvester = 6,
    };
    static constexpr int ECUSlots = 10;
    static constexpr int TankSlots = 9;
    static constexpr int BinECUSlots = 8;
    static constexpr int BoomSlots = 6;
    static constexpr int ColumnCount = 13;
    static constexpr int AddECUButton = 2;
    static constexpr int ISOManagerRestartMilliseconds = 10000;
    static constexpr int DetectionDelayMilliseconds = 500;

    TECUSetupWizard(QWidget *parent, TAppFeatures *features);
    ~TECUSetupWizard() override;

    void Setup() override;
    void MakeSystemConnections() override;
    // Stores whether this run edits the active implement, then shows the wizard.
    virtual void ShowWindow(bool modal, bool editActiveImplement);

    // The drives a seeder's tank may be metered by: "No Drive" first, then the drives of
    // the Zephon modules or of the VX-3 ECU configuration.
    QStringList BuildDriveNameList(bool zephon);
    // The agricultural implement ECUs on the ISOBUS that may be assigned, by a readable
    // text of each; empty while the ISOBUS manager knows none.
    QMap<QString, quint64> GetISOBUSImplementECUs() const;
    // The same from the NAMEs on the bus, in their order, and the task data whose devices
    // name them: the designator, the maker and the function of each; a text that two ECUs
    // share is told apart by the NAME of the second.
    static QMap<QString, quint64> ComposeISOBUSImplementECUs(const QList<quint64> &names,
                                                             const TC::Task_data::Elements::Client::Task_data &taskData);

    int GetStepIndex() const { return m_step; }
    int GetStepNumber() const { return m_stepNumber; }
    bool IsEditingActiveImplement() const { return m_editActiveImplement; }
    TMessageDialog *GetCancelDialog() const { return m_cancelDialog; }
    TMessageDialog *GetInvalidSettingsDialog() const { return m_invalidSettingsDialog; }
    TTableWidget *GetTable() const { return m_table; }
    TPropertyWidget *GetECUAssignmentWidget() const { return m_ecuAssignmentWidget; }
    TPushButton *GetRetryButton() const { return m_retryButton; }
    TPushButton *GetSkipButton() const { return m_skipButton; }
    TPushButton *GetRestartButton() const { return m_restartButton; }
    TPushButton *GetAddECUButton() const { return m_addECUButton; }
    QTimer *GetISOManagerRestartTimer() const { return m_isoManagerRestartTimer; }
    QTimer *GetDetectionStartTimer() const { return m_detectionStartTimer; }
    const TEditItem &GetColumn(int column) const { return m_columns[std::size_t(column)]; }
    TPropertyWidget *GetPropertyWidget2() const { return m_propertyWidget2; }
    TPropertyWidget *GetPropertyWidget3() const { return m_propertyWidget3; }
    float GetProgress() const { return m_progress; }

    // Option keys of the first rows and the answers they stand for.
    static int ImplementFunctionToOption(int function);
    static int OptionToImplementFunction(int option);
    int EcuTypeToOption(int ecuType) const;
    static int OptionToEcuType(int option);
    static int ImplementControlToOption(int control);
    static int OptionToImplementControl(int option);

    bool HasSectionControl() const { return m_implementControl == 0 || m_implementControl == 1; }
    bool HasRateControl() const { return m_implementControl == 0 || m_implementControl == 2; }
    // The configurations whose ECUs the wizard finds on the bus itself.
    bool UsesDetectedEcus() const { return m_ecuType == 0 || (m_ecuType == 3 && m_zephonSystem == 1); }
    int SectionControlChannelCount() const;
    int MaxGranularBooms(bool zephon) const;
    int MaxLiquidBooms(bool zephon) const;
    int SectionEcuCount() const { return m_sectionEcus.size(); }
    // 0 past the end of the list.
    int SectionEcuAt(unsigned index) const;
    int SectionEcuNumber(unsigned index) const;
    void ClearSectionEcus() { m_sectionEcus.clear(); }
    void AddSectionEcu(int entry) { m_sectionEcus.append(entry); }
    // The channels that one bin ECU of a spreader controls, by their names.
    QString GetBinEcuLabel(int binEcu) const;

signals:
    void ECUSetupWizardCompleted();
    void ECUSetupWizardCancelled();

public slots:
    void ShowWindow(bool modal) override;
    void OnNext();
    void OnPrevious();
    // The OK of the last step.
    void OnOk() override;
    void OnCancel() override;
    void OnCancelMessageConfirmed();
    void StartECUDetection();
    void OnISOManagerReady(const QList<int> &ecuReadyList);
    void OnISOManagerRestartTimeout();
    void OnECUDetectionFailed();
    void OnECUDetected(QString newECUISOName);
    void OnECUDetected(TECUPtr ecu);
    void OnMultipleNewECUsDetected();
    void OnRetryButtonClicked();
    void OnSkipButtonClicked();
    void OnRestartButtonClicked();
    void OnAddECUButtonClicked();
    void OnTableItemClicked(int row, int column);
    void OnNewTableValue(int row, int column, double value);
    void OnPropertyWidgetValueChanged();
    void OnPropertyWidgetNewValue();
    void OnISOBUSECUAssignmentClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // The title and instruction of the current step, and the step number.
    void UpdateStepText();
    // The whole refresh of the current step.
    void ShowStep();
    // Down-force mode reads the active implement.
    void LoadActiveImplementSetup();

private:
    friend class TECUSetupWizardTestAccess;

    void ResetNewSetup();
    void ConnectDetection(bool connectThem);
    void PlaceAddECUButton();
    QString StepInstruction(QString &title) const;
    QString DetectionInstruction() const;
    bool MultiSectionBoomsPossible() const;
    int NextStep(bool kinlets);
    int PreviousStep() const;
    void GroupZephonSectionECUs();

    // The per-function step rules; a function without its rule keeps the step.
    int NextSprayerStep();
    int PreviousSprayerStep() const;
    int NextSpreaderStep();
    int PreviousSpreaderStep() const;
    int NextSeederStep();
    int PreviousSeederStep() const;
    int NextScraperStep() const;
    int PreviousScraperStep() const;
    int NextHarvesterStep() const;
    int PreviousHarvesterStep() const;

    // The rows, option lists and table of the current step, from the answers.
    void RefreshStepRows();
    void RefreshECUTypeRow(TEditItem &item);
    void RefreshBoomTable();
    void RefreshSummaryTable();
    void PlaceTable();
    void UpdateStepProgress();
    void UpdateProgress();
    // The rows of the current step into the answers, with what a choice presets.
    void StoreStepAnswers();
    void StoreFirstStepAnswers();
    void StoreSeederAnswers();
    void StoreSprayerAnswers();
    void NameChannels(int function, int typeOfFirst);
    void CheckBinNames();
    void LayoutBoomSections();
    void StoreDrillControlBoom();
    // The sprayer's ECU summary may be left; a refusal is shown.
    bool CheckSprayerSummary();
    void LayoutSpreaderBins();
    void BeginECUDetection();
    void FinishDetection(int step);
    void StoreAssignedIsoName();
    void ApplyConfiguration();
    void ApplySectionLimitMode();
    void ApplyTarkelConfiguration();
    void ShowInvalidSettings(const QString &message);

    // Configuration writers
    void ApplySeederConfiguration();
    void StoreVezirorevTankDefaults(int tank);
    void ApplyVezirorevDefaults();
    void ApplyVezirorevRateDefault();
    // The drives left for the products once the fans have theirs.
    int CountAvailableDrives(bool zephon) const;
    void ApplyPartnerConfiguration();
    void ApplyRemoteViewEcuConfiguration();
    void ApplyYieldMonitorConfiguration();

    // Step flow, buttons and abort
    // Which buttons the current step offers, and which of them may be pressed.
    void UpdateButtons();
    // The progress of the steps that extend the active seeder.
    void UpdateEditProgress();
    // Names and types the Zephon seeder's booms and spreads them over its section units.
    void GenerateZephonBooms();
    // A seeder's tanks that must be metered have drives; false once the refusal is shown.
    bool CheckTankDrives();
    int LeaveTankSummary();
    // The tanks added to the active seeder, its groupings and its down-force boom.
    void ApplyEditedImplement();
    void ExtendTankGrouping(QString &grouping) const;
    // Written with the seeder configuration: a tank's answers, and the grouping of all
    // granular tanks.
    void StoreSeederTank(int tank);
    void StoreDefaultGrouping();
    bool CanAddDownForce() const;

    // Answers of the first steps.
    int m_implementControl = 3;
    int m_ecuType = 2;
    int m_zephonSystem = 0;
    int m_implementFunction = 0;

    // Tanks, channels and ECUs.
    int m_tankCount = 0;
    int m_ecuCount = 0;
    std::array<bool, TankSlots> m_sectionControlOn {};
    std::array<bool, TankSlots> m_rateControlOn {};
    std::array<QString, TankSlots> m_tankName;
    std::array<int, TankSlots> m_tankType {};
    std::array<int, TankSlots> m_tankDrive {};
    std::array<QString, TankSlots> m_driveName;
    std::array<QString, ECUSlots> m_ecuName;
    std::array<QString, ECUSlots> m_ecuModelName;
    std::array<QString, ECUSlots> m_ecuLabel;
    std::array<int, ECUSlots> m_ecuKind {};
    std::array<int, 24> m_ecuFunction {};
    QList<int> m_sectionEcus;
    std::array<int, 11> m_detectedKindCount {};
    int m_rateChannelCount = 0;
    std::array<int, TankSlots> m_rateChannels {};
    // The channel whose rate the section control follows.
    int m_rateChannel = 0;

    // Spreader answers.
    int m_spreaderType = 0;
    int m_spinnerMode = 0;
    int m_spinnerCount = 1;
    int m_spinnerControllerCount = 1;
    int m_spinnerMonitorCount = 1;
    int m_binCount = 1;
    bool m_splitBin = false;
    int m_binEcuCount = 0;
    int m_detectedBinEcuCount = 0;
    int m_currentBinEcu = 0;
    std::array<int, BinECUSlots> m_binEcuKind {};
    std::array<bool, BinECUSlots> m_binEcuDetected {};
    std::array<std::array<int, 2>, BinECUSlots> m_binEcuChannels {};
    std::array<int, TankSlots> m_binSide {};

    // Seeder answers.
    int m_ecuConfiguration = 0;
    int m_seederManufacturer = 0;
    int m_granularBooms = 0;
    int m_liquidBooms = 0;
    int m_boomCount = 2;
    int m_relayMode = 0;
    std::array<QString, BoomSlots> m_boomName;
    std::array<int, BoomSlots> m_boomType {};
    std::array<int, BoomSlots> m_boomEcu {};
    std::array<int, BoomSlots> m_boomFirstSection {};
    std::array<int, BoomSlots> m_boomSections {};
    int m_fanCount = 1;
    bool m_flexTank = false;

    // Other answers.
    int m_ravenModel = 8;
    int m_bogballeModel = 4;
    int m_communicationMode = 1;
    int m_sectionCount = 1;
    int m_scraperType = 1;
    int m_yieldMonitorType = 2;
    int m_wheelSensorChannel = 0;
    bool m_downForceSupport = false;
    quint64 m_assignedIsoName = 0;
    QMap<QString, quint64> m_implementEcuList;

    // The run.
    int m_step = ImplementControlStep;
    int m_stepNumber = 1;
    int m_restartStepNumber = ConnectECUStep;
    float m_progress = 0.0f;
    float m_progressConnect = 35.0f;
    float m_progressDetecting = 45.0f;
    float m_progressDetected = 55.0f;
    bool m_detectionFailed = false;
    bool m_multipleNewECUsDetected = false;
    bool m_editActiveImplement = false;
    int m_existingTankCount = 0;
    bool m_isoManagerRestarting = false;
    TAppFeatures *m_features;

    // Widgets.
    TPropertyWidget *m_propertyWidget2;
    TPropertyWidget *m_propertyWidget3;
    TPropertyWidget *m_ecuAssignmentWidget = nullptr;
    TTableWidget *m_table = nullptr;
    std::array<TEditItem, ColumnCount> m_columns;
    TPushButton *m_retryButton = nullptr;
    TPushButton *m_skipButton = nullptr;
    TPushButton *m_restartButton = nullptr;
    TPushButton *m_addECUButton = nullptr;
    TPushButton *m_nextButton = nullptr;
    TPushButton *m_previousButton = nullptr;
    TMessageDialog *m_cancelDialog;
    TMessageDialog *m_invalidSettingsDialog;
    QTimer *m_isoManagerRestartTimer = nullptr;
    // One pending start of the detection, however many times the link was reported ready.
    QTimer *m_detectionStartTimer = nullptr;
};

#endif
