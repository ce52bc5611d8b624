#ifndef TMINIWINDOW_H
#define TMINIWINDOW_H

#include "TWindow.h"

#include <QString>
#include <QTimer>

// A small view of one function, opened from the navigation bar over a corner of the
// map. The framework refreshes a shown mini view periodically through UpdateView, and
// offers it to the operator only while IsAvailable holds.
class TMiniWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TMiniWindow(QWidget *parent);

    void SetTitle(const QString &title) { m_Title = title; }
    QString GetTitle() const { return m_Title; }
    // Whether the operator may open the view.
    virtual bool IsAvailable() const { return true; }

    static constexpr int UpdateInterval = 1000;
    // Whether the view may be maximised or minimised now; yes unless the view says no.
    virtual bool CanChangeSize() const { return true; }

public slots:
    // The periodic refresh while shown.
    virtual void UpdateView() {}
    // The view becomes the maximised one; a subclass calls the base last.
    virtual void OnMaximize();
    // The maximised view returns to the strip; the base does nothing.
    virtual void OnMinimize() {}

signals:
    void Maximized();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_Title;
    QTimer m_UpdateTimer;
};

#endif
