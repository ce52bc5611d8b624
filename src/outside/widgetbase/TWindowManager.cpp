/*
 * Holds the state of the main screen's views and mini-view strip and tracks which pop-ups and task
 * windows are showing. It draws nothing: methods change members and emit signals for the screen to
 * act on. Snapshots carry part of that state out and back, as XML text, as attributes of a
 * document element or as a binary stream. Open windows sit in two sets that are filled by the
 * Watch methods and emptied through Forget, which both the event filter and the destroyed signal
 * reach.
 */
#include "TWindowManager.h"

#include <QEvent>
#include <QWidget>

#include "TFullWindow.h"
#include "TObstructionManager.h"
#include "TSerializer.h"

#include <QDomElement>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

TWindowManager::TWindowManager(TObstructionManager *obstructions)
    : m_Obstructions(obstructions)
{
    connect(obstructions, &TObstructionManager::ObstructionLimitChanged, this,
            &TWindowManager::ObstructionLimitChanged);
}

int TWindowManager::GetObstructionLimit(EObstructionSide side, int position) const
{
    return m_Obstructions->GetObstructionLimitAt(side, position);
}

int TWindowManager::GetObstructionLimitBetween(EObstructionSide side, int from, int to) const
{
    return m_Obstructions->GetObstructionLimitBetween(side, from, to);
}

namespace {

const QString StateElement = QStringLiteral("WindowState");
const QString DefaultViewAttribute = QStringLiteral("defaultView");
const QString MiniViewsHiddenAttribute = QStringLiteral("miniViewsHidden");
constexpr int FullViewVersion = 1;

} // namespace

void TWindowManager::OnMaximizeMiniView(int index)
{
    // A negative index only clears the maximised mini view: the current full view stays as it was
    // and no signal goes out.
    m_MaximizedMiniView = index;
    // A maximised mini view is what the full view shows.
    if (index >= 0) {
        m_CurrentFullView = index;
        emit MiniViewMaximized(index);
    }
}

QString TWindowManager::GetStateSnapshotXML() const
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(StateElement);
    writer.writeAttribute(DefaultViewAttribute, QString::number(m_DefaultView));
    writer.writeAttribute(MiniViewsHiddenAttribute, m_AllMiniViewsHidden ? QStringLiteral("1") : QStringLiteral("0"));
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

bool TWindowManager::RestoreStateFromSnapShot(const QString &xml)
{
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != StateElement)
        return false;
    bool isNumber = false;
    const int view = reader.attributes().value(DefaultViewAttribute).toInt(&isNumber);
    // A missing attribute converts to 0 just as a stored "0" does, so only the flag tells them
    // apart. Leaving here keeps the previous default view and strip state.
    if (!isNumber)
        return false;
    m_DefaultView = view;
    // A snapshot without the mini views' state leaves them as they are.
    const QStringRef miniViews = reader.attributes().value(MiniViewsHiddenAttribute);
    // Going through the two methods rather than setting the flag makes the strip's listeners hear
    // of it. While restoring is inhibited, a "0" changes nothing, yet the snapshot still counts as
    // restored.
    if (miniViews == QLatin1String("1"))
        HideAllMiniViews(true);
    else if (miniViews == QLatin1String("0"))
        RestoreAllMiniViews();
    return true;
}

void TWindowManager::SaveFullViewStateSnapshot(TSerializer &serializer) const
{
    serializer.WriteVersion(FullViewVersion);
    serializer.Write(m_MaximizedMiniView);
    // A window that something else has covered is not what the operator looks at.
    TFullWindow *const window =
        m_ShownFullWindow && m_ShownFullWindow->isVisible() ? m_ShownFullWindow.data() : nullptr;
    // The view number comes before the window's own state so that the reader can decide whether
    // that state applies; -1 says that none follows. The order of these writes must match
    // RestoreFullViewStateFromSnapShot.
    serializer.Write(window ? m_ShownFullWindowView : -1);
    if (window)
        window->SaveStateSnapshot(serializer);
}

bool TWindowManager::RestoreFullViewStateFromSnapShot(TSerializer &serializer)
{
    int version = 0;
    int miniView = -1;
    // The checks run left to right, so the mini view is read only after a version that matches,
    // and a failure up to here leaves the manager unchanged.
    if (!serializer.ReadVersion(version) || version != FullViewVersion || !serializer.Read(miniView))
        return false;
    m_MaximizedMiniView = miniView;
    // A snapshot taken while no full window was shown ends after the mini view; the
    // window's own state means nothing to the window of another view.
    int view = -1;
    // SetShownFullWindow has to name the window before this runs. With view 3 in the stream and
    // view 4 shown, the rest of the stream stays unread and the answer is still true, since the
    // mini view was restored.
    if (!serializer.Read(view) || view < 0 || !m_ShownFullWindow || view != m_ShownFullWindowView)
        return true;
    return m_ShownFullWindow->RestoreStateSnapshot(serializer);
}

void TWindowManager::SetShownFullWindow(int view, TFullWindow *window)
{
    m_ShownFullWindowView = view;
    // The guarded pointer turns null by itself when the window is deleted, while the view number
    // stays; readers therefore test the pointer as well.
    m_ShownFullWindow = window;
}

TFullWindow *TWindowManager::GetShownFullWindow() const
{
    return m_ShownFullWindow;
}

void TWindowManager::OnSwitchToView(int view)
{
    m_CurrentFullView = view;
}

void TWindowManager::OnHideMiniView(int view, bool)
{
    m_HiddenMiniViews.insert(view);
    emit MiniViewStripChanged();
}

void TWindowManager::OnDraggedOffRight(int view)
{
    OnHideMiniView(view, true);
}

void TWindowManager::HideAllMiniViews(bool)
{
    m_AllMiniViewsHidden = true;
    emit MiniViewStripChanged();
}

void TWindowManager::RestoreAllMiniViews()
{
    // The request is dropped, not remembered: lifting the inhibition only clears its flag, so the
    // strip stays hidden until this is called again.
    if (m_RestoreInhibited)
        return;
    m_AllMiniViewsHidden = false;
    emit MiniViewStripChanged();
}

void TWindowManager::SaveStateSnapshot(QDomDocument &, QDomElement &windows) const
{
    windows.setAttribute(DefaultViewAttribute, m_DefaultView);
}

bool TWindowManager::RestoreStateFromSnapShot(const QDomElement &windows)
{
    bool isNumber = false;
    const int view = windows.attribute(DefaultViewAttribute).toInt(&isNumber);
    if (!isNumber)
        return false;
    m_DefaultView = view;
    return true;
}

void TWindowManager::WatchPopup(QWidget *popup)
{
    if (!popup)
        return;
    // A pop-up already in the set gets no second filter, but the signal below is still emitted for
    // each call.
    if (!m_OpenPopups.contains(popup)) {
        m_OpenPopups.insert(popup);
        popup->installEventFilter(this);
        // Forget leaves this connection in place when a pop-up is merely hidden. Without the
        // unique flag, each further showing would add another one.
        connect(popup, &QObject::destroyed, this, &TWindowManager::Forget, Qt::UniqueConnection);
    }
    emit PopupOpened();
}

void TWindowManager::WatchTaskWindow(QWidget *window)
{
    if (!window)
        return;
    if (!m_OpenTaskWindows.contains(window)) {
        m_OpenTaskWindows.insert(window);
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &TWindowManager::Forget, Qt::UniqueConnection);
    }
    emit TaskWindowOpened();
}

void TWindowManager::Forget(QObject *window)
{
    // Removal answers false for a window not in the set, so the closing signal comes only when the
    // last entry leaves. A window hidden first and destroyed later is thus announced once. The
    // pointer serves purely as a key here, because during destroyed the widget part no longer
    // exists.
    if (m_OpenPopups.remove(window) && m_OpenPopups.isEmpty())
        emit AllPopupsClosed();
    if (m_OpenTaskWindows.remove(window) && m_OpenTaskWindows.isEmpty())
        emit AllTaskWindowsClosed();
}

bool TWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && (m_OpenPopups.contains(watched) || m_OpenTaskWindows.contains(watched))) {
        // The filter comes off with the entry, and WatchPopup or WatchTaskWindow installs it anew
        // at the next showing. The event itself is passed on, so the window still handles its own
        // hiding.
        watched->removeEventFilter(this);
        Forget(watched);
    }
    return QObject::eventFilter(watched, event);
}

void TWindowManager::SetMiniViewObscured(int view, bool obscured)
{
    if (obscured)
        m_ObscuredMiniViews.insert(view);
    else
        m_ObscuredMiniViews.remove(view);
}

QList<QWidget *> TWindowManager::GetOpenPopupsAndTaskWindows() const
{
    QList<QWidget *> windows;
    for (const QSet<QObject *> *open : {&m_OpenPopups, &m_OpenTaskWindows}) {
        for (QObject *window : *open)
            windows.append(static_cast<QWidget *>(window));
    }
    return windows;
}

void TWindowManager::RestoreDefaultView()
{
    // Cleared before the strip is restored, so that a listener of MiniViewStripChanged already
    // reads -1. With mini view 5 maximised and default view 2, the end state is -1 and 2, and
    // DefaultViewRestored(2) comes last, when both are settled.
    m_MaximizedMiniView = -1;
    RestoreAllMiniViews();
    OnSwitchToView(m_DefaultView);
    emit DefaultViewRestored(m_DefaultView);
}
