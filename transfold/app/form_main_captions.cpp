// SPDX-License-Identifier: GPL-3.0-or-later
// formMain: the caption boxes, Bold and Shadow, the font list and the colour bars.
#include "transfold/app/form_main.h"

#include "transfold/app/click_widgets.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

namespace transfold::app {

void FormMain::captionChange(int i)
{
    m_studio.captionChanged(i, m_w.Text1[i]->toPlainText());
    refreshViews();
}

void FormMain::boldClick(int i)
{
    m_studio.boldClick(i, m_w.Check1[i]->isChecked());
}

void FormMain::shadowClick(int i)
{
    m_studio.shadowClick(i, m_w.Check2[i]->isChecked());
    refreshViews();
}

void FormMain::FontPick()
{
    const int index = m_w.FontList->currentIndex();
    if (index < 0) {
        return;
    }
    m_studio.FontPick(m_w.FontList->itemText(index));
    m_w.Wlabel->setText(QString::number(m_studio.sliderWidth()));
    refreshViews();
    emit fontPicked(m_studio.Master(0).fontName());
}

void FormMain::setUpColorBars()
{
    m_colorBar[1].setPicture(m_colorBar[0].picture());
    m_w.ColorBar[0]->lower();
    m_w.ColorBar[1]->lower();
    refreshViews();
}

void FormMain::swatchClick(int i, bool textColor)
{
    m_w.ColorBar[i]->raise();
    m_fontLabelTag[i] = textColor ? QStringLiteral("1") : QStringLiteral("2");
}

// A pointer outside the bar (possible while a button is held) has no colour and is ignored.
void FormMain::colorPreview(int i, QPoint at)
{
    const std::int64_t p = m_colorBar[i].PixelAt(at.x(), at.y());
    if (p < 0) {
        return;
    }
    const auto color = static_cast<Color>(p);
    SetBackground(m_fontLabelTag[i] == QLatin1String("1") ? static_cast<QWidget*>(m_w.FontLabel[i])
                                                          : m_w.Bcolor[i],
                  color);
    m_w.Label5->setText(ColorReadout(color));
    m_w.Label5->show();
}

// A release outside the bar picks nothing: the masters stay, the swatches show their colours again,
// and the bar closes as after a pick.
void FormMain::ColorPick(int i, QPoint at)
{
    const std::int64_t p = m_colorBar[i].PixelAt(at.x(), at.y());
    if (p >= 0) {
        const bool textColor = m_fontLabelTag[i] == QLatin1String("1");
        SetBackground(textColor ? static_cast<QWidget*>(m_w.FontLabel[i]) : m_w.Bcolor[i],
                      static_cast<Color>(p));
        m_studio.ColorPick(i, textColor ? 1 : 2, p);
    }
    m_w.ColorBar[i]->lower();
    m_w.Label5->hide();
    syncSwatches(i);
    refreshViews();
}

void FormMain::syncSwatches(int i)
{
    SetBackground(m_w.FontLabel[i], m_studio.Master(i).foreColor());
    SetBackground(m_w.Bcolor[i], m_studio.Master(i).backColor());
}

} // namespace transfold::app
