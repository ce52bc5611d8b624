/*
 * Shows lists of trouble codes that TroubleCodeManager delivers by signal, as rows of a bullet and
 * a text in a scrolled grid. Showing the widget, cycling the severity or switching between active
 * and resolved codes just asks the manager for an update; the rows themselves change when
 * DisplayErrors receives a list. Exactly one of the manager's two list signals is connected at a
 * time, in step with m_activeMode. Row labels are created on demand, kept, and reused for later
 * lists.
 */
#include "TDiagnosticTroubleCodesWidget.h"

#include "ScreenGlobals.h"
#include "SteeringImages.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>

namespace {

constexpr int SteeringFaultCode = 1073;
// Codes of the console's own bookkeeping, never listed.
constexpr int FirstHiddenCode = 8500;
// Both ends belong to the range: 8509 is hidden, 8510 is listed.
constexpr int LastHiddenCode = 8509;
constexpr int BulletWidth = 36;
constexpr int RowMinimumHeight = 26;

} // namespace

TDiagnosticTroubleCodesWidget::TDiagnosticTroubleCodesWidget(QWidget *parent, int componentFilter, bool scrollOption)
    : TScrollArea(parent, true, scrollOption), m_componentFilter(componentFilter)
{
    m_inner = new QWidget(this);
    m_grid = new QGridLayout(m_inner);
    m_grid->setContentsMargins(0, 5, 0, 5);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(5);
    QPalette palette = m_inner->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 0, 0, 0)));
    m_inner->setPalette(palette);
    m_inner->setMaximumHeight(10000);
    m_inner->setMinimumHeight(100);
    m_inner->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    // Kept as a member because DisplayErrors takes it out of the grid and puts it back below the
    // rows for each list. It absorbs spare height, so that a short list stays at the top.
    m_spacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding);

    setWidget(m_inner);
    setWidgetResizable(true);

    // The bullets are the steering screens' pictures.
    RegisterSteeringImages();
    m_failureBullet = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletFailure.png"));
    m_cautionBullet = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletCaution.png"));
    m_informationBullet = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletInformation.png"));

    m_rowFont.setFamily(QLatin1String(CONDENSED_FONT));
    m_rowFont.setPixelSize(STANDARD_FONT_SIZE);
    m_rowFont.setWeight(50);
    m_messageFont.setFamily(QLatin1String(CONDENSED_FONT));
    m_messageFont.setPixelSize(16);
    m_messageFont.setWeight(50);

    // Above the list, not in it: the message stays centred however the list scrolls.
    m_messageLabel.setParent(this);
    // The label is a member as well as a child widget. It is destroyed before the base class
    // deletes its children and leaves the parent's list as it goes, so it is not deleted twice.
    m_messageLabel.setAlignment(Qt::AlignCenter);
    m_messageLabel.setWordWrap(true);
    m_messageLabel.setFont(m_messageFont);

    // Has to match the initial m_activeMode, which is true; ToggleActiveInactive relies on this
    // pairing when it disconnects.
    if (TroubleCodeManager)
        connect(TroubleCodeManager, &TTroubleCodeManager::activeTroubleCodes, this,
                &TDiagnosticTroubleCodesWidget::DisplayErrors);
}

// Grows the pool of rows to the length of the list, fills rows from the top with the codes that
// pass the filters, and hides the rest. If nothing passes, the message takes the place of the
// rows.
void TDiagnosticTroubleCodesWidget::DisplayErrors(QVector<TComponentCodePair> newErrorCodes)
{
    // Every show asks for the lists again: what arrives while hidden would be stale by then.
    if (!isVisible())
        return;
    const int count = newErrorCodes.size();
    // The same spacer is added again below, so it must leave the grid first. On the first call it
    // is not in the grid yet, and removing it does nothing.
    m_grid->removeItem(m_spacer);
    // Each row holds two widgets, and hidden ones still count, so half the item count is the
    // number of rows already built.
    int rows = m_grid->count() / 2;
    while (rows < count) {
        auto *bullet = new QLabel(m_inner);
        bullet->setFixedWidth(BulletWidth);
        bullet->setAlignment(Qt::AlignHCenter);
        auto *text = new TLabel(m_inner);
        text->setMinimumHeight(RowMinimumHeight);
        text->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        text->setWordWrap(true);
        text->setFont(m_rowFont);
        m_bulletLabels.append(bullet);
        m_textLabels.append(text);
        m_grid->addWidget(bullet, rows, 0, Qt::AlignTop);
        m_grid->addWidget(text, rows, 1, Qt::AlignTop);
        ++rows;
    }
    m_grid->addItem(m_spacer, count, 0, 1, 2);

    // Counts the codes that passed and is also the next row to fill, so skipped codes leave no
    // gaps. Of five codes with two filtered out, rows 0 to 2 are used. It cannot run past the
    // labels, as there are at least as many as codes received.
    int shown = 0;
    for (const TComponentCodePair &pair : newErrorCodes) {
        if (m_componentFilter != AllComponents && pair.component != m_componentFilter)
            continue;
        if (pair.code >= FirstHiddenCode && pair.code <= LastHiddenCode)
            continue;
        const int severity = TroubleCodeManager ? TroubleCodeManager->GetTroubleCodeSeverity(pair.component, pair.code)
                                                : 0;
        if (m_severityFilter != AllSeverities && severity != m_severityFilter)
            continue;
        QString description =
            TroubleCodeManager ? TroubleCodeManager->GetTroubleCodeText(pair.component, pair.code) : QString();
        // This code's description is extended with the steering controller's own fault text, if
        // there is a controller.
        if (pair.code == SteeringFaultCode)
            description += QLatin1Char(' ')
                           + (VerdaControllerPtr ? VerdaControllerPtr->GetSteeringFaultText() : QString());
        QLabel *bullet = m_bulletLabels[shown];
        if (severity == 0)
            bullet->setPixmap(m_failureBullet);
        else if (severity == 1)
            bullet->setPixmap(m_cautionBullet);
        else if (severity == 2)
            bullet->setPixmap(m_informationBullet);
        TLabel *text = m_textLabels[shown];
        text->setText(description);
        text->SetTextColor(m_activeMode ? regularTextColor : regularLabelTextColor);
        bullet->setVisible(true);
        text->setVisible(true);
        ++shown;
    }
    // Runs to the size of the pool, not of this list: an earlier, longer list may have left more
    // rows visible.
    for (int row = shown; row < m_bulletLabels.size(); ++row) {
        m_bulletLabels[row]->hide();
        m_textLabels[row]->hide();
    }

    if (shown > 0) {
        m_messageLabel.hide();
        return;
    }
    // The count is of the codes received, before any filter. Zero therefore means that the list
    // itself was empty, while a higher number means that every code was skipped.
    if (count == 0)
        m_messageLabel.setText(tr("There are no trouble codes to report at this time."));
    else if (count == 1)
        m_messageLabel.setText(tr("There is 1 trouble code which does not match the current filter."));
    else
        m_messageLabel.setText(tr("There are %1 %2 trouble codes.  However, none of these match the current filter.")
                                   .arg(count)
                                   .arg(m_activeMode ? tr("active") : tr("resolved")));
    m_messageLabel.show();
}

void TDiagnosticTroubleCodesWidget::CycleSeverityFilter()
{
    // Severities 0 to 2 are filters of their own and 3 lets all pass, so the remainder is taken by
    // 4: 3 becomes 0, then 1, 2 and 3 again.
    m_severityFilter = (m_severityFilter + 1) % (AllSeverities + 1);
    RequestUpdate();
}

void TDiagnosticTroubleCodesWidget::ToggleActiveInactive()
{
    // Flipped before the signals are swapped, so the branches below test the new mode. The old
    // signal has to be disconnected, or lists of both kinds would overwrite each other in the same
    // rows.
    m_activeMode = !m_activeMode;
    if (TroubleCodeManager) {
        if (m_activeMode) {
            disconnect(TroubleCodeManager, &TTroubleCodeManager::inactiveTroubleCodes, this,
                       &TDiagnosticTroubleCodesWidget::DisplayErrors);
            connect(TroubleCodeManager, &TTroubleCodeManager::activeTroubleCodes, this,
                    &TDiagnosticTroubleCodesWidget::DisplayErrors);
        } else {
            disconnect(TroubleCodeManager, &TTroubleCodeManager::activeTroubleCodes, this,
                       &TDiagnosticTroubleCodesWidget::DisplayErrors);
            connect(TroubleCodeManager, &TTroubleCodeManager::inactiveTroubleCodes, this,
                    &TDiagnosticTroubleCodesWidget::DisplayErrors);
        }
    }
    RequestUpdate();
}

void TDiagnosticTroubleCodesWidget::RequestUpdate()
{
    if (TroubleCodeManager)
        TroubleCodeManager->RequestTroubleCodeUpdate();
}

void TDiagnosticTroubleCodesWidget::showEvent(QShowEvent *event)
{
    // Needed on every show because DisplayErrors drops lists that arrive while the widget is
    // hidden. Qt already counts the widget as visible here, so even an immediate answer is
    // accepted.
    RequestUpdate();
    TScrollArea::showEvent(event);
}

void TDiagnosticTroubleCodesWidget::resizeEvent(QResizeEvent *event)
{
    const QSize size = event->size();
    // Equal minimum and maximum pin the content to the available width, so that long descriptions
    // wrap instead of widening the list.
    m_inner->setMinimumWidth(size.width());
    m_inner->setMaximumWidth(size.width());
    // A narrow list (the small diagnostics window's) keeps most of its width for the
    // message, which would otherwise wrap beyond the list's height.
    const int margin = qMin(40, size.width() / 8);
    // The margin is an eighth of the width up to 40 pixels: a width of 200 gives 25 and leaves 150
    // for the message, a width of 640 gives 40 and leaves 560.
    m_messageLabel.move(margin, 0);
    m_messageLabel.setFixedSize(qMax(0, size.width() - 2 * margin), size.height());
    // Keeps the message in front of the scrolled content, which is a sibling or deeper child of
    // this widget.
    m_messageLabel.raise();
    TScrollArea::resizeEvent(event);
}
