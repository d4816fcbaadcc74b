// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QRegion>

class QAbstractButton;
class QFrame;
class QMenu;

namespace mech {

// Characters the answer field takes beyond the longest integer: a leading blank, a zero or two.
inline constexpr int kAnswerSlack = 4;

// The answer field of every problem window. Whichever way text comes in (typed, pasted
// by key, by the field's menu or by the middle button, dropped), the field keeps only what
// typing the same characters would keep: digits and "-". A refused key beeps once; a pasted
// or dropped text loses the characters the filter refuses, with one beep for them all.
class AnswerField : public QLineEdit
{
    Q_OBJECT
public:
    explicit AnswerField(QWidget* parent = nullptr);

    // The key filter: backspace, "-" and the digits pass; any other character, Enter and the
    // other control characters included, beeps and is dropped.
    bool filterAnswerKey(QChar key);
    // Inserts text at the cursor, in place of the selection, without the characters the
    // filter refuses; beeps once if it left any out. What would not fit whole into the field
    // is refused with a beep and changes nothing.
    void insertFiltered(const QString& text);
    // The field's own menu, in Russian: only the commands the field carries out, each with
    // the key that does the same in the field. Its paste goes through the filter.
    QMenu* createAnswerMenu();
    // The width at which the field shows kShownCharacters characters, the minus among them, in
    // its font and style.
    int readableWidth() const;
    static constexpr int kShownCharacters = 6;
    // The practice's keys: Return and Enter ask for the answer to be judged (submitRequested)
    // and Escape goes on to the window, instead of both being refused with a beep.
    void setWindowKeys(bool on) { m_windowKeys = on; }

Q_SIGNALS:
    // Return or Enter in a field that takes them as "Ok".
    void submitRequested();

protected:
    // Every typed character goes through filterAnswerKey.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool m_windowKeys = false;
};

// Lets the button take Return and Enter only while the student has put the focus on it (Tab,
// a click): focus it got on its own, when a disabled neighbour passed it on or the window came
// back, does not turn the next Return into a press.
void acceptReturnOnlyByChoice(QAbstractButton* button);

// The figure box's mask inside a panel: the panel's contents, without its frame, in the box's
// coordinates (the box lies at origin in the panel).
QRegion figureBoxMask(const QFrame& panel, const QPoint& origin);

// The conversion box's text for an answer that is not an integer, in Russian.
QString notAnIntegerMessage(const QString& text);

} // namespace mech
