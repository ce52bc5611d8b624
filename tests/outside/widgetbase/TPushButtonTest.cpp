#include "TButtonSurface.h"
#include "TPushButton.h"
#include "TSharedPixmapManager.h"

#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TPushButton, EveryClickIsAnnouncedWithTheButtonsId)
{
    TPushButton button(nullptr, 7, QStringLiteral("Go"));
    QSignalSpy clicked(&button, &TPushButton::Clicked);
    button.click();
    button.click();
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[1][0].toInt(), 7);
    EXPECT_EQ(button.GetID(), 7);
}

TEST(TPushButton, HeldItRepeatsAfterTheDelayAtTheInterval)
{
    TPushButton button(nullptr, 1, QString());
    button.SetAutoRepeat(true, 250, 100);
    EXPECT_TRUE(button.autoRepeat());
    EXPECT_EQ(button.autoRepeatDelay(), 250);
    EXPECT_EQ(button.autoRepeatInterval(), 100);
}

TEST(TPushButton, TheContentRectangleFollowsTheButtonUntilSet)
{
    TPushButton button(nullptr, 1, QString());
    button.resize(50, 40);
    EXPECT_EQ(button.GetContentRect(), QRect(0, 0, 50, 40));
    button.SetContentRect(QRect(0, 4, 50, 33));
    button.resize(60, 60);
    EXPECT_EQ(button.GetContentRect(), QRect(0, 4, 50, 33));
}

TEST(TPushButton, TheIconIsDrawnInTheContentRectangle)
{
    TPushButton button(nullptr, 1, QString());
    button.resize(40, 40);
    button.SetContentRect(QRect(10, 20, 20, 10));
    QPixmap icon(20, 10);
    icon.fill(Qt::red);
    button.SetIconPixmaps(icon, icon);
    const QImage image = button.grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 20), Qt::red);
    EXPECT_EQ(image.pixelColor(29, 29), Qt::red);
    EXPECT_NE(image.pixelColor(9, 19), Qt::red);
    button.SetIcon(QStringLiteral("ViewIcons_zoomin"), QSize(-1, -1), true);
    EXPECT_EQ(button.GetIconName(), QStringLiteral("ViewIcons_zoomin"));
}

TEST(TPushButton, DrawsTheSharedBackgroundOfItsState)
{
    const struct
    {
        SharedPixmapId id;
        QColor colour;
    } pictures[] = {{SharedPixmapId(90), Qt::blue}, {SharedPixmapId(91), Qt::green},
                    {SharedPixmapId(92), Qt::yellow}, {SharedPixmapId(93), Qt::gray}};
    for (const auto &picture : pictures) {
        QPixmap pixmap(8, 8);
        pixmap.fill(picture.colour);
        TSharedPixmapManager::SetPixmap(picture.id, pixmap);
    }
    TPushButton button(nullptr, 1, QString());
    button.resize(20, 20);
    button.setCheckable(true);
    button.SetBackground(SharedPixmapId(90));
    button.SetBackgroundSelected(SharedPixmapId(91));
    const auto shown = [&] { return button.grab().toImage().pixelColor(10, 10); };
    EXPECT_EQ(shown(), QColor(Qt::blue));
    // Without a checked picture a checked button looks pressed.
    button.setChecked(true);
    EXPECT_EQ(shown(), QColor(Qt::green));
    button.SetBackgroundChecked(SharedPixmapId(92));
    EXPECT_EQ(shown(), QColor(Qt::yellow));
    button.setDown(true);
    EXPECT_EQ(shown(), QColor(Qt::green));
    button.setDown(false);
    button.SetBackgroundDisabled(SharedPixmapId(93));
    button.setEnabled(false);
    EXPECT_EQ(shown(), QColor(Qt::gray));
}

// A face names the button in text still read at arm's length: its caption (its own
// text, or the name its missing picture stands in for) is condensed or wrapped to fit
// the face between its words, never inside one, never drawn below nine pixels; one too
// long for that is cut short with an ellipsis rather than shrunk or broken. The face tells
// the font it draws in, and the caption fits its area in it.
TEST(TPushButton, ACaptionFitsItsFaceInTextNoSmallerThanNinePixels)
{
    struct SCase
    {
        QSize size;
        const char *caption;
        bool ownText;
        bool whole;
    };
    const SCase cases[] = {
        {{48, 48}, "Zoom In", false, true},
        {{48, 48}, "Overhead View", false, true},
        {{64, 56}, "Controlled Traffic Menu", false, true},
        {{64, 56}, "GPS Drift Compensation", true, true},
        {{64, 56}, "GPS Drift Compensation", false, true},
        {{60, 52}, "GPS Drift Compensation", false, true},
        {{64, 56}, "Configure Drift Compensation", false, true},
        {{48, 48}, "GPS Drift Compensation", false, false},
        {{48, 48}, "Centers the map view on the vehicle following a map panning operation", false, false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.caption);
        TPushButton button(nullptr, 1, QString());
        button.setFixedSize(c.size);
        const QString caption = QString::fromLatin1(c.caption);
        if (c.ownText) {
            button.setText(caption);
            button.SetFontProperties(Qt::black, 12, Qt::AlignCenter | Qt::TextWordWrap);
        } else {
            button.SetPictureStandIn(caption, QColor(225, 228, 232), QColor(40, 40, 40));
        }
        QString shown = button.property("faceText").toString();
        const QFont font = button.property("faceTextFont").value<QFont>();
        const QRect area = button.property("faceTextArea").toRect();
        const int flags = button.property("faceTextFlags").toInt();
        EXPECT_GE(button.property("faceTextPixelSize").toInt(), 9);
        EXPECT_EQ(font.pixelSize(), button.property("faceTextPixelSize").toInt());
        const QRect needed = QFontMetrics(font).boundingRect(area, flags, shown);
        EXPECT_LE(needed.width(), area.width()) << shown.toStdString();
        EXPECT_LE(needed.height(), area.height()) << shown.toStdString();
        if (c.whole)
            EXPECT_EQ(shown.simplified(), caption);
        else
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        // Every word shown is one of the caption's, whole, or its start cut short.
        const QStringList words = caption.split(QLatin1Char(' '));
        for (const QString &word : shown.simplified().split(QLatin1Char(' '))) {
            const bool whole = words.contains(word);
            const bool cut = word.endsWith(QChar(0x2026))
                && std::any_of(words.cbegin(), words.cend(), [&](const QString &one) { return one.startsWith(word.chopped(1)); });
            EXPECT_TRUE(whole || cut) << word.toStdString() << " in " << shown.toStdString();
        }
    }
}

// A caption is fitted once for its face and font, and again whenever either changes: the
// same caption on a smaller face, or in a font whose letters stand apart, is drawn smaller.
TEST(TPushButton, ACaptionIsFittedAgainWhenItsFaceOrFontChanges)
{
    const QString caption = QStringLiteral("Zoom In");
    const auto standIn = [&caption](TPushButton &button, QSize size) {
        button.SetPictureStandIn(caption, QColor(225, 228, 232), QColor(40, 40, 40));
        button.setFixedSize(size);
    };
    const auto pixels = [](const TPushButton &button) { return button.property("faceTextPixelSize").toInt(); };
    TPushButton button(nullptr, 1, QString());
    standIn(button, QSize(64, 56));
    const int roomy = pixels(button);
    button.setFixedSize(34, 30);
    const int narrow = pixels(button);
    EXPECT_LT(narrow, roomy);
    button.setFixedSize(64, 56);
    EXPECT_EQ(pixels(button), roomy);
    EXPECT_EQ(button.property("faceText").toString().simplified(), caption);

    TPushButton spaced(nullptr, 2, QString());
    standIn(spaced, QSize(64, 56));
    QFont font = spaced.font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    spaced.setFont(font);
    EXPECT_LT(pixels(spaced), roomy);
}

// A window's control button without its picture whose tool tip is too long for its face
// is named by its picture's name in words, whole, rather than by a tip cut short.
TEST(TPushButton, AControlButtonTooSmallForItsTipShowsItsNameInWords)
{
    TPushButton button(nullptr, 1, QString());
    button.setFixedSize(56, 56);
    const QString tip = QStringLiteral("Switch view between internal file system and USB file system");
    button.setObjectName(QStringLiteral("USBSelect"));
    button.SetControlIcon(QStringLiteral("USBSelect"), tip);
    button.SetToolTip(tip);
    EXPECT_EQ(button.property("faceText").toString().simplified(), QStringLiteral("USB Select"));
    EXPECT_GE(button.property("faceTextPixelSize").toInt(), 9);
}

TEST(TButtonSurface, WithToolTipsOffNoChildShowsOne)
{
    TButtonSurface surface(nullptr, 0);
    TPushButton button(&surface, 1, QString());
    button.setToolTip(QStringLiteral("Zoom In"));
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), button.mapToGlobal(QPoint(1, 1)));
    surface.EnableToolTips(false);
    QCoreApplication::sendEvent(&button, &help);
    EXPECT_TRUE(QToolTip::text().isEmpty());
    surface.EnableToolTips(true);
    QCoreApplication::sendEvent(&button, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Zoom In"));
    QToolTip::hideText();
}

} // namespace
