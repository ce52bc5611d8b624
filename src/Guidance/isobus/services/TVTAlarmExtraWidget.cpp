/*
 * Lays out the alarm picture above a centred row of three keys and turns their clicks into the
 * panel's signals. The keys share one button group, so a single slot receives each click with the
 * key's id and picks the signal to emit.
 */
#include "TVTAlarmExtraWidget.h"

#include "ScreenGlobals.h"
#include "TPushButton.h"
#include "TVirtualTerminal.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// These ids tie the constructor's addButton calls to the switch in OnButtonClicked; a new key
// needs an entry in both.
enum EPanelButton
{
    OkId = 0,
    EscId = 1,
    VTId = 2,
};

} // namespace

TVTAlarmExtraWidget::TVTAlarmExtraWidget(QWidget *parent)
    : QWidget(parent)
    , m_picture(new QLabel(this))
    , m_okButton(TVirtualTerminal::CreateConfirmButton(TVirtualTerminal::OkButtonKind, this))
    , m_escButton(TVirtualTerminal::CreateConfirmButton(TVirtualTerminal::EscButtonKind, this))
    , m_vtButton(TVirtualTerminal::CreateConfirmButton(TVirtualTerminal::OkButtonKind, this))
    , m_buttons(new QButtonGroup(this))
{
    m_picture->setAlignment(Qt::AlignCenter);
    m_okButton->setFixedWidth(int(1.5 * STANDARD_BUTTON_WIDTH));
    // This key is created as a second OK key, so its text and tooltip are cleared and its icon
    // replaced to tell it from the real one.
    m_vtButton->SetText(QString(), QString(), false, QString(), false);
    m_vtButton->SetIcon(QStringLiteral("NavVirtualTerminal"), QSize(-1, -1), true);
    m_vtButton->setToolTip(QString());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    // Made without a parent, since addLayout below hands it to the outer layout.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_vtButton);
    row->addWidget(m_escButton);
    row->addWidget(m_okButton);
    row->addStretch();
    layout->addLayout(row);

    m_buttons->addButton(m_okButton, OkId);
    m_buttons->addButton(m_escButton, EscId);
    m_buttons->addButton(m_vtButton, VTId);
    connect(m_buttons, QOverload<int>::of(&QButtonGroup::buttonClicked), this, &TVTAlarmExtraWidget::OnButtonClicked);
}

void TVTAlarmExtraWidget::SetPicture(const QPixmap &picture)
{
    m_picture->setPixmap(picture);
}

void TVTAlarmExtraWidget::OnButtonClicked(int id)
{
    emit AcknowledgeAlarmWidget();
    switch (id) {
    case OkId:
        emit Ok();
        break;
    case EscId:
        emit Esc();
        break;
    case VTId:
        emit Maximise();
        break;
    default:
        break;
    }
}
