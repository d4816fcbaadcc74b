// SPDX-License-Identifier: GPL-3.0-or-later
#include "programinfo.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cstdio>

namespace mech {

QString licenceText()
{
    return QStringLiteral("Лицензия: GNU GPL версии 3 или любой более поздней (GPL-3.0-or-later).\n"
                          "Это свободная программа: её можно изменять и распространять;\n"
                          "гарантий нет в пределах, допускаемых законом.");
}

// The text ends in a line break, so answerStandardRequest can put its note on a line of its own.
QString versionText(const QString& program)
{
    return program + u' ' + buildVersion() + u'\n' + licenceText() + u'\n';
}

// Compares whole arguments from index 1 on, and the first match wins: "--version -h" gives
// Version. An argument such as "--help=x" matches nothing here and counts as None.
StandardRequest standardRequest(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            return StandardRequest::Help;
        if (a == QLatin1String("--version"))
            return StandardRequest::Version;
    }
    return StandardRequest::None;
}

// Walks the list once and copies what it keeps, unchanged and in order; the program's name and
// arguments without a leading dash go straight through.
QStringList withoutToolkitOptions(const QStringList& arguments)
{
    // The options Qt's application objects read and remove from the command line: those with
    // a value, then those without.
    static const QStringList withValue{"-platform",
                                       "-platformpluginpath",
                                       "-platformtheme",
                                       "-plugin",
                                       "-qwindowgeometry",
                                       "-geometry",
                                       "-qwindowtitle",
                                       "-title",
                                       "-qwindowicon",
                                       "-icon",
                                       "-session",
                                       "-display",
                                       "-name",
                                       "-visual",
                                       "-style",
                                       "-stylesheet"};
    static const QStringList alone{"-reverse", "-testability", "-widgetcount",
                                   "-nograb",  "-dograb",      "-sync"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        if (i == 0 || !option.startsWith(u'-')) {
            kept << arguments[i];
            continue;
        }
        // Both spellings are tested in the one-dash form: "--platform" becomes "-platform". Only
        // this copy is shortened, and a bare "--" becomes "-", which is in neither list and so is
        // kept.
        if (option.startsWith(QLatin1String("--")))
            option.remove(0, 1);
        // With "=" the value is part of the same argument, so nothing after it is dropped.
        if (alone.contains(option) || option.startsWith(QLatin1String("-qmljsdebugger=")) ||
            option.startsWith(QLatin1String("-style=")) ||
            option.startsWith(QLatin1String("-stylesheet=")))
            continue;
        // The value goes with its option, even when it starts with a dash: "-title -reverse" loses
        // both. An option at the very end has no value to take and stays in the list.
        if (withValue.contains(option) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        kept << arguments[i];
    }
    return kept;
}

QStringList argumentList(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int answerStandardRequest(const QStringList& arguments, const QString& program, const QString& help,
                          const QString& versionNote)
{
    QString text;
    switch (standardRequest(arguments)) {
    case StandardRequest::None:
        return -1;
    case StandardRequest::Help:
        text = help;
        break;
    case StandardRequest::Version:
        text = versionText(program);
        if (!versionNote.isEmpty())
            text += versionNote + u'\n';
        break;
    }
    // The length written below is that of the encoded bytes, since one Russian letter may take two
    // of them.
    const QByteArray bytes = text.toLocal8Bit();
    // A help piped into a pager that quits early is no failure of the program's.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

// Meant for a parser that has refused its arguments: without an error to report, the general
// message at the end comes back.
QString commandLineError(const QCommandLineParser& parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // The parser gives names without dashes, so they are put back by length: "x" becomes "-x",
        // "csv" becomes "--csv". Only the first unknown name is reported.
        const QString name = unknown.constFirst();
        return QStringLiteral("неизвестный параметр «%1%2»")
            .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    }
    // The parser's texts name the option in quotes: "Missing value after '--csv'.",
    // "Unexpected value after '--all'."
    const QString text = parser.errorText();
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    // Captures the option with its dashes, "--csv" in the first example above; without quotes in
    // the text the result is empty.
    const QString option = quoted.match(text).captured(1);
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("после %1 нужно значение").arg(option);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("%1 не принимает значения").arg(option);
    return QStringLiteral("неверная командная строка");
}

} // namespace mech
