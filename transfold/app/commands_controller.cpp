// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/commands_controller.h"

#include "transfold/app/program_paths.h"
#include "transfold/app/translation.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace transfold::app {

namespace {

const QString kAniBase = QStringLiteral("/AniBase");

} // namespace

CommandsController::CommandsController(Studio& studio, const CommandElements& elements,
                                       const WindowEnvironment& environment, QObject* parent)
    : QObject(parent),
      m_studio(studio),
      m_e(elements),
      m_env(environment)
{
}

void CommandsController::wire()
{
    connect(m_e.Command2, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_e.Command5, &QPushButton::clicked, this, [this] { convertToPng(); });
    connect(m_e.Command3, &QPushButton::clicked, this, &CommandsController::closeRequested);
    connect(m_e.mnend, &QAction::triggered, this, &CommandsController::closeRequested);
    connect(m_e.mnhelp, &QAction::triggered, this, [this] { Help(); });
    connect(m_e.mnabout, &QAction::triggered, this, [this] { About(); });
}

void CommandsController::startUp()
{
    m_converter = FindConverter(m_env.executableFolder);
    m_e.Command5->setEnabled(!m_converter.isEmpty());
}

void CommandsController::enableSave()
{
    m_e.Command2->setEnabled(true);
}

QString CommandsController::framesFolder() const
{
    return m_env.programFolder + kAniBase;
}

void CommandsController::Save()
{
    const Result<QStringList> result = m_studio.saveFrames(framesFolder());
    if (result.ok()) {
        m_env.messages->showMessage(framesFolder() + QStringLiteral("\r\n") +
                                    WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                                                 "/fade**.bmp  に保存しました。")));
    } else {
        m_env.messages->showMessage(result.message());
    }
}

// The converter gets the pattern unexpanded, as one argument; it expands it itself.
void CommandsController::convertToPng()
{
    if (m_converter.isEmpty()) {
        return;
    }
    const QDir folder(framesFolder());
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::CaseSensitive;
    if (folder.entryList({QStringLiteral("fade*.bmp")}, files).isEmpty()) {
        m_env.messages->showMessage(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "not found ConvertBaseFile")));
        return;
    }
    for (const QString& name : folder.entryList({QStringLiteral("fade*.png")}, files)) {
        QFile old(folder.filePath(name));
        if (!old.remove()) {
            m_env.messages->showMessage(
                WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "%1: cannot delete the old PNG file (%2)"))
                    .arg(folder.filePath(name), old.errorString()));
            return;
        }
    }
    m_env.processes->startDetached(m_converter,
                                   {QStringLiteral("-8"), QStringLiteral("-e"), QStringLiteral("-i"),
                                    framesFolder() + QStringLiteral("/fade*.bmp")},
                                   m_env.programFolder);
}

void CommandsController::Help()
{
    m_env.documents->open(m_env.helpPage);
}

void CommandsController::About()
{
    m_env.messages->showMessage(QStringLiteral("Transfold 1.0"));
}

} // namespace transfold::app
