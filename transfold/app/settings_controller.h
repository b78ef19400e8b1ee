// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's choices kept between runs: restored at start, written when the window closes, and
// put back to a first start's by File > Start Afresh.
#include <array>

#include <QObject>
#include <QRect>
#include <QString>

#include "transfold/core/studio.h"
#include "transfold/core/window_choices.h"

class QAction;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QScrollBar;
class QWidget;

namespace transfold::app {

class CaptionsController;
class CommandsController;
class MastersController;
class MessageSink;

// The elements the settings set as the user would; the builder makes them, the window owns them.
struct SettingsElements {
    std::array<QPlainTextEdit*, 2> Text1{};
    std::array<QCheckBox*, 2> Check1{}; // Bold
    std::array<QCheckBox*, 2> Check2{}; // Shadow
    QComboBox* FontList = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QAction* mnafresh = nullptr; // File > Start Afresh
    QWidget* inner = nullptr;    // the window's inner area, whose size is kept
};

// The controllers whose state the settings restore.
struct SettingsPeers {
    CaptionsController* captions = nullptr;
    MastersController* masters = nullptr;
    CommandsController* commands = nullptr;
};

class SettingsController : public QObject {
    Q_OBJECT
public:
    // `window` is the window whose place is kept; the studio, elements, peers, window and sink must
    // outlive the controller. An empty `settingsFile` keeps nothing.
    SettingsController(Studio& studio, const SettingsElements& elements, const SettingsPeers& peers,
                       QWidget* window, QString settingsFile, MessageSink* messages,
                       QObject* parent = nullptr);

    // Connects Start Afresh.
    void wire();
    // After start-up: the kept choices applied as the user would make them. A value that cannot be
    // used keeps its first-start value; one note, once the window is on view, names every such
    // value, or says why the file cannot be read at all (it is then never written over).
    void restore();
    // The choices of now written into the settings file; a failure is said in a message.
    void save();
    // Where and how the window opens: the outer frame's top-left corner and the inner area's size,
    // and whether maximized; the written place and size unless restore() found others.
    QRect openingPlace() const { return m_opening; }
    bool opensMaximized() const { return m_maximized; }

signals:
    // The place and size to take now (Start Afresh).
    void placeChanged(const QRect& place, bool maximized);

private:
    // Start Afresh: every kept choice back to a first start's, the first mode, the written place
    // and size.
    void startAfresh();
    void apply(const WindowChoices& choices, QStringList& skipped);
    void applyPlace(const WindowChoices& choices);
    WindowChoices current() const;
    void showLater(const QString& text);

    Studio& m_studio;
    SettingsElements m_e;
    SettingsPeers m_peers;
    QWidget* m_window;
    QString m_file;
    MessageSink* m_messages;
    QRect m_opening;
    bool m_maximized = false;
    bool m_fileUnusable = false; // the file could not be read at start: it is left as it is
};

// The outer frame's top-left corner and the inner area's size of a window opened as written.
QRect WrittenPlace();

} // namespace transfold::app
