#include "TPopupWindow.h"

#include <QHBoxLayout>
#include <QLabel>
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
}

void TPopupWindow::ShowWindow(bool modal)
{
    SetupIfRequired();
    // Qt takes a new modality only while the window is hidden.
    if (isWindow() && windowModality() != (modal ? Qt::ApplicationModal : Qt::NonModal)) {
        hide();
        setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    }
    show();
    raise();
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
