// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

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
    // filter refuses; beeps once if it left any out.
    void insertFiltered(const QString& text);
    // The field's own menu, in Russian: only the commands the field carries out, each with
    // the key that does the same in the field. Its paste goes through the filter.
    QMenu* createAnswerMenu();

protected:
    // Every typed character goes through filterAnswerKey.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace mech
