// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/options_box.h"

#include <optional>
#include <string>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "loopsmith/app/std_text.h"

namespace loopsmith {

OptionsBox::OptionsBox(QCheckBox* Check1, QRadioButton* Option1, QRadioButton* Option2, QLineEdit* Text3,
                       QObject* parent)
    : QObject(parent),
      m_check1(Check1),
      m_option1(Option1),
      m_option2(Option2),
      m_text3(Text3)
{
    // Qt runs slots in the order they were connected, so these handlers come before the `changed`
    // connections: whoever hears `changed` after a tick or a choice finds the elements already
    // enabled or disabled to match.
    connect(m_check1, &QCheckBox::toggled, this, &OptionsBox::check1Click);
    connect(m_option1, &QRadioButton::toggled, this, &OptionsBox::optionClick);
    connect(m_option2, &QRadioButton::toggled, this, &OptionsBox::optionClick);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_check1), static_cast<QAbstractButton*>(m_option1),
          static_cast<QAbstractButton*>(m_option2)}) {
        connect(button, &QAbstractButton::toggled, this, &OptionsBox::changed);
    }
    connect(m_text3, &QLineEdit::textChanged, this, &OptionsBox::changed);
    // No toggled signal comes for states set before the connections, so both handlers are run once
    // by hand.
    check1Click();
    optionClick();
}

MakeOptions OptionsBox::makeOptions() const
{
    // 背景色: each frame keeps what its own file declares, so that a frame declaring no
    // transparent colour stays opaque
    const TransparencyRule rule = !m_check1->isChecked()   ? TransparencyRule::None
                                  : m_option1->isChecked() ? TransparencyRule::ChosenIndex
                                                           : TransparencyRule::AsDeclared;
    std::optional<std::string> indexText;
    // The text is passed on whenever Option1 is chosen, even with Check1 unticked; otherwise
    // indexText stays empty and whatever Text3 still holds is ignored.
    if (m_option1->isChecked()) {
        indexText = ToStd(m_text3->text());
    }
    MakeOptions options;
    options.transparency = ChooseTransparency(
        rule, indexText, ToStd(QStringLiteral("the %1 box's text").arg(m_option1->text())));
    return options;
}

void OptionsBox::showIndex(const QString& text)
{
    m_text3->setText(text);
}

void OptionsBox::setTransparency(const Transparency& transparency)
{
    // Each element that really changes emits `changed` by itself, so one call can emit it several
    // times. Going from Option2 to Option1 with a new index, a listener can read the old index
    // before Text3 is set.
    m_check1->setChecked(transparency.rule != TransparencyRule::None);
    if (transparency.rule == TransparencyRule::ChosenIndex) {
        m_option1->setChecked(true);
        m_text3->setText(QString::number(transparency.index));
    } else if (transparency.rule != TransparencyRule::None) {
        m_option2->setChecked(true);
    }
}

void OptionsBox::check1Click()
{
    m_option1->setEnabled(m_check1->isChecked());
    m_option2->setEnabled(m_check1->isChecked());
}

void OptionsBox::optionClick()
{
    // This follows Option1 alone. A disabled box keeps its text, so choosing Option1 again brings
    // back the earlier index.
    m_text3->setEnabled(m_option1->isChecked());
}

} // namespace loopsmith
