// SPDX-License-Identifier: GPL-3.0-or-later
// Make, the two pages beside the program, and what the window hands to the desktop.
#include "loopsmith/app/mainform.h"

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/shell_services.h"
#include "loopsmith/app/std_text.h"

#include "loopsmith/core/file_io.h"
#include "loopsmith/core/image_list_page.h"
#include "loopsmith/core/preview_page.h"
#include "loopsmith/core/make.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>

#include <span>
#include <vector>

namespace loopsmith {

namespace {

const QString kPreviewGif = QStringLiteral("prev.gif");
const QString kHelpPage = QStringLiteral("lsmhelp.htm");

std::span<const std::uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

void mainform::make()
{
    if (List1->count() < 2) {
        Dialog1.host().message(this, tr("2つ以上の画像を選択してください。"));
        return;
    }
    QStringList warnings;
    if (!runMake(warnings)) {
        return;
    }
    m_shell.beep();
    // the animation is made; frames copied from damaged files are worth a look
    if (!warnings.isEmpty()) {
        Dialog1.host().message(this, warnings.join(QLatin1Char('\n')));
    }
}

// The old output is not deleted first: the engine renames the finished file over it, so a
// failure leaves it as it was. Every failure is reported with the frame and the cause.
bool mainform::runMake(QStringList& warnings)
{
    Dialog1.setFilter(QStringLiteral("*.gif|*.gif"));
    if (Dialog1.fileName().isEmpty()) {
        Dialog1.setFileName(QStringLiteral("loopout.gif"));
    }
    if (!Dialog1.showSave()) {
        return false;
    }
    const QString output = Dialog1.fileName();
    if (QFileInfo::exists(output) && !Dialog1.host().confirm(this, tr("OverWrite OK?"))) {
        return false;
    }
    QCoreApplication::processEvents();

    std::vector<FrameEntry> frames;
    for (int row = 0; row < List1->count(); ++row) {
        frames.push_back({ToStd(List1->item(row)->text()), ToStd(ListTime->item(row)->text())});
    }
    MakeOptions options;
    options.transparent = Check1->isChecked();
    if (Option1->isChecked()) {
        options.indexText = ToStd(Text3->text());
    }
    const Status made = MakeAnimation(frames, options, ToFsPath(output));
    if (!made.ok()) {
        Dialog1.host().message(this, FromStd(made.message));
        return false;
    }
    for (const std::string& warning : made.warnings) {
        warnings << FromStd(warning);
    }

    QCoreApplication::processEvents();
    if (const Status copied = copyToPrevGif(frames, options, ToFsPath(output)); !copied.ok()) {
        Dialog1.host().message(this,
                               programFile(kPreviewGif) + QStringLiteral(": ") + FromStd(copied.message));
        return false;
    }
    if (Check2->isChecked()) {
        writePreviewPageIfMissing();
        ShellOpen(programFile(QString::fromLatin1(kPreviewPageName)));
    }
    return true;
}

// An output that is a regular file is copied. One that cannot be read back (a device such as
// /dev/null, which reads as empty, or a FIFO, whose reading would wait for ever) gives prev.gif
// the same animation made again in memory.
Status mainform::copyToPrevGif(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                               const std::filesystem::path& output) const
{
    const std::filesystem::path prevGif = ToFsPath(programFile(kPreviewGif));
    std::error_code ec;
    if (std::filesystem::is_regular_file(output, ec)) {
        return CopyFileAtomically(output, prevGif);
    }
    std::vector<std::uint8_t> animation;
    if (Status built = BuildAnimation(frames, options, animation); !built.ok()) {
        return built;
    }
    return WriteFileAtomically(prevGif, animation);
}

bool mainform::writeImageListPage(const QListWidget* imglist)
{
    std::vector<std::string> paths;
    for (int row = 0; row < imglist->count(); ++row) {
        paths.push_back(ToStd(imglist->item(row)->text()));
    }
    const std::string page = ImageListPage(paths, ToStd(m_places.folder));
    const QString file = programFile(QString::fromLatin1(kImageListPageName));
    if (const Status written = WriteFileAtomically(ToFsPath(file), AsBytes(page)); !written.ok()) {
        Dialog1.host().message(this, file + QStringLiteral(": ") + FromStd(written.message));
        return false;
    }
    return true;
}

void mainform::previwHtm(const QListWidget* imglist)
{
    writeImageListPage(imglist);
}

void mainform::view()
{
    if (writeImageListPage(List1)) {
        ShellOpen(programFile(QString::fromLatin1(kImageListPageName)));
    }
}

// A page already there (left by an earlier run) is kept as it is. Failing to write it is not
// worth stopping the start for: Make writes it again before opening it.
void mainform::writePreviewPageIfMissing()
{
    const QString file = programFile(QString::fromLatin1(kPreviewPageName));
    if (QFileInfo::exists(file)) {
        return;
    }
    WriteFileAtomically(ToFsPath(file), PreviewPageBytes());
}

void mainform::deletePages()
{
    QFile::remove(programFile(QString::fromLatin1(kImageListPageName)));
    QFile::remove(programFile(QString::fromLatin1(kPreviewPageName)));
}

void mainform::openHelp()
{
    const QString beside = programFile(kHelpPage);
    ShellOpen(QFileInfo::exists(beside) || m_places.helpPage.isEmpty() ? beside : m_places.helpPage);
}

void mainform::ShellOpen(const QString& path)
{
    m_shell.openDocument(path);
}

} // namespace loopsmith
