#ifndef TGUIDEWIDGET_H
#define TGUIDEWIDGET_H

#include <QList>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;

// A guide pane: rows of icons and texts shown beside the active window, picked by the
// guide id (group, step) that windows and menus declare. A subclass builds its rows in
// SetupSteps, which Setup runs once.
class TGuideWidget : public QWidget
{
    Q_OBJECT

public:
    // What an icon entry of AddStepToGrid may be besides a picture's resource path: the
    // row is an "or" between its neighbours, a heading, or a text that keeps the icon
    // column's space free. An empty entry gives the row no icon at all.
    static const QString OrMarker;
    static const QString HeadingMarker;
    static const QString IconSpaceMarker;

    TGuideWidget(QWidget *parent, int group, int step);

    int GetGroup() const { return m_Group; }
    int GetStep() const { return m_Step; }

    // Builds the pane: the heading, the step title (hidden until a page shows it), the
    // rows of SetupSteps. A second call changes nothing.
    virtual void Setup();
    bool IsSetUp() const { return m_SetUp; }

    // Appends count rows, from index first of the two parallel lists.
    void AddStepToGrid(const QStringList &icons, const QStringList &texts, int first, int count);

    QLabel *GetHeadingLabel() const { return m_Heading; }
    QLabel *GetStepTitleLabel() const { return m_StepTitle; }
    // One of each per row, in row order.
    const QList<QLabel *> &GetIconLabels() const { return m_IconLabels; }
    const QList<QLabel *> &GetTextLabels() const { return m_TextLabels; }
    // The rows' grid.
    QWidget *GetInnerGridWidget() const { return m_Grid; }
    // The space in pixels between the rows added after it is set.
    void SetLayoutValue(int value) { m_LayoutValue = value; }
    int GetLayoutValue() const { return m_LayoutValue; }
    // The pane takes the height its rows need now.
    void UpdateHeight();

protected:
    // The subclass's rows; nothing in the base.
    virtual void SetupSteps();

private:
    int m_Group;
    int m_Step;
    bool m_SetUp = false;
    int m_LayoutValue = 4;
    QLabel *m_Heading = nullptr;
    QLabel *m_StepTitle = nullptr;
    QWidget *m_Grid = nullptr;
    QGridLayout *m_GridLayout = nullptr;
    QList<QLabel *> m_IconLabels;
    QList<QLabel *> m_TextLabels;
};

#endif
