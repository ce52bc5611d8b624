/*
 * Wraps one progress body in a fixed-size pop-up and passes the percentages it receives on to that
 * body.
 */
#include "TVRCLoadFiles.h"

#include "PopupWindowGlobals.h"

TVRCLoadFiles::TVRCLoadFiles(QWidget *parent)
    : TPopupWindow(parent)
    , m_body(this)
{
    SetTitle(tr("Loading VRC Files", "VRC is an acronym"));
}

TVRCLoadFiles::~TVRCLoadFiles() = default;

void TVRCLoadFiles::Setup()
{
    // A repeated call skips the base construction but still lays the body out again and puts its
    // progress back to 0.
    if (!IsSetUp())
        TPopupWindow::Setup();
    setFixedSize(POPUP_WINDOW_WIDTH, POPUP_WINDOW_HEIGHT - POPUP_WINDOW_TITLEBAR_HEIGHT);
    m_body.setFixedSize(POPUP_WINDOW_WIDTH - 2 * POPUP_WINDOW_CONTENT_X_OFFSET,
                        POPUP_WINDOW_HEIGHT - POPUP_WINDOW_TITLEBAR_HEIGHT - 2 * POPUP_WINDOW_CONTENT_Y_OFFSET);
    m_body.move(2 * POPUP_WINDOW_CONTENT_X_OFFSET, 2 * POPUP_WINDOW_CONTENT_Y_OFFSET);
    m_body.SetProgress(0);
}

void TVRCLoadFiles::ShowWindow(bool modal)
{
    // The pop-up base has no state flag of its own to set here.
    TPopupWindow::ShowWindow(modal);
}

void TVRCLoadFiles::UpdateProgressBar(int percent)
{
    // 100 itself still gets through; a higher value leaves the last progress standing.
    if (percent > 100)
        return;
    m_body.SetProgress(percent);
}
