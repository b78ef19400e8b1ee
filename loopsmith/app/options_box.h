// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transparency options: Check1 (透過色) enables the two choices, Option1 (特定色) enables
// the index box Text3, and together they give Make's options.
#include <QObject>
#include <QString>

#include "loopsmith/core/make.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace loopsmith {

class OptionsBox : public QObject {
    Q_OBJECT
public:
    // Wires the four elements, which stay owned by their window, and enables them as the
    // states they hold ask.
    OptionsBox(QCheckBox* Check1, QRadioButton* Option1, QRadioButton* Option2, QLineEdit* Text3,
               QObject* parent);

    // The options as the elements read at this moment: with Check1 ticked, 特定色 gives every
    // frame Text3's index, 背景色 gives each frame the transparency its own file declares (none
    // when it declares none); unticked, no frame is transparent. While 特定色 is chosen, an
    // index box that holds no whole number from 0 to 255 makes the transparency a refusal naming
    // the box and its text, which Make and the preview then give.
    MakeOptions makeOptions() const;
    // Puts `text` into the index box.
    void showIndex(const QString& text);
    // Sets the elements to give `transparency`: None unticks Check1 (the choices stay as they
    // are), AsDeclared and EachIndex tick it and choose 背景色 (the window has no choice of its own
    // for EachIndex), ChosenIndex ticks it, chooses 特定色 and puts the index into Text3.
    void setTransparency(const Transparency& transparency);

signals:
    // A tick, a choice or the index box changed, by the user or by the program.
    void changed();

private:
    void check1Click();
    void optionClick();

    QCheckBox* m_check1;
    QRadioButton* m_option1;
    QRadioButton* m_option2;
    QLineEdit* m_text3;
};

} // namespace loopsmith
