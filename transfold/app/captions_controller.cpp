// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/captions_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "transfold/app/click_widgets.h"
#include "transfold/app/get_font_list.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"
#include "transfold/core/surface.h"

namespace transfold::app {

namespace {

// An entry that does not yet name a whole colour shows in dark red.
constexpr Color kIncompleteText = 0x00000080;

// An entry draws its text in the Text role, not in WindowText as labels do.
void SetEntryTextColor(QLineEdit* entry, Color color)
{
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Text, ToQColor(color));
    entry->setPalette(palette);
}

} // namespace

CaptionsController::CaptionsController(Studio& studio, const CaptionElements& elements, QObject* parent)
    : QObject(parent),
      m_studio(studio),
      m_e(elements)
{}

void CaptionsController::wire()
{
    // Every choice of the user, of another face or of the one already shown, is one `activated`;
    // the index change that comes with it is not a pick of its own. The program's own change of the
    // list at start-up runs the pick itself.
    connect(m_e.FontList, &QComboBox::activated, this, [this] { FontPick(); });
    for (const Side side : {Side::Left, Side::Right}) {
        const int i = IndexOf(side);
        connect(m_e.Text1[i], &QPlainTextEdit::textChanged, this, [this, side, i] {
            m_studio.setCaption(side, m_e.Text1[i]->toPlainText());
            emit viewsChanged();
        });
        connect(m_e.Check1[i], &QCheckBox::clicked, this,
                [this, side, i] { m_studio.setBold(side, m_e.Check1[i]->isChecked()); });
        connect(m_e.Check2[i], &QCheckBox::clicked, this, [this, side, i] {
            m_studio.setShadow(side, m_e.Check2[i]->isChecked());
            emit viewsChanged();
        });
        connect(m_e.FontLabel[i]->clicks(), &ClickNotifier::clicked, this,
                [this, side] { showSwatch(side, Swatch::Text); });
        connect(m_e.Bcolor[i]->clicks(), &ClickNotifier::clicked, this,
                [this, side] { showSwatch(side, Swatch::Background); });
        connect(m_e.ColorBar[i], &SurfaceView::pointerMoved, this,
                [this, side](QPoint at) { colorPreview(side, at); });
        connect(m_e.ColorBar[i], &SurfaceView::pointerReleased, this,
                [this, side](QPoint at) { ColorPick(side, at); });
        connect(m_e.ColorText[i], &QLineEdit::textEdited, this, [this, side] { colorTyped(side); });
        connect(m_e.ColorText[i], &QLineEdit::returnPressed, this, [this, side] { colorEntered(side); });
        m_e.ColorText[i]->installEventFilter(this);
    }
}

void CaptionsController::startUp()
{
    FillFontList(m_e.FontList);
    pickFont(m_studio.Master(0).fontName());
}

bool CaptionsController::pickFont(const QString& family)
{
    const int font = m_e.FontList->findText(FamilyWithoutFoundry(family), Qt::MatchFixedString);
    if (font < 0) {
        return false;
    }
    m_e.FontList->setCurrentIndex(font);
    FontPick();
    return true;
}

void CaptionsController::showColors()
{
    syncSwatches(Side::Left);
    syncSwatches(Side::Right);
}

void CaptionsController::FontPick()
{
    const int index = m_e.FontList->currentIndex();
    if (index < 0) {
        return;
    }
    m_studio.FontPick(m_e.FontList->itemText(index));
    emit viewsChanged();
    emit fontPicked(m_studio.Master(0).fontName());
}

void CaptionsController::setUpColorBars()
{
    m_e.barPictures[1]->setPicture(m_e.barPictures[0]->picture());
    m_e.ColorBar[0]->lower();
    m_e.ColorBar[1]->lower();
    emit viewsChanged();
}

void CaptionsController::showSwatch(Side side, Swatch swatch)
{
    const int i = IndexOf(side);
    m_e.ColorBar[i]->raise();
    m_swatch[i] = swatch;
    QLineEdit* code = m_e.ColorText[i];
    const Surface& master = m_studio.Master(i);
    code->setText(HexColorText(swatch == Swatch::Text ? master.foreColor() : master.backColor()));
    SetEntryTextColor(code, kWindowText);
    code->show();
    code->raise();
    code->selectAll();
    code->setFocus();
}

void CaptionsController::colorTyped(Side side)
{
    QLineEdit* code = m_e.ColorText[IndexOf(side)];
    const std::optional<Color> color = ParseHexColor(code->text());
    SetEntryTextColor(code, color ? kWindowText : kIncompleteText);
    if (color) {
        SetBackground(swatchElement(side), *color);
        m_e.Label5->setText(ColorReadout(*color));
        m_e.Label5->show();
    }
}

void CaptionsController::colorEntered(Side side)
{
    const int i = IndexOf(side);
    const std::optional<Color> color = ParseHexColor(m_e.ColorText[i]->text());
    if (!color) {
        return;
    }
    SetBackground(swatchElement(side), *color);
    m_studio.pickColor(side, m_swatch[i], *color);
    closeColorBar(side);
}

void CaptionsController::closeColorBar(Side side)
{
    const int i = IndexOf(side);
    m_e.ColorBar[i]->lower();
    m_e.ColorText[i]->hide();
    m_e.Label5->hide();
    syncSwatches(side);
    emit viewsChanged();
}

bool CaptionsController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        for (const Side side : {Side::Left, Side::Right}) {
            if (watched == m_e.ColorText[IndexOf(side)]) {
                closeColorBar(side);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// The text colour swatch shows a text colour pick; any other choice shows on the background one.
QWidget* CaptionsController::swatchElement(Side side) const
{
    const int i = IndexOf(side);
    return m_swatch[i] == Swatch::Text ? static_cast<QWidget*>(m_e.FontLabel[i]) : m_e.Bcolor[i];
}

// A pointer outside the bar (possible while a button is held) has no colour and is ignored.
void CaptionsController::colorPreview(Side side, QPoint at)
{
    const std::int64_t p = m_e.barPictures[IndexOf(side)]->PixelAt(at.x(), at.y());
    if (p < 0) {
        return;
    }
    const auto color = static_cast<Color>(p);
    SetBackground(swatchElement(side), color);
    m_e.Label5->setText(ColorReadout(color));
    m_e.Label5->show();
    m_e.ColorText[IndexOf(side)]->setText(HexColorText(color));
    SetEntryTextColor(m_e.ColorText[IndexOf(side)], kWindowText);
}

// A release outside the bar picks nothing: the masters stay, the swatches show their colours again,
// and the bar closes as after a pick.
void CaptionsController::ColorPick(Side side, QPoint at)
{
    const int i = IndexOf(side);
    const std::int64_t p = m_e.barPictures[i]->PixelAt(at.x(), at.y());
    if (p >= 0) {
        SetBackground(swatchElement(side), static_cast<Color>(p));
        m_studio.pickColor(side, m_swatch[i], p);
    }
    closeColorBar(side);
}

void CaptionsController::syncSwatches(Side side)
{
    const int i = IndexOf(side);
    SetBackground(m_e.FontLabel[i], m_studio.Master(i).foreColor());
    SetBackground(m_e.Bcolor[i], m_studio.Master(i).backColor());
}

} // namespace transfold::app
