#ifndef TVIEWINDICATOR_H
#define TVIEWINDICATOR_H

#include <QVector>
#include <QWidget>

// The page marks under a scrolling page: one mark per page, drawn full for a page
// wholly in view, empty for one out of view and in part for one partly in view.
class TViewIndicator : public QWidget
{
    Q_OBJECT

public:
    TViewIndicator(QWidget *parent, bool);

    void SetViewCount(int count);
    int GetViewCount() const { return int(m_Shares.size()); }
    void SetViewShown(int view, bool shown);
    // The signed percentage of the page in view.
    void SetViewPartial(int view, int percent);
    // 100 for a page in view, 0 for one out of view, else the share given.
    int GetViewShare(int view) const { return m_Shares.value(view); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<int> m_Shares;
};

#endif
