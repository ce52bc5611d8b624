#ifndef TSTACKABLEWIDGET_H
#define TSTACKABLEWIDGET_H

#include <QVector>
#include <QWidget>

// The setup contents as levels stacked from the top: the table of contents first, each
// opened sub-menu one level below the menu that opened it. Each level is centred
// across the widget; when the deepest level would lie below the widget's end, the levels
// move up until it is in sight.
class TStackableWidget : public QWidget
{
    Q_OBJECT

public:
    TStackableWidget(QWidget *parent, int minimumHeight, int maximumHeight, bool);

    void SetDragRatio(double ratio) { m_DragRatio = ratio; }
    // The distance from one level's top to the next level's top.
    void SetLevelOffset(int offset);
    // Shows the widget at that level; the levels below it go.
    void ShowLevel(int level, QWidget *widget);
    // Takes the widget and every level below it off the stack.
    void HideFrom(QWidget *widget);
    int GetLevelOf(const QWidget *widget) const { return int(m_Levels.indexOf(const_cast<QWidget *>(widget))); }
    int GetLevelCount() const { return int(m_Levels.size()); }
    QWidget *GetLevel(int level) const { return m_Levels.value(level); }
    void PositionLevels();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<QWidget *> m_Levels;
    int m_MinimumHeight;
    int m_MaximumHeight;
    int m_LevelOffset;
    double m_DragRatio = 1.0;
};

#endif
