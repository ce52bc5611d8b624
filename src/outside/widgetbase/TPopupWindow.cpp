#include "TPopupWindow.h"
#include "TScreen.h"

#include "TSharedPixmapManager.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

TPopupWindow::TPopupWindow(QWidget *parent)
    : TWindow(parent)
    , m_Title(new QLabel(this))
    , m_Content(new QVBoxLayout)
    , m_ButtonRow(new QHBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Title);
    layout->addLayout(m_Content);
    layout->addLayout(m_ButtonRow);
    // A pop-up inside its parent is a child widget: it would come up with the parent
    // before anyone asks for it, and show the parent through where it has no face.
    setAutoFillBackground(true);
    if (parent)
        hide();
}

void TPopupWindow::ShowWindow(bool modal)
{
    SetupIfRequired();
    if (m_AdjustOnShow) {
        AdjustForShow();
    } else if (NeedsOwnSize()) {
        AdjustForShow();
        m_OwnSize = size();
    }
    // A pop-up that nobody placed (a window of its own, or a child of a size of its own)
    // comes up in the middle of its parent or of the console's screen, not in a corner.
    if (!testAttribute(Qt::WA_Moved)) {
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        ReCentre(isWindow() ? MainScreen : nullptr);
    }
    // Qt takes a new modality only while the window is hidden.
    if (isWindow() && windowModality() != (modal ? Qt::ApplicationModal : Qt::NonModal)) {
        hide();
        setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    }
    show();
    raise();
    NoteShown();
    if (MainScreen)
        MainScreen->GetWindowManager()->WatchPopup(this);
}

bool TPopupWindow::NeedsOwnSize() const
{
    return !isWindow() && (!testAttribute(Qt::WA_Resized) || size() == m_OwnSize);
}

void TPopupWindow::ClearModal()
{
    const bool visible = isVisible();
    hide();
    setWindowModality(Qt::NonModal);
    setVisible(visible);
}

void TPopupWindow::SetTitle(const QString &title)
{
    m_Title->setText(title);
}

QString TPopupWindow::GetTitle() const
{
    return m_Title->text();
}

QPushButton *TPopupWindow::GetButton(int index) const
{
    return m_Buttons.value(index, nullptr);
}

QPushButton *TPopupWindow::AddButton(const QString &text)
{
    auto *button = new QPushButton(text, this);
    m_ButtonRow->addWidget(button);
    m_Buttons.append(button);
    return button;
}

void TPopupWindow::SetText(int button, const QString &text)
{
    if (QPushButton *pushButton = GetButton(button))
        pushButton->setText(text);
}

void TPopupWindow::SetIcon(int button, const QString &iconName, SharedPixmapId, SharedPixmapId)
{
    if (QPushButton *pushButton = GetButton(button)) {
        const QPixmap icon = TSharedPixmapManager::GetNamedPixmap(iconName);
        pushButton->setIcon(QIcon(icon));
        pushButton->setIconSize(icon.size());
        // A picture missing from the console's resources leaves the button its name.
        if (icon.isNull() && pushButton->text().isEmpty())
            pushButton->setText(pushButton->toolTip());
    }
}

void TPopupWindow::RemoveIcon(int button)
{
    if (QPushButton *pushButton = GetButton(button))
        pushButton->setIcon(QIcon());
}

void TPopupWindow::ReCentre(QWidget *over)
{
    const QWidget *area = over ? over : parentWidget();
    if (!area)
        return;
    QPoint centre = area->rect().center();
    if (parentWidget() && area != parentWidget())
        centre = parentWidget()->mapFromGlobal(area->mapToGlobal(centre));
    else if (!parentWidget())
        centre = area->mapToGlobal(centre);
    move(centre.x() - width() / 2, centre.y() - height() / 2);
}

void TPopupWindow::SetButtonVisibility(int button, bool visible)
{
    if (QPushButton *pushButton = GetButton(button))
        pushButton->setVisible(visible);
}

void TPopupWindow::AdjustForShow()
{
    // Measured in the fonts the style gives it: a window never shown is not polished yet,
    // and a wrapped text measured in the plain font is cut once the style's font applies.
    ensurePolished();
    if (QLayout *own = layout())
        own->activate();
    adjustSize();
    if (const QWidget *parent = parentWidget())
        move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
}

QSize TPopupWindow::GetContentSizeForWindowSize(const QSize &windowSize) const
{
    const QMargins margins = layout()->contentsMargins();
    const int spacing = qMax(0, layout()->spacing());
    int buttonsHeight = 0;
    for (const QPushButton *button : m_Buttons)
        buttonsHeight = qMax(buttonsHeight, button->sizeHint().height());
    const int height = windowSize.height() - margins.top() - margins.bottom() - m_Title->sizeHint().height()
                       - buttonsHeight - 2 * spacing;
    const int width = windowSize.width() - margins.left() - margins.right();
    return QSize(qMax(0, width), qMax(0, height));
}
