// SPDX-License-Identifier: GPL-3.0-or-later
#include "programinfo.h"

#include <cstdio>

namespace mech {

QString licenceText()
{
    return QStringLiteral("Лицензия: GNU GPL версии 3 или любой более поздней (GPL-3.0-or-later).\n"
                          "Это свободная программа: её можно изменять и распространять;\n"
                          "гарантий нет в пределах, допускаемых законом.");
}

QString versionText(const QString& program)
{
    return program + u' ' + buildVersion() + u'\n' + licenceText() + u'\n';
}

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
    const QByteArray bytes = text.toLocal8Bit();
    // A help piped into a pager that quits early is no failure of the program's.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace mech
