#include "TEditButton.h"

#include "TEditWidget.h"
#include "TMessageDialog.h"
#include "TUnits.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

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
    return m_NumberPad && !m_NumberPad->isHidden() ? m_NumberPad.data() : nullptr;
}

void TEditButton::UpdateText()
{
    if (std::isnan(m_Item.Value)) {
        setText(QStringLiteral("--"));
        return;
    }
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
        m_NotEditableDialog->SetMessage(m_Reason);
        m_NotEditableDialog->ShowWindow(true);
        return;
    }
    if (m_Item.EditableCheck && !m_Item.EditableCheck()) {
        if (m_Item.RefusalNotice)
            m_Item.RefusalNotice();
        return;
    }
    OpenNumberPad();
}

namespace {

// The pad's face: the typed text over a grid of keys, OK and Cancel. OK hands the typed
// number to the pad, which keeps it inside the item's range.
void AddKeys(TEditWidget *pad)
{
    pad->setAutoFillBackground(true);
    auto *layout = new QGridLayout(pad);
    auto *typed = new QLabel(pad);
    typed->setObjectName(QStringLiteral("NumberPadText"));
    typed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    typed->setFrameShape(QFrame::Box);
    layout->addWidget(typed, 0, 0, 1, 4);
    const char *const keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "-"};
    for (int index = 0; index < 12; ++index) {
        const QString key = QString::fromLatin1(keys[index]);
        auto *button = new QPushButton(key, pad);
        layout->addWidget(button, 1 + index / 3, index % 3);
        QObject::connect(button, &QPushButton::clicked, typed, [typed, key] {
            if (key == QLatin1String("-"))
                typed->setText(typed->text().startsWith(key) ? typed->text().mid(1) : key + typed->text());
            else
                typed->setText(typed->text() + key);
        });
    }
    auto *clear = new QPushButton(TEditButton::tr("Clear"), pad);
    auto *ok = new QPushButton(TEditButton::tr("OK"), pad);
    auto *cancel = new QPushButton(TEditButton::tr("Cancel"), pad);
    layout->addWidget(clear, 1, 3);
    layout->addWidget(ok, 2, 3, 2, 1);
    layout->addWidget(cancel, 4, 3);
    QObject::connect(clear, &QPushButton::clicked, typed, &QLabel::clear);
    QObject::connect(ok, &QPushButton::clicked, pad, [pad, typed] {
        bool number = false;
        const double value = typed->text().toDouble(&number);
        if (number)
            pad->Accept(value);
    });
    QObject::connect(cancel, &QPushButton::clicked, pad, &TEditWidget::Cancel);
    // Each opening starts from an empty entry.
    QObject::connect(pad, &TEditWidget::NewValue, typed, &QLabel::clear);
    QObject::connect(pad, &TEditWidget::NumberPadCancelled, typed, &QLabel::clear);
}

} // namespace

// One pad per button, over the button's window, made on first use.
void TEditButton::OpenNumberPad()
{
    if (!m_NumberPad) {
        m_NumberPad = new TEditWidget(window(), m_Item);
        m_NumberPad->setObjectName(objectName() + QStringLiteral("NumberPad"));
        AddKeys(m_NumberPad);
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
    m_NumberPad->SetEditItem(m_Item);
    m_NumberPad->SetDecimals(m_Item.Precision);
    QWidget *over = window();
    const QSize size(std::min(PadWidth, over->width()), std::min(PadHeight, over->height()));
    m_NumberPad->PlaceEditor(QPoint(over->width() / 2, over->height() / 2), size, 0, over->height(), true);
    m_NumberPad->show();
    m_NumberPad->raise();
}
