/*
 * Turns the active trouble codes into a list of steering alarms under a header sentence. Setup
 * builds the empty grid, loads the bullets and then subscribes to the trouble-code manager, whose
 * signal drives UpdateErrors. Each update filters the codes with TSteeringStatus::IsSteeringAlarm,
 * the same test that yields the count on the status pop-up's button, and packs the matches into
 * the first rows. The two label vectors run in parallel: one index gives the bullet and the text
 * of the same grid row.
 */
#include "TSteeringAlarmsWidget.h"

#include "SteeringImages.h"
#include "SteeringScreens.h"
#include "TLabel.h"
#include "TScrollArea.h"
#include "TSteeringStatus.h"
#include "TVerdaController.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int FaultTextCode = 1073;
constexpr int SteeringAlarmsWidgetBulletWidth = 36;

} // namespace

TSteeringAlarmsWidget::TSteeringAlarmsWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SteeringScreens::SetWhiteText(this, false);
}

TSteeringAlarmsWidget::~TSteeringAlarmsWidget() = default;

void TSteeringAlarmsWidget::Setup()
{
    auto *outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(5, 0, 5, 0);
    m_Header = new TLabel(QString());
    inner->addWidget(m_Header);
    m_ScrollArea = new TScrollArea(nullptr, true, true);
    outer->addLayout(inner);
    outer->addWidget(m_ScrollArea);
    setLayout(outer);

    auto *content = new QWidget;
    m_Grid = new QGridLayout(content);
    m_Grid->setAlignment(Qt::AlignTop);
    m_Grid->setContentsMargins(0, 5, 0, 5);
    m_Grid->setHorizontalSpacing(0);
    m_Grid->setVerticalSpacing(5);

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    m_ScrollArea->setSizePolicy(policy);
    m_ScrollArea->setWidget(content);
    content->setAutoFillBackground(false);
    m_ScrollArea->setWidgetResizable(true);

    RegisterSteeringImages();
    m_FailureBullet = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletFailure.png"));
    m_CautionBullet = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletCaution.png"));
    m_InformationBullet = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletInformation.png"));

    m_Header->setWordWrap(true);
    // Kept so that rows made later take the same text colours as the header.
    m_TextPalette = m_Header->palette();

    if (TroubleCodeManager) {
        connect(TroubleCodeManager, &TTroubleCodeManager::activeTroubleCodes, this,
                &TSteeringAlarmsWidget::UpdateErrors);
        // Asks for the present codes at once, so the list need not wait for the next change. It
        // must follow the connect, and the grid, header, bullets and palette that UpdateErrors
        // uses must be ready by now.
        TroubleCodeManager->EmitActiveTroubleCodes();
    }
}

const QPixmap &TSteeringAlarmsWidget::GetBullet(int severity) const
{
    return severity == 0 ? m_FailureBullet : severity == 1 ? m_CautionBullet : m_InformationBullet;
}

void TSteeringAlarmsWidget::UpdateErrors(QVector<TComponentCodePair> newErrorCodes)
{
    if (!m_Grid)
        return;
    // One row per incoming code, alarm or not, is an upper bound for what the filter below lets
    // through, so shown never runs past the vectors. Five codes with two alarms need five rows, of
    // which rows 2 to 4 are hidden at the end.
    const int wanted = newErrorCodes.size();
    while (m_TextLabels.size() < wanted) {
        const int row = m_TextLabels.size();
        auto *bullet = new QLabel;
        bullet->setFixedWidth(SteeringAlarmsWidgetBulletWidth);
        bullet->setAlignment(Qt::AlignHCenter);
        m_BulletLabels.append(bullet);
        auto *text = new TLabel;
        text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        text->setWordWrap(true);
        m_TextLabels.append(text);
        m_Grid->addWidget(bullet, row, 0, Qt::AlignTop);
        m_Grid->addWidget(text, row, 1, Qt::AlignTop);
        text->setPalette(m_TextPalette);
        text->setFont(font());
    }

    int shown = 0;
    int longestWord = 0;
    const QFontMetrics metrics(font());
    for (const TComponentCodePair &pair : qAsConst(newErrorCodes)) {
        // IsSteeringAlarm is false without a trouble-code manager, so the calls on
        // TroubleCodeManager below are reached only when there is one.
        if (!TSteeringStatus::IsSteeringAlarm(pair))
            continue;
        switch (TroubleCodeManager->GetTroubleCodeSeverity(pair.component, pair.code)) {
        case 0: m_BulletLabels[shown]->setPixmap(m_FailureBullet); break;
        case 1: m_BulletLabels[shown]->setPixmap(m_CautionBullet); break;
        case 2: m_BulletLabels[shown]->setPixmap(m_InformationBullet); break;
        default: break; // the row keeps the bullet it showed last
        }
        QString text = TroubleCodeManager->GetTroubleCodeText(pair.component, pair.code);
        // This one code gets the controller's steering fault text appended; without a controller
        // only a trailing space is added.
        if (pair.code == FaultTextCode)
            text += QLatin1Char(' ') + (VerdaControllerPtr ? VerdaControllerPtr->GetSteeringFaultText() : QString());
        // Word wrap breaks between words, so the widest single word decides how narrow the list
        // may become.
        for (const QString &word : text.split(QLatin1Char(' ')))
            longestWord = qMax(longestWord, metrics.boundingRect(word).width());
        m_TextLabels[shown]->setText(text);
        m_BulletLabels[shown]->setVisible(true);
        m_TextLabels[shown]->setVisible(true);
        ++shown;
    }
    // A longest word of 120 pixels and a frame of 1 give 120 + 2 + 36 = 158. With no alarm shown
    // only the frame and the bullet column count.
    setMinimumWidth(longestWord + 2 * m_ScrollArea->frameWidth() + SteeringAlarmsWidgetBulletWidth);
    for (int row = shown; row < m_TextLabels.size(); ++row) {
        m_BulletLabels[row]->setVisible(false);
        m_TextLabels[row]->setVisible(false);
    }
    m_ShownRows = shown;
    static const QString conditions = tr("The following conditions are preventing steering from being engaged:");
    static const QString none = tr("No error conditions to display.");
    m_Header->setText(shown >= 1 ? conditions : none);
    m_ScrollArea->updateGeometry();
}
