// formMain: the caption boxes, Bold and Shadow, the font list and the colour bars.
#include "transfold/app/form_main.h"

#include "transfold/app/click_widgets.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

namespace transfold::app {

namespace {

void SetBackground(QWidget* widget, Color colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    widget->setPalette(palette);
}

} // namespace

void FormMain::CaptionChange(int i)
{
    m_studio.CaptionChanged(i, m_w.Text1[i]->toPlainText());
    RefreshViews();
}

void FormMain::BoldClick(int i)
{
    m_studio.BoldClick(i, m_w.Check1[i]->isChecked());
}

void FormMain::ShadowClick(int i)
{
    m_studio.ShadowClick(i, m_w.Check2[i]->isChecked());
    RefreshViews();
}

void FormMain::FontPick()
{
    const int index = m_w.FontList->currentIndex();
    if (index < 0)
        return;
    m_studio.FontPick(m_w.FontList->itemText(index));
    m_w.Wlabel->setText(QString::number(m_studio.sliderWidth()));
    RefreshViews();
}

void FormMain::SetUpColorBars()
{
    m_colorBar[1].setPicture(m_colorBar[0].picture());
    m_w.ColorBar[0]->lower();
    m_w.ColorBar[1]->lower();
    RefreshViews();
}

void FormMain::SwatchClick(int i, bool textColour)
{
    m_w.ColorBar[i]->raise();
    m_fontLabelTag[i] = textColour ? QStringLiteral("1") : QStringLiteral("2");
}

// A pointer outside the bar (possible while a button is held) has no colour and is ignored.
void FormMain::ColorPreview(int i, QPoint at)
{
    const std::int64_t p = m_colorBar[i].PixelAt(at.x(), at.y());
    if (p < 0)
        return;
    const auto colour = static_cast<Color>(p);
    SetBackground(m_fontLabelTag[i] == QLatin1String("1") ? static_cast<QWidget*>(m_w.FontLabel[i])
                                                          : m_w.Bcolor[i],
                  colour);
    m_w.Label5->setText(ColorReadout(colour));
    m_w.Label5->show();
}

// A release outside the bar picks nothing: the masters stay, the swatches show their colours again,
// and the bar closes as after a pick.
void FormMain::ColorPick(int i, QPoint at)
{
    const std::int64_t p = m_colorBar[i].PixelAt(at.x(), at.y());
    if (p >= 0) {
        const bool textColour = m_fontLabelTag[i] == QLatin1String("1");
        SetBackground(textColour ? static_cast<QWidget*>(m_w.FontLabel[i]) : m_w.Bcolor[i],
                      static_cast<Color>(p));
        m_studio.ColorPick(i, textColour ? 1 : 2, p);
    }
    m_w.ColorBar[i]->lower();
    m_w.Label5->hide();
    SyncSwatches(i);
    RefreshViews();
}

void FormMain::SyncSwatches(int i)
{
    SetBackground(m_w.FontLabel[i], m_studio.Master(i).foreColor());
    SetBackground(m_w.Bcolor[i], m_studio.Master(i).backColor());
}

} // namespace transfold::app
