#ifndef TMINIWINDOW_H
#define TMINIWINDOW_H

#include "TWindow.h"

#include <QString>
#include <QStringList>
#include <QTimer>

class QAbstractItemView;

// A small view of one function, opened from the navigation bar over a corner of the
// map. The framework refreshes a shown mini view periodically through UpdateView, and
// offers it to the operator only while IsAvailable holds.
class TMiniWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TMiniWindow(QWidget *parent);

    // A new title is announced (TitleChanged), for the strip's title row.
    void SetTitle(const QString &title);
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
    void TitleChanged(const QString &title);
    // The view slides up or down in the strip, from one top edge to another.
    void MiniWindowSlideUp(int from, int to);
    void MiniWindowSlideDown(int from, int to);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

public:
    // Whether the operator's user level reaches the view; every level in the base.
    virtual bool IsAccessible() { return true; }
    // Whether the operator may maximise the view, whether maximising is on offer now, and
    // whether this screen can show it maximised; yes in the base.
    virtual bool IsMaximiseAccessible() { return true; }
    virtual bool IsMaximiseEnabled() { return true; }
    virtual bool CanMaximise() { return true; }
    // What a value cell shows while it has nothing to show.
    static QString GetPlaceholderText() { return QStringLiteral("---"); }
    // The width of one caption and value row of the content.
    int RowWidth() const;
    // Whether the first count captions all fit in width pixels, upper-cased, in the
    // condensed font of that pixel size.
    static bool CheckSpaceForUpperCase(const QStringList &captions, int count, int width, int pixelSize);
    // The caption as a row shows it: upper-cased when upperCase, else elided to width in
    // the condensed font of that pixel size.
    static QString GetDisplayString(const QString &caption, int width, int pixelSize, bool upperCase);
    // Prepares a list or table for rows of captions and values: no frame, no scroll bars,
    // no focus or selection, a transparent background.
    static void InitItemView(QAbstractItemView *view);
    // Where subclasses put their content: the view itself.
    QWidget *GetContentArea() { return this; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_Title;
    QTimer m_UpdateTimer;
};

#endif
