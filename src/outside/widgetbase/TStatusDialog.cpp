/*
 * Shows one row per line of text and tracks a state for each key. The constructor copies both
 * maps, so later changes to the caller's maps have no effect here. Setup builds the rows, after
 * which status updates swap the pictures.
 */
#include "TStatusDialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TStatusDialog::TStatusDialog(QWidget *parent, const QString &title, QMap<int, QString> &lines,
                             QMap<int, QPixmap> &stateIcons, EGrowFrom growFrom)
    : TPopupWindow(parent)
    , m_Lines(lines)
    , m_StateIcons(stateIcons)
    , m_GrowFrom(growFrom)
{
    SetTitle(title);
}

void TStatusDialog::Setup()
{
    // The grid doubles as the mark that the rows exist, so a repeated call adds nothing.
    if (m_Grid)
        return;
    TPopupWindow::Setup();
    m_Grid = new QGridLayout;
    GetContentLayout()->addLayout(m_Grid);
    int row = 0;
    // Growing from the bottom, the last line stands at the top.
    const QList<int> keys = m_Lines.keys();
    for (int index = 0; index < keys.size(); ++index) {
        // Keys come in ascending order; for 1, 2, 3 growing from the bottom, index 0 picks key 3.
        const int key = m_GrowFrom == GrowFromTop ? keys[index] : keys[keys.size() - 1 - index];
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("Status %1").arg(key));
        auto *text = new QLabel(m_Lines.value(key), this);
        m_Grid->addWidget(picture, row, 0);
        m_Grid->addWidget(text, row, 1);
        m_Pictures.insert(key, picture);
        ++row;
    }
    QPushButton *ok = AddButton(tr("OK"));
    connect(ok, &QPushButton::clicked, this, &TStatusDialog::OnOk);
}

void TStatusDialog::UpdateStatus(int state, int key)
{
    if (!m_Lines.contains(key))
        return;
    m_States.insert(key, state);
    // A state without an icon yields a null pixmap, which blanks the picture.
    if (QLabel *picture = m_Pictures.value(key))
        picture->setPixmap(m_StateIcons.value(state));
}

bool TStatusDialog::AllClear(int state) const
{
    for (auto line = m_Lines.constBegin(); line != m_Lines.constEnd(); ++line) {
        // A line not yet reported counts as -1; a dialog without lines is clear for every state.
        if (m_States.value(line.key(), -1) != state)
            return false;
    }
    return true;
}

void TStatusDialog::OnOk()
{
    HideWindow();
    emit Ok();
}
