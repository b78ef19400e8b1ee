// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's English and Japanese faces: the built-in translations of the window's texts. The
// written texts are their own source texts (SAVE's message in Japanese, the others in English); the
// texts the window has beyond its written layout have English source texts. The English face gives
// SAVE's message and the converter's "not found ConvertBaseFile" their English forms; the Japanese
// one gives the added texts their Japanese forms, and the written ones stay as written.
#include <QLocale>
#include <QStringList>

class QTranslator;

namespace transfold::app {

// The translation context of every text the window shows, whichever part of the window shows it.
inline constexpr char kWindowTextContext[] = "transfold::app::FormMain";

// A text of the window in the user's language: `sourceText` (marked with QT_TRANSLATE_NOOP in
// kWindowTextContext) translated, or itself when no translation is installed.
QString WindowText(const char* sourceText);

// Where the translations lie among the program's resources.
inline constexpr char kEnglishTranslation[] = ":/transfold/i18n/transfold_en.qm";
inline constexpr char kJapaneseTranslation[] = ":/transfold/i18n/transfold_ja.qm";

// True when the first of the user's interface languages is English and the locale itself is not
// C or POSIX (there, as gettext does, the language list is not consulted and the window's own texts
// stay).
bool WantsEnglish(QLocale::Language localeLanguage, const QStringList& uiLanguages);
// The same for Japanese.
bool WantsJapanese(QLocale::Language localeLanguage, const QStringList& uiLanguages);

// Loads the English translation into `translator` and installs it in the running application.
// Returns false, installing nothing, when it cannot be loaded. The caller owns the translator,
// which must outlive the texts it is asked for.
bool InstallEnglish(QTranslator& translator);
// The same with the Japanese translation.
bool InstallJapanese(QTranslator& translator);

// InstallEnglish when WantsEnglish holds for QLocale::system(), InstallJapanese when WantsJapanese
// does; false when neither holds or the translation cannot be loaded, and the window's own texts
// stay.
bool InstallTranslationForSystem(QTranslator& translator);
// Qt's own Japanese (qtbase_ja from the system's Qt translations) into `translator` when
// WantsJapanese holds for QLocale::system(), for what Qt draws itself: the file dialogs and the
// stock buttons of the message boxes. False when it does not hold or the system has no such file.
bool InstallQtTranslationForSystem(QTranslator& translator);

} // namespace transfold::app
