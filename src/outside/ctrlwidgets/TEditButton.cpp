/*
 * Keeps the shown value inside the edit item and rebuilds the button's text from it after each
 * change. A press passes two gates in order, the editable flag and then the item's own check,
 * before the number pad opens. The pad and the refusal dialog are made on first need and hidden
 * between uses, so what they show is set again at each opening.
 */
#include "TEditButton.h"

#include "TEditWidget.h"
#include "TMessageDialog.h"
#include "TUnits.h"

#include <QColor>
#include <QPixmap>

#include <cmath>

namespace {

constexpr int ButtonWidth = 110;
constexpr int ButtonHeight = 40;
constexpr int PadWidth = 300;
constexpr int PadHeight = 240;
// The decimals a value without its own shows with.
constexpr int DefaultPrecision = 2;

} // namespace

TEditButton::TEditButton(QWidget *parent, const QString &identifier, int style)
    : TPushButton(parent, 0, QString())
    , m_Style(style)
{
    setObjectName(identifier);
    resize(ButtonWidth, ButtonHeight);
    // Without the makers' button pictures the value stands on a plain light face.
    SetPictureStandIn(QString(), QColor(232, 232, 232), QColor(Qt::black));
    connect(this, &QPushButton::clicked, this, &TEditButton::OnPressed);
    UpdateText();
}

TEditButton::~TEditButton()
{
    delete m_NotEditableDialog;
    delete m_NumberPad;
}

void TEditButton::SetProperties(const TEditItem &item)
{
    const double value = m_Item.Value;
    m_Item = item;
    m_Item.Value = value;
    UpdateText();
}

void TEditButton::SetCurrentValue(double value)
{
    m_Item.Value = value;
    UpdateText();
}

void TEditButton::SetEditable(bool editable, const QString &reason)
{
    m_Editable = editable;
    m_Reason = reason;
}

void TEditButton::SetButtonStyle(int style)
{
    m_Style = style;
}

TEditWidget *TEditButton::GetNumberPad() const
{
    // A pad counts as open until it is hidden itself, even while the window around it is not on
    // screen.
    return m_NumberPad && !m_NumberPad->isHidden() ? m_NumberPad.data() : nullptr;
}

void TEditButton::UpdateText()
{
    // NaN stands for no value: dashes are shown, without a unit.
    if (std::isnan(m_Item.Value)) {
        setText(QStringLiteral("--"));
        return;
    }
    // A precision of zero or less counts as not set. With no units type and a factor of 1, 12.5
    // then shows as 12.50.
    const int precision = m_Item.Precision > 0 ? m_Item.Precision : DefaultPrecision;
    QString value;
    QString unit = m_Item.UnitText;
    if (m_Item.UnitsType != EUnitsType(0))
        TUnits::GetValueAndUnitString(m_Item.Value, value, unit, m_Item.UnitsType, precision, TUnits::NoThreshold,
                                      m_Item.Factor);
    else
        value = QString::number(m_Item.Value * double(m_Item.Factor), 'f', precision);
    setText(unit.isEmpty() ? value : value + QLatin1Char(' ') + unit);
}

void TEditButton::OnPressed()
{
    if (!m_Editable) {
        if (!m_NotEditableDialog) {
            m_NotEditableDialog = new TMessageDialog(window(), tr("Not Editable"), QString(),
                                                     TMessageDialog::OkDialog, false, QPixmap());
            m_NotEditableDialog->hide();
            m_NotEditableDialog->SetAdjustOnShow(true);
            connect(m_NotEditableDialog, &TWindow::Ok, this, &TEditButton::NotEditableMessageDialogAccepted);
        }
        // Set at every press, as the reason may have changed since the dialog was made.
        m_NotEditableDialog->SetMessage(m_Reason);
        m_NotEditableDialog->ShowWindow(true);
        return;
    }
    // An item without a check goes straight to the pad; a refusal without a notice ends the press
    // silently.
    if (m_Item.EditableCheck && !m_Item.EditableCheck()) {
        if (m_Item.RefusalNotice)
            m_Item.RefusalNotice();
        return;
    }
    OpenNumberPad();
}

// One pad per button, over the button's window, made on first use.
void TEditButton::OpenNumberPad()
{
    if (!m_NumberPad) {
        m_NumberPad = new TEditWidget(TEditWidget::HostFor(this), m_Item);
        m_NumberPad->setObjectName(objectName() + QStringLiteral("NumberPad"));
        m_NumberPad->UseKeypad();
        // The value is stored before the signal goes out, so a slot that calls GetCurrentValue
        // reads the new one. SetCurrentValue alone emits nothing.
        connect(m_NumberPad, &TEditWidget::NewValue, this, [this](double value) {
            m_NumberPad->hide();
            SetCurrentValue(value);
            emit NewValue(value);
        });
        connect(m_NumberPad, &TEditWidget::NumberPadCancelled, this, [this] {
            m_NumberPad->hide();
            emit NumberPadCancelled();
        });
    }
    // The pad outlives a single edit, so it takes over the item's present value and properties
    // each time.
    m_NumberPad->SetEditItem(TEditWidget::InShownUnit(m_Item));
    m_NumberPad->SetDecimals(m_Item.Precision);
    QWidget *over = m_NumberPad->parentWidget();
    // The pad is never larger than its host: over one 250 wide and 600 high it gets 250 by 240,
    // placed at the point 125, 300.
    const QSize size(std::min(PadWidth, over->width()), std::min(PadHeight, over->height()));
    m_NumberPad->PlaceEditor(QPoint(over->width() / 2, over->height() / 2), size, 0, over->height(), true);
    m_NumberPad->show();
    m_NumberPad->raise();
}
