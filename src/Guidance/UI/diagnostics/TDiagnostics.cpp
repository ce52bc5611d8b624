#include "TDiagnostics.h"

#include "FeatureQueries.h"
#include "MultiRowPerFieldDelegate.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TConsoleCharacteristics.h"
#include "TDiagnosticAddressManager.h"
#include "TDiagnosticTroubleCodesWidget.h"
#include "TDiagnosticsWidget.h"
#include "TLoggingWidget.h"
#include "TSharedPixmapManager.h"
#include "TTabBar.h"
#include "UIColors.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>

namespace {

constexpr int TroubleCodesFeature = 89;
constexpr int FullDiagnosticsFeature = 62;
constexpr EControl PerformanceControl = EControl(146);
constexpr EControl MaximiseControl = EControl(145);
constexpr EControl DiagnosticsControl = EControl(156);
constexpr int NameRowHeight = 21;
constexpr int ValueRowHeight = 20;
// A wide logging page shows its part from here on in the mini window of a tall screen.
constexpr int LoggingPageShift = -320;
constexpr int TabBarX = 12;
constexpr int TextTabFontSize = 11;
// The list's margins on both sides and the delegate's indent of the text.
constexpr int NameRowMargin = 20;

bool ConsoleSupportsDiagnostics()
{
    const TAppFeatures *features = GetAppFeatures();
    const TConsoleCharacteristics *console = features ? features->GetConsoleCharacteristics() : nullptr;
    return console && console->SupportsDiagnostics();
}

// The tabs' pictures where the console ships none: a face that read its title left no
// room on the bar for the tabs after it. Drawn in the ink given on clear, on a 24 pixel
// square.
QPixmap DrawnTabPicture(const char *key, const QColor &ink)
{
    constexpr int Side = 24;
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ink, 2));
    const QLatin1String name(key);
    if (name == QLatin1String("DiagnosticsMemory")) {
        // A memory chip and its pins.
        painter.drawRect(6, 5, 12, 14);
        for (int y = 7; y <= 17; y += 5) {
            painter.drawLine(2, y, 6, y);
            painter.drawLine(18, y, 22, y);
        }
    } else if (name == QLatin1String("DiagnosticsConsole")) {
        // A display on its stand.
        painter.drawRect(3, 4, 18, 12);
        painter.drawLine(12, 16, 12, 20);
        painter.drawLine(7, 21, 17, 21);
    } else if (name == QLatin1String("DTCFilterAll")) {
        // A warning sign.
        painter.drawPolygon(QPolygon({QPoint(12, 3), QPoint(22, 20), QPoint(2, 20)}));
        painter.drawLine(12, 9, 12, 14);
        painter.drawPoint(12, 17);
    } else {
        // A written page.
        painter.drawRect(5, 3, 14, 18);
        for (int y = 8; y <= 16; y += 4)
            painter.drawLine(8, y, 16, y);
    }
    return picture;
}

bool Accessible(const TAppUserLevels *userLevels, EControl control)
{
    return !userLevels || userLevels->IsControlAccessible(control);
}

} // namespace

TDiagnostics::TDiagnostics(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent), m_memoryPage(new TDiagnosticsWidget(this)), m_userLevels(userLevels)
{
    // Internal temperature, battery voltage, external voltage and operating time.
    if (ConsoleSupportsDiagnostics())
        m_consoleAddresses = {{0, 2, 1, 6}};
    m_currentTab = 0;
}

void TDiagnostics::Setup()
{
    TMiniWindow::Setup();
    move(-400, y());
    SetTitle(tr("Diagnostics"));
    UseTimer(RefreshInterval);
    connect(GetTimer(), &QTimer::timeout, this, &TDiagnostics::RefreshData, Qt::UniqueConnection);

    m_tabTitles[MemoryTab] = tr("Memory Usage");
    if (HasConsoleAddresses())
        m_tabTitles[ConsoleTab] = tr("Console Diagnostics");
    m_tabTitles[TroubleCodesTab] = tr("Trouble Codes");
    m_tabTitles[LoggingTab] = tr("Logging");
    m_tabTitles[PerformanceTab] = tr("Performance");

    m_listFont.setFamily(QLatin1String(CONDENSED_FONT));
    m_listFont.setPixelSize(STANDARD_FONT_SIZE);
    m_listFont.setWeight(75);

    m_tabBar = new TTabBar(this, false, true);
    const bool troubleCodes = IsFeatureAvailable(EFeature(TroubleCodesFeature));
    const bool logging = troubleCodes && IsFeatureAvailable(EFeature(FullDiagnosticsFeature));
    const struct
    {
        int id;
        const char *icon;
        bool setUp;
    } tabs[] = {
        {MemoryTab, "DiagnosticsMemory", true},
        {ConsoleTab, "DiagnosticsConsole", HasConsoleAddresses()},
        {TroubleCodesTab, "DTCFilterAll", troubleCodes},
        {LoggingTab, "DiagnosticsLogging", logging},
    };
    for (const auto &tab : tabs) {
        // The keys this window drew a picture for, once for the run.
        static QSet<QString> drawnKeys;
        const QString key = QLatin1String(tab.icon);
        if (TSharedPixmapManager::GetNamedPixmap(key).isNull()) {
            TSharedPixmapManager::SetNamedPixmap(key, DrawnTabPicture(tab.icon, Qt::white));
            drawnKeys.insert(key);
        }
        const bool drawn = drawnKeys.contains(key);
        if (!tab.setUp)
            continue;
        m_tabBar->AddTab(tab.id, QLatin1String(tab.icon), QString(), m_tabTitles[std::size_t(tab.id)]);
        // Drawn in the ink of the face's own words: light on the light face of a tab, the
        // picture read as a blank square.
        if (drawn) {
            QPushButton *button = m_tabBar->GetTabButton(m_tabBar->GetTabCount() - 1);
            button->setIcon(QIcon(DrawnTabPicture(tab.icon, button->palette().color(QPalette::ButtonText))));
        }
    }
    // No picture of its own: it only follows its control, and its face and tool tip name
    // it by the title it shows.
    m_tabBar->AddTab(PerformanceTab, QString(), QString(), m_tabTitles[PerformanceTab]);
    m_tabBar->move(TabBarX, 25);
    // The bar spans the content, as far from its right edge as from its left: left to
    // their own widths the later tabs fell outside the window, out of the operator's
    // reach. A face that reads its title keeps the width of its words in a smaller
    // type, the pictured ones share the rest evenly.
    m_tabBar->setFixedWidth(MINI_WINDOW_CONTENT_WIDTH - 2 * (TabBarX - MINI_WINDOW_CONTENT_X_OFFSET));
    for (int place = 0; place < m_tabBar->GetTabCount(); ++place) {
        QPushButton *button = m_tabBar->GetTabButton(place);
        // Named by its page, as the strip's other controls are by what they do.
        button->setObjectName(QStringLiteral("DiagnosticsTab%1").arg(m_tabBar->GetTabPage(place)));
        if (button->icon().isNull()) {
            QFont font = button->font();
            font.setPixelSize(TextTabFontSize);
            button->setFont(font);
            continue;
        }
        button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
        button->setMinimumWidth(0);
    }
    m_tabBar->layout()->activate();
    connect(m_tabBar, &TTabBar::TabClicked, this, &TDiagnostics::OnTabButtonClicked);

    const int tabBarBottom = m_tabBar->y() + m_tabBar->height();
    // The strip shows the window below its title row: that is the bottom the pages end at,
    // or their lower part lies beyond the window, out of sight.
    const int pageHeight = qMax(0, MINI_WINDOW_SIZE - MINI_WINDOW_CONTENT_Y_OFFSET - tabBarBottom);
    const QSize pageSize(MINI_WINDOW_CONTENT_WIDTH - 6, pageHeight);
    m_memoryPage->setFixedSize(pageSize);
    m_memoryPage->SetMiniWindowFonts();

    if (HasConsoleAddresses()) {
        m_consoleList = new QListWidget(this);
        m_consoleList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        InitConsoleList(m_consoleList);
        // The names in capitals, in the list's type as far as the widest fits the row and
        // smaller where it does not: a name cut short reads as another one.
        QFont nameFont = m_listFont;
        int widest = 0;
        do {
            widest = 0;
            const QFontMetrics metrics(nameFont);
            for (int code : m_consoleAddresses)
                widest = qMax(widest, metrics.horizontalAdvance(
                                          TDiagnosticAddressManager::GetName(DiagnosticConsole, code).toUpper()));
            if (widest <= pageSize.width() - NameRowMargin || nameFont.pixelSize() <= MINIMUM_FONT_SIZE)
                break;
            nameFont.setPixelSize(nameFont.pixelSize() - 1);
        } while (true);
        for (std::size_t index = 0; index < m_consoleAddresses.size(); ++index) {
            const int code = m_consoleAddresses[index];
            auto *name = new QListWidgetItem(
                TDiagnosticAddressManager::GetName(DiagnosticConsole, code).toUpper(), m_consoleList);
            name->setForeground(regularLabelTextColor);
            name->setFont(nameFont);
            // The item proposes no width of its own: each row spans the page.
            name->setSizeHint(QSize(pageSize.width(), NameRowHeight));
            QString valueText;
            TDiagnosticAddressManager::GetValue(DiagnosticConsole, code, &valueText, nullptr, nullptr);
            auto *value = new QListWidgetItem(valueText, m_consoleList);
            value->setForeground(regularTextColor);
            value->setFont(m_listFont);
            value->setSizeHint(QSize(pageSize.width(), ValueRowHeight));
            m_valueItems[index] = value;
        }
    }

    m_troubleCodePage = new TDiagnosticTroubleCodesWidget(this, TDiagnosticTroubleCodesWidget::AllComponents, true);
    m_loggingPage = new TLoggingWidget(this, m_userLevels, true);
    m_loggingPage->setFixedSize(FULL_WINDOW_WIDTH, pageHeight);
    m_loggingPage->Setup();

    m_pageStack = new QStackedWidget(this);
    // Each page at the index of its tab: without the console list its place stays
    // empty, so that the later tabs still show their own pages.
    m_pageStack->addWidget(m_memoryPage);
    m_pageStack->addWidget(m_consoleList ? static_cast<QWidget *>(m_consoleList) : new QWidget(m_pageStack));
    m_pageStack->addWidget(m_troubleCodePage);
    m_pageStack->addWidget(m_loggingPage);
    m_pageStack->move(MINI_WINDOW_CONTENT_X_OFFSET + 3, tabBarBottom);
    m_pageStack->setFixedSize(pageSize);
}

bool TDiagnostics::IsAvailable() const
{
    return Accessible(m_userLevels, DiagnosticsControl);
}

bool TDiagnostics::IsMaximiseAccessible()
{
    return IsAvailable() && IsMaximiseEnabled() && Accessible(m_userLevels, MaximiseControl);
}

QWidget *TDiagnostics::GetPage(int tab) const
{
    return m_pageStack ? m_pageStack->widget(tab) : nullptr;
}

void TDiagnostics::paintEvent(QPaintEvent *event)
{
    TMiniWindow::paintEvent(event);
}

void TDiagnostics::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    const bool performance = Accessible(m_userLevels, PerformanceControl);
    const int place = m_tabBar->GetTabCount() - 1;
    if (QPushButton *button = m_tabBar->GetTabButton(place))
        button->setVisible(performance);
    // The tab bar has nothing to click any more: the window goes back to its first page.
    if (m_currentTab == PerformanceTab && !performance) {
        m_tabBar->SetActiveTab(MemoryTab);
        OnTabButtonClicked(MemoryTab);
    }
    TMiniWindow::showEvent(event);
}

void TDiagnostics::InitConsoleList(QAbstractItemView *view)
{
    QPalette palette = view->palette();
    palette.setBrush(QPalette::All, QPalette::AlternateBase, alternatingRowColor);
    view->setPalette(palette);
    view->setContentsMargins(5, 5, 5, 5);
    view->setFocusPolicy(Qt::NoFocus);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    view->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setItemDelegate(new MultiRowPerFieldDelegate(view, 2, true));
}

void TDiagnostics::OnTabButtonClicked(int buttonId)
{
    m_currentTab = buttonId;
    SetTitle(m_tabTitles.at(std::size_t(qBound(0, buttonId, TabCount - 1))));
    if (buttonId > LoggingTab || buttonId < 0) {
        m_pageStack->hide();
    } else {
        m_pageStack->show();
        m_pageStack->setCurrentIndex(buttonId);
        if (SCREEN_HEIGHT > 767 && buttonId == LoggingTab)
            m_loggingPage->move(LoggingPageShift, 0);
    }
    RefreshData();
}

void TDiagnostics::RefreshData()
{
    if (m_loggingPage && m_loggingPage->isVisible())
        m_loggingPage->OnRefresh();
    if (m_consoleList && m_consoleList->isVisible()) {
        for (std::size_t index = 0; index < m_consoleAddresses.size(); ++index) {
            QString valueText;
            TDiagnosticAddressManager::GetValue(DiagnosticConsole, m_consoleAddresses[index], &valueText,
                                                nullptr, nullptr);
            m_valueItems[index]->setText(valueText);
        }
    }
    update();
}
