// SPDX-License-Identifier: GPL-3.0-or-later
// formMain: SAVE, BMP to PNG, Help, End, About and the thumbnails' stacking clicks.
#include "transfold/app/form_main.h"

#include "transfold/app/click_widgets.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/window_services.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>

namespace transfold::app {

namespace {

const QString kAniBase = QStringLiteral("/AniBase");

} // namespace

// Only a complete save is announced; otherwise the message names the file or folder and the cause.
void FormMain::Save()
{
    const Result<QStringList> result = m_studio.saveFrames(m_env.programFolder + kAniBase);
    if (result.ok()) {
        m_env.messages->showMessage(m_env.programFolder + kAniBase + QStringLiteral("\r\n") +
                                    tr("/fade**.bmp  に保存しました。"));
    } else {
        m_env.messages->showMessage(result.message());
    }
}

// The converter gets the pattern unexpanded, as one argument; it expands it itself.
void FormMain::convertToPng()
{
    if (m_converter.isEmpty()) {
        return;
    }
    const QDir folder(m_env.programFolder + kAniBase);
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::CaseSensitive;
    if (folder.entryList({QStringLiteral("fade*.bmp")}, files).isEmpty()) {
        m_env.messages->showMessage(tr("not found ConvertBaseFile"));
        return;
    }
    for (const QString& name : folder.entryList({QStringLiteral("fade*.png")}, files)) {
        QFile old(folder.filePath(name));
        if (!old.remove()) {
            m_env.messages->showMessage(
                tr("%1: cannot delete the old PNG file (%2)").arg(folder.filePath(name), old.errorString()));
            return;
        }
    }
    m_env.processes->startDetached(m_converter,
                                   {QStringLiteral("-8"), QStringLiteral("-e"), QStringLiteral("-i"),
                                    m_env.programFolder + kAniBase + QStringLiteral("/fade*.bmp")},
                                   m_env.programFolder);
}

void FormMain::Help()
{
    m_env.documents->open(m_env.helpPage);
}

void FormMain::End()
{
    close();
}

void FormMain::About()
{
    m_env.messages->showMessage(QStringLiteral("Transfold 1.0"));
}

void FormMain::backgroundClick()
{
    m_w.Frame1->lower();
}

void FormMain::bitmapFrameClick()
{
    m_w.Frame1->raise();
}

void FormMain::slotClick(int k)
{
    m_w.Frame1->raise();
    m_w.AniImage[k]->raise();
}

} // namespace transfold::app
