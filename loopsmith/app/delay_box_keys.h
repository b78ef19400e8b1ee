// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The delay box's keys for the frames: Up, Down, Page Up, Page Down, Home and End (Shift with
// them extends the selection) move the current frame in ListTime, as the same keys there do, so
// that the box then shows the new current frame's delay selected and delays can be typed down
// the list; Ctrl+A selects every frame and leaves the box's text as it is, selected. With no
// frames the keys are the box's own.
#include <QObject>

class QLineEdit;

namespace loopsmith {

class DelayList;

class DelayBoxKeys : public QObject {
    Q_OBJECT
public:
    // Watches the keys of `Text2` for the frames of `ListTime`; both stay owned by their window.
    DelayBoxKeys(QLineEdit* Text2, DelayList* ListTime, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_text2;
    DelayList* m_listTime;
};

} // namespace loopsmith
