// SPDX-License-Identifier: GPL-3.0-or-later
#include "answerfield.h"

#include "platform/services.h"
#include "platform/strtoint.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace mech {

namespace {

// The characters an answer holds. Backspace passes the key filter too, but it deletes
// rather than enters, so a pasted one is left out.
bool isAnswerChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
}

// The editing commands the field carries out from the keyboard as from its menu. They type
// no character, so the key filter does not see them.
constexpr QKeySequence::StandardKey kEditingKeys[] = {
    QKeySequence::Undo, QKeySequence::Redo,      QKeySequence::Cut,
    QKeySequence::Copy, QKeySequence::SelectAll,
};

QString withKey(const QString& text, QKeySequence::StandardKey key)
{
    return text + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

} // namespace

AnswerField::AnswerField(QWidget* parent) : QLineEdit(parent)
{
    // Composed input would arrive as whole strings; with the input method off, each character
    // comes as a key press through the filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(true);
    // Room for the longest integer an answer can be, with a few more for a leading blank or
    // zeros: every character goes into the log, and an answer no conversion takes would only
    // make it longer.
    setMaxLength(kLongestIntegerText + kAnswerSlack);
}

bool AnswerField::filterAnswerKey(QChar key)
{
    if (isAnswerChar(key) || key == QChar(8))
        return true;
    Services::current().beep();
    return false;
}

void AnswerField::insertFiltered(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (isAnswerChar(c))
            kept += c;
    }
    if (kept.size() != text.size())
        Services::current().beep();
    if (!kept.isEmpty())
        insert(kept);
}

QMenu* AnswerField::createAnswerMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("answerFieldMenu"));
    const bool editable = !isReadOnly();
    const bool selection = hasSelectedText();
    const QString clip = QGuiApplication::clipboard()->text();

    QAction* action = menu->addAction(withKey(QStringLiteral("Отменить"), QKeySequence::Undo), this,
                                      &QLineEdit::undo);
    action->setEnabled(editable && isUndoAvailable());
    menu->addSeparator();
    action = menu->addAction(withKey(QStringLiteral("Вырезать"), QKeySequence::Cut), this,
                             &QLineEdit::cut);
    action->setEnabled(editable && selection);
    action = menu->addAction(withKey(QStringLiteral("Копировать"), QKeySequence::Copy), this,
                             &QLineEdit::copy);
    action->setEnabled(selection);
    action = menu->addAction(withKey(QStringLiteral("Вставить"), QKeySequence::Paste), this,
                             [this] { insertFiltered(QGuiApplication::clipboard()->text()); });
    action->setEnabled(editable && !clip.isEmpty());
    action = menu->addAction(QStringLiteral("Удалить"), this, &QLineEdit::del);
    action->setEnabled(editable && selection);
    menu->addSeparator();
    action = menu->addAction(withKey(QStringLiteral("Выделить всё"), QKeySequence::SelectAll), this,
                             &QLineEdit::selectAll);
    action->setEnabled(!text().isEmpty() && selectedText() != text());
    return menu;
}

void AnswerField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            insertFiltered(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    for (const QKeySequence::StandardKey key : kEditingKeys) {
        if (event->matches(key)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
    }
    const QString text = event->text();
    // Keys that type nothing (arrows, Home, End, Delete) edit the field as usual; every
    // character, control characters such as Enter included, goes through the filter.
    if (text.isEmpty() || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    for (const QChar c : text) {
        if (!filterAnswerKey(c)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void AnswerField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createAnswerMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void AnswerField::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X11 selection at the cursor the press has placed.
    if (event->button() == Qt::MiddleButton) {
        if (!isReadOnly()) {
            deselect();
            insertFiltered(Services::current().selectionText());
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void AnswerField::dropEvent(QDropEvent* event)
{
    // A drop is text entered where it falls; it never takes anything away from its source.
    const QMimeData* data = event->mimeData();
    if (isReadOnly() || !data || !data->hasText()) {
        event->ignore();
        return;
    }
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
    insertFiltered(data->text());
    setFocus(Qt::MouseFocusReason);
}

void AnswerField::inputMethodEvent(QInputMethodEvent* event)
{
    // Should an input method still deliver text, only its committed part counts, filtered.
    if (!isReadOnly() && !event->commitString().isEmpty())
        insertFiltered(event->commitString());
    event->accept();
}

} // namespace mech
