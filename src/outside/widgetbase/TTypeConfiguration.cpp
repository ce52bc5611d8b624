#include "TTypeConfiguration.h"

#include "TPushButton.h"
#include "TSharedPixmapManager.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRegularExpression>

namespace {

constexpr int TypeButtonSize = 96;
constexpr int TypeColumns = 4;

} // namespace

TTypeConfiguration::TTypeConfiguration(QWidget *parent)
    : TSetupWindow(parent)
    , m_Group(new QButtonGroup(this))
    , m_Grid(new QGridLayout(this))
{
    m_Group->setExclusive(true);
    connect(m_Group, &QButtonGroup::idClicked, this, [this](int type) { m_Selected = type; });
    connect(AddControlButton(OkButtonIndex, QStringLiteral("Accept"), tr("OK", "ToolTip")), &QPushButton::clicked, this,
            &TWindow::OnOk);
    connect(AddControlButton(CancelButtonIndex, QStringLiteral("Cancel"), tr("Cancel", "ToolTip")),
            &QPushButton::clicked, this, &TWindow::OnCancel);
}

void TTypeConfiguration::AddType(const QString &identifier, int type)
{
    if (m_Types.contains(type))
        return;
    auto *button = new TPushButton(this, type, QString());
    button->setObjectName(identifier);
    button->setFixedSize(TypeButtonSize, TypeButtonSize);
    button->setCheckable(true);
    button->SetIcon(identifier, QSize(-1, -1), true);
    // Without its picture a type would be an invisible button: show its name instead.
    if (TSharedPixmapManager::GetNamedPixmap(identifier).isNull()) {
        QString caption = identifier;
        caption.replace(QRegularExpression(QStringLiteral("([a-z])([A-Z])")), QStringLiteral("\\1 \\2"));
        button->SetPictureStandIn(caption, QColor(225, 228, 232), QColor(40, 40, 40));
    }
    m_Group->addButton(button, type);
    const int index = m_Order.size();
    m_Grid->addWidget(button, index / TypeColumns, index % TypeColumns);
    m_Types.insert(type, button);
    m_Order.append(type);
}

void TTypeConfiguration::SetCurrentType(int type)
{
    m_Selected = type;
    if (TPushButton *button = m_Types.value(type, nullptr)) {
        button->setChecked(true);
        return;
    }
    // None of the offered types is the current one.
    m_Group->setExclusive(false);
    for (TPushButton *button : qAsConst(m_Types))
        button->setChecked(false);
    m_Group->setExclusive(true);
}

void TTypeConfiguration::showEvent(QShowEvent *event)
{
    TSetupWindow::showEvent(event);
}
