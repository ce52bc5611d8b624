/*
 * Shows the conditions that keep the master switch off as a bulleted, scrolling list in a popup.
 * Setup builds the fixed parts once: the tick button, two alternative captions and a scroll area
 * around a grid. SetAlarms can be called before the popup was ever shown, because it runs Setup
 * when needed, and then rebuilds the grid rows from the given texts. The font, palette and bullet
 * picture made in Setup are shared by the rows of every later call.
 */
#include "TMasterSwitchAlarmsWindow.h"

#include "ScreenGlobals.h"
#include "TLabel.h"
#include "TScrollArea.h"
#include "UIColors.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor Transparent(0, 0, 0, 0);
constexpr int ListHeight = 200;

} // namespace

TMasterSwitchAlarmsWindow::TMasterSwitchAlarmsWindow(QWidget *parent)
    : TPopupWindow(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Window, Transparent);
    setPalette(palette);
}

// The row labels go before the scroll area. They are children of its inner widget, and a deleted
// child leaves its parent, so the scroll area does not delete them a second time.
TMasterSwitchAlarmsWindow::~TMasterSwitchAlarmsWindow()
{
    qDeleteAll(m_BulletLabels);
    qDeleteAll(m_TextLabels);
    delete m_HeaderLabel;
    delete m_EmptyLabel;
    // The scroll area owns the list's inner widget and with it the grid.
    delete m_ScrollArea;
    delete m_TextFont;
    delete m_TextPalette;
}

void TMasterSwitchAlarmsWindow::Setup()
{
    SetTitle(tr("Master Switch Alarms"));
    TPopupWindow::Setup();
    setFixedSize(300, 350);

    QPushButton *ok = AddButton(QString());
    SetIcon(0, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    connect(ok, &QPushButton::clicked, this, &TWindow::HideWindow);

    m_Bullet = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletInformation.png"));
    m_TextFont = new QFont(QString::fromLatin1(STANDARD_FONT));
    m_TextFont->setPixelSize(STANDARD_FONT_SIZE);
    m_TextPalette = new QPalette;
    m_TextPalette->setColor(QPalette::WindowText, regularTextColor);

    // Uses the font and palette created just above, so it can only be called after them.
    const auto makeLabel = [this](const QString &text) {
        auto *label = new TLabel(text, this);
        label->setFont(*m_TextFont);
        label->setPalette(*m_TextPalette);
        label->setWordWrap(true);
        return label;
    };
    m_HeaderLabel = makeLabel(tr("The following conditions are preventing master switch from turning on:"));
    m_EmptyLabel = makeLabel(tr("No error conditions to display."));

    // The inner widget starts without a parent; setWidget below hands it to the scroll area. Its
    // transparent window colour lets the popup's own background show through.
    auto *inner = new QWidget;
    QPalette innerPalette = inner->palette();
    innerPalette.setColor(QPalette::Window, Transparent);
    inner->setPalette(innerPalette);
    m_ListGrid = new QGridLayout(inner);
    m_ListGrid->setContentsMargins(0, 5, 0, 5);
    m_ListGrid->setHorizontalSpacing(0);
    m_ListGrid->setVerticalSpacing(5);
    m_ListGrid->setColumnMinimumWidth(0, 40);

    m_ScrollArea = new TScrollArea(this, true, true);
    m_ScrollArea->setWidgetResizable(true);
    m_ScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ScrollArea->setWidget(inner);
    QSizePolicy policy = m_ScrollArea->sizePolicy();
    policy.setHeightForWidth(true);
    m_ScrollArea->setSizePolicy(policy);
    m_ScrollArea->setFixedHeight(ListHeight);
    m_ScrollArea->setVisible(true);

    m_BoxLayout = new QVBoxLayout;
    m_BoxLayout->setContentsMargins(5, 5, 5, 5);
    m_BoxLayout->addWidget(m_HeaderLabel);
    m_BoxLayout->addWidget(m_EmptyLabel);
    m_BoxLayout->addWidget(m_ScrollArea);
    GetContentLayout()->addLayout(m_BoxLayout);
}

void TMasterSwitchAlarmsWindow::SetAlarms(const QStringList &alarms)
{
    SetupIfRequired();
    // Deleting a label also takes it out of the grid, which frees its cell for the new rows. The
    // vectors are cleared next so that no dangling pointers remain.
    qDeleteAll(m_BulletLabels);
    qDeleteAll(m_TextLabels);
    m_BulletLabels.clear();
    m_TextLabels.clear();

    const int count = alarms.size();
    // Exactly one of the two captions is visible after this, depending on whether the list is
    // empty.
    m_HeaderLabel->setVisible(count > 0);
    m_EmptyLabel->setVisible(count == 0);
    for (int row = 0; row < count; ++row) {
        auto *bullet = new QLabel;
        bullet->setPixmap(m_Bullet);
        bullet->setAlignment(Qt::AlignCenter);
        m_ListGrid->addWidget(bullet, row, 0);
        m_BulletLabels.append(bullet);
        auto *text = new TLabel(alarms.at(row));
        text->setFont(*m_TextFont);
        text->setPalette(*m_TextPalette);
        text->setWordWrap(true);
        m_ListGrid->addWidget(text, row, 1);
        m_TextLabels.append(text);
    }
    // A grid layout never lowers its row count, so the stretch of an earlier, longer list must be
    // reset. Going from 5 alarms to 2, row 5 loses its stretch and row 2, the first empty one,
    // takes the spare height and keeps the texts at the top.
    for (int row = 0; row < m_ListGrid->rowCount(); ++row)
        m_ListGrid->setRowStretch(row, 0);
    m_ListGrid->setRowStretch(count, 10);
}
