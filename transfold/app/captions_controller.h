// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions of the two masters: the caption boxes, Bold and Shadow, the font list, the colour
// swatches and their colour bars.
#include <array>

#include <QObject>
#include <QPoint>
#include <QString>

#include "transfold/app/click_widgets.h"
#include "transfold/core/studio.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace transfold {
class Surface;
}

namespace transfold::app {

class SurfaceView;

// The elements the captions work on; the builder makes them, the window owns them.
struct CaptionElements {
    std::array<QPlainTextEdit*, 2> Text1{};
    std::array<QCheckBox*, 2> Check1{}; // Bold
    std::array<QCheckBox*, 2> Check2{}; // Shadow
    QComboBox* FontList = nullptr;
    std::array<ClickableLabel*, 2> FontLabel{}; // the text colour swatch
    std::array<ClickableLabel*, 2> Bcolor{};    // the background colour swatch
    std::array<QLineEdit*, 2> ColorText{};      // the #RRGGBB entry beside the swatches
    std::array<SurfaceView*, 2> ColorBar{};
    std::array<Surface*, 2> barPictures{}; // the pictures ColorBar(0) and (1) show
    ClickableLabel* Label5 = nullptr;      // the colour readout under the pointer
};

// Turns the caption elements' changes into the studio's verbs and shows the picked colours.
class CaptionsController : public QObject {
    Q_OBJECT
public:
    // The studio and the elements must outlive the controller. Nothing is wired until wire().
    CaptionsController(Studio& studio, const CaptionElements& elements, QObject* parent = nullptr);

    // Connects the elements' signals to the captions' handling.
    void wire();
    // Start-up's font steps: fills the font list and picks the masters' face when the list has it
    // (nothing happens when it has not).
    void startUp();
    // The colour bars' set-up: ColorBar(1) takes ColorBar(0)'s picture and both go to the back.
    void setUpColorBars();
    // The font pick of `family` as if the user chose it in the font list; false, with nothing
    // changed, when the list has no such family.
    bool pickFont(const QString& family);
    // The swatches show the masters' colours, after the program set them.
    void showColors();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // After every font pick (the user's choice, also of the face already shown, or start-up's),
    // with the face both masters now draw in.
    void fontPicked(const QString& family);
    // The masters or the colour bars have new pixels to show.
    void viewsChanged();

private:
    void FontPick();
    void showSwatch(Side side, Swatch swatch);
    void colorPreview(Side side, QPoint at);
    void ColorPick(Side side, QPoint at);
    // The entry's text as it is typed: a whole #RRGGBB shows on the swatch, an incomplete one in
    // dark red. Enter takes a whole one as a pick from the bar does; Esc closes the bar unpicked.
    void colorTyped(Side side);
    void colorEntered(Side side);
    void closeColorBar(Side side);
    void syncSwatches(Side side);
    QWidget* swatchElement(Side side) const;

    Studio& m_studio;
    CaptionElements m_e;
    // the swatch that a pick on each side's colour bar sets: NotChosen until a swatch is clicked
    std::array<Swatch, 2> m_swatch{Swatch::NotChosen, Swatch::NotChosen};
};

} // namespace transfold::app
