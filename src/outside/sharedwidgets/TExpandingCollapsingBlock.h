#ifndef TEXPANDINGCOLLAPSINGBLOCK_H
#define TEXPANDINGCOLLAPSINGBLOCK_H

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A section of a window that the operator opens and closes by its title bar: a title, a
// line of description and a body, shown only while the section is open. The owner hears
// before the body changes (so it may hold its painting) and once the change is done.
class TExpandingCollapsingBlock : public QWidget
{
    Q_OBJECT

public:
    // state 0 starts closed, any other value open.
    TExpandingCollapsingBlock(QWidget *parent, int state);

    // The title in the operator's language and in the source language.
    virtual void SetTitle(const QString &title, const QString &englishTitle);
    virtual void SetDescription(const QString &description);
    void SetEnglishName(const QString &name) { m_EnglishName = name; }
    // The body's content, below what is there.
    void AddWidget(QWidget *widget);
    // Lets the body paint, or holds its repaints while many changes are made.
    void ToggleUpdates(bool enabled);

    QString GetTitle() const { return m_Title; }
    QString GetEnglishTitle() const { return m_EnglishTitle; }
    QString GetDescription() const { return m_Description; }
    QString GetEnglishName() const { return m_EnglishName; }
    bool IsExpanded() const { return m_Expanded; }
    QPushButton *GetTitleButton() const { return m_TitleButton; }

public slots:
    // Opens a closed body and closes an open one.
    void Toggle();
    void SetExpanded(bool expanded);

signals:
    void AboutToExpand();
    void AboutToCollapse();
    // The section has opened or closed: its window may repaint again.
    void enableUpdates();

private:
    void ShowTitle();

    QPushButton *m_TitleButton;
    QLabel *m_DescriptionLabel;
    QWidget *m_Body;
    QVBoxLayout *m_BodyLayout;
    QString m_Title;
    QString m_EnglishTitle;
    QString m_Description;
    QString m_EnglishName;
    bool m_Expanded;
};

#endif
