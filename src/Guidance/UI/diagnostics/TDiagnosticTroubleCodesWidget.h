#ifndef TDIAGNOSTICTROUBLECODESWIDGET_H
#define TDIAGNOSTICTROUBLECODESWIDGET_H

#include "TLabel.h"
#include "TScrollArea.h"
#include "TTroubleCodeManager.h"

#include <QFont>
#include <QPixmap>
#include <QVector>

class QGridLayout;
class QLabel;
class QSpacerItem;

// The trouble codes of one component (or of all) as a list: a bullet by severity and the
// code's description per row, the active codes or the recently resolved ones, optionally
// only those of one severity. When nothing passes, a centred message says why.
class TDiagnosticTroubleCodesWidget : public TScrollArea
{
    Q_OBJECT

public:
    static constexpr int AllComponents = 6;
    static constexpr int AllSeverities = 3;

    TDiagnosticTroubleCodesWidget(QWidget *parent, int componentFilter, bool scrollOption);

    // All, failure, caution, information, all again; then the lists are asked for.
    void CycleSeverityFilter();
    // Between the active and the recently resolved codes; then the lists are asked for.
    void ToggleActiveInactive();

    bool IsActiveMode() const { return m_activeMode; }
    int GetSeverityFilter() const { return m_severityFilter; }
    int GetComponentFilter() const { return m_componentFilter; }
    const QVector<QLabel *> &GetBulletLabels() const { return m_bulletLabels; }
    const QVector<TLabel *> &GetTextLabels() const { return m_textLabels; }
    const TLabel &GetMessageLabel() const { return m_messageLabel; }

public slots:
    virtual void DisplayErrors(QVector<TComponentCodePair> newErrorCodes);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static void RequestUpdate();

    QWidget *m_inner = nullptr;
    QGridLayout *m_grid = nullptr;
    QPixmap m_failureBullet;
    QPixmap m_cautionBullet;
    QPixmap m_informationBullet;
    QVector<QLabel *> m_bulletLabels;
    QVector<TLabel *> m_textLabels;
    QSpacerItem *m_spacer = nullptr;
    QFont m_rowFont;
    QFont m_messageFont;
    TLabel m_messageLabel;
    int m_componentFilter;
    bool m_activeMode = true;
    int m_severityFilter = AllSeverities;
};

#endif
