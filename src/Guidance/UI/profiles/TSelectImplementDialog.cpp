/*
 * Keeps the whole TImplementInfo of a candidate in its list row's item data, so that OnOk can work
 * from the selected row alone. SetImplementList replaces the rows, and OnOk asks the controller
 * before it hides the popup and emits ImplementSelected. A refusal changes neither the rows nor
 * the window, so OK can be pressed again. The label and the list are placed by hand in
 * resizeEvent.
 */
#include "TSelectImplementDialog.h"

#include "PopupWindowGlobals.h"
#include "ScreenGlobals.h"
#include "TLabel.h"
#include "TListControl.h"
#include "TVerdaController.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

#include <cstdio>

TSelectImplementDialog::TSelectImplementDialog(QWidget *parent)
    : TPopupWindow(parent)
    , m_contentArea(new QWidget(this))
    , m_messageLabel(new TLabel(m_contentArea))
    , m_profileList(new TListControl(m_contentArea, QStringLiteral("ImplementProfiles")))
{
    // A queued connection looks an argument's type up by its registered name; without this,
    // ImplementSelected could only be delivered directly.
    qRegisterMetaType<TImplementInfo>("TImplementInfo");
    GetContentLayout()->addWidget(m_contentArea, 1);
    // The two buttons are known by their order from here on: Setup gives index 0 the tick and
    // OnOk, index 1 the cross and HideWindow.
    AddButton(QString());
    AddButton(QString());
}

void TSelectImplementDialog::Setup()
{
    TPopupWindow::Setup();
    SetTitle(tr("ECU Detected"));
    setMinimumSize(POPUP_WINDOW_WIDTH, POPUP_WINDOW_HEIGHT);
    setMaximumSize(WINDOW_MAX_WIDTH, WINDOW_MAX_HEIGHT);
    QFont font {QString::fromLatin1(CONDENSED_FONT)};
    font.setPixelSize(STANDARD_FONT_SIZE);
    font.setWeight(75);
    m_messageLabel->setFont(font);
    m_messageLabel->setText(tr("Please select the appropriate profile for this ECU."));
    m_messageLabel->SetWrapAnywhere(true);
    m_profileList->Setup();
    resize(POPUP_WINDOW_WIDTH, 2 * POPUP_WINDOW_HEIGHT);
    SetIcon(0, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    connect(GetButton(0), &QPushButton::clicked, this, &TSelectImplementDialog::OnOk);
    SetIcon(1, QStringLiteral("icon-cross-larger"), SharedPixmapId(7), SharedPixmapId(8));
    connect(GetButton(1), &QPushButton::clicked, this, &TSelectImplementDialog::HideWindow);
}

void TSelectImplementDialog::resizeEvent(QResizeEvent *event)
{
    TPopupWindow::resizeEvent(event);
    // The content area's own size is not settled yet while the popup is resized.
    const QSize content = GetContentSizeForWindowSize(event->size());
    // The label takes the height its wrapped text needs, and the list the rest: in a content of
    // 300 by 200, a text 60 high leaves the list 140. A text that needs 250 is cut to 200 and
    // leaves the list nothing, never a negative height.
    const int labelHeight = qMin(content.height(), m_messageLabel->heightForWidth(content.width()));
    m_messageLabel->setGeometry(0, 0, content.width(), labelHeight);
    m_profileList->setGeometry(0, labelHeight, content.width(), content.height() - labelHeight);
}

void TSelectImplementDialog::SetImplementList(const QList<TImplementInfo> &implements)
{
    SetupIfRequired();
    m_profileList->Clear();
    for (const TImplementInfo &implement : implements) {
        const int row = m_profileList->AddString(implement.m_name, 0, QString());
        m_profileList->SetItemData(row, ImplementRole, QVariant::fromValue(implement));
    }
}

void TSelectImplementDialog::OnOk()
{
    const int row = m_profileList->GetSelectedRow();
    // With no row selected the variant stays invalid, fails the conversion test below, and OK does
    // nothing.
    const QVariant data = row >= 0 ? m_profileList->GetItemData(row, ImplementRole) : QVariant();
    if (!data.canConvert<TImplementInfo>())
        return;
    const TImplementInfo implement = data.value<TImplementInfo>();
    QString reason;
    TVerdaController *controller = VerdaControllerPtr;
    if (controller && controller->CanLoadImplement(implement, &reason)) {
        // The popup is hidden before the signal goes out, so a directly connected receiver can
        // open a window of its own. The implement was copied out of the row above, so a refill of
        // the list cannot change it.
        HideWindow();
        emit ImplementSelected(implement);
        return;
    }
    // The operator is not told; the popup stays for another choice or the cross.
    std::fputs("TSelectImplementDialog::OnOk:\n", stderr);
    std::fprintf(stderr, "  cannot load implement: %s\n", reason.toLatin1().constData());
}
