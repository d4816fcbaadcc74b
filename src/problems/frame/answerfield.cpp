// SPDX-License-Identifier: GPL-3.0-or-later
#include "answerfield.h"

#include "platform/services.h"
#include "platform/strtoint.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyle>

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
    // What does not fit whole goes in not at all: a number cut to the field's length would be
    // another number ("0000000000000042" would become "000000000000004").
    const qsizetype room = maxLength() - (QLineEdit::text().size() - selectedText().size());
    if (kept.size() > room) {
        Services::current().beep();
        return;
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
    if (m_windowKeys && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        Q_EMIT submitRequested();
        return;
    }
    if (m_windowKeys && event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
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

int AnswerField::readableWidth() const
{
    // "-" and five digits; the digits are equally wide in every face the field uses.
    const QString widest = QStringLiteral("-") + QString(kShownCharacters - 1, QLatin1Char('0'));
    const QMargins margins = textMargins();
    // The frame on either side, the 2-pixel margin the line edit keeps inside it, the cursor.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return fontMetrics().horizontalAdvance(widest) + margins.left() + margins.right() + 2 * frame +
           2 * 2 + 1;
}

namespace {

class ChosenFocusFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            m_chosen = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_chosen)
                return true;
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_chosen = false;
};

} // namespace

void acceptReturnOnlyByChoice(QAbstractButton* button)
{
    button->installEventFilter(new ChosenFocusFilter(button));
}

QRegion figureBoxMask(const QFrame& panel, const QPoint& origin)
{
    // The box has the panel's size.
    return QRegion(
        panel.contentsRect().translated(-origin).intersected(QRect(QPoint(0, 0), panel.size())));
}

QString notAnIntegerMessage(const QString& text)
{
    return QStringLiteral("\"%1\" не является целым числом").arg(text);
}

} // namespace mech
