#ifndef TMASTERSWITCHALARMSWINDOW_H
#define TMASTERSWITCHALARMSWINDOW_H

#include "TPopupWindow.h"

#include <QPixmap>
#include <QStringList>
#include <QVector>

class QFont;
class QGridLayout;
class QLabel;
class QPalette;
class QVBoxLayout;
class TLabel;
class TScrollArea;

// The list, one line with a bullet per alarm, of the conditions that keep the master
// switch from turning on; says so when there are none.
class TMasterSwitchAlarmsWindow : public TPopupWindow
{
    Q_OBJECT

public:
    explicit TMasterSwitchAlarmsWindow(QWidget *parent);
    ~TMasterSwitchAlarmsWindow() override;

    void Setup() override;
    // Replaces the listed alarms; the old rows go first.
    void SetAlarms(const QStringList &alarms);

    TLabel *GetHeaderLabel() const { return m_HeaderLabel; }
    TLabel *GetEmptyLabel() const { return m_EmptyLabel; }
    const QVector<TLabel *> &GetTextLabels() const { return m_TextLabels; }
    TScrollArea *GetScrollArea() const { return m_ScrollArea; }

private:
    QPixmap m_Bullet;
    TLabel *m_HeaderLabel = nullptr;
    TLabel *m_EmptyLabel = nullptr;
    TScrollArea *m_ScrollArea = nullptr;
    QGridLayout *m_ListGrid = nullptr;
    QVBoxLayout *m_BoxLayout = nullptr;
    QVector<QLabel *> m_BulletLabels;
    QVector<TLabel *> m_TextLabels;
    QFont *m_TextFont = nullptr;
    QPalette *m_TextPalette = nullptr;
};

#endif
