#pragma once

#include <QString>

namespace mech {

// The run's log, "log.txt" in the working directory (TestState.TestLog), in the Windows
// Cyrillic code page with CR LF line ends. Every line goes through to the file as it is
// written, so a run that is killed keeps every answer logged so far. The caller passes the
// time of day in the system's long time format.
//
// Each operation returns false when the file could not be created or written;
// TestState.TestLog.errorString() says why. Without an open log (creation failed) LogAnswer and
// CloseTestLog write nothing and succeed: the run goes on without a log.

// Creates "log.txt" anew, sets AnswerSerial to 0 and writes the header:
// "****** <VariantNumber> *********" and "Начало тестирования <time>".
bool OpenTestLog(const QString& time);

// Advances AnswerSerial (255 wraps to 0) and writes "<serial>) <time><label><text>".
bool LogAnswer(const QString& label, const QString& text, const QString& time);

// Writes "Конец тестирования <time>", "Правильные ответы" and one line per slot, "  k)" and
// its solution, then closes the file.
bool CloseTestLog(const QString& time);

// The name of the log file.
inline QString TestLogName()
{
    return QStringLiteral("log.txt");
}

} // namespace mech
