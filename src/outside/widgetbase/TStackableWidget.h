#ifndef TSTACKABLEWIDGET_H
#define TSTACKABLEWIDGET_H

#include <QVector>
#include <QWidget>

// The setup contents as levels stacked from the top: the table of contents first, each
// opened sub-menu one level below the menu that opened it, added on top of the stack and
// taken off from the top. Each level is centred across the widget. A maximised level
// keeps the level offset to the next; a minimised one only its minimum height, the next
// level lying over the rest of it. When the deepest level would lie below the widget's
// end, or run past the foot of a window that the widget reaches below, the levels move
// up until it is in sight.
class TStackableWidget : public QWidget
{
    Q_OBJECT

public:
    TStackableWidget(QWidget *parent, int minimumHeight, int maximumHeight, bool);

    void SetDragRatio(double ratio) { m_DragRatio = ratio; }
    // The distance from one level's top to the next level's top.
    void SetLevelOffset(int offset);
    // Puts the widget on top of the stack (taken from where it was, if it was in it).
    void AddWidget(QWidget *widget, bool maximised);
    // Takes the top level off the stack and hides it.
    void RemoveWidget();
    int NumberOfWidgets() const { return int(m_Levels.size()); }
    // A level that is not in the stack is left alone.
    void SetMaximised(int level, bool maximised);
    bool IsMaximised(int level) const { return m_Maximised.value(level, false); }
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
    QVector<bool> m_Maximised;
    int m_MinimumHeight;
    int m_MaximumHeight;
    int m_LevelOffset;
    double m_DragRatio = 1.0;
};

#endif
