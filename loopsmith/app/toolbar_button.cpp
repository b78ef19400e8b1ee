// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/toolbar_button.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace loopsmith {

namespace {

// Lays out and paints a small icon with its caption below, in a fixed height. The size hint and
// the painting share these measures and the same caption font, so the width asked for fits the
// text drawn. The style supplies a panel only while the button is hovered, pressed or checked.
constexpr int kHeight = 28;
constexpr int kIconTop = 1;
constexpr int kIconSize = 16;
constexpr int kSidePadding = 5;

QFont CaptionFont(QFont font)
{
    // A pixel size keeps the caption's height independent of the screen's dots per inch, as the
    // fixed layout needs.
    font.setPixelSize(10);
    return font;
}

} // namespace

// The action's own tooltip is not taken (as a default action's would be): a button without a
// key shows none.
ToolbarButton::ToolbarButton(QAction* command, QWidget* parent) : QToolButton(parent)
{
    setIcon(command->icon());
    setText(command->iconText());
    if (command->toolTip() != command->iconText()) {
        setToolTip(command->toolTip());
    }
    setEnabled(command->isEnabled());
    connect(this, &QToolButton::clicked, command, &QAction::trigger);
    connect(command, &QAction::enabledChanged, this, &QWidget::setEnabled);
    setIconSize(QSize(kIconSize, kIconSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
}

QSize ToolbarButton::sizeHint() const
{
    const QFontMetrics metrics(CaptionFont(font()));
    // The wider of icon and caption sets the width: a 30-pixel caption gives 30 + 10 = 40, a
    // 10-pixel one 16 + 10 = 26.
    const int width = std::max(kIconSize, metrics.horizontalAdvance(text())) + 2 * kSidePadding;
    return {width, kHeight};
}

// The style's own layout of icon over text needs more than 28 pixels, so the two are placed
// here and only the raised or sunken panel is left to the style.
void ToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On)) {
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    // Icon and caption move one pixel right and down together while the button is held down.
    const int shift = isDown() ? 1 : 0;
    const QRect iconPlace((width() - kIconSize) / 2 + shift, kIconTop + shift, kIconSize, kIconSize);
    icon().paint(&painter, iconPlace, Qt::AlignCenter, mode);
    painter.setFont(CaptionFont(font()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // The caption starts at y = 1 + 16 = 17 and has 28 - 17 = 11 pixels of height.
    const QRect textPlace(shift, kIconTop + kIconSize + shift, width(), kHeight - kIconTop - kIconSize);
    painter.drawText(textPlace, Qt::AlignHCenter | Qt::AlignTop, text());
}

} // namespace loopsmith
