#ifndef TVNCPOPUPWINDOW_H
#define TVNCPOPUPWINDOW_H

#include "TRemoteViewPopupWindow.h"

#include <QImage>
#include <QRect>

class TVncClientThread;

// The pop-up of one remote view, drawn from the remote display: each show copies the
// popup area anew; touches reach the application; an application that is no longer
// valid loses its pop-up.
class TVncPopupWindow : public TRemoteViewPopupWindow
{
    Q_OBJECT

public:
    explicit TVncPopupWindow(QWidget *parent);
    ~TVncPopupWindow() override;

    void Setup() override;
    // -2 detached, 0 attached with nothing copied yet, 3 showing, 4 a moment while shown.
    int GetPictureState() const { return m_PictureState; }
    QRect GetLastUpdate() const { return m_LastUpdate; }

public slots:
    virtual void OnValidationWarning(int number, bool valid);
    virtual void OnValidationCaution(bool valid);
    void HideWindow() override;
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }

private slots:
    void UpdateScreen(int x, int y, int w, int h);
    void OnTVncClientThreadFinishing();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect Area() const;
    QPoint Origin() const;
    void CopyArea();

    TVncClientThread *m_Client = nullptr;
    int m_ButtonMask = 0;
    QImage m_Picture;
    int m_PictureState = -2;
    QRect m_LastUpdate;
    bool m_SetUp = false;
};

#endif
