#ifndef TINLINEEDIT_H
#define TINLINEEDIT_H

#include <QWidget>

// A set-up page of property rows, edited in place.
class TInlineEdit : public QWidget
{
    Q_OBJECT

public:
    // tabBar: the page shows a tab bar above its rows.
    TInlineEdit(QWidget *parent, bool tabBar);

    bool HasTabBar() const { return m_TabBar; }

public slots:
    // The framework has finished editing a row; answers the edited value.
    virtual double OnFinishedEditing();

private:
    const bool m_TabBar;
};

#endif
