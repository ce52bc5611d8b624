#ifndef TREMOTEVIEWTOOLTIPS_H
#define TREMOTEVIEWTOOLTIPS_H

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;
class TPushButton;

// The tool-tip buttons a remote-view window lays over its picture where the application
// has described a tool tip, for the size code the window shows the application at.
class TRemoteViewToolTips
{
public:
    // The buttons are children of window, placed relative to the picture's origin in it.
    TRemoteViewToolTips(QWidget *window, int sizeCode);

    void SetOrigin(QPoint origin) { m_Origin = origin; }
    // A tool tip of application number: taken only while the window shows, for its own
    // number and size code.
    void Add(int windowNumber, int number, int size, const QRect &place, const QString &tooltip,
             const QImage *icon = nullptr);
    // Every button of the window goes.
    void Clear();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    int Count() const { return m_Buttons.size(); }
    // The button at that place of the window, null when none.
    TPushButton *At(int index) const;

private:
    QWidget *const m_Window;
    const int m_SizeCode;
    QPoint m_Origin;
    QList<QPointer<TPushButton>> m_Buttons;
    bool m_Visible = true;
};

#endif
