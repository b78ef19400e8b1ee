// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// formMain: the Transfold window. It builds the elements, reads them, calls the engine's Studio
// and shows the result; the drawing, fitting, compositing and file writing are the engine's.
#include "transfold/app/form_main_widgets.h"
#include "transfold/core/studio.h"
#include "transfold/core/surface.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <array>

namespace transfold::app {

class DocumentOpener;
class MessageSink;
class ProcessStarter;

struct WindowEnvironment {
    QString programFolder;    // F: holds AniBase
    QString executableFolder; // where the converter is looked for
    QString helpPage;         // transfoldHelp.htm to open
    MessageSink* messages = nullptr;
    ProcessStarter* processes = nullptr;
    DocumentOpener* documents = nullptr;
};

class FormMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs start-up. The services must outlive the window.
    explicit FormMain(const WindowEnvironment& environment, QWidget* parent = nullptr);
    ~FormMain() override;

    // Where the window's outer frame, title bar included, lies on the screen.
    static constexpr QPoint kScreenPlace{31, 38};
    // show(), with the outer frame at kScreenPlace.
    void showInPlace();

    const FormMainWidgets& widgets() const { return m_w; }
    Studio& studio() { return m_studio; }
    const Surface& colorBarSurface(int i) const { return m_colorBar[i == 0 ? 0 : 1]; }
    const Surface& preViewSurface() const { return m_preView; }
    // FontLabel(i)'s tag, which says what a colour pick sets: "1" text colour, "2" or "" background colour.
    QString fontLabelTag(int i) const { return m_fontLabelTag[i == 0 ? 0 : 1]; }
    int previewCounter() const { return m_previewCounter; }
    // Timer1's state as the preview uses it: enabled, and the interval it was last given (0: none).
    bool timerEnabled() const { return m_timerEnabled; }
    int timerInterval() const { return m_timerInterval; }
    QString converterPath() const { return m_converter; }
    // PicV(i)'s value as the masters' scrolling counts it: 0 with the thumb at the top, up to a maximum that
    // is negative for a master shorter than its holder.
    int scrollValue(int i) const;
    void setScrollValue(int i, int value);

    // Handlers, public so that other code (and tests) can run them as the events do.
    void ApplyWidth();
    void ModeChange(int i);
    void Drop(int i, const QStringList& paths);
    void Scroll(int i, int value);
    void masterClick(int i);
    void holderClick(int i);
    void captionChange(int i);
    void boldClick(int i);
    void shadowClick(int i);
    void FontPick();
    void swatchClick(int i, bool textColor);
    void colorPreview(int i, QPoint at);
    void ColorPick(int i, QPoint at);
    void effectSelection(int index);
    void Draw();
    void previewClick();
    void previewTick();
    void Save();
    void convertToPng();
    void Help();
    void End();
    void About();
    void backgroundClick();
    void bitmapFrameClick();
    void slotClick(int k);

signals:
    // After every font pick, with the face both masters now draw in.
    void fontPicked(const QString& family);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireEvents();
    void wireCaptions();
    void wireMasters();
    void runStartUp();
    void setUpColorBars();
    void syncSizes();
    void syncScrollBar(int i);
    void syncSwatches(int i);
    void syncModeWidgets();
    void refreshViews();
    void letEventsRun();
    void setTimerEnabled(bool enabled);
    void setTimerInterval(int ms);
    void updateTimer();

    WindowEnvironment m_env;
    Studio m_studio;
    std::array<Surface, 2> m_colorBar;
    Surface m_preView;
    FormMainWidgets m_w;
    std::array<QString, 2> m_fontLabelTag;
    QString m_converter;
    int m_previewCounter = 0;
    bool m_timerEnabled = true;
    int m_timerInterval = 0;
    bool m_drawing = false;
    std::array<int, 2> m_scrollSign{1, 1};
};

} // namespace transfold::app
