#include "TVirtualTerminal.h"

#include "TVerdaApplication.h"
#include "TVerdaEventManager.h"
#include "TVirtualTerminalCanvas.h"

#include <QCoreApplication>

TVirtualTerminal::TVirtualTerminal(QWidget *parent, TAppUserLevels *)
    : TFullWindow(parent)
{
}

void TVirtualTerminal::MakeSystemConnections()
{
    TFullWindow::MakeSystemConnections();
    auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
    if (TVerdaEventManager *events = application ? application->GetEventManager() : nullptr)
        connect(events, &TVerdaEventManager::LegalAcknowledged, this, &TVirtualTerminal::OnLegalAcknowledged,
                Qt::QueuedConnection);
}

void TVirtualTerminal::OnLegalAcknowledged()
{
    m_LegalAcknowledged = true;
}

void TVirtualTerminal::AttachCanvas(TVirtualTerminalCanvas *canvas)
{
    m_canvas = canvas;
    if (m_canvas)
        m_canvas->HideMenu();
}
