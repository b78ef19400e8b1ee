// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's faces: its texts are written as the window shows them everywhere else (Japanese
// ones included); the English translation compiled into the program replaces them when the user
// reads English first, and the Japanese one gives the texts that are written in English only
// (the commands and messages beyond the window's own captions) their Japanese form when the
// user reads Japanese first.
#include <memory>

#include <QLocale>
#include <QStringList>
#include <QTranslator>

class QCoreApplication;

namespace loopsmith {

// True when the first of `uiLanguages` is English and `messagesLocale` (the first set of
// LC_ALL, LC_MESSAGES and LANG) is not the C locale: under C and POSIX, as for every program,
// the texts stay untranslated whatever LANGUAGE asks for.
bool PrefersEnglish(const QString& messagesLocale, const QStringList& uiLanguages);

// True when the first of `uiLanguages` is Japanese and `messagesLocale` is not the C locale.
bool PrefersJapanese(const QString& messagesLocale, const QStringList& uiLanguages);

// The first set of LC_ALL, LC_MESSAGES and LANG; empty when none is set.
QString MessagesLocale();

// The English translation, loaded from the program's resources; null when it cannot be loaded.
// The caller owns it.
std::unique_ptr<QTranslator> LoadEnglishTranslation();
// The Japanese translation, likewise.
std::unique_ptr<QTranslator> LoadJapaneseTranslation();

// `source` translated in the window's own context, "loopsmith::mainform", which holds every
// text of the main window and of what it shows (its toolbar, keys and messages).
QString WindowText(const char* source);

// Installs the English or the Japanese translation into `app` when the system's locale asks for
// it; the translator then lives as long as `app`. Returns whether one was installed.
bool InstallTranslation(QCoreApplication& app);

} // namespace loopsmith
