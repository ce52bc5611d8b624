#ifndef TVIRTUALTERMINAL_H
#define TVIRTUALTERMINAL_H

#include "Iso_vt_interface.h"
#include "SVTScreenLayout.h"
#include "TEditWidget.h"
#include "TFullWindow.h"
#include "TMMICapableWidget.h"
#include "TMMIFunctionKey.h"
#include "TVTTextEditWidget.h"
#include "TTerminalCanvas.h"

#include <QBasicTimer>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTimer>

class QDomElement;
class QVBoxLayout;
class TAlarm;
class TAppUserLevels;
class TMessageDialog;
class TPushButton;
class TVTAlarm;
class TVirtualTerminalMiniView;

// The window of the ISOBUS virtual terminal: the implements' own screens. It runs the
// stack's terminal server once the ISO manager is up, stops it as the manager stops and
// brings it back when the manager has initialised again.
class TVirtualTerminal : public TFullWindow, public TMMICapableWidget, public TMMIFunctionKey
{
    Q_OBJECT

public:
    TVirtualTerminal(QWidget *parent, TAppUserLevels *userLevels);
    ~TVirtualTerminal() override;

    // Hears of the legal notice's acknowledgement through the event loop.
    void MakeSystemConnections() override;
    void Setup() override;
    // The window's part of a saved home screen: "PrimaryWSNAME" and "FullScreen".
    virtual bool SaveXMLStateSnapshot(QDomElement &element);
    virtual bool RestoreXMLStateSnapshot(const QDomElement &element);
    void ShowWindow(bool modal) override;

    bool IsLegalAcknowledged() const { return m_legalAcknowledged; }
    bool IsCommsEnabled() const { return m_commsEnabled; }
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsRemoteAssistanceActive() const { return m_remoteAssistanceActive; }
    // The VT numbers that the other terminals on the bus use; none while no server runs.
    QSet<int> GetNumberTable() const;
    // The server's interface while it runs.
    Iso::VT_Interface *GetVTInterface() const { return m_vtInterface; }
    // The widget in the terminal's area: the server's display, else a placeholder.
    QWidget *GetVTWidget() const { return m_vtWidget; }
    const QList<TVTAlarm *> &GetVTAlarms() const { return m_vtAlarms; }
    TMessageDialog *GetRemoteAssistanceDialog() const { return m_remoteAssistanceDialog; }
    TVTTextEditWidget *GetTextEditor() const { return m_textEditor; }
    TEditWidget *GetNumberEditor() const { return m_numberEditor; }
    TEditWidget *GetListEditor() const { return m_listEditor; }

    // The canvas the terminal is shown on, handed over once the canvases exist; its
    // terminal menu stays closed until the terminal asks for it.
    void AttachCanvas(TTerminalCanvas *canvas);
    TTerminalCanvas *GetCanvas() const { return m_canvas; }

    // The layout of the terminal's area: the one in force, the stored one, the built-in
    // one, whether one can be used, and putting one in force (and to the server).
    SVTScreenLayout GetScreenLayout() const { return m_screenLayout; }
    SVTScreenLayout LoadScreenLayout() const;
    SVTScreenLayout DefaultScreenLayout() const;
    // The first rule the layout breaks, in the message when one is given (left empty
    // for a valid layout).
    bool VTLayoutIsValid(const SVTScreenLayout &layout, QString *message = nullptr) const;
    void ApplyScreenLayout(const SVTScreenLayout &layout, bool store);
    // The placeholder entry for the terminal itself among the working sets.
    void SetPlaceholderShown(bool shown);
    bool IsPlaceholderShown() const { return m_placeholderShown; }

    void EnterFullScreen();
    void ExitFullScreen();

    // The terminal's OK and ESC keys, as the button bar and the alarm panels show them;
    // null for any other kind.
    enum EConfirmButtonKind
    {
        OkButtonKind = 0,
        EscButtonKind = 1,
    };
    static TPushButton *CreateConfirmButton(int kind, QWidget *parent);
    // The VT alarm raised for the alarm mask a working set shows, if any.
    TAlarm *GetActiveAlarm() const { return m_activeAlarm; }

    // The knob, Enter and Back drive the terminal; remote assistance keeps them off it.
    void OnMMIWheelLeft() override;
    void OnMMIWheelRight() override;
    void OnMMIEnter() override;
    void OnMMIBack() override;
    int GetMMIBehaviour() const override;
    // The terminal's hard-key functions of the group "Universal Terminal".
    void OnMMIFunctionPress(const QString &module, const QString &function) override;
    // A function's path: the group, the character 7, the function id.
    static QString VTFunctionPath(const QString &function);
    // The navigation entry of a working set: 25 for the terminal itself (NAME 0), else
    // 1638401 plus the first two bytes of the MD5 digest of the NAME's bytes.
    static int WorkingSetNavId(Iso::rawname ws);
    QString GetNavigationToolTip() const;
    // A working set's icon in the terminal's navigation frame.
    QImage MakeNavigationImage(const QPixmap &icon) const;
    const QMap<Iso::rawname, int> &GetNavIds() const { return m_navIds; }
    Iso::rawname GetPrimaryWorkingSet() const { return m_primaryWorkingSet; }
    // The keys below the terminal on tall screens; null elsewhere.
    QWidget *GetButtonBar() const { return m_buttonBar; }
    TPushButton *GetOkButton() const { return m_okButton; }
    TPushButton *GetEscButton() const { return m_escButton; }

signals:
    void CommsEnabledChanged(bool enabled);
    void FlashOn(bool);
    void ControlButtonPressed(Iso::VT_Interface::vt_control_button_t controlButton);
    void UserEditCancelled();
    void UserStringEdited(Iso::VT_String text);
    void UserNumberEdited(double number);
    void UserNumberProgress(double number);
    void LocaleChanged(Iso::Locale locale);

public slots:
    void SetCommsOptions(bool enabled, uint8_t functionInstance, int32_t identityNumber);
    // Sends the console's language, number and unit settings to the server.
    void SetLanguageCommand();
    // The implements may be shown from now on.
    void OnLegalAcknowledged();

private slots:
    void OnKeyESC();
    void OnKeyUp();
    void OnKeyDown();
    void OnKeyOK();
    void OnNextWS();
    void OnAuxButtonPressed();
    void OnDeletePoolsButtonPressed();
    void OnKeyAlarmMaximise();
    void OnNavButtonClicked(int navBtnId);
    void OnDraggedOffRight(int id);
    void onAlarmTriggered(int priority);
    void onAlarmCleared();
    void OnTimeout();
    void OnRequestUserEditString(QRect geometry, Iso::VT_String vstring);
    void OnUserEditStringDone(QString text);
    void OnRequestUserEditNumber(QRect geometry, double number, double min, double max, double scale,
                                 int precision);
    void OnUserEditNumberDone(double value);
    void OnUserEditNumberChanged(double value);
    void OnUserEditCancelled();
    void OnRequestCancelUserEdit();
    void OnUserInputEvent(Iso::VT_Interface::vt_user_input_event_t event, bool simulated);
    void OnAlarmMaskVisible(Iso::rawname ws, Iso::VT_Interface::vt_alarm_prio_t priority,
                            Iso::VT_Interface::vt_alarm_sound_prio_t acousticSignal);
    void OnVTError(Iso::rawname ws, Iso::VT_Interface::vt_error_t error, QString description);
    void OnVTWarning(Iso::rawname ws, Iso::VT_Interface::vt_warning_t warning, QString description);
    void OnFullScreenButtonPressed();
    void OnNotifyLog(Iso::Iso_server_interface::isi_log_type_t type, int code, QString value, QString description);
    void OnNotifyCommsState(bool enabled, uint8_t functionInstance, int32_t identityNumber);
    void OnNotifyWorkingSetConnected(Iso::rawname ws);
    void OnNotifyWorkingSetDisconnected(Iso::rawname ws);
    void OnNotifyWorkingSetPrimary(Iso::rawname ws);
    void OnNotifyWorkingIconUpdate(Iso::rawname ws, QPixmap pix);
    void OnMiniViewOpening(int id);
    void SetupCorlixVT();
    void UnSetupCorlixVT();
    void CheckIfOkToSetupCorlixVT();
    void OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Iso::rawname ws, bool supported);
    void OnRemoteAssistanceStarted();
    void OnRemoteAssistanceStopped();
    // An input list's items offered to choose from over its field; the choice goes back.
    void OnRequestUserEditList(QRect geometry, QStringList items, int current);
    void OnUserEditListDone(double index);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The sunken frame behind the terminal and its button bar on wide screens.
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The terminal's area and its widgets in their places.
    void ArrangeWidgets();
    void UpdateMMIFunctionStates();
    void ConnectInterface();
    // An editor opened for the field the display shows there (this window's coordinates):
    // at the field's top-left corner, moved as little as it takes to lie whole in the
    // window, which ends above the dashboard.
    void PlaceEditorOver(QWidget *editor, const QRect &field, const QSize &size) const;

    QWidget *m_vtWidget = nullptr;
    QPointer<Iso::VT_Interface> m_vtInterface;
    QPointer<TVTTextEditWidget> m_textEditor;
    QPointer<TEditWidget> m_numberEditor;
    QPointer<TEditWidget> m_listEditor;
    QMap<Iso::rawname, int> m_miniViewScreens;
    QMap<Iso::rawname, int> m_navIds;
    QMap<int, int> m_navMiniViews;
    Iso::rawname m_primaryWorkingSet = 0;
    Iso::rawname m_pendingPrimaryWorkingSet = 0;
    bool m_placeholderShown = false;
    bool m_switchingView = false;
    QTimer *m_flashTimer = nullptr;
    bool m_flashPhase = false;
    QVBoxLayout *m_layout = nullptr;
    QList<TVTAlarm *> m_vtAlarms;
    TAlarm *m_activeAlarm = nullptr;
    QString m_title;
    SVTScreenLayout m_screenLayout;
    bool m_wideScreen = false;
    QTimer m_setupTimer;
    bool m_fullScreen = false;
    QRect m_normalGeometry {QPoint(0, 0), QPoint(-1, -1)};
    bool m_commsEnabled = true;
    bool m_remoteAssistanceActive = false;
    TMessageDialog *m_remoteAssistanceDialog = nullptr;
    // The application may take the canvas down first.
    QPointer<TTerminalCanvas> m_canvas;
    bool m_legalAcknowledged = false;
    QString m_vtName;
    QString m_vtShortName;
    TAppUserLevels *m_userLevels;
    // Keeps the terminal below the title bar; its height follows the layout.
    QWidget *m_headerSpacer = nullptr;
    // The on-screen keys below the terminal on tall screens.
    QWidget *m_buttonBar = nullptr;
    QImage m_frameImage;
    TPushButton *m_okButton = nullptr;
    TPushButton *m_escButton = nullptr;
    void CreateButtonBar();
    void SendControlCode(int code);
    // The mini view of a working set, and the one behind a navigation id; null when
    // there is none.
    TVirtualTerminalMiniView *GetMiniView(Iso::rawname ws) const;
    TVirtualTerminalMiniView *GetMiniViewBehind(int navId) const;
    void RegisterMMIFunctions();

    bool HasSunkenFrame() const;

    // One dialog per working set and error code, one alarm per working set and warning
    // code: a repeated report updates what is already shown. Kept for the window's life.
    QMap<Iso::rawname, QMap<int, TMessageDialog *>> m_errorDialogs;
    QMap<Iso::rawname, QMap<int, TAlarm *>> m_warningAlarms;

public:
    TMessageDialog *GetErrorDialog(Iso::rawname ws, int error) const
    {
        return m_errorDialogs.value(ws).value(error);
    }
    TAlarm *GetWarningAlarm(Iso::rawname ws, int warning) const { return m_warningAlarms.value(ws).value(warning); }
};

#endif
