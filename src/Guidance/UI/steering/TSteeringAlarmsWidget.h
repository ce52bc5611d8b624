#ifndef TSTEERINGALARMSWIDGET_H
#define TSTEERINGALARMSWIDGET_H

#include "TTroubleCodeManager.h"

#include <QPalette>
#include <QPixmap>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QLabel;
class TLabel;
class TScrollArea;

// The list of active steering alarms: one row per alarm with its severity bullet and
// text, below a sentence that says whether anything prevents engagement. It follows
// the trouble-code manager on its own. Rows are made as they are first needed and then
// kept; rows beyond the alarms of the last update are hidden.
class TSteeringAlarmsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TSteeringAlarmsWidget(QWidget *parent);
    ~TSteeringAlarmsWidget() override;

    void Setup();

    TScrollArea *GetScrollArea() const { return m_ScrollArea; }
    TLabel *GetHeaderLabel() const { return m_Header; }
    int GetRowCount() const { return m_TextLabels.size(); }
    int GetShownRowCount() const { return m_ShownRows; }
    QLabel *GetBulletLabel(int row) const { return m_BulletLabels.value(row); }
    TLabel *GetTextLabel(int row) const { return m_TextLabels.value(row); }
    const QPixmap &GetBullet(int severity) const;

public slots:
    void UpdateErrors(QVector<TComponentCodePair> newErrorCodes);

private:
    QPixmap m_FailureBullet;
    QPixmap m_CautionBullet;
    QPixmap m_InformationBullet;
    QVector<QLabel *> m_BulletLabels;
    TLabel *m_Header = nullptr;
    TScrollArea *m_ScrollArea = nullptr;
    QGridLayout *m_Grid = nullptr;
    QVector<TLabel *> m_TextLabels;
    QPalette m_TextPalette;
    int m_ShownRows = 0;
};

#endif
