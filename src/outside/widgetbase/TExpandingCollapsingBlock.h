#ifndef TEXPANDINGCOLLAPSINGBLOCK_H
#define TEXPANDINGCOLLAPSINGBLOCK_H

#include <QPointer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// A section of a window that the operator opens and closes by its heading: a title, a
// line of description and one content widget, shown only while the section is open.
class TExpandingCollapsingBlock : public QWidget
{
    Q_OBJECT

public:
    enum EState
    {
        Collapsed = 0,
        Expanded = 1,
    };

    explicit TExpandingCollapsingBlock(QWidget *parent, int state = Collapsed);

    // The title, with its text in the source language beside it.
    virtual void SetTitle(const QString &title, const QString &untranslatedTitle);
    virtual void SetDescription(const QString &description);
    QString GetTitle() const { return m_Title; }
    QString GetDescription() const { return m_Description; }
    void SetIconName(const QString &name) { m_IconName = name; }
    QString GetIconName() const { return m_IconName; }

    // The content; the section takes it over, in place of any earlier one.
    void AddWidget(QWidget *widget);
    QWidget *GetWidget() const { return m_Widget; }

    bool IsExpanded() const { return m_State == Expanded; }
    // Opens or closes the section as a press on its heading does.
    void SetExpanded(bool expanded);
    // Lets the content repaint, or holds its repaints while many changes are made.
    void ToggleUpdates(bool enabled);
    QPushButton *GetHeading() const { return m_Heading; }

signals:
    void AboutToExpand();
    void AboutToCollapse();
    // The section has opened or closed: its window may repaint again.
    void enableUpdates();

private:
    void ShowHeading();

    QString m_Title;
    QString m_UntranslatedTitle;
    QString m_Description;
    QString m_IconName;
    int m_State;
    QPushButton *m_Heading;
    QVBoxLayout *m_Layout;
    QPointer<QWidget> m_Widget;
};

#endif
