// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/translation.h"

#include <QCoreApplication>

// The translation is compiled into this static library, whose resources must be registered by hand.
static void RegisterTranslationResources()
{
    // This macro declares a function and so must be used outside any namespace, which is why the
    // helper stands before the namespace opens.
    Q_INIT_RESOURCE(loopsmith_window_translations);
}

namespace loopsmith {

namespace {

const QString kEnglishTranslation = QStringLiteral(":/i18n/loopsmith_en.qm");

} // namespace

bool PrefersEnglish(const QString& messagesLocale, const QStringList& uiLanguages)
{
    // an unset locale is C as well; "C.UTF-8" is C with another character set
    const bool cLocale = messagesLocale.isEmpty() || messagesLocale == QLatin1String("C") ||
                         messagesLocale == QLatin1String("POSIX") ||
                         messagesLocale.startsWith(QLatin1String("C.")) ||
                         messagesLocale.startsWith(QLatin1String("POSIX."));
    if (cLocale || uiLanguages.isEmpty()) {
        return false;
    }
    // Only the first language counts: "en-GB" before "ja" gives true, the reverse order false.
    return QLocale(uiLanguages.first()).language() == QLocale::English;
}

QString MessagesLocale()
{
    // The order is that of precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A
    // variable set to an empty text counts as unset and the next is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

std::unique_ptr<QTranslator> LoadEnglishTranslation()
{
    // Must come before load, which otherwise finds no file under the resource path.
    RegisterTranslationResources();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(kEnglishTranslation)) {
        return nullptr;
    }
    return translator;
}

QString WindowText(const char* source)
{
    return QCoreApplication::translate("loopsmith::mainform", source);
}

bool InstallTranslation(QCoreApplication& app)
{
    if (!PrefersEnglish(MessagesLocale(), QLocale::system().uiLanguages())) {
        return false;
    }
    std::unique_ptr<QTranslator> translator = LoadEnglishTranslation();
    // The application does not take ownership on installing, so the pointer is released only after
    // success; on failure it still deletes the translator.
    if (!translator || !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    translator.release()->setParent(&app);
    return true;
}

} // namespace loopsmith
