// The widget that shows the terminal: the shown working set's mask and soft keys as the
// screen layout places them, scaled to the widget, and the operator's touches passed
// back to the terminal.
#include "Iso_vt_working_set.h"

#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace Iso {

namespace {

// Runs in the GUI thread while the terminal lives in the stack's: state is read through getters
// callable from any thread, and touches go back as queued calls. paintEvent() and Hit() use the
// same layout and Transform(), so a touch lands on what is drawn; change the placing in one and
// the other must follow.
class Display_widget : public QWidget
{
public:
    Display_widget(VT_Interface *vt, QWidget *parent)
        : QWidget(parent)
        , m_vt(vt)
    {
        setObjectName(QStringLiteral("vt_display"));
        // Qt no longer clears the widget before painting, so each path through paintEvent() must
        // fill the whole rect first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Queued, so update() runs in the widget's thread even when the terminal emits from its
        // own.
        const auto refresh = [this] { update(); };
        connect(vt, &VT_Interface::notify_wset_visual_delta, this, refresh, Qt::QueuedConnection);
        connect(vt, &VT_Interface::notify_wset_primary, this, refresh, Qt::QueuedConnection);
        connect(vt, &VT_Interface::notify_wset_disconnected, this, refresh, Qt::QueuedConnection);
    }

    // The terminal's area at its own size, until the window fixes another.
    QSize sizeHint() const override
    {
        return m_vt ? VT::Display_layout::from(m_vt->screen_layout_message()).size() : QSize(640, 480);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const Iso::rawname ws = m_vt ? m_vt->selected_working_set() : 0;
        if (ws == 0) {
            PaintNoWorkingSet(painter);
            return;
        }
        painter.fillRect(rect(), Qt::black);
        const QPixmap mask = m_vt->GetMaskPixmap(ws);
        if (mask.isNull())
            return;
        const VT::Display_layout layout = VT::Display_layout::from(m_vt->screen_layout_message());
        painter.setTransform(Transform(layout));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(layout.mask_origin(), mask);
        const QImage keys = m_vt->soft_key_image(ws);
        // The key image holds the columns side by side, while the layout places each on its own:
        // with keys 60 wide, column 1 is cut from x 60 to 119 and drawn at column_origin(1).
        for (int column = 0; column < layout.columns && !keys.isNull(); ++column)
            painter.drawImage(layout.column_origin(column), keys,
                              QRect(column * layout.key.width(), 0, layout.key.width(), keys.height()));
    }

    // With no implement's working set to show, the terminal says so rather than staying
    // black.
    void PaintNoWorkingSet(QPainter &painter)
    {
        painter.fillRect(rect(), QColor(43, 48, 56));
        QFont font = painter.font();
        font.setPixelSize(qMax(12, height() / 16));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         QObject::tr("No implement connected"));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_vt || event->button() != Qt::LeftButton)
            return;
        QRect geometry;
        const quint16 id = Hit(event->pos(), geometry);
        // Also stored when nothing was hit, so the release that follows sends nothing.
        m_pressed = id;
        if (id == VT::NullId)
            return;
        // The terminal is also the context of the queued call, so Qt drops the call if the
        // terminal is destroyed before it runs.
        VT_Interface *vt = m_vt;
        QMetaObject::invokeMethod(
            vt, [vt, id, geometry] { vt->handle_object_pressed(id, geometry); }, Qt::QueuedConnection);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_vt || event->button() != Qt::LeftButton || m_pressed == VT::NullId)
            return;
        VT_Interface *vt = m_vt;
        // The release goes to the object that was pressed, even if the finger has slid off it
        // since.
        const quint16 id = m_pressed;
        m_pressed = VT::NullId;
        QMetaObject::invokeMethod(vt, [vt, id] { vt->handle_object_released(id); }, Qt::QueuedConnection);
    }

private:
    // From the terminal's own pixels to the widget's: scaled to fit, centred.
    QTransform Transform(const VT::Display_layout &layout) const
    {
        const QSize area = layout.size();
        // The smaller ratio keeps the proportions: an area of 640 x 480 in a widget of 800 x 480
        // gets scale 1, with 80 pixels free at each side.
        const qreal scale = qMin(qreal(width()) / area.width(), qreal(height()) / area.height());
        // An empty widget gives scale 0, a transform that Hit() could not invert.
        if (scale <= 0)
            return QTransform();
        const QPointF offset((width() - area.width() * scale) / 2, (height() - area.height() * scale) / 2);
        return QTransform::fromTranslate(offset.x(), offset.y()).scale(scale, scale);
    }

    // The object under the point (soft keys first, then the mask's, the last drawn on
    // top), with where it is shown in the parent's coordinates.
    quint16 Hit(const QPoint &point, QRect &geometry) const
    {
        const VT::Display_layout layout = VT::Display_layout::from(m_vt->screen_layout_message());
        const QTransform transform = Transform(layout);
        const QPoint at = transform.inverted().map(point);
        const auto shown = [&](const QRect &rect) {
            const QRect mapped = transform.mapRect(rect);
            return QRect(mapToParent(mapped.topLeft()), mapped.size());
        };
        const VT_Interface::Areas areas = m_vt->touch_areas(m_vt->selected_working_set());
        for (const VT::Hit_area &area : areas.keys) {
            // Key areas are in the key image's coordinates: with keys 60 wide, an area at (60,
            // 120) is in column 1, so its cell is column_origin(1) moved down by 120. qMax keeps a
            // zero key width from dividing by zero.
            const int column = area.rect.x() / qMax(1, layout.key.width());
            const QRect cell(layout.column_origin(column) + QPoint(0, area.rect.y()), area.rect.size());
            if (cell.contains(at)) {
                geometry = shown(cell);
                return area.id;
            }
        }
        for (int i = areas.mask.size() - 1; i >= 0; --i) {
            const QRect rect = areas.mask[i].rect.translated(layout.mask_origin());
            if (rect.contains(at)) {
                geometry = shown(rect);
                return areas.mask[i].id;
            }
        }
        return VT::NullId;
    }

    QPointer<VT_Interface> m_vt;
    quint16 m_pressed = VT::NullId;
};

} // namespace

QWidget *VT_Interface::create_display_widget(QWidget *parent)
{
    return new Display_widget(this, parent);
}

// Returns copies, so the caller can use them after the lock is gone and the screen is replaced. An
// unknown working set gives empty lists, so no touch hits.
VT_Interface::Areas VT_Interface::touch_areas(Iso::rawname ws) const
{
    QMutexLocker locker(&m_mutex);
    const auto screen = m_screens.value(ws);
    return screen ? Areas {screen->mask_areas, screen->key_areas} : Areas();
}

} // namespace Iso
