#ifndef TLOGGINGWIDGET_H
#define TLOGGINGWIDGET_H

#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <set>
#include <tuple>

class QTimer;
class TAppUserLevels;
class TFileCopyTask;
class TMessageDialog;
class TPropertyWidget;
class TPushButton;

enum ELoggingAction
{
    LoggingStart = 0,
    LoggingStop = 1,
    LoggingReload = 2,
};

// On-demand diagnostic logging: chosen diagnostic values written to a CSV file on the
// USB drive for a chosen time, and the screen that sets it up. The session and the
// settings are shared by the two screens that can exist at once: the compact one of the
// mini window and the full one of the full diagnostics view.
class TLoggingWidget : public QWidget
{
    Q_OBJECT

public:
    enum EVariant
    {
        CompactInstance = 0,
        FullInstance = 1,
    };
    static constexpr int ModeCount = 6;
    static constexpr int DurationCount = 11;
    static constexpr int SuffixCount = 3;
    static constexpr int ComponentCount = 6;

    TLoggingWidget(QWidget *parent, TAppUserLevels *userLevels, bool compact);
    ~TLoggingWidget() override;

    virtual void Setup();
    virtual void RefreshControls();

    static void ControlLogging(ELoggingAction action, TAppUserLevels *userLevels);
    static void LogParameterValues(bool initial);
    static void UpdateLogFileInfo();
    static bool IsDiagnosticCodeSelected(int component, int type, int code);
    static void SetDiagnosticCodeSelected(int component, int type, int code, bool selected);
    static void ClearDiagnosticCodeSelection();
    static QString GetConfigFilePath();
    static void LoadSettings();

    // What the session and the settings are now.
    static bool IsLoggingActive() { return ms_LoggingActive; }
    static QString GetLogFileName() { return ms_LogFileName; }
    static QString GetLogFileSizeText() { return ms_LogFileSizeText; }
    static QString GetFileNamePrefix() { return ms_FileNamePrefix; }
    static int GetSuffixIndex() { return ms_SuffixIndex; }
    static int GetIterationNumber() { return ms_IterationNumber; }
    static int GetDurationIndex() { return ms_DurationIndex; }
    static int GetDurationMs() { return ms_DurationMs; }
    static int GetLoggingModeIndex() { return ms_LoggingModeIndex; }
    static QString GetConfigFileName() { return ms_ConfigFileName; }
    static int GetEventLevelMask() { return ms_EventLevelMask; }
    static bool IsConfigLoadedFromUSB() { return ms_ConfigLoadedFromUSB; }
    static const QTimer *GetSampleTimer() { return ms_SampleTimer; }
    static const QTimer *GetStopTimer() { return ms_StopTimer; }
    static int ModePeriod(int index);
    static int DurationMinutes(int index);
    // The path of the session's log file on the USB drive; empty without a drive.
    static QString LogFilePath();
    // Back to the state of a new run, for a console that starts over.
    static void ResetSharedState();

    bool IsCompact() const { return m_compact; }
    QString GetStatusText() const { return m_statusText; }
    TPushButton *GetStartStopButton() const { return m_startStopButton; }
    TPushButton *GetSaveButton() const { return m_saveButton; }
    TPropertyWidget *GetLogFileNameRow() const { return m_logFileNameRow; }
    TPropertyWidget *GetSuffixRow() const { return m_suffixRow; }
    TPropertyWidget *GetDurationRow() const { return m_durationRow; }
    TPropertyWidget *GetEventComponentsRow() const { return m_eventComponentsRow; }
    TPropertyWidget *GetEventLevelRow() const { return m_eventLevelRow; }
    // Components 0 to 4; null for the comms row of a console without it.
    TPropertyWidget *GetAddressRow(int component) const;
    TPropertyWidget *GetConfigFileNameRow() const { return m_configFileNameRow; }
    TPropertyWidget *GetLoggingModeRow() const { return m_loggingModeRow; }
    TPropertyWidget *GetConfigFileRow() const { return m_configFileRow; }
    TMessageDialog *GetNotLoadedDialog() const { return m_notLoadedDialog; }
    // Takes a set-up from the drive, in the main worker thread where the console has one.
    TFileCopyTask *GetCopyTask() const { return m_copyTask; }
    bool IsLoadingConfigFile() const { return !m_loadingName.isEmpty(); }
    TMessageDialog *GetNotSavedDialog() const { return m_notSavedDialog; }
    TMessageDialog *GetSavedDialog() const { return m_savedDialog; }
    // Tells the operator that the session's file on the stick could not be written.
    TMessageDialog *GetNotLoggedDialog() const { return m_notLoggedDialog; }
    QPixmap GetEventComponentsIcon() const { return m_eventComponentsIcon; }
    void SetSettingsEnabled(bool enable);

public slots:
    void OnStartStop();
    void OnRefresh();
    void OnLoggingDurationChanged();
    void OnFileNameSuffixChanged();
    void OnEventLoggingChanged();
    void OnEventLoggingCancelled();
    void OnEventLoggingLevelChanged();
    void OnEventLoggingLevelCancelled();
    void OnConsoleAddressesChanged();
    void OnConsoleAddressesCancelled();
    void OnGPSAddressesChanged();
    void OnGPSAddressesCancelled();
    void OnSteeringAddressesChanged();
    void OnSteeringAddressesCancelled();
    void OnImplementAddressesChanged();
    void OnImplementAddressesCancelled();
    void OnCommsAddressesChanged();
    void OnCommsAddressesCancelled();
    void OnLoadConfigFileFromUSB();
    void OnSenseParams();
    void OnSaveConfigFileToUSB();
    void OnLogFileNamePrefixChanged();
    void OnConfigFileNameChanged();
    void OnUSBPresent(bool enable);
    void OnLoggingModeChanged();

    // The texts the page draws itself, as the tools that list what a screen shows read drawn
    // rows: each its label, its value, its rectangle and whether it is enabled, by tabs.
    Q_INVOKABLE QStringList ShownRows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    using TAddress = std::tuple<int, int, int>;

    TPropertyWidget *CreatePropertyRow(int slot, const QString &name, const QString &value, const QString &icon,
                                       int kind);
    void StoreAddressSelection(int component);
    void RestoreAddressSelection(int component);
    void UpdateEventComponentsIcon();
    void ResetConfigFileChooser();
    void UpdateButtons();
    static void StartSession();
    static void StopSession();
    // The session's file on the stick, opened off the GUI thread (fd, -1 when refused):
    // taken by the log and the sampling started, or the session ended.
    static void OnSessionFileOpened(const QString &path, int session, int fd);
    static void WriteSetting(const QString &key, const QVariant &value);
    static void EnsureTimers();
    static void StopFromTimer();
    static TLoggingWidget *Instance(int variant);

    bool m_compact;
    TPropertyWidget *m_logFileNameRow = nullptr;
    TPropertyWidget *m_suffixRow = nullptr;
    TPropertyWidget *m_durationRow = nullptr;
    TPropertyWidget *m_eventComponentsRow = nullptr;
    TPropertyWidget *m_eventLevelRow = nullptr;
    std::array<TPropertyWidget *, 5> m_addressRows {};
    TPropertyWidget *m_configFileNameRow = nullptr;
    TPropertyWidget *m_loggingModeRow = nullptr;
    std::array<QPixmap, ComponentCount> m_fullPictures;
    std::array<QPixmap, ComponentCount> m_threeQuarterPictures;
    std::array<QPixmap, ComponentCount> m_halfPictures;
    QPixmap m_eventComponentsIcon;
    TPropertyWidget *m_configFileRow = nullptr;
    QString m_statusText;
    TPushButton *m_startStopButton = nullptr;
    TPushButton *m_saveButton = nullptr;
    QString ConfigStagingFolder() const;
    void OnConfigCopyState(int state);
    void FinishConfigLoad(bool loaded, const QString &name, const QString &refusal);
    TMessageDialog *m_notLoadedDialog = nullptr;
    TFileCopyTask *m_copyTask = nullptr;
    QString m_loadingName; // the set-up being taken from the drive
    QString m_copyRefusal;
    TMessageDialog *m_notSavedDialog = nullptr;
    TMessageDialog *m_savedDialog = nullptr;
    TMessageDialog *m_notLoggedDialog = nullptr;
    TAppUserLevels *m_userLevels;
    QStringList m_shownRows; // as drawn last

    // Cleared by the destructor: the timers and the session never reach a destroyed screen.
    static std::array<QPointer<TLoggingWidget>, 2> ms_Instances;
    static bool ms_LoggingActive;
    static std::set<TAddress> ms_SelectedCodes;
    static int ms_EventLevelMask;
    static QTimer *ms_SampleTimer;
    static QTimer *ms_StopTimer;
    static QString ms_FileNamePrefix;
    static int ms_SuffixIndex;
    static int ms_IterationNumber;
    static QString ms_LogFileName;
    // Set when a session ends: the page names that session's file and shows its size until
    // the next start or a change of the name's prefix or suffix.
    static bool ms_ShowsEndedSession;
    // ms_LogFileName formed afresh from the prefix and the suffix.
    static void FormLogFileName();
    // Counts the sessions started and stopped: an opening that comes late knows its own.
    static int ms_SessionNumber;
    static QString ms_LogFileSizeText;
    static int ms_DurationIndex;
    static int ms_DurationMs;
    static int ms_LoggingModeIndex;
    static QString ms_ConfigFileName;
    static bool ms_USBPresent;
    static bool ms_ConfigLoadedFromUSB;
    static QMap<QPair<int, int>, QPair<double, QString>> ms_LastLoggedValues;
    static bool ms_SettingsLoaded;
    static bool ms_SamplesPrimed;
    static QString ms_ConfigFilePath;
    static QStringList ms_SuffixTextByIndex;
    static QStringList ms_DurationTextByIndex;
};

#endif
