// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace mech {

// The version of this build: the project's version, and for a build from a git checkout the
// number of commits and the short hash of the commit built ("1.1.0+git125.1a2b3c4"). The same
// string is the version of the Debian packages.
QString buildVersion();

// The licence, as --version and the about box show it (three lines).
QString licenceText();

// What --version prints: the program's name with the version, then the licence.
QString versionText(const QString& program);

// The options every program of the exam answers alike, before it starts anything else.
enum class StandardRequest
{
    None,
    Help,    // -h or --help
    Version, // --version
};

// The first standard request among the arguments (the program's name first, as in argv);
// "--" ends the options.
StandardRequest standardRequest(const QStringList& arguments);

// The arguments without the options the toolkit takes for itself when the application object is
// made (-platform NAME, -style NAME, -reverse ..., with one dash or two), so that a program can
// judge its own arguments before it needs a display.
QStringList withoutToolkitOptions(const QStringList& arguments);

// The arguments as the program was given them, in the locale's encoding.
QStringList argumentList(int argc, const char* const* argv);

// Answers -h, --help and --version: prints the help or the version on standard output and
// returns the exit status 0; returns -1 when the arguments ask for neither, and the program
// goes on. Nothing else is done, so these need no display and touch no file. versionNote,
// where given, is a line the version adds (what the build can and cannot do).
int answerStandardRequest(const QStringList& arguments, const QString& program, const QString& help,
                          const QString& versionNote = {});

// What was wrong with the command line the parser refused, in Russian: the parser's own texts
// are English. The option is named as given.
QString commandLineError(const QCommandLineParser& parser);

} // namespace mech
