#pragma once
// `ListTime`: the delay texts, extended selection. It reports a click (plain, Shift or Ctrl)
// once the selection and the focus mark are where the click put them, and likewise a key
// that moved them.
#include <QListWidget>

namespace loopsmith {

class DelayList : public QListWidget {
    Q_OBJECT
public:
    explicit DelayList(QWidget* parent = nullptr);

    QList<int> selectedRows() const;

signals:
    void rowClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_pressedOnRow = false;
};

} // namespace loopsmith
