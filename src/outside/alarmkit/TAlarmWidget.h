#ifndef TALARMWIDGET_H
#define TALARMWIDGET_H

#include <QWidget>

class QLabel;
class QPushButton;

// The main screen's alarm bar: the shown alarm's text, its mute, hide and setup buttons,
// and, expanded, the alarm's explanation with its own widget.
class TAlarmWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TAlarmWidget(QWidget *parent);

    void EnableMuteBtn(bool enabled);
    void enableSetupButton(bool enabled);
    void SetAlarmDisplayPriority(int priority);
    void SetText(const QString &text);
    void SetInfoText(const QString &text);
    // The alarm's own widget shown below the explanation; null for none. The widget is
    // not taken over.
    void SetInfoWidget(QWidget *widget);
    void SetSetupScreenId(int id);
    void SetTaskWindowId(int id);
    void SetSpannerToolTip(const QString &text);
    void SetAlarmId(int id);

    // Shows or hides the bar; animated is the makers' option of a sliding bar, which this
    // library draws no differently.
    void SetVisible(bool visible, bool animated);
    void Collapse();
    void Expand();
    bool IsCollapsed() const { return m_Collapsed; }

    bool IsMuteEnabled() const;
    bool IsSetupEnabled() const;
    int GetAlarmDisplayPriority() const { return m_Priority; }
    QString GetText() const;
    QString GetInfoText() const;
    QWidget *GetInfoWidget() const { return m_InfoWidget; }
    int GetSetupScreenId() const { return m_SetupScreenId; }
    int GetTaskWindowId() const { return m_TaskWindowId; }
    QString GetSpannerToolTip() const;
    int GetAlarmId() const { return m_AlarmId; }

signals:
    void onMute();
    void onHide();
    // The spanner: the alarm page listing the alarm (id: its enable parameter), the page
    // the alarm names, or its task window.
    void AlarmSetupScreen(int id);
    void SetupScreen(int id);
    void TaskWindow(int id);

private:
    void OnSetupClicked();

    QLabel *m_Text;
    QLabel *m_Info;
    QPushButton *m_Mute;
    QPushButton *m_Hide;
    QPushButton *m_Setup;
    QWidget *m_InfoWidget = nullptr;
    int m_Priority = 0;
    int m_SetupScreenId = -1;
    int m_TaskWindowId = -1;
    int m_AlarmId = 0;
    bool m_Collapsed = true;
};

#endif
