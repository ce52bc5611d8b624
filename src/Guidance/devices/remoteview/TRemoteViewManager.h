#ifndef TREMOTEVIEWMANAGER_H
#define TREMOTEVIEWMANAGER_H

#include "TMMIFunctionKey.h"

#include <QDBusContext>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <array>

class TAppFeatures;
class TEditWidget;
class TMessageDialog;
class TTextEditWidget;
class TKeyBrightness;
class TMMIFunctionRegistry;
class TRemoteValidationManager;

// The console's side of the remote-view protocol: outside applications draw into regions
// of the console's second display, and the console shows them in its own windows. The
// manager knows the applications from their profiles (at most two, index 0 and 1, named
// on the bus by their uid), drives the start-up handshake with each, has their programs
// checked and turns their requests into signals for the windows.
// The bus tells it who called (see TRemoteViewAdaptorCalls).
class TRemoteViewManager : public QObject, public TMMIFunctionKey, public QDBusContext
{
    Q_OBJECT

public:
    // The index of no application.
    static constexpr int NoApplication = 0xFFFFFF;
    // Dashboard data items an application may offer.
    static constexpr int DashDataCount = 15;

    TRemoteViewManager(TMMIFunctionRegistry *functionManager, TKeyBrightness *mmiManager, TAppFeatures *features);
    ~TRemoteViewManager() override;

    // Starts following the console's device state for the applications.
    virtual void InitialiseDeviceState();
    // Sends every application its start and begins the handshake and validation timers.
    virtual void Start();
    // What remote view index offers; false for an index outside the list.
    virtual bool HasDashboardView(int index) const;
    virtual bool HasMiniView(int index) const;
    virtual bool HasFullView(int index) const;
    // Whether dashboard data item n of the application is selected; false outside 0 to 14.
    virtual bool IsDashDataSelected(int index, int n) const;
    // The application's region of the shared display: left edge and width.
    virtual int GetViewPosition(int index) const;
    virtual int GetViewWidth(int index) const;
    virtual int GetUid(int index) const;
    // Stores the size code the index's window shows it at and, once started, tells the
    // application.
    virtual void SetViewSize(int index, int size);
    virtual int GetViewSize(int index) const;
    // Selects or clears a dashboard data item, by number or by its text; the choice is
    // kept in the application's profile at once.
    virtual void SetDashDataSelectedAt(int index, int n, bool selected);
    virtual void SetDashDataSelected(int index, const QString &data, bool selected);
    virtual bool IsRemoteViewValid(int index) const;
    // Nothing unknown is on the remote display.
    virtual bool IsValidationOk() const;
    virtual void RestartApplication(int index);

    int IndexOfUid(int uid) const;
    // The console's key reaches application index as a press of its own; false for an
    // index of no application.
    bool SendKeyPress(int index, int key);

    // A hard key assigned to one of an application's functions: module "REMOTEVIEW_<uid>"
    // or "REMOTEVIEWFULL_<uid>", function "KEY_<key>"; event 0 press, 1 release, 2 double
    // click, 3 double-click time-out, 4 hold, 5 hold time-out. Other names do nothing.
    void HandleMMIFunction(const QString &module, const QString &function, int event);
    void OnMMIFunctionPress(const QString &module, const QString &function) override;
    void OnMMIFunctionRelease(const QString &module, const QString &function) override;
    void OnMMIFunctionDoubleClick(const QString &module, const QString &function) override;
    void OnMMIFunctionDoubleClickTimeout(const QString &module, const QString &function) override;
    void OnMMIFunctionHold(const QString &module, const QString &function) override;
    void OnMMIFunctionHoldTimeout(const QString &module, const QString &function) override;
    int GetApplicationCount() const { return m_Applications.size(); }
    bool IsStarted() const { return m_Started; }
    TRemoteValidationManager *GetValidationManager() const { return m_Validation; }

    const QTimer &GetStartTimer() const { return *m_StartTimer; }
    const QTimer &GetValidationTimer() const { return *m_ValidationTimer; }
    const QTimer &GetDeepValidationTimer() const { return *m_DeepValidationTimer; }
    const QTimer &GetSoundPoll() const { return *m_SoundPoll; }

signals:
    void DashBoardDataAdded(int number, QString data);
    void DashBoardDataMaxChange(int number, int max);
    void DashBoardTitleChange(int number, QString title);
    void ClearAllToolTips(int number);
    void RemoteViewTitleChange(int number, QString title);
    void RemoteViewToolTipChange(int number, QString tooltip);
    void RemoteViewIconChange(int number, QImage icon);
    void RemoteViewShowPopup(int number, QString title, bool modal, int width, int height);
    void RemoteViewHidePopup(int number);
    void RemoteViewResizeReady(int number, int size);
    void MaximizeFullView(int number);
    void NewTooltip(int number, int size, int x, int y, int width, int height, QString tooltip);
    void NewTooltip(int number, int size, int x, int y, int width, int height, QString tooltip, QImage icon);
    // valid is true when the application is NOT valid.
    void RemoteViewValidationWarning(int number, bool valid);
    void RemoteViewValidationCaution(bool valid);
    void RemoteViewStart(int uid, int position);
    void RemoteViewResize(int uid, int size);
    void RemoteViewTooltips(int uid, int size);
    void DashDataSelectionChanged(int uid, QString data, bool selected);
    // The application's hard-key functions and the console's keys, by its uid.
    void MMIKeyPressed(int uid, int key);
    void MMIKeyRelease(int uid, int key);
    void MMIKeyDoubleClick(int uid, int key);
    void MMIKeyDoubleClickTimeout(int uid, int key);
    void MMIKeyHold(int uid, int key);
    void MMIKeyHoldTimeout(int uid, int key);
    // A remote client switched the console's on-road mode.
    void OnRoadChanged(bool onRoad);
    // The console's device options or display brightness changed, by an application or
    // by the console itself.
    void DeviceOptionsChanged(bool backlight, bool touchscreen, bool sound);
    void BrightnessChanged(int value);
    // The operator's answers to the applications' questions.
    void RemoteViewDialog(int uid, int type, int value);
    void RemoteViewList(int uid, QString value);
    void RemoteViewListCancel(int uid);
    void RemoteViewInputText(int uid, QString text);
    void RemoteViewInputCancel(int uid);
    void RemoteViewInputNumeric(int uid, double value);
    void RemoteViewInputNumericCancel(int uid);
    void RemoteViewInputTime(int uid, int hour, int minute);
    void RemoteViewInputTimeCancel(int uid);
    void RemoteViewInputDate(int uid, int year, int month, int day);
    void RemoteViewInputDateCancel(int uid);

public slots:
    // The remote-view service's methods, by the application's uid.
    void RemoteViewReady(int uid);
    void RemoteViewResizeComplete(int uid, int size);
    void RemoteViewButtonClick();
    void SetRemoteViewTitle(int uid, QString title);
    void SetRemoteViewTooltip(int uid, QString tooltip);
    void SetRemoteViewIcon(int uid, QImage icon);
    void ShowPopup(int uid, QString title, bool modal, int width, int height);
    void HidePopup(int uid);
    void SetFullView(int uid);
    void AddDashBoardData(int uid, QString data);
    void SetDashBoardTitle(int uid, QString title);
    void SetDashBoardDataMax(int uid, int max);
    // A function of the application the operator may put on a hard key, with its icon;
    // a full-screen one also shows the application's full view when pressed.
    void AddMMIFunctionKey(int uid, int key, QString text, QString dash_text, QImage icon);
    void AddMMIFunctionKey(int uid, int key, QString text, QString dash_text, QImage icon, bool fullscreen);
    // A place of the application's screen with a tool tip, for the size it is shown at.
    void AddTooltip(int uid, int x, int y, int width, int height, QString tooltip);
    void AddTooltip(int uid, int x, int y, int width, int height, QString tooltip, QImage icon);
    // Changes the console's on-road mode where the console offers it; a change is
    // announced with OnRoadChanged.
    void SetOnRoad(bool onRoad);
    bool IsOnRoad() const { return m_OnRoad; }
    // False while an outside remote-view client has switched the console's touch screen off.
    bool IsTouchScreenEnabled() const { return m_TouchScreenEnabled; }
    // The console settings an application may read and change.
    void SetDeviceOptions(bool backlight, bool touchscreen, bool sound);
    bool IsBacklightEnabled() const { return m_BacklightEnabled; }
    bool IsSoundEnabled() const { return !m_SoundMuted; }
    int GetBrightness() const { return m_Brightness; }
    void SetBrightness(int value);
    void SetMMIBrightness(int level);
    void SetSplashScreen(QString splash_screen);
    QString GetSplashScreen() const;
    void SetAboutIcon(QString about_icon);
    QString GetAboutIcon() const;

    // An application's questions to the operator: each kind waits in its own queue and
    // is shown once those before it are answered.
    void GetRemoteViewDialog(int uid, QString title, QString text, int type);
    void GetRemoteViewList(int uid, QString title, QStringList items, QString value);
    void GetRemoteViewInput(int uid, QString text);
    void GetRemoteViewInputNumeric(int uid, double value, double min, double max, int decimalPlaces, QString suffix);
    void GetRemoteViewInputNumeric(int uid, double value, double min, double max, int decimalPlaces, QString suffix,
                                   double increment);
    void GetRemoteViewInputTime(int uid, int hour, int minute);
    void GetRemoteViewInputDate(int uid, int year, int month, int day);

public:
    // The dialog of a question type (0 to 5) and the editors the questions are shown in.
    TMessageDialog *GetRequestDialog(int type) const;
    TTextEditWidget *GetTextEditor() const;
    TEditWidget *GetNumberEditor() const;
    TEditWidget *GetTimeEditor() const;
    TEditWidget *GetDateEditor() const;
    TEditWidget *GetListEditor() const;

private slots:
    void OnNotifyToolTipsToggled();
    void OnStartTimeout();
    void OnValidationTimeout();
    void OnDeepValidationTimeout();
    void OnSoundMuteChanged();
    void OnBacklightChanged(bool enabled);
    void OnBrightnessChanged(double value);
    void OnValidationWarning(int uid, bool warning);
    void OnValidationCaution(bool caution);
    void OnValidationError();
    void ProcessDialogQueue();
    void ProcessListQueue();
    void OnDialogYes() { AnswerDialog(0); }
    void OnDialogNo() { AnswerDialog(1); }
    void OnDialogOk() { AnswerDialog(2); }
    void OnDialogCancel() { AnswerDialog(3); }
    void OnDialogAll() { AnswerDialog(4); }
    void OnDialogYesAll() { AnswerDialog(5); }
    void OnDialogNoAll() { AnswerDialog(6); }
    void OnListValue(double value);
    void OnListCancel();
    void OnInputText(QString text);
    void OnInputCancel();
    void OnInputNumeric(double value);
    void OnInputNumericCancel();

private:
    static constexpr int DialogTypeCount = 6;

    struct SRemoteViewDialogRequest
    {
        int uid = 0;
        QString title;
        QString text;
        int type = 0;
    };

    struct SRemoteViewListRequest
    {
        int uid = 0;
        QString title;
        QStringList items;
        QString value;
    };

    enum EInputKind { TextInput, NumberInput, TimeInput, DateInput };

    struct SRemoteViewInputRequest
    {
        int uid = 0;
        QString text;
        double value = 0;
        double minimum = 0;
        double maximum = 0;
        int decimalPlaces = 0;
        QString suffix;
        double increment = 1.0;
        EInputKind kind = TextInput;
    };

    void CreateRequestWindows();
    bool AcceptsRequestsOf(int uid) const;
    void ProcessInputQueue();
    void AnswerDialog(int answer);
    void QueueInput(const SRemoteViewInputRequest &request);
    void PlaceEditor(TEditWidget *editor);

    struct SRemoteViewDashData
    {
        bool present = false;
        bool selected = false;
        QString text;
    };

    struct SRemoteViewApplication
    {
        int uid = 0;
        // The application's region of the shared display.
        int width = 0;
        int position = 0;
        bool hasDashboard = false;
        bool hasMiniView = false;
        bool hasFullView = false;
        bool popupShown = false;
        QString program;
        QString expectedDigest;
        QString brands;
        bool titleSet = false;
        bool tooltipSet = false;
        bool iconSet = false;
        bool resizeComplete = true;
        int size = 0;
        SRemoteViewDashData dashData[DashDataCount];
    };

    bool IsIndex(int index) const { return index >= 0 && index < m_Applications.size(); }
    bool IsFeatureAvailable(int feature) const;
    bool AreToolTipsShown() const;
    void ReadProfiles();
    void FlushPendingRequests();
    void SaveDashDataSelections();
    void ReemitDashDataSelections();

    TMMIFunctionRegistry *const m_FunctionManager;
    TKeyBrightness *const m_MMIManager;
    TAppFeatures *const m_Features;
    TRemoteValidationManager *m_Validation = nullptr;
    QVector<SRemoteViewApplication> m_Applications;
    bool m_Started = false;
    bool m_ValidationErrorReported = false;
    bool m_OnRoad = false;
    bool m_TouchScreenEnabled = true;
    bool m_BacklightEnabled = true;
    // Muted until the sound device has been read.
    bool m_SoundMuted = true;
    int m_Brightness = 0;
    bool m_DashSelectionsPending = false;
    QTimer *m_StartTimer = nullptr;
    QTimer *m_ValidationTimer = nullptr;
    QTimer *m_DeepValidationTimer = nullptr;
    QTimer *m_SoundPoll = nullptr;

    QQueue<SRemoteViewDialogRequest> m_DialogQueue;
    QQueue<SRemoteViewListRequest> m_ListQueue;
    QQueue<SRemoteViewInputRequest> m_InputQueue;
    bool m_DialogsPending = false;
    bool m_ListsPending = false;
    bool m_InputsPending = false;
    std::array<QPointer<TMessageDialog>, DialogTypeCount> m_Dialogs {};
    QPointer<TTextEditWidget> m_TextEditor;
    QPointer<TEditWidget> m_NumberEditor;
    QPointer<TEditWidget> m_DateEditor;
    QPointer<TEditWidget> m_TimeEditor;
    // On the main screen, which deletes it when it goes first.
    QPointer<TEditWidget> m_ListEditor;
};

#endif
