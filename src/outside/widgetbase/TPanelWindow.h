#ifndef TPANELWINDOW_H
#define TPANELWINDOW_H

#include <QWidget>

// A panel that docks at an edge of the map, below a title bar of its own height.
class TPanelWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TPanelWindow(QWidget *parent = nullptr);

    void SetTitleHeight(int height) { m_TitleHeight = height; }
    int GetTitleHeight() const { return m_TitleHeight; }

private:
    int m_TitleHeight = 0;
};

#endif
